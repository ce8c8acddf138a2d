#include "emulator/device.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "emulator/sector_rules.h"

namespace ziriri::devsim {
namespace {

// FlashConfigure's third value at or above this is a PRG bank latch's CPU
// address (CHR addresses stay below 0x2000); the fourth then holds the banks:
// bits 0-3 for the first unlock and the command cycle, bits 4-7 for the
// second unlock, bits 8-15 for the byte.
constexpr std::uint16_t kFlashLatchFloor = 0x8000;
constexpr std::uint16_t kFlashLatchNibble = 0x0F;
constexpr unsigned kFlashLatchNibbleBits = 4;

std::string hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

const char* opcode_name(CommandOpcode opcode)
{
    switch (opcode) {
    case CommandOpcode::Init:
        return "Init";
    case CommandOpcode::KeyRequest:
        return "KeyRequest";
    case CommandOpcode::CpuWrite:
        return "CpuWrite";
    case CommandOpcode::CpuFlashWrite:
        return "CpuFlashWrite";
    case CommandOpcode::PpuWrite:
        return "PpuWrite";
    case CommandOpcode::PrgProgram:
        return "PrgProgram";
    case CommandOpcode::ChrProgram:
        return "ChrProgram";
    case CommandOpcode::FlashConfigure:
        return "FlashConfigure";
    }
    return "?";
}

const char* effect_name(WriteEffect effect)
{
    switch (effect) {
    case WriteEffect::Ignored:
        return "ignored";
    case WriteEffect::Stored:
        return "stored";
    case WriteEffect::Command:
        return "taken";
    }
    return "?";
}

std::uint32_t read_u32le(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

Device::Device(DeviceConfig config, std::unique_ptr<Cartridge> cartridge, LogSink log)
    : config_(config), cartridge_(std::move(cartridge)), log_(std::move(log))
{
    cipher_.set_key(key_reply_.data());
    if (cartridge_ && config_.corrupt_ram_write > 0)
        cartridge_->fault_nth_store(config_.corrupt_ram_write);
}

const char* Device::file_name(DeviceFile file)
{
    switch (file) {
    case DeviceFile::Info:
        return kInfoFileName;
    case DeviceFile::Window:
        return kWindowFileName;
    case DeviceFile::Command:
        return kCommandFileName;
    }
    return "";
}

std::optional<DeviceFile> Device::file_named(const std::string& name)
{
    for (DeviceFile file : {DeviceFile::Info, DeviceFile::Window, DeviceFile::Command})
        if (name == file_name(file))
            return file;
    return std::nullopt;
}

std::uint64_t Device::file_size(DeviceFile file) const
{
    switch (file) {
    case DeviceFile::Info:
        return kInfoFileSize;
    case DeviceFile::Window:
        return kWindowFileSize;
    case DeviceFile::Command:
        return command_file_size_;
    }
    return 0;
}

void Device::log(const std::string& message) const
{
    if (log_)
        log_(message);
}

void Device::trace(const std::string& message) const
{
    if (config_.verbose)
        log(message);
}

int Device::open(DeviceFile file)
{
    if (unplugged_)
        return -EIO;
    ++opens_;
    if (config_.unplug_after_opens >= 0 && opens_ > config_.unplug_after_opens) {
        unplugged_ = true;
        log(std::string("unplugged: open of ") + file_name(file) + " fails from now on");
        return -EIO;
    }
    return 0;
}

long Device::read(DeviceFile file, std::uint64_t offset, std::uint8_t* destination, std::size_t count)
{
    if (unplugged_)
        return -EIO;
    if (file != DeviceFile::Command &&
        (offset % kReadBlock != 0 || (count >= kWholeBlocksFrom && count % kReadBlock != 0))) {
        log(std::string("refused a read of ") + file_name(file) + " at " + std::to_string(offset) + ", " +
            std::to_string(count) + " bytes: not on whole 512-byte blocks");
        return -EINVAL;
    }
    const std::uint64_t size = file_size(file);
    if (offset >= size)
        return 0;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset));
    switch (file) {
    case DeviceFile::Info:
        read_info(offset, destination, count);
        break;
    case DeviceFile::Window:
        read_window(offset, destination, count);
        break;
    case DeviceFile::Command:
        std::fill_n(destination, count, 0);
        break;
    }
    return static_cast<long>(count);
}

void Device::read_info(std::uint64_t offset, std::uint8_t* destination, std::size_t count) const
{
    std::array<std::uint8_t, kIdentitySize> identity{};
    identity[0] = static_cast<std::uint8_t>(config_.identity_value);
    identity[1] = static_cast<std::uint8_t>(config_.identity_value >> 8);
    identity[2] = config_.identity_byte;
    std::copy_n(kIdentityText, kIdentitySize - 3, identity.begin() + 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t at = offset + i;
        std::uint8_t value = 0;
        if (at >= kKeyReplyAt && at < kKeyReplyAt + kKeyReplySize)
            value = key_reply_[at - kKeyReplyAt];
        else if (at >= kIdentityAt && at < kIdentityAt + kIdentitySize)
            value = identity[at - kIdentityAt];
        destination[i] = value;
    }
}

void Device::read_window(std::uint64_t offset, std::uint8_t* destination, std::size_t count)
{
    ++window_reads_;
    const bool powered = cartridge_ && slot_ready_;
    if (powered)
        cartridge_->begin_burst();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t at = offset + i;
        std::uint8_t value = kOpenBus;
        if (powered && at < kBusEnd) {
            const auto address = static_cast<std::uint16_t>(at);
            value = at < kPpuWindowEnd ? cartridge_->ppu_read(address) : cartridge_->cpu_read(address);
        }
        destination[i] = value;
    }
    if (config_.unstable)
        unsettle(destination, count);
    trace("read " + std::string(kWindowFileName) + " at " + hex(static_cast<std::uint32_t>(offset), 4) + ", " +
          std::to_string(count) + " bytes");
}

// A loose contact: one byte of every read comes back wrong, a different one each time.
void Device::unsettle(std::uint8_t* destination, std::size_t count)
{
    if (count == 0)
        return;
    const std::size_t at = static_cast<std::size_t>((window_reads_ * 131) % count);
    destination[at] ^= static_cast<std::uint8_t>(1u << (window_reads_ % 8));
}

int Device::begin_batch(CommandBatch& batch)
{
    batch = CommandBatch{};
    batch.number = ++batches_;
    command_file_size_ = 0;
    const long long limit = config_.fail_commands_after_batches;
    batch.failing = limit >= 0 && batch.number > static_cast<std::uint64_t>(limit);
    return 0;
}

long Device::write_batch(CommandBatch& batch, std::uint64_t offset, const std::uint8_t* data, std::size_t size)
{
    if (unplugged_)
        return -EIO;
    if (batch.failing) {
        log("command batch " + std::to_string(batch.number) + ": write refused (injected failure)");
        return -EIO;
    }
    if (offset != batch.written) {
        log("command batch " + std::to_string(batch.number) + ": write at " + std::to_string(offset) +
            " does not follow the previous one at " + std::to_string(batch.written));
        return -EIO;
    }
    batch.written += size;
    command_file_size_ = batch.written;
    batch.pending.insert(batch.pending.end(), data, data + size);
    const std::size_t whole = batch.pending.size() / kSectorSize;
    const std::uint64_t first = (batch.written - batch.pending.size()) / kSectorSize;
    CommandSector sector;
    for (std::size_t i = 0; i < whole; ++i) {
        std::memcpy(sector.bytes, batch.pending.data() + i * kSectorSize, kSectorSize);
        run_sector(sector, first + i);
    }
    batch.pending.erase(batch.pending.begin(), batch.pending.begin() + static_cast<long>(whole * kSectorSize));
    return static_cast<long>(size);
}

void Device::end_batch(CommandBatch& batch)
{
    if (batch.pending.empty())
        return;
    ++rejected_;
    log("command batch " + std::to_string(batch.number) + ": rejected trailing " +
        std::to_string(batch.pending.size()) + " bytes (not a whole sector)");
    batch.pending.clear();
}

int Device::truncate_commands(std::uint64_t size)
{
    if (unplugged_)
        return -EIO;
    command_file_size_ = size;
    return 0;
}

void Device::execute(const CommandSector* sectors, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        run_sector(sectors[i], i);
}

void Device::run_sector(const CommandSector& sector, std::uint64_t index)
{
    const std::string fault = sector_fault(sector);
    if (!fault.empty()) {
        ++rejected_;
        log("rejected sector " + std::to_string(index) + " (group " + hex(sector.group(), 2) + ", opcode " +
            hex(sector.opcode(), 2) + "): " + fault);
        return;
    }
    ++executed_;
    run_command(sector);
}

void Device::run_command(const CommandSector& sector)
{
    const auto opcode = static_cast<CommandOpcode>(sector.opcode());
    const auto address = static_cast<std::uint16_t>(sector.address());
    switch (opcode) {
    case CommandOpcode::Init:
        run_init(sector);
        break;
    case CommandOpcode::KeyRequest:
        run_key_request();
        break;
    case CommandOpcode::CpuWrite:
    case CommandOpcode::CpuFlashWrite:
    case CommandOpcode::PpuWrite:
        run_write(opcode, address, sector.data()[0]);
        break;
    case CommandOpcode::PrgProgram:
    case CommandOpcode::ChrProgram:
        run_program(opcode, sector);
        break;
    case CommandOpcode::FlashConfigure:
        run_flash_configure(sector);
        break;
    }
}

void Device::run_init(const CommandSector& sector)
{
    // Init readies the slot; the board keeps its registers while it has power.
    adapter_mode_ = sector.param();
    slot_ready_ = true;
    trace("Init: adapter mode " + std::to_string(adapter_mode_) + ", slot " +
          (cartridge_ ? "powered (" + cartridge_->board_name() + ")" : std::string("empty")));
}

void Device::run_key_request()
{
    std::random_device entropy;
    for (std::uint8_t& byte : key_reply_)
        byte = static_cast<std::uint8_t>(entropy());
    if (config_.fixed_key)
        std::copy(config_.fixed_key->begin(), config_.fixed_key->end(), key_reply_.begin());
    cipher_.set_key(key_reply_.data());
    std::string key;
    for (std::size_t i = 0; i < kTransferKeySize; ++i)
        key += hex(key_reply_[i], 2).substr(2);
    trace("KeyRequest: new transfer key " + key);
}

void Device::run_write(CommandOpcode opcode, std::uint16_t address, std::uint8_t value)
{
    const std::string what = std::string(opcode_name(opcode)) + " " + hex(address, 4) + " = " + hex(value, 2);
    if (!cartridge_ || !slot_ready_) {
        trace(what + ": ignored, slot not ready");
        return;
    }
    WriteEffect effect = WriteEffect::Ignored;
    if (opcode == CommandOpcode::CpuWrite) {
        effect = cartridge_->cpu_write(address, value);
        if (effect == WriteEffect::Stored && ++ram_writes_ == config_.corrupt_ram_write) {
            cartridge_->corrupt_last_store();
            log(what + ": stored a wrong value (injected fault)");
        }
    }
    else if (opcode == CommandOpcode::CpuFlashWrite)
        effect = cartridge_->cpu_flash_write(address, value);
    else
        effect = cartridge_->ppu_write(address, value);
    trace(what + ": " + effect_name(effect));
}

void Device::run_program(CommandOpcode opcode, const CommandSector& sector)
{
    std::array<std::uint8_t, kSectorPayloadSize> data;
    std::copy_n(sector.data(), kSectorPayloadSize, data.begin());
    cipher_.decipher(data.data(), kCipherBlockSize);
    const std::uint32_t length = sector.length();
    const std::string what = std::string(opcode_name(opcode)) + " " + hex(sector.address(), 4) + ", " +
                             std::to_string(length) + " bytes";
    if (!cartridge_ || !slot_ready_) {
        trace(what + ": ignored, slot not ready");
        return;
    }
    // The device unlocks the chip for every byte at the configured addresses,
    // through whatever banks the script has mapped; a third value in CPU
    // space names a PRG bank latch to move between the cycles instead.
    FlashUnlock unlock{static_cast<std::uint16_t>(flash_config_[0]), static_cast<std::uint16_t>(flash_config_[1]),
                       static_cast<std::uint16_t>(flash_config_[2]), static_cast<std::uint16_t>(flash_config_[3])};
    if (unlock.chr1 >= kFlashLatchFloor) {
        unlock.prg_latch = unlock.chr1;
        unlock.latch_unlock1 = unlock.chr2 & kFlashLatchNibble;
        unlock.latch_unlock2 = (unlock.chr2 >> kFlashLatchNibbleBits) & kFlashLatchNibble;
        unlock.latch_data = static_cast<std::uint8_t>(unlock.chr2 >> 8);
        unlock.chr1 = unlock.chr2 = 0;
    }
    std::uint32_t refused = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto address = static_cast<std::uint16_t>(sector.address() + i);
        std::uint8_t value = data[i];
        if (++programmed_bytes_ == config_.corrupt_program) {
            value = static_cast<std::uint8_t>(~value);
            log(what + ": programmed a wrong value at " + hex(address, 4) + " (injected fault)");
        }
        const bool done = opcode == CommandOpcode::PrgProgram ? cartridge_->program_prg(unlock, address, value)
                                                               : cartridge_->program_chr(unlock, address, value);
        refused += done ? 0 : 1;
    }
    if (refused)
        log(what + ": " + std::to_string(refused) +
            " bytes not programmed (no flash there, the unlock addresses miss the chip, or it is busy)");
    else
        trace(what + ": programmed");
}

void Device::run_flash_configure(const CommandSector& sector)
{
    std::string values;
    for (std::size_t i = 0; i < flash_config_.size(); ++i) {
        flash_config_[i] = read_u32le(sector.data() + i * kFlashConfigFieldSize);
        values += (i ? ", " : "") + hex(flash_config_[i], 4);
    }
    trace("FlashConfigure: " + values);
}

}  // namespace ziriri::devsim
