#include "emulator/serial_eeprom.h"

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kControlMask = 0xFE;
// 24C02 control byte: device type 1010, address pins A2-A0 low, then R/W.
constexpr std::uint8_t k24C02Control = 0xA0;
constexpr std::uint8_t kReadBit = 0x01;
constexpr std::uint8_t kX24C01ReadBit = 0x80;
constexpr std::uint8_t kX24C01AddressBits = 0x7F;
constexpr int kByteBits = 8;
constexpr int kAckClock = 9;

}  // namespace

void SerialEeprom::power_on()
{
    scl_ = true;
    sda_ = true;
    out_ = true;
    phase_ = Phase::Idle;
    bits_ = 0;
    busy_ = 0;
    pending_.clear();
}

void SerialEeprom::drive(bool scl, bool sda)
{
    const bool line = sda && out_;
    if (scl_ && scl) {
        // Only the master moves SDA while SCL is high: a start or a stop.
        if (sda_ && !sda)
            start();
        else if (!sda_ && sda)
            stop();
    } else if (!scl_ && scl) {
        rise(line);
    } else if (scl_ && !scl) {
        fall();
    }
    scl_ = scl;
    sda_ = sda;
}

void SerialEeprom::start()
{
    out_ = true;
    pending_.clear();
    if (busy_ > 0) {
        --busy_;
        phase_ = Phase::Ignore;
        return;
    }
    phase_ = Phase::Receive;
    role_ = Role::Control;
    bits_ = 0;
    shift_ = 0;
}

// A stop after a written page starts the write cycle; a stop anywhere else
// only ends the transfer.
void SerialEeprom::stop()
{
    out_ = true;
    phase_ = Phase::Idle;
    if (pending_.empty() || !bytes_ || bytes_->empty())
        return;
    for (const auto& [address, value] : pending_) {
        const bool fault = ++stores_ == fault_store_;
        (*bytes_)[address % bytes_->size()] = fault ? static_cast<std::uint8_t>(~value) : value;
    }
    pending_.clear();
    busy_ = kBusyStarts;
}

void SerialEeprom::rise(bool sda)
{
    if (phase_ == Phase::Receive && bits_ < kByteBits) {
        if (lsb_first())
            shift_ = static_cast<std::uint8_t>(shift_ | (sda ? 1u << bits_ : 0u));
        else
            shift_ = static_cast<std::uint8_t>((shift_ << 1) | (sda ? 1 : 0));
        ++bits_;
    } else if (phase_ == Phase::Send && bits_ == kByteBits) {
        master_ack_ = !sda;
    }
}

void SerialEeprom::fall()
{
    if (phase_ == Phase::Receive) {
        if (bits_ == kByteBits) {
            byte_received();
            out_ = !acked_;
            bits_ = kAckClock;
        } else if (bits_ == kAckClock) {
            out_ = true;
            bits_ = 0;
            shift_ = 0;
            if (!acked_)
                phase_ = Phase::Ignore;
            else if (role_ == Role::Control) {
                // A read: the chip drives the first bit as the acknowledge clock ends.
                phase_ = Phase::Send;
                load_send_bit();
            }
        }
    } else if (phase_ == Phase::Send) {
        if (bits_ < kByteBits) {
            if (++bits_ < kByteBits)
                load_send_bit();
            else
                out_ = true;  // the master acknowledges
        } else if (master_ack_) {
            address_ = (address_ + 1) % size();
            bits_ = 0;
            load_send_bit();
        } else {
            phase_ = Phase::Idle;
            out_ = true;
        }
    }
}

// Decides the acknowledge; role_ stays Control only when a read follows.
void SerialEeprom::byte_received()
{
    acked_ = true;
    switch (role_) {
    case Role::Control:
        if (kind_ == EepromKind::X24C01) {
            address_ = shift_ & kX24C01AddressBits;
            if (!(shift_ & kX24C01ReadBit))
                role_ = Role::Data;
        } else if ((shift_ & kControlMask) != k24C02Control) {
            acked_ = false;
        } else if (!(shift_ & kReadBit)) {
            role_ = Role::Word;
        }
        break;
    case Role::Word:
        address_ = shift_ % size();
        role_ = Role::Data;
        break;
    case Role::Data: {
        pending_.emplace_back(address_, shift_);
        const std::uint32_t mask = page() - 1;
        address_ = (address_ & ~mask) | ((address_ + 1) & mask);
        break;
    }
    }
}

void SerialEeprom::load_send_bit()
{
    const std::uint8_t byte = bytes_ && !bytes_->empty() ? (*bytes_)[address_ % bytes_->size()] : 0xFF;
    const int bit = lsb_first() ? bits_ : kByteBits - 1 - bits_;
    out_ = (byte >> bit) & 1;
}

}  // namespace ziriri::devsim
