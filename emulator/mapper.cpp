#include "emulator/mapper.h"

#include <iterator>

namespace ziriri::devsim {
namespace {

// Every board the emulator has, by iNES mapper number.
constexpr BoardEntry kBoards[] = {
    {0, "NROM", make_nrom},
    {1, "SxROM (MMC1)", make_mmc1},
    {2, "UxROM", make_uxrom},
    {3, "CNROM", make_cnrom},
    {4, "TxROM (MMC3)", make_mmc3},
    {7, "AxROM", make_axrom},
    {24, "Konami VRC6a", make_vrc6a},
    {26, "Konami VRC6b", make_vrc6b},
    {30, "UNROM 512", make_unrom512},
    {65, "Irem H3001", make_h3001},
    {73, "Konami VRC3", make_vrc3},
    {77, "Irem LROG017 (Napoleon Senki)", make_napoleon},
    {85, "Konami VRC7", make_vrc7},
    {94, "UN1ROM", make_un1rom},
    {96, "Bandai Oeka Kids", make_oeka_kids},
    {97, "Irem TAM-S1", make_tams1},
    {118, "TxSROM (MMC3)", make_txsrom},
    {153, "Bandai LZ93D50 + SRAM", make_fjump2},
    {180, "UNROM (Crazy Climber)", make_unrom180},
};

}  // namespace

const BoardEntry* board_entry(int number)
{
    for (const BoardEntry& entry : kBoards)
        if (entry.mapper == number)
            return &entry;
    return nullptr;
}

std::unique_ptr<Mapper> make_mapper(int number, BoardGeometry geometry)
{
    const BoardEntry* entry = board_entry(number);
    return entry ? entry->make(geometry) : nullptr;
}

}  // namespace ziriri::devsim
