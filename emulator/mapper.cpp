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
    {5, "ExROM (MMC5)", make_mmc5},
    {7, "AxROM", make_axrom},
    {9, "PxROM (MMC2)", make_mmc2},
    {10, "FxROM (MMC4)", make_mmc4},
    {11, "Color Dreams", make_color_dreams},
    {32, "Irem G-101", make_g101},
    {34, "BNROM / NINA-001", make_bnrom_nina001},
    {66, "GxROM", make_gxrom},
    {70, "74x161 (fixed mirroring)", make_74x161_fixed_mirroring},
    {72, "Jaleco JF-17", make_jf17},
    {78, "Irem Holy Diver / JF-16", make_irem_78},
    {79, "NINA-03/06", make_nina03},
    {86, "Jaleco JF-13", make_jf13},
    {87, "Jaleco J87", make_j87},
    {92, "Jaleco JF-19", make_jf19},
    {140, "Jaleco JF-11/14", make_jf11},
    {148, "Sachen SA-008-A / Tengen 800008", make_sa008},
    {152, "74x161 (one-screen)", make_74x161_one_screen},
    {185, "CNROM (CHR enable)", make_cnrom_protected},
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
