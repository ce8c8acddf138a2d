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
    {13, "CPROM", make_cprom},
    {15, "K-1029 / K-1030P multicart", make_k1029},
    {16, "Bandai FCG-1/2, LZ93D50 (+24C02)", make_bandai_fcg},
    {18, "Jaleco SS88006", make_ss88006},
    {19, "Namco 163", make_namco163},
    {21, "Konami VRC4a/c", make_vrc4_21},
    {22, "Konami VRC2a", make_vrc2_22},
    {23, "Konami VRC2b/VRC4e/f", make_vrc2_4_23},
    {24, "Konami VRC6a", make_vrc6a},
    {25, "Konami VRC4b/d, VRC2c", make_vrc2_4_25},
    {26, "Konami VRC6b", make_vrc6b},
    {30, "UNROM 512", make_unrom512},
    {32, "Irem G-101", make_g101},
    {33, "Taito TC0190", make_taito_tc0190},
    {34, "BNROM / NINA-001", make_bnrom_nina001},
    {45, "GA23C multicart (MMC3 clone)", make_ga23c},
    {48, "Taito TC0690", make_taito_tc0190},
    {52, "Realtec 8213 multicart (MMC3 clone)", make_realtec8213},
    {57, "GK-A multicart", make_gka},
    {58, "GK-B multicart (NROM/CNROM)", make_gkb},
    {64, "Tengen RAMBO-1", make_rambo1},
    {65, "Irem H3001", make_h3001},
    {66, "GxROM", make_gxrom},
    {67, "Sunsoft-3", make_sunsoft3},
    {68, "Sunsoft-4", make_sunsoft4},
    {69, "Sunsoft FME-7", make_fme7},
    {70, "74x161 (fixed mirroring)", make_74x161_fixed_mirroring},
    {71, "Camerica BF9093/BF9097", make_bf9093},
    {72, "Jaleco JF-17", make_jf17},
    {73, "Konami VRC3", make_vrc3},
    {75, "Konami VRC1", make_vrc1},
    {76, "Namco 3446", make_namco3446},
    {77, "Irem LROG017 (Napoleon Senki)", make_napoleon},
    {78, "Irem Holy Diver / JF-16", make_irem_78},
    {79, "NINA-03/06", make_nina03},
    {80, "Taito X1-005", make_taito_x1005},
    {82, "Taito X1-017", make_taito_x1017},
    {83, "Cony/Yoko", make_cony},
    {85, "Konami VRC7", make_vrc7},
    {86, "Jaleco JF-13", make_jf13},
    {87, "Jaleco J87", make_j87},
    {88, "Namco 3433/3443", make_namco3433},
    {89, "Sunsoft-2 (Sunsoft-3 board)", make_sunsoft2_chr},
    {90, "J.Y. Company ASIC (jumpered nametables)", make_jy_company_90},
    {91, "J.Y. Company JY830623C", make_jy830623c},
    {92, "Jaleco JF-19", make_jf19},
    {93, "Sunsoft-2 (Sunsoft-3R board)", make_sunsoft2},
    {94, "UN1ROM", make_un1rom},
    {95, "Namco 3425", make_namco3425},
    {96, "Bandai Oeka Kids", make_oeka_kids},
    {97, "Irem TAM-S1", make_tams1},
    {118, "TxSROM (MMC3)", make_txsrom},
    {119, "TQROM (MMC3)", make_tqrom},
    {121, "Kasheng A9711/A9713 (MMC3 clone, protected)", make_kasheng},
    {138, "Sachen 8259B", make_sachen_8259b},
    {139, "Sachen 8259C", make_sachen_8259c},
    {140, "Jaleco JF-11/14", make_jf11},
    {141, "Sachen 8259A", make_sachen_8259a},
    {148, "Sachen SA-008-A / Tengen 800008", make_sa008},
    {150, "Sachen SA-015 (74LS374N)", make_sachen_74ls374n},
    {152, "74x161 (one-screen)", make_74x161_one_screen},
    {153, "Bandai LZ93D50 + SRAM", make_fjump2},
    {154, "Namco 3453", make_namco3433},
    {158, "Tengen 800037 (RAMBO-1, CIRAM from CHR A17)", make_rambo1_ciram},
    {159, "Bandai LZ93D50 + X24C01", make_bandai_24c01},
    {163, "Nanjing FC-001", make_nanjing},
    {176, "FK23C / 8025 multicart (MMC3 clone)", make_fk23c},
    {178, "Waixing FS305 / Nanjing NJ0430", make_waixing_fs305},
    {180, "UNROM (Crazy Climber)", make_unrom180},
    {184, "Sunsoft-1", make_sunsoft1},
    {185, "CNROM (CHR enable)", make_cnrom_protected},
    {189, "TXC-TW / PT8154 (MMC3 clone, PRG latch)", make_txc_tw},
    {195, "Waixing FS303 (MMC3 clone, CHR-RAM banks by GAL)", make_waixing_fs303},
    {199, "Waixing FS309 (MMC3 clone, 12 KiB RAM window)", make_waixing_199},
    {206, "Namco 108 (DxROM)", make_namco108},
    {207, "Taito X1-005 (CIRAM from CHR A17)", make_taito_x1005_ciram},
    {210, "Namco 175/340", make_namco175},
    {212, "Super HiK 300-in-1", make_bmc_hik300},
    {215, "Sugar Softec 8237 / 8237A (MMC3 clone)", make_unl8237},
    {221, "N625092 multicart", make_n625092},
    {227, "810449-C-A1 multicart, FW-01", make_bmc_810449},
    {232, "Camerica BF9096 (Quattro)", make_bf9096},
    {241, "BxROM with work RAM", make_bxrom_wram},
    {245, "Waixing F003 (MMC3 clone, PRG A19 from CHR A11)", make_waixing_f003},
    {265, "T-262 multicart", make_t262},
    {268, "AA6023 / SMD133 multicart (MMC3 clone)", make_aa6023},
    {313, "Reset-based MMC3 multicart", make_reset_txrom},
};

}  // namespace

const BoardEntry* board_entry(int number)
{
    for (const BoardEntry& entry : kBoards)
        if (entry.mapper == number)
            return &entry;
    return nullptr;
}

bool open_bus_mode_named(const std::string& name, OpenBusMode* mode)
{
    if (name == "last")
        *mode = OpenBusMode::Last;
    else if (name == "zero")
        *mode = OpenBusMode::Zero;
    else if (name == "ff")
        *mode = OpenBusMode::Ff;
    else if (name == "random")
        *mode = OpenBusMode::Random;
    else
        return false;
    return true;
}

std::unique_ptr<Mapper> make_mapper(int number, BoardGeometry geometry)
{
    const BoardEntry* entry = board_entry(number);
    return entry ? entry->make(geometry) : nullptr;
}

}  // namespace ziriri::devsim
