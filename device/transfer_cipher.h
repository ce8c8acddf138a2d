// The key exchange of a flash job and the process-wide transfer cipher.
#pragma once

#include <cstdint>

namespace ziriri {

// Sends a KeyRequest sector and reads count bytes of the reply at offset 0 of
// the information file. Returns 1 when both worked, else 0.
int request_transfer_key(std::uint8_t* reply, std::uint32_t count);

// Keys the transfer cipher with reply bytes 0..7.
void set_transfer_key(const std::uint8_t* reply);

// Enciphers ceil(length / 8) blocks of data in place (ECB).
void encipher_blocks(std::uint8_t* data, std::uint32_t length);

}  // namespace ziriri
