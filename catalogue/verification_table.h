// Known dumps from the cartridge list, for checking a fresh dump: CRC-32 of
// the whole PRG and CHR, and CRC-32, size and SHA-1 of every chip in load
// order (the whole-ROM SHA-1 of a multi-chip ROM is not known).
#pragma once

#include <cstdint>
#include <span>

namespace ziriri {

struct VerificationChip {
    std::uint32_t crc;
    std::uint32_t size;
    std::uint8_t sha1[20];
};

struct VerificationEntry {
    const char16_t* name;
    std::uint32_t prg_crc;
    std::uint32_t prg_size;
    std::uint32_t chr_crc;  // 0 when the board has no CHR ROM
    std::uint32_t chr_size;
    const VerificationChip* prg_chips;
    std::uint32_t prg_chip_count;
    const VerificationChip* chr_chips;
    std::uint32_t chr_chip_count;
    // The board, for the header of a dump that matches.
    std::int32_t mapper;  // kUnknownMapper when the board table has no number for it
    std::uint32_t submapper;
    std::uint32_t mirroring;  // MirroringCode; 3 when the mapper controls it
    std::uint32_t battery_size;  // battery-backed RAM or EEPROM, bytes
    std::uint32_t work_ram_size;  // PRG-RAM without battery
    std::uint32_t chr_ram_size;
    const char16_t* board;  // PCB name, or the board family when the list has none
};

inline constexpr std::int32_t kUnknownMapper = -1;

std::span<const VerificationEntry> verification_table();

// First entry in table order, or null. The CHR search passes over boards
// without CHR ROM.
const VerificationEntry* find_verification_by_prg_crc(std::uint32_t prg_crc,
                                                      std::span<const VerificationEntry> table = verification_table());
const VerificationEntry* find_verification_by_chr_crc(std::uint32_t chr_crc,
                                                      std::span<const VerificationEntry> table = verification_table());

enum class DumpMatch {
    Known,    // PRG and CHR are both a listed dump
    PrgOnly,  // the PRG is listed, but not with this CHR (or CHR size)
    Unknown,
};

struct DumpVerification {
    DumpMatch match = DumpMatch::Unknown;
    const VerificationEntry* entry = nullptr;  // the dump matched, for Known and PrgOnly
};

// Checks dumped bytes against the list: CRC-32 first, then size and the
// per-chip SHA-1 of every candidate, so a CRC collision is not a match.
DumpVerification verify_dump(std::span<const std::uint8_t> prg, std::span<const std::uint8_t> chr,
                             std::span<const VerificationEntry> table = verification_table());

}  // namespace ziriri
