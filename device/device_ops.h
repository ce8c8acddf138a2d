// The table of low-level device operations and the commands that fill it.
#pragma once

#include <cstdint>

namespace ziriri {

struct DeviceOps {
    using ReadFn = std::uint32_t (*)(std::int32_t offset, std::uint8_t* destination, std::uint32_t count);
    using PairWriteFn = std::uint32_t (*)(const std::int32_t* addresses, const std::int32_t* values,
                                          std::uint32_t count);
    using BlockWriteFn = std::uint32_t (*)(std::int32_t start_address, const std::uint8_t* source,
                                           std::uint32_t count);

    ReadFn dev_cpu_read = nullptr;
    ReadFn dev_ppu_read = nullptr;
    PairWriteFn dev_ppu_write = nullptr;
    PairWriteFn dev_cpu_write = nullptr;
    PairWriteFn dev_cpu_write_flash = nullptr;
    BlockWriteFn dev_prg_flash = nullptr;
    BlockWriteFn dev_chr_flash = nullptr;
    BlockWriteFn dev_ram_write = nullptr;
};

// Empty until the first device_init.
extern DeviceOps device_ops;

// Fills device_ops, then sends Init with the adapter mode. Returns 512 or 0.
std::uint32_t device_init(std::uint8_t adapter_mode);

// Sends one FlashConfigure sector. Returns 512 or 0.
std::uint32_t device_flash_configure(const std::int32_t config_values[4]);

}  // namespace ziriri
