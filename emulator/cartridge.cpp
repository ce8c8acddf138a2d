#include "emulator/cartridge.h"

#include <algorithm>
#include <bit>

namespace ziriri::devsim {
namespace {

constexpr int kMmc3 = 4;
constexpr int kTxsrom = 118;
constexpr int kTqrom = 119;
constexpr int kUnrom512 = 30;
constexpr int kBnrom = 34;
constexpr std::uint8_t kErasedByte = 0xFF;
constexpr std::uint32_t kMinimumMmc3Prg = 2 * kPrgBank8k;

bool sized_for(std::uint32_t size, std::uint32_t unit, std::uint32_t maximum)
{
    return size >= unit && size <= maximum && std::has_single_bit(size);
}

// Flash chips start erased; an image fills them from offset 0 and no further:
// a chip holds exactly what was programmed into it.
std::vector<std::uint8_t> chip_bytes(const std::vector<std::uint8_t>* source, std::uint32_t size)
{
    std::vector<std::uint8_t> bytes(size, kErasedByte);
    if (source)
        std::copy_n(source->begin(), std::min<std::size_t>(source->size(), size), bytes.begin());
    return bytes;
}

struct LatchFlashBoard {
    const char* name;
    int mapper;
    std::uint32_t max_prg;
    std::uint32_t chr_ram;
    std::unique_ptr<Mapper> (*make)(BoardGeometry);
};

constexpr LatchFlashBoard kLatchFlashBoards[] = {
    {kBoardFlashUnrom512, kUnrom512, kFlashUnrom512MaxPrg, kFlashUnrom512ChrRam, make_unrom512_flash},
    {kBoardFlashBnrom, kBnrom, kFlashBnromMaxPrg, kChrRamSize, make_bnrom_flash},
};

}  // namespace

std::unique_ptr<Cartridge> Cartridge::from_image(const InesImage& image, std::string* error)
{
    const BoardEntry* board = board_entry(image.mapper);
    if (!board) {
        *error = "no board for mapper " + std::to_string(image.mapper);
        return nullptr;
    }
    if (!std::has_single_bit(image.prg.size()) || ((image.mapper == kMmc3 || image.mapper == kTxsrom || image.mapper == kTqrom) && image.prg.size() < kMinimumMmc3Prg)) {
        *error = "unsupported PRG size " + std::to_string(image.prg.size());
        return nullptr;
    }
    if (!image.chr.empty() && !std::has_single_bit(image.chr.size())) {
        *error = "unsupported CHR size " + std::to_string(image.chr.size());
        return nullptr;
    }
    std::unique_ptr<Cartridge> cart(new Cartridge);
    cart->name_ = board->name;
    cart->mapper_number_ = image.mapper;
    cart->mirroring_ = image.mirroring;
    // Save RAM on any board whose header says it has a battery, or NES 2.0 PRG-RAM.
    cart->battery_ = image.battery;
    std::size_t work = image.nes2 ? image.prg_ram : 0;
    std::size_t nvram = image.nes2 ? image.prg_nvram : (image.battery ? ram_size(image) : 0);
    const std::size_t chr_ram = image.nes2 && image.chr_ram ? image.chr_ram : kChrRamSize;
    const BoardGeometry geometry{static_cast<std::uint32_t>(image.prg.size()),
                                 static_cast<std::uint32_t>(image.chr.empty() ? chr_ram : image.chr.size()),
                                 image.chr.empty(), static_cast<std::uint32_t>(work + nvram), image.submapper,
                                 static_cast<std::uint32_t>(work)};
    cart->mapper_ = board->make(geometry);
    cart->mapper_->connect_open_bus(&cart->open_bus_);
    // RAM inside the mapper chip is there on every cartridge of the board,
    // battery-backed when the header says so.
    if (const std::uint32_t internal = cart->mapper_->internal_ram_size()) {
        work = image.battery ? 0 : internal;
        nvram = image.battery ? internal : 0;
    }
    std::size_t ram = work + nvram;
    cart->nvram_offset_ = work;
    cart->nvram_size_ = image.battery ? nvram : 0;
    // A board with save memory of its own (a serial EEPROM) carries exactly
    // that much, whatever else the header says.
    if (const std::uint32_t own = cart->mapper_->own_nvram_size(); own && image.battery) {
        cart->nvram_offset_ = 0;
        cart->nvram_size_ = own;
        ram = own;
    }
    cart->prg_ = std::make_unique<RomChip>(image.prg);
    cart->chr_is_ram_ = image.chr.empty();
    if (cart->chr_is_ram_) {
        const std::uint32_t own = cart->mapper_->own_chr_ram_size();
        cart->chr_ = std::make_unique<RamChip>(std::vector<std::uint8_t>(own ? own : geometry.chr_size, 0));
    }
    else
        cart->chr_ = std::make_unique<RomChip>(image.chr);
    if (const std::uint32_t extra = cart->mapper_->extra_chr_ram_size())
        cart->chr_ram_ = std::make_unique<RamChip>(std::vector<std::uint8_t>(extra, 0));
    cart->ram_units_ = image.ram_units;
    cart->ram_.assign(ram, 0);
    cart->chip_ram_.assign(cart->mapper_->chip_ram_size(), 0);
    // A NES 2.0 header with the battery bit and no PRG-NVRAM: the battery
    // keeps the chip's own RAM.
    cart->nvram_in_chip_ = image.battery && image.nes2 && nvram == 0 && !cart->chip_ram_.empty();
    if (cart->mapper_->own_nvram_size() && image.battery)
        cart->mapper_->attach_nvram(&cart->ram_);
    PowerOnState zero;
    cart->power_on(zero);
    return cart;
}

std::unique_ptr<Cartridge> Cartridge::flash_board(const FlashBoardRequest& request, const Clock& clock,
                                                  std::string* error)
{
    if (request.board == kBoardFlashUnrom512 || request.board == kBoardFlashBnrom)
        return flash_latch_board(request, clock, error);
    const bool nrom = request.board == kBoardFlashNrom;
    if (!nrom && request.board != kBoardFlashMmc3) {
        *error = "unknown flash board " + request.board;
        return nullptr;
    }
    const InesImage* image = request.image;
    std::uint32_t prg_size = request.prg_size;
    std::uint32_t chr_size = request.chr_size;
    if (nrom) {
        prg_size = prg_size ? prg_size : kFlashNromPrgSize;
        chr_size = chr_size ? chr_size : kFlashNromChrSize;
        if (prg_size != kFlashNromPrgSize || chr_size != kFlashNromChrSize) {
            *error = "flash-nrom has a 32 KiB PRG chip and an 8 KiB CHR chip";
            return nullptr;
        }
    } else {
        if (!prg_size)
            prg_size = image ? static_cast<std::uint32_t>(image->prg.size()) : kFlashMmc3DefaultPrg;
        if (!chr_size)
            chr_size = image && !image->chr.empty() ? static_cast<std::uint32_t>(image->chr.size())
                                                    : kFlashMmc3DefaultChr;
        if (!sized_for(prg_size, kMinimumMmc3Prg, kFlashMmc3MaxPrg) || !sized_for(chr_size, kChrBank8k, kFlashMmc3MaxChr)) {
            *error = "flash-mmc3 takes a PRG chip of 16 KiB to 512 KiB and a CHR chip of 8 KiB to 256 KiB, powers of two";
            return nullptr;
        }
    }
    if (image && (image->prg.size() > prg_size || image->chr.size() > chr_size)) {
        *error = "the image does not fit the board's chips";
        return nullptr;
    }
    std::unique_ptr<Cartridge> cart(new Cartridge);
    cart->name_ = request.board;
    cart->mapper_number_ = nrom ? 0 : kMmc3;
    cart->mirroring_ = image ? image->mirroring : Mirroring::Vertical;
    cart->ram_units_ = image ? image->ram_units : 0;
    cart->mapper_ = make_mapper(cart->mapper_number_, BoardGeometry{prg_size, chr_size});
    cart->mapper_->connect_open_bus(&cart->open_bus_);
    cart->prg_ = std::make_unique<FlashChip>(chip_bytes(image ? &image->prg : nullptr, prg_size), clock,
                                             request.timing, request.kind);
    cart->chr_ = std::make_unique<FlashChip>(chip_bytes(image ? &image->chr : nullptr, chr_size), clock,
                                             request.timing, request.kind);
    PowerOnState zero;
    cart->power_on(zero);
    return cart;
}

std::unique_ptr<Cartridge> Cartridge::flash_latch_board(const FlashBoardRequest& request, const Clock& clock,
                                                        std::string* error)
{
    const LatchFlashBoard& board = *std::find_if(std::begin(kLatchFlashBoards), std::end(kLatchFlashBoards),
                                                 [&](const LatchFlashBoard& b) { return request.board == b.name; });
    const InesImage* image = request.image;
    std::uint32_t prg_size = request.prg_size;
    if (!prg_size)
        prg_size = image && !image->prg.empty() ? static_cast<std::uint32_t>(image->prg.size()) : board.max_prg;
    if (!sized_for(prg_size, kPrgBank32k, board.max_prg) || request.chr_size) {
        *error = request.board + " takes a PRG chip of 32 KiB to " + std::to_string(board.max_prg / 1024) +
                 " KiB, a power of two, and has CHR-RAM";
        return nullptr;
    }
    if (image && (image->prg.size() > prg_size || !image->chr.empty())) {
        *error = "the image does not fit the board's chips";
        return nullptr;
    }
    std::unique_ptr<Cartridge> cart(new Cartridge);
    cart->name_ = request.board;
    cart->mapper_number_ = board.mapper;
    cart->mirroring_ = image ? image->mirroring : Mirroring::Vertical;
    cart->mapper_ = board.make(BoardGeometry{prg_size, board.chr_ram, true});
    cart->mapper_->connect_open_bus(&cart->open_bus_);
    cart->prg_ = std::make_unique<FlashChip>(chip_bytes(image ? &image->prg : nullptr, prg_size), clock,
                                             request.timing, request.kind);
    cart->chr_is_ram_ = true;
    cart->chr_ = std::make_unique<RamChip>(std::vector<std::uint8_t>(board.chr_ram, 0));
    PowerOnState zero;
    cart->power_on(zero);
    return cart;
}

void Cartridge::power_on(PowerOnState& state)
{
    mapper_->power_on(state);
    prg_->power_on();
    chr_->power_on();
    // CHR-RAM, alone or beside a CHR-ROM, holds whatever its cells settled to.
    if (chr_is_ram_ && !chr_->is_flash())
        for (std::uint32_t at = 0; at < chr_->size(); ++at)
            chr_->write(at, state.byte());
    if (chr_ram_)
        for (std::uint32_t at = 0; at < chr_ram_->size(); ++at)
            chr_ram_->write(at, state.byte());
}

void Cartridge::fault_nth_store(long long n)
{
    mapper_->fault_nth_store(n);
}

void Cartridge::begin_burst()
{
    prg_->begin_burst();
    chr_->begin_burst();
}

std::uint8_t Cartridge::cpu_read(std::uint16_t address)
{
    if (address >= kCpuRegisterBase) {
        if (const std::optional<std::uint8_t> over = mapper_->read_over_rom(address))
            return *over;
        // RAM mapped into ROM space: an offset past the RAM means a chip the
        // board does not carry, and the bus stays open.
        if (mapper_->maps_ram_into_rom_space())
            if (const std::optional<std::uint32_t> offset = mapper_->ram_offset(address))
                return *offset < ram_.size() ? ram_[*offset] : open_bus_.cpu(address);
        return prg_->read(mapper_->prg_offset(address));
    }
    if (address < kCpuExpansionBase)
        return open_bus_.cpu(address);
    if (const std::optional<std::uint32_t> at = mapper_->chip_ram_access(address, false))
        return chip_ram_[*at % chip_ram_.size()];
    if (const std::optional<std::uint8_t> own = mapper_->read_internal(address))
        return *own;
    const std::optional<std::uint32_t> offset = mapper_->ram_offset(address);
    if (!offset || ram_.empty())
        return open_bus_.cpu(address);
    return ram_[*offset % ram_.size()];
}

std::uint8_t Cartridge::ppu_read(std::uint16_t address)
{
    mapper_->ppu_cycle(address);
    if (address >= kPpuChrEnd || !mapper_->chr_driven(address))
        return kOpenBus;
    if (!mapper_->chr_enabled())
        return open_bus_.ppu_floating(address);
    if (chr_ram_ && mapper_->chr_ram_at(address))
        return chr_ram_->read(mapper_->chr_offset(address));
    const std::uint8_t value = chr_->read(mapper_->chr_offset(address));
    mapper_->chr_read_done(address);
    return value;
}

WriteEffect Cartridge::cpu_write(std::uint16_t address, std::uint8_t value)
{
    if (address < kCpuExpansionBase)
        return WriteEffect::Ignored;
    if (const std::optional<std::uint32_t> at = mapper_->chip_ram_access(address, true)) {
        last_store_ = &chip_ram_[*at % chip_ram_.size()];
        *last_store_ = value;
        return WriteEffect::Stored;
    }
    if (mapper_->decodes_write(address)) {
        if (mapper_->bus_conflicts() && address >= kCpuRegisterBase)
            value &= prg_->read(mapper_->prg_offset(address));
        mapper_->write_register(address, value);
        return WriteEffect::Command;
    }
    mapper_->snoop_write(address, value);
    if (address >= kCpuRegisterBase && !mapper_->maps_ram_into_rom_space())
        return WriteEffect::Ignored;
    const std::optional<std::uint32_t> offset = mapper_->ram_offset(address);
    if (!offset || ram_.empty() || !mapper_->ram_writable_at(address))
        return WriteEffect::Ignored;
    if (address >= kCpuRegisterBase && *offset >= ram_.size())
        return WriteEffect::Ignored;
    last_store_ = &ram_[*offset % ram_.size()];
    *last_store_ = value;
    return WriteEffect::Stored;
}

void Cartridge::corrupt_last_store()
{
    if (last_store_)
        *last_store_ = static_cast<std::uint8_t>(~*last_store_);
}

WriteEffect Cartridge::cpu_flash_write(std::uint16_t address, std::uint8_t value)
{
    if (address < kCpuRegisterBase || !prg_->is_flash() || !mapper_->flash_writable_at(address))
        return WriteEffect::Ignored;
    return prg_->write(mapper_->prg_offset(address), value);
}

WriteEffect Cartridge::ppu_write(std::uint16_t address, std::uint8_t value)
{
    mapper_->ppu_cycle(address);
    if (address >= kPpuChrEnd || !mapper_->chr_writable(address))
        return WriteEffect::Ignored;
    if (chr_is_ram_ && !mapper_->chr_ram_writable())
        return WriteEffect::Ignored;
    const WriteEffect effect = chr_ram_ && mapper_->chr_ram_at(address)
                                   ? chr_ram_->write(mapper_->chr_offset(address), value)
                                   : chr_->write(mapper_->chr_offset(address), value);
    mapper_->ppu_written(address);
    return effect;
}

bool Cartridge::program_prg(const FlashUnlock& unlock, std::uint16_t address, std::uint8_t value)
{
    const auto bank = [&](std::uint8_t latch_value) {
        if (unlock.prg_latch)
            cpu_write(unlock.prg_latch, latch_value);
    };
    bank(unlock.latch_unlock1);
    cpu_flash_write(unlock.prg1, kFlashUnlockByte1);
    bank(unlock.latch_unlock2);
    cpu_flash_write(unlock.prg2, kFlashUnlockByte2);
    bank(unlock.latch_unlock1);
    cpu_flash_write(unlock.prg1, kFlashCmdProgram);
    bank(unlock.latch_data);
    return cpu_flash_write(address, value) == WriteEffect::Stored;
}

bool Cartridge::program_chr(const FlashUnlock& unlock, std::uint16_t address, std::uint8_t value)
{
    ppu_write(unlock.chr1, kFlashUnlockByte1);
    ppu_write(unlock.chr2, kFlashUnlockByte2);
    ppu_write(unlock.chr1, kFlashCmdProgram);
    return ppu_write(address, value) == WriteEffect::Stored;
}

InesImage Cartridge::to_image() const
{
    InesImage image;
    image.mapper = mapper_number_;
    image.mirroring = mirroring_;
    image.battery = battery_;
    image.ram_units = ram_units_;
    image.prg = prg_->contents();
    if (!chr_is_ram_)
        image.chr = chr_->contents();
    return image;
}

bool Cartridge::load_ram(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!has_battery_ram() || !read_file(path, &bytes))
        return false;
    if (nvram_in_chip_) {
        std::copy_n(bytes.begin(), std::min(bytes.size(), chip_ram_.size()), chip_ram_.begin());
        return true;
    }
    std::copy_n(bytes.begin(), std::min(bytes.size(), nvram_size_), ram_.begin() + static_cast<long>(nvram_offset_));
    return true;
}

// The .sav holds the battery-backed bytes only, in chip order, as emulators expect.
bool Cartridge::save_ram(const std::string& path) const
{
    if (!has_battery_ram())
        return false;
    if (nvram_in_chip_)
        return write_file(path, chip_ram_);
    const auto first = ram_.begin() + static_cast<long>(nvram_offset_);
    return write_file(path, std::vector<std::uint8_t>(first, first + static_cast<long>(nvram_size_)));
}

}  // namespace ziriri::devsim
