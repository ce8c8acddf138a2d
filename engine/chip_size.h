// The size of a chip found from its dumped data: a board reads a smaller chip
// over and over, so the data repeats at the chip's size.
#pragma once

#include <cstdint>
#include <span>

namespace ziriri {

// The smallest power of two, at least minimum, at which data repeats byte for
// byte over its whole length; data.size() when it does not repeat, or when it
// is not larger than minimum. data.size() is a power of two times minimum.
std::size_t repeat_period(std::span<const std::uint8_t> data, std::size_t minimum);

// True when every byte is 0xFF (an empty slot, an erased chip) or every byte
// is 0x00 (a bus pulled low); false for no bytes.
bool all_blank(std::span<const std::uint8_t> data);

}  // namespace ziriri
