// NES 2.0 headers, written on request over the plain iNES header.
#pragma once

#include <cstdint>

namespace ziriri {

// Memory the plain header cannot describe.
struct Nes2Facts {
    std::uint32_t submapper = 0;
    std::uint32_t prg_ram = 0;    // work RAM without battery, bytes
    std::uint32_t prg_nvram = 0;  // battery-backed RAM or EEPROM, bytes
    std::uint32_t chr_ram = 0;
};

// Turns a header as write_ines_header leaves it into NES 2.0: the
// identifier in byte 7, mapper bits 8-11, submapper and size high bits in
// bytes 8 and 9, the RAM sizes as shift counts (64 << n bytes, rounded up) in
// bytes 10 and 11.
void make_nes2_header(std::uint8_t* header, std::uint32_t prg_size, std::uint32_t chr_size, std::uint32_t mapper,
                      const Nes2Facts& facts);

// False where an iNES header cannot state the image: 4 MiB of PRG or 2 MiB of
// CHR and more, or a mapper number above 255. Such a dump gets NES 2.0.
bool ines_can_state(std::uint32_t prg_size, std::uint32_t chr_size, std::uint32_t mapper);

}  // namespace ziriri
