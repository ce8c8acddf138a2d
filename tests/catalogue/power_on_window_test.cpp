#include <gtest/gtest.h>

#include "catalogue/power_on_window.h"

namespace ziriri {
namespace {

constexpr std::uint32_t KiB = 1024;

struct WindowCase {
    int mapper;
    std::uint32_t prg_size;
    std::optional<std::uint32_t> offset;
};

TEST(PowerOnWindow, PlacesTheWindowPerBoard)
{
    const WindowCase cases[] = {
        {0, 16 * KiB, 8 * KiB},      // NROM-128 mirrors its 16 KiB
        {0, 32 * KiB, 24 * KiB},
        {1, 128 * KiB, 120 * KiB},
        {1, 512 * KiB, 248 * KiB},   // SUROM: inside the first 256 KiB
        {2, 128 * KiB, 120 * KiB},
        {4, 256 * KiB, 248 * KiB},
        {7, 128 * KiB, 24 * KiB},    // AxROM powers on in bank 0
        {7, 16 * KiB, 8 * KiB},
        {92, 128 * KiB, std::nullopt},
        {0, 0, std::nullopt},
        {0, 12 * KiB, std::nullopt},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mapper " << c.mapper << ", PRG " << c.prg_size);
        EXPECT_EQ(power_on_window_offset(c.mapper, c.prg_size), c.offset);
    }
}

}  // namespace
}  // namespace ziriri
