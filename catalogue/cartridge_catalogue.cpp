#include "catalogue/cartridge_catalogue.h"

namespace ziriri {

std::uint32_t lookup_cartridge(std::uint32_t key, CartridgeInfo& info, std::span<const CartridgeIndexEntry> index,
                               std::span<const CartridgeTitleEntry> titles)
{
    for (const CartridgeIndexEntry& entry : index) {
        if (entry.window_crc != key)
            continue;
        info.name = entry.name;
        info.mirroring = entry.mirroring;
        info.prg_crc = entry.prg_crc;
        info.prg_size = entry.prg_size;
        info.chr_crc = entry.chr_crc;
        info.chr_size = entry.chr_size;
        info.mapper = entry.mapper;
        break;
    }
    if (info.prg_size == 0)
        return 0;
    for (const CartridgeTitleEntry& title : titles) {
        if (title.prg_crc != info.prg_crc)
            continue;
        info.date = title.date;
        info.publisher = title.publisher;
        info.title_jp = title.title_jp;
        info.save_note = title.save_note;
        info.mirroring = title.mirroring;
        info.mapper = title.mapper;
        break;
    }
    return info.prg_size;
}

}  // namespace ziriri
