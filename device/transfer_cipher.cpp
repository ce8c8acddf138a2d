#include "device/transfer_cipher.h"

#include "device/blowfish_le.h"
#include "device/device_link.h"

namespace ziriri {
namespace {

// Keyed once per flash job; read by the block programs of that job.
LittleEndianBlowfish transfer_cipher;

// The device replies at the start of the information file.
constexpr std::uint32_t kKeyReplyOffset = 0;

}  // namespace

int request_transfer_key(std::uint8_t* reply, std::uint32_t count)
{
    CommandSector request;
    request.set_command(CommandGroup::KeyExchange, CommandOpcode::KeyRequest);
    if (send_sectors(&request, kSectorSize) == 0)
        return 0;
    return read_window(device_file(kInfoFileName), reply, count, kKeyReplyOffset) != 0 ? 1 : 0;
}

void set_transfer_key(const std::uint8_t* reply)
{
    transfer_cipher.set_key(reply);
}

void encipher_blocks(std::uint8_t* data, std::uint32_t length)
{
    transfer_cipher.encipher(data, length);
}

}  // namespace ziriri
