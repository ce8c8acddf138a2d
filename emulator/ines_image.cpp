#include "emulator/ines_image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace ziriri::devsim {
namespace {

constexpr std::uint8_t kMagic[4] = {'N', 'E', 'S', 0x1A};
constexpr std::uint8_t kFlagVertical = 0x01;
constexpr std::uint8_t kFlagBattery = 0x02;
constexpr std::uint8_t kFlagTrainer = 0x04;
constexpr std::uint8_t kFlagFourScreen = 0x08;
constexpr std::uint8_t kNes2Mask = 0x0C;
constexpr std::uint8_t kNes2Mark = 0x08;

std::size_t shifted_size(std::uint8_t nibble)
{
    return nibble ? std::size_t{64} << nibble : 0;
}

std::uint8_t size_shift(std::size_t size)
{
    std::uint8_t shift = 0;
    while (size > 64 && shift < 15) {
        size >>= 1;
        ++shift;
    }
    return size ? shift : 0;
}

}  // namespace

bool parse_ines(const std::vector<std::uint8_t>& bytes, InesImage* image, std::string* error)
{
    if (bytes.size() < kInesHeaderSize || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
        *error = "not an iNES image";
        return false;
    }
    const std::uint8_t flags6 = bytes[6];
    const bool nes2 = (bytes[7] & kNes2Mask) == kNes2Mark;
    const std::size_t prg_size = (bytes[4] | (nes2 ? (bytes[9] & 0x0F) << 8 : 0)) * kPrgUnit;
    const std::size_t chr_size = (bytes[5] | (nes2 ? (bytes[9] & 0xF0) << 4 : 0)) * kChrUnit;
    const std::size_t start = kInesHeaderSize + ((flags6 & kFlagTrainer) ? kInesTrainerSize : 0);
    if (prg_size == 0) {
        *error = "iNES image without PRG";
        return false;
    }
    if (bytes.size() < start + prg_size + chr_size) {
        *error = "iNES image shorter than its header says";
        return false;
    }
    image->mapper = (flags6 >> 4) | (bytes[7] & 0xF0);
    image->battery = (flags6 & kFlagBattery) != 0;
    if (flags6 & kFlagFourScreen)
        image->mirroring = Mirroring::FourScreen;
    else
        image->mirroring = (flags6 & kFlagVertical) ? Mirroring::Vertical : Mirroring::Horizontal;
    image->ram_units = nes2 ? 0 : bytes[8];
    image->nes2 = nes2;
    if (nes2) {
        image->mapper |= (bytes[8] & 0x0F) << 8;
        image->submapper = bytes[8] >> 4;
        image->prg_ram = shifted_size(bytes[10] & 0x0F);
        image->prg_nvram = shifted_size(bytes[10] >> 4);
        image->chr_ram = shifted_size(bytes[11] & 0x0F);
    }
    image->prg.assign(bytes.begin() + start, bytes.begin() + start + prg_size);
    image->chr.assign(bytes.begin() + start + prg_size, bytes.begin() + start + prg_size + chr_size);
    return true;
}

std::vector<std::uint8_t> build_ines(const InesImage& image)
{
    std::vector<std::uint8_t> bytes(kInesHeaderSize, 0);
    std::copy(kMagic, kMagic + 4, bytes.begin());
    bytes[4] = static_cast<std::uint8_t>(image.prg.size() / kPrgUnit);
    bytes[5] = static_cast<std::uint8_t>(image.chr.size() / kChrUnit);
    std::uint8_t flags6 = static_cast<std::uint8_t>((image.mapper & 0x0F) << 4);
    if (image.mirroring == Mirroring::Vertical)
        flags6 |= kFlagVertical;
    if (image.mirroring == Mirroring::FourScreen)
        flags6 |= kFlagFourScreen;
    if (image.battery)
        flags6 |= kFlagBattery;
    bytes[6] = flags6;
    bytes[7] = static_cast<std::uint8_t>(image.mapper & 0xF0);
    bytes[8] = image.ram_units;
    if (image.nes2) {
        const std::size_t prg_units = image.prg.size() / kPrgUnit;
        const std::size_t chr_units = image.chr.size() / kChrUnit;
        bytes[7] |= kNes2Mark;
        bytes[8] = static_cast<std::uint8_t>(((image.mapper >> 8) & 0x0F) | (image.submapper << 4));
        bytes[9] = static_cast<std::uint8_t>(((prg_units >> 8) & 0x0F) | ((chr_units >> 4) & 0xF0));
        bytes[10] = static_cast<std::uint8_t>(size_shift(image.prg_ram) | (size_shift(image.prg_nvram) << 4));
        bytes[11] = size_shift(image.chr_ram);
    }
    bytes.insert(bytes.end(), image.prg.begin(), image.prg.end());
    bytes.insert(bytes.end(), image.chr.begin(), image.chr.end());
    return bytes;
}

bool read_file(const std::string& path, std::vector<std::uint8_t>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace ziriri::devsim
