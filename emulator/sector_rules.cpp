#include "emulator/sector_rules.h"

#include <algorithm>

#include "device/blowfish_le.h"

namespace ziriri::devsim {
namespace {

constexpr std::size_t kReservedAt = kSectorDataAt + kSectorPayloadSize;
constexpr std::size_t kAddressHighAt = kSectorAddressAt + 2;
constexpr std::uint8_t kAdapterModeMax = 1;

enum class Payload { None, SingleByte, Block, Config };

struct Rule {
    CommandGroup group;
    CommandOpcode opcode;
    Payload payload;
    bool address_used;
};

constexpr Rule kRules[] = {
    {CommandGroup::Cartridge, CommandOpcode::Init, Payload::None, false},
    {CommandGroup::Cartridge, CommandOpcode::CpuWrite, Payload::SingleByte, true},
    {CommandGroup::Cartridge, CommandOpcode::CpuFlashWrite, Payload::SingleByte, true},
    {CommandGroup::Cartridge, CommandOpcode::PpuWrite, Payload::SingleByte, true},
    {CommandGroup::Cartridge, CommandOpcode::PrgProgram, Payload::Block, true},
    {CommandGroup::Cartridge, CommandOpcode::ChrProgram, Payload::Block, true},
    {CommandGroup::Cartridge, CommandOpcode::FlashConfigure, Payload::Config, false},
    {CommandGroup::KeyExchange, CommandOpcode::KeyRequest, Payload::None, false},
};

const Rule* rule_for(const CommandSector& sector)
{
    for (const Rule& rule : kRules)
        if (sector.group() == static_cast<std::uint8_t>(rule.group) &&
            sector.opcode() == static_cast<std::uint8_t>(rule.opcode))
            return &rule;
    return nullptr;
}

bool all_zero(const CommandSector& sector, std::size_t from, std::size_t to)
{
    return std::all_of(sector.bytes + from, sector.bytes + to, [](std::uint8_t b) { return b == 0; });
}

std::string length_fault(const Rule& rule, std::uint32_t length)
{
    switch (rule.payload) {
    case Payload::None:
    case Payload::Config:
        return length == 0 ? "" : "length must be 0";
    case Payload::SingleByte:
        return length == 1 ? "" : "length must be 1";
    case Payload::Block:
        return length >= 1 && length <= kSectorPayloadSize ? "" : "length out of range 1..480";
    }
    return "";
}

// The payload bytes that the command uses; everything after them must be 0.
std::size_t used_data(const Rule& rule, const CommandSector& sector)
{
    switch (rule.payload) {
    case Payload::None:
        return 0;
    case Payload::SingleByte:
        return 1;
    case Payload::Block:
        // A short chunk is enciphered with the zeros behind it as one whole block.
        return std::max<std::size_t>(sector.length(), kCipherBlockSize);
    case Payload::Config:
        return kFlashConfigFields * kFlashConfigFieldSize;
    }
    return 0;
}

bool config_fields_fit(const CommandSector& sector)
{
    for (std::size_t field = 0; field < kFlashConfigFields; ++field) {
        const std::size_t high = kSectorDataAt + field * kFlashConfigFieldSize + 2;
        if (sector.bytes[high] != 0 || sector.bytes[high + 1] != 0)
            return false;
    }
    return true;
}

}  // namespace

std::string sector_fault(const CommandSector& sector)
{
    if (sector.bytes[kSectorTagAt] != kSectorTag)
        return "wrong tag";
    if (!sector_is_stamped(sector))
        return "CRC mismatch";
    const Rule* rule = rule_for(sector);
    if (!rule)
        return "unknown group/opcode";
    const bool init = rule->opcode == CommandOpcode::Init;
    if (init ? sector.param() > kAdapterModeMax : sector.param() != 0)
        return init ? "adapter mode out of range" : "param must be 0";
    if (!all_zero(sector, kAddressHighAt, kSectorLengthAt) || (!rule->address_used && sector.address() != 0))
        return "address out of range";
    if (std::string fault = length_fault(*rule, sector.length()); !fault.empty())
        return fault;
    if (!all_zero(sector, kSectorDataAt + used_data(*rule, sector), kReservedAt))
        return "unused data bytes not 0";
    if (rule->payload == Payload::Config && !config_fields_fit(sector))
        return "configuration value wider than 16 bits";
    if (!all_zero(sector, kReservedAt, kSectorCrcAt))
        return "reserved bytes not 0";
    return "";
}

}  // namespace ziriri::devsim
