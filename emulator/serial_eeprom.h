// A serial EEPROM on a two-wire (I2C) bus, seen from its SCL and SDA pins.
// 24C02: 256 bytes, a control byte 1010 A2 A1 A0 R/W (address pins tied low),
// then a word address; data MSB first, 8-byte pages.
// X24C01: 128 bytes, the first byte after a start is the 7-bit word address
// and the R/W bit, all sent lowest bit first as Bandai's games clock them;
// data likewise; 4-byte pages.
// After the stop that ends a write, the chip is busy with its write cycle and
// acknowledges nothing. The cycle lasts some milliseconds on the real chip;
// here it lasts for the next kBusyStarts start conditions, so a master must
// poll for the acknowledge before it goes on.
#pragma once

#include <cstdint>
#include <vector>

namespace ziriri::devsim {

enum class EepromKind { C24C02, X24C01 };

inline constexpr std::uint32_t k24C02Size = 256;
inline constexpr std::uint32_t kX24C01Size = 128;

class SerialEeprom {
public:
    static constexpr int kBusyStarts = 2;

    explicit SerialEeprom(EepromKind kind) : kind_(kind) {}
    static std::uint32_t size_of(EepromKind kind) { return kind == EepromKind::C24C02 ? k24C02Size : kX24C01Size; }

    // The bytes are the cartridge's save memory (the .sav), owned elsewhere.
    void attach(std::vector<std::uint8_t>* bytes) { bytes_ = bytes; }
    // The n-th byte the chip commits (from 1) is stored inverted (read-back tests).
    void fault_nth_store(long long n) { fault_store_ = n; }
    void power_on();
    // The master's levels on the two lines (true: high / released).
    void drive(bool scl, bool sda);
    // The chip's own SDA output: false while it pulls the line low.
    bool output() const { return out_; }

private:
    enum class Phase { Idle, Receive, Send, Ignore };
    enum class Role { Control, Word, Data };

    void start();
    void stop();
    void rise(bool sda);
    void fall();
    void byte_received();
    void load_send_bit();
    std::uint32_t size() const { return size_of(kind_); }
    std::uint32_t page() const { return kind_ == EepromKind::C24C02 ? 8 : 4; }
    bool lsb_first() const { return kind_ == EepromKind::X24C01; }

    EepromKind kind_;
    std::vector<std::uint8_t>* bytes_ = nullptr;
    long long fault_store_ = -1;
    long long stores_ = 0;
    bool scl_ = true;
    bool sda_ = true;
    bool out_ = true;
    Phase phase_ = Phase::Idle;
    Role role_ = Role::Control;
    int bits_ = 0;
    std::uint8_t shift_ = 0;
    bool acked_ = false;
    bool master_ack_ = false;
    std::uint32_t address_ = 0;
    int busy_ = 0;
    // The page being written: its bytes arrive before the stop commits them.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> pending_;
};

}  // namespace ziriri::devsim
