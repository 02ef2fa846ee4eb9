#pragma once

#include <jni.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::jni {

// Java strings are UTF-16; the game's are UTF-8. (JNI's own "UTF" functions speak a modified UTF-8
// that differs for U+0000 and for characters beyond U+FFFF, so the bridge does not use them.)
// A malformed sequence of either becomes U+FFFD, as Java's own decoders do.
std::vector<jchar> Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::span<const jchar> utf16);

}  // namespace platform::jni
