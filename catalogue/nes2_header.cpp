#include "catalogue/nes2_header.h"

#include "engine/rom_files.h"

namespace ziriri {

namespace {

// NES 2.0 layout beyond the iNES bytes:
//   7   bits 2..3 = 2: NES 2.0 identifier
//   8   bits 0..3 mapper bits 8..11, bits 4..7 submapper
//   9   bits 0..3 PRG size bits 8..11, bits 4..7 CHR size bits 8..11 (in units)
//   10  bits 0..3 PRG-RAM shift, bits 4..7 PRG-NVRAM shift
//   11  bits 0..3 CHR-RAM shift, bits 4..7 CHR-NVRAM shift
constexpr std::size_t kIdentifierAt = 7;
constexpr std::uint8_t kNes2Identifier = 0x08;
constexpr std::uint8_t kIdentifierMask = 0x0C;
constexpr std::size_t kSubmapperAt = 8;
constexpr std::size_t kSizeHighAt = 9;
constexpr std::size_t kPrgRamAt = 10;
constexpr std::size_t kChrRamAt = 11;
constexpr std::uint32_t kShiftBase = 64;
constexpr std::uint32_t kLargestShift = 15;
constexpr std::uint32_t kNibble = 0x0F;
constexpr std::uint32_t kInesLargestUnits = 0xFF;
constexpr std::uint32_t kInesLargestMapper = 0xFF;

// The n with 64 << n >= size, 0 for no memory.
std::uint8_t shift_of(std::uint32_t size)
{
    if (size == 0)
        return 0;
    std::uint32_t shift = 0;
    while (shift < kLargestShift && (kShiftBase << shift) < size)
        ++shift;
    return static_cast<std::uint8_t>(shift);
}

std::uint8_t nibbles(std::uint32_t low, std::uint32_t high)
{
    return static_cast<std::uint8_t>((low & kNibble) | ((high & kNibble) << 4));
}

}  // namespace

void make_nes2_header(std::uint8_t* header, std::uint32_t prg_size, std::uint32_t chr_size, std::uint32_t mapper,
                      const Nes2Facts& facts)
{
    header[kIdentifierAt] = static_cast<std::uint8_t>((header[kIdentifierAt] & ~kIdentifierMask) | kNes2Identifier);
    header[kSubmapperAt] = nibbles(mapper >> 8, facts.submapper);
    header[kSizeHighAt] = nibbles((prg_size / kPrgUnit) >> 8, (chr_size / kChrUnit) >> 8);
    header[kPrgRamAt] = nibbles(shift_of(facts.prg_ram), shift_of(facts.prg_nvram));
    header[kChrRamAt] = nibbles(shift_of(facts.chr_ram), 0);
}

bool ines_can_state(std::uint32_t prg_size, std::uint32_t chr_size, std::uint32_t mapper)
{
    return prg_size / kPrgUnit <= kInesLargestUnits && chr_size / kChrUnit <= kInesLargestUnits &&
           mapper <= kInesLargestMapper;
}

}  // namespace ziriri
