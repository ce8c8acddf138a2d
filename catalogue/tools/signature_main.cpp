// ziriri-signature: prints catalogue index rows for iNES images, with the
// window signature each board shows at power-on.
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/power_on_window.h"
#include "catalogue/user_catalogue.h"
#include "catalogue/verification_table.h"

namespace {

using namespace ziriri;

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kTrainerSize = 512;
constexpr std::uint32_t kPrgUnit = 16384;
constexpr std::uint32_t kChrUnit = 8192;
constexpr std::uint8_t kFlagVertical = 0x01;
constexpr std::uint8_t kFlagBattery = 0x02;
constexpr std::uint8_t kFlagTrainer = 0x04;
constexpr std::uint8_t kFlagFourScreen = 0x08;
constexpr int kMirroringVertical = 0;
constexpr int kMirroringHorizontal = 1;
constexpr int kMirroringFourScreen = 4;

struct Image {
    std::vector<std::uint8_t> prg;
    std::vector<std::uint8_t> chr;
    int mapper = 0;
    int mirroring = kMirroringHorizontal;
    int save_flag = 0;
};

std::uint32_t crc_of(const std::vector<std::uint8_t>& bytes, std::size_t offset = 0, std::size_t count = 0)
{
    const std::size_t length = count ? count : bytes.size() - offset;
    return static_cast<std::uint32_t>(::crc32(0, bytes.data() + offset, static_cast<uInt>(length)));
}

bool load_image(const char* path, Image& image, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open";
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "NES\x1A", 4) != 0) {
        error = "not an iNES image";
        return false;
    }
    const std::uint8_t flags6 = bytes[6];
    const std::size_t prg_start = kHeaderSize + ((flags6 & kFlagTrainer) ? kTrainerSize : 0);
    const std::size_t prg_size = std::size_t{bytes[4]} * kPrgUnit;
    const std::size_t chr_size = std::size_t{bytes[5]} * kChrUnit;
    if (prg_size == 0 || bytes.size() < prg_start + prg_size + chr_size) {
        error = "image shorter than its header says";
        return false;
    }
    image.prg.assign(bytes.begin() + prg_start, bytes.begin() + prg_start + prg_size);
    image.chr.assign(bytes.begin() + prg_start + prg_size, bytes.begin() + prg_start + prg_size + chr_size);
    image.mapper = (bytes[7] & 0xF0) | (flags6 >> 4);
    if (flags6 & kFlagFourScreen)
        image.mirroring = kMirroringFourScreen;
    else
        image.mirroring = (flags6 & kFlagVertical) ? kMirroringVertical : kMirroringHorizontal;
    image.save_flag = (flags6 & kFlagBattery) ? 1 : 0;
    return true;
}

std::string list_name(const Image& image)
{
    const VerificationEntry* entry = find_verification_by_prg_crc(crc_of(image.prg));
    return entry ? QString::fromUtf16(entry->name).toStdString() : std::string{};
}

// The index row of one image; false (with the reason printed) when it has none.
bool make_row(const char* path, const std::string& given_name, std::string& name, CartridgeIndexEntry& row)
{
    Image image;
    std::string error;
    if (!load_image(path, image, error)) {
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return false;
    }
    const auto window = power_on_window_offset(image.mapper, static_cast<std::uint32_t>(image.prg.size()));
    if (!window) {
        std::fprintf(stderr, "%s: no known power-on state for mapper %d\n", path, image.mapper);
        return false;
    }
    name = given_name.empty() ? list_name(image) : given_name;
    if (name.empty()) {
        std::fprintf(stderr, "%s: not in the cartridge list; name it with --name\n", path);
        return false;
    }
    row = {nullptr,
           static_cast<std::uint32_t>(image.mirroring),
           static_cast<std::uint32_t>(image.save_flag),
           crc_of(image.prg),
           static_cast<std::uint32_t>(image.prg.size()),
           image.chr.empty() ? 0 : crc_of(image.chr),
           static_cast<std::uint32_t>(image.chr.size()),
           crc_of(image.prg, *window, kPowerOnWindowSize),
           static_cast<std::uint32_t>(image.mapper)};
    return true;
}

void print_row(const std::string& name, const CartridgeIndexEntry& row)
{
    std::printf("%s\t%u\t%u\t%08X\t%u\t%08X\t%u\t%08X\t%u\n", name.c_str(), row.mirroring, row.save_flag, row.prg_crc,
                row.prg_size, row.chr_crc, row.chr_size, row.window_crc, row.mapper);
}

void print_usage()
{
    std::fputs("usage: ziriri-signature [--user] [--name NAME] IMAGE.nes [[--name NAME] IMAGE.nes ...]\n"
               "Prints one catalogue index row per image (tab-separated, the columns of\n"
               "catalogue/data/index.tsv). The name comes from the cartridge list by PRG CRC-32;\n"
               "--name sets it for the image that follows. With --user the rows are added to\n"
               "your own catalogue, which Info consults after the built-in one, instead.\n",
               stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    int failures = 0;
    int images = 0;
    bool to_user = false;
    std::string name;
    UserCatalogue user;
    const QString user_path = UserCatalogue::default_path();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            print_usage();
            return 0;
        }
        if (argument == "--user") {
            to_user = true;
            if (!user.load(user_path)) {
                std::fprintf(stderr, "%s: cannot read your catalogue\n", user_path.toLocal8Bit().constData());
                return 1;
            }
            continue;
        }
        if (argument == "--name") {
            if (i + 1 == argc) {
                print_usage();
                return 2;
            }
            name = argv[++i];
            continue;
        }
        ++images;
        CartridgeIndexEntry row{};
        std::string row_name;
        const bool made = make_row(argv[i], name, row_name, row);
        name.clear();
        if (!made) {
            ++failures;
            continue;
        }
        if (!to_user) {
            print_row(row_name, row);
            continue;
        }
        const std::u16string text = QString::fromStdString(row_name).toStdU16String();
        row.name = text.c_str();
        if (!user.add(row))
            std::fprintf(stderr, "%s: already in your catalogue\n", argv[i]);
    }
    if (images == 0) {
        print_usage();
        return 2;
    }
    if (to_user && !user.save(user_path)) {
        std::fprintf(stderr, "%s: cannot write your catalogue\n", user_path.toLocal8Bit().constData());
        return 1;
    }
    if (to_user)
        std::printf("%s: %zu rows\n", user_path.toLocal8Bit().constData(), user.entries().size());
    return failures ? 1 : 0;
}
