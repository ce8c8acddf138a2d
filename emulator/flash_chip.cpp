#include "emulator/flash_chip.h"

#include <algorithm>

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kErasedByte = 0xFF;

constexpr FlashCommandSet kSst39sf{0x5555, 0x2AAA, 0x7FFF, 0xBF};
constexpr FlashCommandSet kAm29f{0x555, 0x2AA, 0x7FF, 0x01};

struct DeviceIdEntry {
    std::uint32_t size;
    std::uint8_t sst;
    std::uint8_t amd;
};

// SST39SF010A/020A/040 and Am29F010/002/040; smaller chips answer with the
// small code (they stand for a larger chip with its upper lines tied).
constexpr DeviceIdEntry kDeviceIds[] = {
    {128 * 1024, 0xB5, 0x20},
    {256 * 1024, 0xB6, 0xB0},
    {512 * 1024, 0xB7, 0xA4},
};
constexpr DeviceIdEntry kSmallChip{0, 0xB4, 0x20};

}  // namespace

const FlashCommandSet& command_set(FlashKind kind)
{
    return kind == FlashKind::Am29f ? kAm29f : kSst39sf;
}

bool flash_kind_named(const std::string& name, FlashKind* kind)
{
    if (name == "39sf040")
        *kind = FlashKind::Sst39sf;
    else if (name == "29f040")
        *kind = FlashKind::Am29f;
    else
        return false;
    return true;
}

FlashChip::FlashChip(std::vector<std::uint8_t> bytes, const Clock& clock, EraseTiming timing, FlashKind kind)
    : Chip(std::move(bytes)), clock_(clock), timing_(timing), kind_(kind), commands_(command_set(kind)),
      command_mask_(std::min<std::uint32_t>(commands_.widest_mask, size() - 1))
{
}

std::uint8_t FlashChip::device_id() const
{
    const auto code = [this](const DeviceIdEntry& entry) { return kind_ == FlashKind::Am29f ? entry.amd : entry.sst; };
    for (const DeviceIdEntry& entry : kDeviceIds)
        if (size() <= entry.size)
            return code(size() == entry.size ? entry : kSmallChip);
    return code(kDeviceIds[std::size(kDeviceIds) - 1]);
}

bool FlashChip::busy()
{
    finish_erase_if_due();
    return erasing_;
}

std::uint8_t FlashChip::read(std::uint32_t offset)
{
    if (busy())
        return toggle_ ? kFlashToggleBit : 0;
    if (state_ == State::IdMode)
        return (offset & 1) ? device_id() : commands_.maker;
    return bytes_[wrap(offset)];
}

bool FlashChip::is_unlock1(std::uint32_t offset, std::uint8_t value) const
{
    return value == kFlashUnlockByte1 && command_address(offset) == (commands_.unlock1 & command_mask_);
}

bool FlashChip::is_unlock2(std::uint32_t offset, std::uint8_t value) const
{
    return value == kFlashUnlockByte2 && command_address(offset) == (commands_.unlock2 & command_mask_);
}

FlashChip::State FlashChip::after_unlock(std::uint32_t offset, std::uint8_t value) const
{
    if (value == kFlashCmdReset)
        return State::Idle;
    if (command_address(offset) != (commands_.unlock1 & command_mask_))
        return resume_state_;
    switch (value) {
    case kFlashCmdProgram:
        return State::ProgramArmed;
    case kFlashCmdErase:
        return State::EraseArmed;
    case kFlashCmdIdEntry:
        return State::IdMode;
    default:
        return resume_state_;
    }
}

WriteEffect FlashChip::write(std::uint32_t offset, std::uint8_t value)
{
    if (busy())
        return WriteEffect::Ignored;
    if (state_ == State::Idle || state_ == State::IdMode)
        resume_state_ = state_;
    const State next = next_state(offset, value);
    if (state_ == State::ProgramArmed) {
        program(offset, value);
        state_ = State::Idle;
        return WriteEffect::Stored;
    }
    if (state_ == State::EraseUnlocked2 && next == State::Idle && value == kFlashCmdChipErase &&
        command_address(offset) == (commands_.unlock1 & command_mask_)) {
        state_ = State::Idle;
        start_erase(0, size(), timing_.chip);
        return WriteEffect::Command;
    }
    if (state_ == State::EraseUnlocked2 && value == kFlashCmdSectorErase) {
        state_ = State::Idle;
        start_erase(wrap(offset) / kFlashSectorSize * kFlashSectorSize, std::min(kFlashSectorSize, size()),
                    timing_.sector);
        return WriteEffect::Command;
    }
    const bool accepted = next != resume_state_ || value == kFlashCmdReset;
    state_ = next;
    return accepted ? WriteEffect::Command : WriteEffect::Ignored;
}

// The state after one write of a command sequence; a write that fits no sequence
// falls back to where the sequence began (idle, or ID mode).
FlashChip::State FlashChip::next_state(std::uint32_t offset, std::uint8_t value) const
{
    switch (state_) {
    case State::Idle:
    case State::IdMode:
        if (is_unlock1(offset, value))
            return State::Unlocked1;
        return value == kFlashCmdReset ? State::Idle : state_;
    case State::Unlocked1:
        return is_unlock2(offset, value) ? State::Unlocked2 : resume_state_;
    case State::Unlocked2:
        return after_unlock(offset, value);
    case State::EraseArmed:
        return is_unlock1(offset, value) ? State::EraseUnlocked1 : State::Idle;
    case State::EraseUnlocked1:
        return is_unlock2(offset, value) ? State::EraseUnlocked2 : State::Idle;
    case State::ProgramArmed:
    case State::EraseUnlocked2:
        return State::Idle;
    }
    return State::Idle;
}

bool FlashChip::program(std::uint32_t offset, std::uint8_t value)
{
    if (busy())
        return false;
    bytes_[wrap(offset)] &= value;
    return true;
}

void FlashChip::power_on()
{
    state_ = State::Idle;
    resume_state_ = State::Idle;
}

void FlashChip::start_erase(std::uint32_t first, std::uint32_t count, Milliseconds duration)
{
    erasing_ = true;
    erase_first_ = first;
    erase_count_ = count;
    erase_end_ = clock_.now() + duration;
}

void FlashChip::finish_erase_if_due()
{
    if (!erasing_ || timing_.never_completes || clock_.now() < erase_end_)
        return;
    std::fill_n(bytes_.begin() + erase_first_, erase_count_, kErasedByte);
    erasing_ = false;
}

}  // namespace ziriri::devsim
