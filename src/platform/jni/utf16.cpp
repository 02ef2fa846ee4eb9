/*
 * Converts text between UTF-8 and the UTF-16 units of JNI, one code point at a time. Going to
 * UTF-16, Decode reads each code point and those above U+FFFF are split into surrogate pairs;
 * going back, pairs are joined and written by Encode. Malformed input is not reported: it becomes
 * U+FFFD and conversion continues after it.
 */
#include "platform/jni/utf16.h"

namespace platform::jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point starting at `at`, and how many bytes it took (at least one, also for a malformed
// sequence: its longest valid beginning is one replacement character).
std::pair<char32_t, size_t> Decode(std::string_view utf8, size_t at) {
  // `at` must be below utf8.size(), since this byte is read unchecked.
  const auto lead = static_cast<unsigned char>(utf8[at]);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t code = 0;
  unsigned char low = 0x80;   // the range the second byte must lie in, which rules out overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points beyond U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A stray continuation byte, or a lead (C0, C1, F5 and up) that no valid sequence starts with.
    return {kReplacement, 1};
  }
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= utf8.size()) return {kReplacement, i};
    const auto byte = static_cast<unsigned char>(utf8[at + i]);
    // The offending byte is not counted, so the caller decodes it afresh: E2 82 41 gives one
    // U+FFFD, then "A".
    if (!IsContinuation(byte) || (i == 1 && (byte < low || byte > high))) return {kReplacement, i};
    code = (code << 6) | (byte & 0x3F);
  }
  return {code, length};
}

// Does not reject surrogates; the caller must replace lone ones first.
void Encode(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::vector<jchar> Utf16FromUtf8(std::string_view utf8) {
  std::vector<jchar> out;
  // Enough for any input, as no sequence yields more units than it has bytes.
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const auto [code, length] = Decode(utf8, at);
    at += length;
    if (code < 0x10000) {
      out.push_back(static_cast<jchar>(code));
    } else {
      // U+1F600 leaves 0xF600 after the subtraction: the upper bits 0x3D give D83D, the low ten
      // 0x200 give DE00.
      out.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::span<const jchar> utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t at = 0; at < utf16.size(); ++at) {
    const char32_t unit = utf16[at];
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 &&
        utf16[at + 1] <= 0xDFFF) {
      Encode(0x10000 + ((unit - 0xD800) << 10) + (utf16[at + 1] - 0xDC00), out);
      // Skips the low half, which would otherwise be read again as a lone surrogate.
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      Encode(kReplacement, out);  // a surrogate without its other half
    } else {
      Encode(unit, out);
    }
  }
  return out;
}

}  // namespace platform::jni
