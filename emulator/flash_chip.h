// A flash chip with the JEDEC command set, in two kinds that differ in their
// command addresses and identification codes: SST39SF0x0 and Am29F0x0.
#pragma once

#include "emulator/chip.h"
#include "emulator/clock.h"

#include <string>

namespace ziriri::devsim {

struct EraseTiming {
    Milliseconds chip{100};
    Milliseconds sector{25};
    bool never_completes = false;
};

inline constexpr std::uint32_t kFlashSectorSize = 4 * 1024;

enum class FlashKind {
    Sst39sf,  // commands at 0x5555 / 0x2AAA on address lines A0-A14; maker 0xBF
    Am29f,    // commands at 0x555 / 0x2AA on A0-A10; maker 0x01
};

struct FlashCommandSet {
    std::uint32_t unlock1;
    std::uint32_t unlock2;
    std::uint32_t widest_mask;
    std::uint8_t maker;
};

const FlashCommandSet& command_set(FlashKind kind);
// "39sf040" or "29f040"; false for any other name.
bool flash_kind_named(const std::string& name, FlashKind* kind);

inline constexpr std::uint8_t kFlashUnlockByte1 = 0xAA;
inline constexpr std::uint8_t kFlashUnlockByte2 = 0x55;
inline constexpr std::uint8_t kFlashCmdProgram = 0xA0;
inline constexpr std::uint8_t kFlashCmdErase = 0x80;
inline constexpr std::uint8_t kFlashCmdChipErase = 0x10;
inline constexpr std::uint8_t kFlashCmdSectorErase = 0x30;
inline constexpr std::uint8_t kFlashCmdIdEntry = 0x90;
inline constexpr std::uint8_t kFlashCmdReset = 0xF0;

// Status while erasing: bit 7 (data polling) reads 0, bit 6 toggles from one window
// read to the next (a window read is one burst of bus cycles).
inline constexpr std::uint8_t kFlashToggleBit = 0x40;

class FlashChip : public Chip {
public:
    FlashChip(std::vector<std::uint8_t> bytes, const Clock& clock, EraseTiming timing,
              FlashKind kind = FlashKind::Sst39sf);

    std::uint8_t read(std::uint32_t offset) override;
    WriteEffect write(std::uint32_t offset, std::uint8_t value) override;
    bool program(std::uint32_t offset, std::uint8_t value) override;
    bool is_flash() const override { return true; }
    void power_on() override;
    void begin_burst() override { toggle_ = !toggle_; }

    bool busy();
    bool in_id_mode() const { return state_ == State::IdMode; }
    std::uint8_t device_id() const;

private:
    enum class State { Idle, Unlocked1, Unlocked2, ProgramArmed, EraseArmed, EraseUnlocked1, EraseUnlocked2, IdMode };

    std::uint32_t command_address(std::uint32_t offset) const { return offset & command_mask_; }
    bool is_unlock1(std::uint32_t offset, std::uint8_t value) const;
    bool is_unlock2(std::uint32_t offset, std::uint8_t value) const;
    void start_erase(std::uint32_t first, std::uint32_t count, Milliseconds duration);
    void finish_erase_if_due();
    State after_unlock(std::uint32_t offset, std::uint8_t value) const;
    State next_state(std::uint32_t offset, std::uint8_t value) const;

    const Clock& clock_;
    EraseTiming timing_;
    FlashKind kind_;
    const FlashCommandSet& commands_;
    std::uint32_t command_mask_;
    State state_ = State::Idle;
    State resume_state_ = State::Idle;
    bool erasing_ = false;
    TimePoint erase_end_{};
    std::uint32_t erase_first_ = 0;
    std::uint32_t erase_count_ = 0;
    bool toggle_ = false;
};

}  // namespace ziriri::devsim
