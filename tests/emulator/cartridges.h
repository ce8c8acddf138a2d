// Cartridges made from test images; an image the emulator refuses fails the
// test that asked for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/cartridge.h"

namespace ziriri::devsim::test {

inline std::unique_ptr<Cartridge> cartridge(const InesImage& image)
{
    std::string error;
    auto cart = Cartridge::from_image(image, &error);
    EXPECT_TRUE(cart) << error;
    return cart;
}

// A cartridge switched on in the state the seed picks.
inline std::unique_ptr<Cartridge> powered(const InesImage& image, std::uint64_t seed)
{
    auto cart = cartridge(image);
    PowerOnState state(seed, false);
    cart->power_on(state);
    return cart;
}

// The PRG byte at `within` of a bank, the chip wrapping as a smaller chip does.
inline std::uint8_t prg_at(const InesImage& image, std::uint32_t bank, std::uint32_t bank_size, std::uint32_t within)
{
    return image.prg[(bank * bank_size + within) % image.prg.size()];
}

}  // namespace ziriri::devsim::test
