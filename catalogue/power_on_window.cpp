#include "catalogue/power_on_window.h"

#include <algorithm>

namespace ziriri {

namespace {

enum class PowerOn {
    LastBank,       // the last 8 KiB are wired or fixed at 0xE000
    Mmc1,           // last bank fixed at 0xC000 inside the first 256 KiB
    LatchBankZero,  // 32 KiB latch, cleared at power-on: bank 0
};

struct BoardRule {
    int mapper;
    PowerOn power_on;
};

// Boards whose power-on window is settled. Discrete 32 KiB latches are taken
// as cleared, which is what the reader's slot does on the boards we know;
// boards that switch the 0xC000 half by a latch with no defined reset value
// are left out rather than guessed.
constexpr BoardRule kBoardRules[] = {
    {0, PowerOn::LastBank},   {1, PowerOn::Mmc1},           {2, PowerOn::LastBank},
    {3, PowerOn::LastBank},   {4, PowerOn::LastBank},       {5, PowerOn::LastBank},
    {7, PowerOn::LatchBankZero}, {9, PowerOn::LastBank},    {10, PowerOn::LastBank},
    {11, PowerOn::LatchBankZero}, {13, PowerOn::LastBank},  {16, PowerOn::LastBank},
    {18, PowerOn::LastBank},  {19, PowerOn::LastBank},      {21, PowerOn::LastBank},
    {22, PowerOn::LastBank},  {23, PowerOn::LastBank},      {24, PowerOn::LastBank},
    {25, PowerOn::LastBank},  {26, PowerOn::LastBank},      {30, PowerOn::LastBank},
    {32, PowerOn::LastBank},  {33, PowerOn::LastBank},      {34, PowerOn::LatchBankZero},
    {48, PowerOn::LastBank},  {64, PowerOn::LastBank},      {65, PowerOn::LastBank},
    {66, PowerOn::LatchBankZero}, {67, PowerOn::LastBank},  {68, PowerOn::LastBank},
    {69, PowerOn::LastBank},  {70, PowerOn::LastBank},      {71, PowerOn::LastBank},
    {73, PowerOn::LastBank},  {75, PowerOn::LastBank},      {76, PowerOn::LastBank},
    {80, PowerOn::LastBank},  {82, PowerOn::LastBank},      {85, PowerOn::LastBank},
    {87, PowerOn::LastBank},  {88, PowerOn::LastBank},      {89, PowerOn::LastBank},
    {93, PowerOn::LastBank},  {94, PowerOn::LastBank},      {95, PowerOn::LastBank},
    {118, PowerOn::LastBank}, {119, PowerOn::LastBank},     {152, PowerOn::LastBank},
    {153, PowerOn::LastBank}, {154, PowerOn::LastBank},     {159, PowerOn::LastBank},
    {184, PowerOn::LastBank}, {206, PowerOn::LastBank},     {207, PowerOn::LastBank},
    {210, PowerOn::LastBank},
};

constexpr std::uint32_t kMmc1OuterBank = 256 * 1024;
constexpr std::uint32_t kLatchBank = 32 * 1024;

}  // namespace

std::optional<std::uint32_t> power_on_window_offset(int mapper, std::uint32_t prg_size)
{
    if (prg_size < kPowerOnWindowSize || prg_size % kPowerOnWindowSize != 0)
        return std::nullopt;
    const auto rule = std::ranges::find(kBoardRules, mapper, &BoardRule::mapper);
    if (rule == std::ranges::end(kBoardRules))
        return std::nullopt;
    switch (rule->power_on) {
    case PowerOn::LastBank:
        return prg_size - kPowerOnWindowSize;
    case PowerOn::Mmc1:
        // The outer 256 KiB select of SUROM-class boards comes up as 0.
        return std::min(prg_size, kMmc1OuterBank) - kPowerOnWindowSize;
    case PowerOn::LatchBankZero:
        // A PRG smaller than the bank is mirrored through it.
        return (kLatchBank - kPowerOnWindowSize) % prg_size;
    }
    return std::nullopt;
}

}  // namespace ziriri
