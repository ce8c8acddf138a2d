// Every kind of save memory the shipped scripts serve: read byte-exact, a new
// save written and found in the cartridge's save file, the backup of the old
// save kept, and a write that does not read back reported as a failure.
#include "tests/e2e/board_harness.h"

namespace ziriri::test {
namespace {

const SaveCase kSaveCases[] = {
    {"mmc1_snrom_8k", {1, 256 * K, 0, true, 16 * K}, 8 * K},
    // NES 2.0: 8 KiB of work RAM in front of the battery RAM.
    {"mmc1_sorom_battery_page", {1, 256 * K, 0, true, 16 * K, 0}, 8 * K, nes2_ram_byte(8 * K, 8 * K)},
    {"mmc1_sxrom_32k", {1, 512 * K, 0, true, 16 * K, 0}, 32 * K, nes2_ram_byte(0, 32 * K)},
    {"mmc3_8k", {4, 256 * K, 128 * K, true, 8 * K}, 8 * K},
    // Family BASIC: 2 or 4 KiB on NROM, mirrored over $6000-$7FFF.
    {"nrom_family_basic_2k", {0, 32 * K, 8 * K, true, 32 * K, 0}, 2 * K, nes2_ram_byte(0, 2 * K)},
    {"nrom_family_basic_4k", {0, 32 * K, 8 * K, true, 32 * K, 0}, 4 * K, nes2_ram_byte(0, 4 * K)},
};

TEST_P(SaveKinds, ReadWriteAndBackUpByteExact)
{
    expect_round_trips();
}

TEST_P(SaveKinds, AWriteThatDoesNotReadBackFailsAndKeepsTheBackup)
{
    expect_failed_write_keeps_backup();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SaveKinds, ::testing::ValuesIn(kSaveCases), save_case_name);

}  // namespace
}  // namespace ziriri::test
