#include "engine/chip_size.h"

#include <algorithm>
#include <cstring>

namespace ziriri {

// Data repeats at half its length exactly when its halves are equal, and at a
// quarter when, besides, the first half's halves are equal: one pass of
// comparisons from the top down, each over half of what is left.
std::size_t repeat_period(std::span<const std::uint8_t> data, std::size_t minimum)
{
    std::size_t period = data.size();
    while (period > minimum && period % 2 == 0) {
        const std::size_t half = period / 2;
        if (half < minimum || std::memcmp(data.data(), data.data() + half, half) != 0)
            break;
        period = half;
    }
    return period;
}

bool all_blank(std::span<const std::uint8_t> data)
{
    if (data.empty() || (data.front() != 0x00 && data.front() != 0xFF))
        return false;
    const std::uint8_t fill = data.front();
    return std::all_of(data.begin(), data.end(), [fill](std::uint8_t byte) { return byte == fill; });
}

}  // namespace ziriri
