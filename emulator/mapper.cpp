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
    {16, "Bandai FCG-1/2, LZ93D50 (+24C02)", make_bandai_fcg},
    {18, "Jaleco SS88006", make_ss88006},
    {33, "Taito TC0190", make_taito_tc0190},
    {48, "Taito TC0690", make_taito_tc0190},
    {67, "Sunsoft-3", make_sunsoft3},
    {68, "Sunsoft-4", make_sunsoft4},
    {69, "Sunsoft FME-7", make_fme7},
    {80, "Taito X1-005", make_taito_x1005},
    {82, "Taito X1-017", make_taito_x1017},
    {89, "Sunsoft-2 (Sunsoft-3 board)", make_sunsoft2_chr},
    {93, "Sunsoft-2 (Sunsoft-3R board)", make_sunsoft2},
    {159, "Bandai LZ93D50 + X24C01", make_bandai_24c01},
    {184, "Sunsoft-1", make_sunsoft1},
    {207, "Taito X1-005 (CIRAM from CHR A17)", make_taito_x1005_ciram},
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
