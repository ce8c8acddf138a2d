// Memory chips on a cartridge board: mask ROM, RAM and (in flash_chip.h) flash.
#pragma once

#include <cstdint>
#include <vector>

namespace ziriri::devsim {

enum class WriteEffect { Ignored, Stored, Command };

class Chip {
public:
    virtual ~Chip() = default;
    // Offsets are taken modulo the chip size, as the unwired high address lines would.
    virtual std::uint8_t read(std::uint32_t offset) = 0;
    virtual WriteEffect write(std::uint32_t offset, std::uint8_t value) = 0;
    // Device-driven programming (block program commands): bits only go from 1 to 0.
    virtual bool program(std::uint32_t offset, std::uint8_t value);
    virtual bool is_flash() const { return false; }
    // Resets command state at slot power-on; contents stay.
    virtual void power_on() {}
    // The device starts one window read (a burst of bus cycles).
    virtual void begin_burst() {}
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const std::vector<std::uint8_t>& contents() const { return bytes_; }

protected:
    explicit Chip(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint32_t wrap(std::uint32_t offset) const { return offset % size(); }

    std::vector<std::uint8_t> bytes_;
};

class RomChip : public Chip {
public:
    explicit RomChip(std::vector<std::uint8_t> bytes) : Chip(std::move(bytes)) {}
    std::uint8_t read(std::uint32_t offset) override { return bytes_[wrap(offset)]; }
    WriteEffect write(std::uint32_t, std::uint8_t) override { return WriteEffect::Ignored; }
};

class RamChip : public Chip {
public:
    explicit RamChip(std::vector<std::uint8_t> bytes) : Chip(std::move(bytes)) {}
    std::uint8_t read(std::uint32_t offset) override { return bytes_[wrap(offset)]; }
    WriteEffect write(std::uint32_t offset, std::uint8_t value) override
    {
        bytes_[wrap(offset)] = value;
        return WriteEffect::Stored;
    }
};

inline bool Chip::program(std::uint32_t, std::uint8_t)
{
    return false;
}

}  // namespace ziriri::devsim
