#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exitrow::server {

// Bytes from the kernel's CSPRNG (getrandom), as upper-case hex. Throws std::runtime_error when the
// kernel cannot supply them, rather than falling back to anything guessable.
std::string RandomHex(size_t bytes);

// A fresh session ticket: opaque, random, and deliberately not of a fixed length, so no client
// comes to depend on its shape.
std::string NewSessionTicket();

// What the store keeps in place of a login secret (a ticket or a device id): its SHA-256, in hex.
std::string Digest(std::string_view secret);

}  // namespace exitrow::server
