/*
 * Makes random ids and session tickets from the kernel's random bytes, and digests secrets for
 * storage.
 */
#include "server/secrets.h"

#include <openssl/sha.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace exitrow::server {
namespace {

void FillRandom(unsigned char* out, size_t size) {
  size_t filled = 0;
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so it is called
  // until the buffer is full.
  while (filled < size) {
    const ssize_t got = getrandom(out + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("getrandom failed: ") + std::strerror(errno));
    }
    filled += static_cast<size_t>(got);
  }
}

std::string ToHex(const unsigned char* data, size_t size, const char* digits) {
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    text.push_back(digits[data[i] >> 4]);
    text.push_back(digits[data[i] & 0x0F]);
  }
  return text;
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> data(bytes);
  FillRandom(data.data(), data.size());
  return ToHex(data.data(), data.size(), "0123456789ABCDEF");
}

std::string NewSessionTicket() {
  // 32 random bytes (256 bits) plus 0..15 more, in URL-safe base64 without padding.
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  unsigned char extra = 0;
  FillRandom(&extra, 1);
  // 32 to 47 bytes, which makes tickets of 43 to 63 characters.
  std::vector<unsigned char> data(32 + (extra & 0x0F));
  FillRandom(data.data(), data.size());
  std::string ticket;
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char byte : data) {
    // At most 4 bits are left over from the last byte, so 12 are in use at most; older ones
    // shifted out of the top were already written.
    bits = (bits << 8) | byte;
    count += 8;
    while (count >= 6) {
      count -= 6;
      ticket.push_back(kAlphabet[(bits >> count) & 0x3F]);
    }
  }
  // 32 bytes are 256 bits, 42 characters and 4 bits over; those are padded with two zero bits to
  // make the 43rd.
  if (count > 0) ticket.push_back(kAlphabet[(bits << (6 - count)) & 0x3F]);
  return ticket;
}

// The same input gives the same text, which lets the store look rows up by digest; changing the
// letter case would orphan stored rows.
std::string Digest(std::string_view secret) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest.data());
  return ToHex(digest.data(), digest.size(), "0123456789abcdef");
}

}  // namespace exitrow::server
