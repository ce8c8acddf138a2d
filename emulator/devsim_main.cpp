// ziriri-devsim: mounts the emulated cartridge reader/writer as a FUSE file system.
#define FUSE_USE_VERSION 35

#include <fuse.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "emulator/device.h"

namespace ziriri::devsim {
namespace {

constexpr char kUsage[] =
    "Usage: ziriri-devsim [options] MOUNTPOINT\n"
    "Mounts an emulated cartridge reader/writer presenting V-DRIVER.DMP, DUMP.ROM and CMD.CMD.\n"
    "Runs in the foreground; SIGINT, SIGTERM or 'fusermount3 -u MOUNTPOINT' unmount it.\n"
    "\n"
    "Cartridge:\n"
    "  --image PATH          iNES or NES 2.0 image in the slot (a mapper of the README's board table)\n"
    "  --board NAME          flash board instead of a mask-ROM board: flash-nrom, flash-mmc3,\n"
    "                        flash-unrom512 or flash-bnrom\n"
    "                        (blank chips unless --image gives their contents)\n"
    "  --prg-size BYTES      flash PRG chip size (K and M suffixes allowed)\n"
    "  --chr-size BYTES      flash CHR chip size\n"
    "  --sav PATH            battery RAM file (default: the image path with .sav); loaded at start\n"
    "                        when present, written when the emulator stops\n"
    "  --write-back          write the flash chips back into the --image file when stopping\n"
    "  --flash-chip KIND     flash chips of the board: 39sf040 (commands at 0x5555/0x2AAA, the default)\n"
    "                        or 29f040 (commands at 0x555/0x2AA)\n"
    "  --seed N              power-on state of the board's undefined registers (default: random,\n"
    "                        printed in the log so a run can be replayed)\n"
    "  --power-on MODE       random (default) or zero: every undefined register starts at 0\n"
    "  --open-bus MODE       what a read where nothing drives the bus returns: last (the last byte\n"
    "                        on the bus, as on a console; the default), zero, ff, or random (a fresh\n"
    "                        byte on each read, from the seed)\n"
    "  --chip-erase-ms N     chip erase time (default 100)\n"
    "  --sector-erase-ms N   4 KiB sector erase time (default 25)\n"
    "\n"
    "Device:\n"
    "  --identity N          identity value at V-DRIVER.DMP 0x8000 (default 0x0300)\n"
    "  --identity-byte N     identity byte (default 0x5A)\n"
    "  --key HEX             16 hex digits: the key every KeyRequest hands out (default: random)\n"
    "\n"
    "Faults:\n"
    "  --unstable            every DUMP.ROM read has one byte changed, differently each time\n"
    "  --empty-slot          no cartridge: every DUMP.ROM byte reads 0xFF\n"
    "  --unplug-after N      after N opens of device files every access fails with EIO\n"
    "  --fail-cmd-after N    the first N command batches work, later CMD.CMD writes fail with EIO\n"
    "  --latency-us N        every read and write request waits N microseconds\n"
    "  --erase-never         flash erases never complete\n"
    "  --corrupt-write N     the N-th CPU write into save RAM stores a wrong value\n"
    "  --corrupt-program N   the N-th byte a block program writes into flash gets its bits inverted\n"
    "\n"
    "Running:\n"
    "  --verbose             log every command, not only rejected sectors and failures\n"
    "  --log PATH            append the log to PATH instead of standard error\n"
    "  --background          detach after mounting\n"
    "  --auto-unmount        let fusermount3 unmount even if the emulator is killed\n"
    "  --help                show this text\n";

struct Options {
    std::string image;
    std::string board;
    std::uint32_t prg_size = 0;
    std::uint32_t chr_size = 0;
    std::string sav;
    bool write_back = false;
    EraseTiming timing;
    DeviceConfig device;
    bool empty_slot = false;
    long latency_us = 0;
    std::string log_path;
    bool background = false;
    bool auto_unmount = false;
    std::string mountpoint;
    std::optional<std::uint64_t> seed;
    bool power_on_zero = false;
    OpenBusMode open_bus = OpenBusMode::Last;
    FlashKind flash_kind = FlashKind::Sst39sf;
};

bool parse_number(const std::string& text, unsigned long long* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long number = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str())
        return false;
    const std::string suffix(end);
    if (suffix == "K" || suffix == "k")
        number *= 1024;
    else if (suffix == "M" || suffix == "m")
        number *= 1024 * 1024;
    else if (!suffix.empty())
        return false;
    *value = number;
    return true;
}

bool parse_key(const std::string& text, std::array<std::uint8_t, kTransferKeySize>* key)
{
    if (text.size() != 2 * kTransferKeySize)
        return false;
    for (std::size_t i = 0; i < kTransferKeySize; ++i) {
        char* end = nullptr;
        const std::string pair = text.substr(2 * i, 2);
        const unsigned long byte = std::strtoul(pair.c_str(), &end, 16);
        if (*end != '\0')
            return false;
        (*key)[i] = static_cast<std::uint8_t>(byte);
    }
    return true;
}

// Options that take a number: the name, the largest value, and where it goes.
struct NumericOption {
    const char* name;
    unsigned long long maximum;
    void (*store)(Options*, unsigned long long);
};

constexpr NumericOption kNumericOptions[] = {
    {"--prg-size", UINT32_MAX, [](Options* o, unsigned long long v) { o->prg_size = static_cast<std::uint32_t>(v); }},
    {"--chr-size", UINT32_MAX, [](Options* o, unsigned long long v) { o->chr_size = static_cast<std::uint32_t>(v); }},
    {"--chip-erase-ms", UINT32_MAX, [](Options* o, unsigned long long v) { o->timing.chip = Milliseconds(v); }},
    {"--sector-erase-ms", UINT32_MAX, [](Options* o, unsigned long long v) { o->timing.sector = Milliseconds(v); }},
    {"--identity", UINT16_MAX,
     [](Options* o, unsigned long long v) { o->device.identity_value = static_cast<std::uint16_t>(v); }},
    {"--identity-byte", UINT8_MAX,
     [](Options* o, unsigned long long v) { o->device.identity_byte = static_cast<std::uint8_t>(v); }},
    {"--unplug-after", INT32_MAX,
     [](Options* o, unsigned long long v) { o->device.unplug_after_opens = static_cast<long long>(v); }},
    {"--fail-cmd-after", INT32_MAX,
     [](Options* o, unsigned long long v) { o->device.fail_commands_after_batches = static_cast<long long>(v); }},
    {"--seed", UINT64_MAX, [](Options* o, unsigned long long v) { o->seed = v; }},
    {"--corrupt-write", INT32_MAX, [](Options* o, unsigned long long v) { o->device.corrupt_ram_write = static_cast<long long>(v); }},
    {"--corrupt-program", INT32_MAX, [](Options* o, unsigned long long v) { o->device.corrupt_program = static_cast<long long>(v); }},
    {"--latency-us", 10'000'000, [](Options* o, unsigned long long v) { o->latency_us = static_cast<long>(v); }},
};

const NumericOption* numeric_option(const std::string& name)
{
    for (const NumericOption& option : kNumericOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

bool parse_numeric_option(const NumericOption& option, const std::string& text, Options* options)
{
    unsigned long long value = 0;
    if (!parse_number(text, &value) || value > option.maximum)
        return false;
    option.store(options, value);
    return true;
}

bool parse_flag(const std::string& name, Options* options)
{
    struct Flag {
        const char* name;
        bool* target;
    };
    const Flag flags[] = {
        {"--write-back", &options->write_back},   {"--erase-never", &options->timing.never_completes},
        {"--unstable", &options->device.unstable}, {"--empty-slot", &options->empty_slot},
        {"--verbose", &options->device.verbose},   {"--background", &options->background},
        {"--auto-unmount", &options->auto_unmount},
    };
    for (const Flag& flag : flags)
        if (name == flag.name) {
            *flag.target = true;
            return true;
        }
    return false;
}

bool parse_text_option(const std::string& name, const std::string& value, Options* options)
{
    if (name == "--image")
        options->image = value;
    else if (name == "--board")
        options->board = value;
    else if (name == "--sav")
        options->sav = value;
    else if (name == "--log")
        options->log_path = value;
    else if (name == "--power-on") {
        if (value != "zero" && value != "random")
            return false;
        options->power_on_zero = value == "zero";
    } else if (name == "--open-bus") {
        if (!open_bus_mode_named(value, &options->open_bus))
            return false;
    } else if (name == "--flash-chip") {
        if (!flash_kind_named(value, &options->flash_kind))
            return false;
    }
    else if (name == "--key") {
        std::array<std::uint8_t, kTransferKeySize> key{};
        if (!parse_key(value, &key))
            return false;
        options->device.fixed_key = key;
    } else
        return false;
    return true;
}

bool is_text_option(const std::string& name)
{
    return name == "--image" || name == "--board" || name == "--sav" || name == "--log" || name == "--key" ||
           name == "--power-on" || name == "--flash-chip" || name == "--open-bus";
}

// Returns false with a message in *error, or with an empty message after --help.
bool parse_options(int argc, char** argv, Options* options, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return false;
        }
        if (parse_flag(arg, options))
            continue;
        const NumericOption* numeric = numeric_option(arg);
        if (numeric || is_text_option(arg)) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            const bool ok = numeric ? parse_numeric_option(*numeric, value, options)
                                    : parse_text_option(arg, value, options);
            if (!ok) {
                *error = "bad value for " + arg + ": " + value;
                return false;
            }
            continue;
        }
        if (arg.rfind("-", 0) == 0 || !options->mountpoint.empty()) {
            *error = "unexpected argument " + arg;
            return false;
        }
        options->mountpoint = arg;
    }
    if (options->mountpoint.empty())
        *error = "no mount point given";
    else if (!options->board.empty() && options->board != kBoardFlashNrom && options->board != kBoardFlashMmc3 &&
             options->board != kBoardFlashUnrom512 && options->board != kBoardFlashBnrom)
        *error = "unknown board " + options->board + " (flash-nrom, flash-mmc3, flash-unrom512 or flash-bnrom)";
    else if (options->image.empty() && options->board.empty() && !options->empty_slot)
        *error = "give --image, --board or --empty-slot";
    else if (options->write_back && (options->image.empty() || options->board.empty()))
        *error = "--write-back needs a flash --board and its --image";
    return error->empty();
}

std::string absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return path.empty() || error ? path : full.string();
}

std::string default_sav_path(const std::string& image)
{
    const std::size_t slash = image.find_last_of('/');
    const std::size_t dot = image.find_last_of('.');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_extension ? image.substr(0, dot) : image) + ".sav";
}

struct Emulator {
    Options options;
    FILE* log_file = stderr;
    std::unique_ptr<Device> device;

    void log(const std::string& message) const
    {
        std::fprintf(log_file, "ziriri-devsim: %s\n", message.c_str());
        std::fflush(log_file);
    }
};

Emulator& emulator()
{
    return *static_cast<Emulator*>(fuse_get_context()->private_data);
}

void wait_latency()
{
    const long latency = emulator().options.latency_us;
    if (latency > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(latency));
}

std::optional<DeviceFile> file_at(const char* path)
{
    if (path[0] != '/')
        return std::nullopt;
    return Device::file_named(path + 1);
}

CommandBatch* batch_of(fuse_file_info* fi)
{
    return reinterpret_cast<CommandBatch*>(static_cast<std::uintptr_t>(fi->fh));
}

void* on_init(fuse_conn_info*, fuse_config* cfg)
{
    cfg->direct_io = 1;
    cfg->kernel_cache = 0;
    // A mass-storage volume's file attributes live in the kernel's inode
    // cache: an fstat costs the device nothing, and here neither. The sizes
    // never change, and an unplug shows at the next open, read or write.
    cfg->attr_timeout = 60;
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    return fuse_get_context()->private_data;
}

void on_destroy(void* data)
{
    Emulator& emu = *static_cast<Emulator*>(data);
    Cartridge* cart = emu.device->cartridge();
    if (!cart)
        return;
    const Options& options = emu.options;
    if (cart->has_battery_ram()) {
        const std::string path = options.sav.empty() ? default_sav_path(options.image) : options.sav;
        emu.log(cart->save_ram(path) ? "battery RAM saved to " + path : "cannot save battery RAM to " + path);
    }
    if (options.write_back) {
        const bool saved = write_file(options.image, build_ines(cart->to_image()));
        emu.log(saved ? "flash contents written back to " + options.image : "cannot write back " + options.image);
    }
}

int on_getattr(const char* path, struct stat* st, fuse_file_info*)
{
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    const auto file = file_at(path);
    if (!file)
        return -ENOENT;
    Device& device = *emulator().device;
    if (device.unplugged())
        return -EIO;
    st->st_mode = S_IFREG | (*file == DeviceFile::Command ? 0644 : 0444);
    st->st_nlink = 1;
    st->st_size = static_cast<off_t>(device.file_size(*file));
    return 0;
}

int on_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buf, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buf, "..", nullptr, 0, fuse_fill_dir_flags{});
    for (DeviceFile file : {DeviceFile::Info, DeviceFile::Window, DeviceFile::Command})
        fill(buf, Device::file_name(file), nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int open_file(DeviceFile file, fuse_file_info* fi)
{
    const bool writing = (fi->flags & O_ACCMODE) != O_RDONLY;
    if (writing && file != DeviceFile::Command)
        return -EACCES;
    Device& device = *emulator().device;
    if (const int status = device.open(file); status != 0)
        return status;
    fi->direct_io = 1;
    fi->keep_cache = 0;
    fi->fh = 0;
    if (writing) {
        auto* batch = new CommandBatch;
        device.begin_batch(*batch);
        fi->fh = reinterpret_cast<std::uintptr_t>(batch);
    }
    return 0;
}

int on_open(const char* path, fuse_file_info* fi)
{
    const auto file = file_at(path);
    return file ? open_file(*file, fi) : -ENOENT;
}

int on_create(const char* path, mode_t, fuse_file_info* fi)
{
    const auto file = file_at(path);
    if (!file || *file != DeviceFile::Command)
        return -EACCES;
    return open_file(*file, fi);
}

int on_read(const char* path, char* buf, size_t size, off_t offset, fuse_file_info*)
{
    const auto file = file_at(path);
    if (!file || offset < 0)
        return -ENOENT;
    wait_latency();
    Emulator& emu = emulator();
    const long result = emu.device->read(*file, static_cast<std::uint64_t>(offset),
                                         reinterpret_cast<std::uint8_t*>(buf), size);
    if (result < 0)
        emu.log(std::string("read of ") + Device::file_name(*file) + " failed: " + std::strerror(static_cast<int>(-result)));
    return static_cast<int>(result);
}

int on_write(const char*, const char* buf, size_t size, off_t offset, fuse_file_info* fi)
{
    CommandBatch* batch = batch_of(fi);
    if (!batch || offset < 0)
        return -EBADF;
    wait_latency();
    return static_cast<int>(emulator().device->write_batch(*batch, static_cast<std::uint64_t>(offset),
                                                           reinterpret_cast<const std::uint8_t*>(buf), size));
}

int on_truncate(const char* path, off_t size, fuse_file_info*)
{
    const auto file = file_at(path);
    if (!file)
        return -ENOENT;
    if (*file != DeviceFile::Command || size < 0)
        return -EACCES;
    return emulator().device->truncate_commands(static_cast<std::uint64_t>(size));
}

int on_fsync(const char*, int, fuse_file_info*)
{
    return emulator().device->unplugged() ? -EIO : 0;
}

int on_flush(const char*, fuse_file_info*)
{
    return 0;
}

int on_release(const char*, fuse_file_info* fi)
{
    if (CommandBatch* batch = batch_of(fi)) {
        emulator().device->end_batch(*batch);
        delete batch;
    }
    return 0;
}

int on_utimens(const char* path, const timespec*, fuse_file_info*)
{
    return file_at(path) ? 0 : -ENOENT;
}

fuse_operations make_operations()
{
    fuse_operations ops{};
    ops.init = on_init;
    ops.destroy = on_destroy;
    ops.getattr = on_getattr;
    ops.readdir = on_readdir;
    ops.open = on_open;
    ops.create = on_create;
    ops.read = on_read;
    ops.write = on_write;
    ops.truncate = on_truncate;
    ops.fsync = on_fsync;
    ops.flush = on_flush;
    ops.release = on_release;
    ops.utimens = on_utimens;
    return ops;
}

std::unique_ptr<Cartridge> load_cartridge(const Options& options, const Clock& clock, const Emulator& emu,
                                          std::string* error)
{
    if (options.empty_slot)
        return nullptr;
    InesImage image;
    if (!options.image.empty()) {
        std::vector<std::uint8_t> bytes;
        if (!read_file(options.image, &bytes)) {
            *error = "cannot read " + options.image;
            return nullptr;
        }
        if (!parse_ines(bytes, &image, error))
            return nullptr;
    }
    if (!options.board.empty()) {
        FlashBoardRequest request{options.board, options.image.empty() ? nullptr : &image, options.prg_size,
                                  options.chr_size, options.timing, options.flash_kind};
        return Cartridge::flash_board(request, clock, error);
    }
    std::unique_ptr<Cartridge> cart = Cartridge::from_image(image, error);
    if (cart && cart->has_battery_ram()) {
        const std::string path = options.sav.empty() ? default_sav_path(options.image) : options.sav;
        if (cart->load_ram(path))
            emu.log("battery RAM loaded from " + path);
    }
    return cart;
}

std::vector<std::string> fuse_arguments(const Options& options)
{
    std::string mount_options = "fsname=ziriri-devsim,subtype=ziriri-devsim";
    if (options.auto_unmount)
        mount_options += ",auto_unmount";
    return {"ziriri-devsim", "-o", mount_options};
}

// Mounts, serves requests one at a time until unmounted or signalled, then unmounts.
int serve(Emulator& emu)
{
    std::vector<std::string> arguments = fuse_arguments(emu.options);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
    const fuse_operations ops = make_operations();
    fuse* session = fuse_new(&args, &ops, sizeof ops, &emu);
    fuse_opt_free_args(&args);
    if (!session)
        return 1;
    int status = 1;
    if (fuse_mount(session, emu.options.mountpoint.c_str()) == 0) {
        fuse_session* se = fuse_get_session(session);
        if (fuse_daemonize(emu.options.background ? 0 : 1) == 0 && fuse_set_signal_handlers(se) == 0) {
            // The loop reports a caught signal as a positive number: a normal way to stop.
            status = fuse_loop(session) < 0 ? 1 : 0;
            fuse_remove_signal_handlers(se);
        }
        fuse_unmount(session);
    }
    fuse_destroy(session);
    return status;
}

int run(int argc, char** argv)
{
    auto emu = std::make_unique<Emulator>();
    std::string error;
    if (!parse_options(argc, argv, &emu->options, &error)) {
        if (error.empty())
            return 0;
        std::fprintf(stderr, "ziriri-devsim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    Options& options = emu->options;
    // Daemonising changes the working directory, so relative paths are fixed now.
    options.image = absolute(options.image);
    options.sav = absolute(options.sav);
    if (!options.log_path.empty()) {
        emu->log_file = std::fopen(options.log_path.c_str(), "a");
        if (!emu->log_file) {
            std::fprintf(stderr, "ziriri-devsim: cannot open log %s: %s\n", options.log_path.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    SteadyClock clock;
    std::unique_ptr<Cartridge> cart = load_cartridge(options, clock, *emu, &error);
    if (!cart && !options.empty_slot) {
        emu->log(error);
        return 1;
    }
    if (cart) {
        const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
        PowerOnState state(seed, options.power_on_zero);
        cart->power_on(state);
        // The random open bus draws from its own sequence, so the registers'
        // power-on values stay those of the seed whatever the mode.
        cart->set_open_bus(OpenBus(options.open_bus, seed ^ 0x9E3779B97F4A7C15ULL));
        emu->log(options.power_on_zero ? std::string("power-on state: zero")
                                       : "power-on state: --seed " + std::to_string(seed));
    }
    const std::string slot = cart ? cart->board_name() : std::string("empty slot");
    emu->device = std::make_unique<Device>(options.device, std::move(cart),
                                           [raw = emu.get()](const std::string& line) { raw->log(line); });
    emu->log("mounting " + options.mountpoint + " (" + slot + ")");

    const int status = serve(*emu);
    emu->log(status == 0 ? "unmounted " + options.mountpoint : "cannot serve " + options.mountpoint);
    return status;
}

}  // namespace
}  // namespace ziriri::devsim

int main(int argc, char** argv)
{
    return ziriri::devsim::run(argc, argv);
}
