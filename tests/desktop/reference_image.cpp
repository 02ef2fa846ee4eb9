/*
 * Shrinks a rendered frame to a small RGB picture and compares it with a PNG kept in the source
 * tree. A frame passes through Shrink to CompareWithReference, which either stores it with SavePng
 * or reads the stored picture with LoadPng and lets Mismatch judge the two. The PNG chunks and row
 * filters are handled here, with zlib doing the compression and checksums. Failures travel back as
 * false, an empty optional or a message, and an empty message means success.
 */
#include "reference_image.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace exitrow::desktop {

namespace {

// A pixel differs when a channel is off by more than this; a picture matches while at most
// kPixelBudget of its pixels differ. The smallest button the game would add (120 x 52 on the
// 540 x 960 canvas) changes about ten times as many on every shape the gallery pictures.
constexpr int kChannelTolerance = 40;
constexpr double kPixelBudget = 0.001;

// PNG stores its integers with the most significant byte first, so 270 is written as 00 00 01 0e.
void PutU32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The caller must make sure that four bytes exist at `at`. The cast to uint8_t keeps a byte of
// 0x80 or more from being sign-extended over the bytes already gathered.
uint32_t GetU32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(in[at + i]);
  return v;
}

// `type` must hold at least four characters. The checksum covers the type and the data but not the
// length, which is why those two are joined first.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutU32(out,
         static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Picks whichever of left, above and upper left is nearest to a + b - c. With a=10, b=20, c=12 the
// estimate is 18, the distances are 8, 2 and 6, and b wins. Ties must go to a, then b, as PNG
// encoders assume the same order.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

// `factor` must be at least 1. Columns and rows that do not fill a whole box are dropped: a width
// of 200 with factor 3 gives 66, leaving the last two columns unread.
Rgb Shrink(SDL_Surface* surface, int factor) {
  Rgb out;
  out.width = surface->w / factor;
  out.height = surface->h / factor;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
  SDL_LockSurface(surface);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels
        // and not by the width.
        const auto* row =
            static_cast<const Uint32*>(surface->pixels) + static_cast<size_t>(y * factor + dy) * (surface->pitch / 4);
        for (int dx = 0; dx < factor; ++dx) {
          const Uint32 p = row[x * factor + dx];
          sum[0] += (p >> 16) & 0xff;
          sum[1] += (p >> 8) & 0xff;
          sum[2] += p & 0xff;
        }
      }
      for (int c = 0; c < 3; ++c) {
        out.pixels[(static_cast<size_t>(y) * out.width + x) * 3 + c] = static_cast<Uint8>(sum[c] / (factor * factor));
      }
    }
  }
  SDL_UnlockSurface(surface);
  return out;
}

bool SavePng(const Rgb& image, const std::filesystem::path& file) {
  const size_t stride = static_cast<size_t>(image.width) * 3;
  std::string raw;
  raw.reserve((stride + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    raw.append(reinterpret_cast<const char*>(&image.pixels[y * stride]), stride);
  }
  // compressBound gives the worst-case length for the buffer; compress2 then replaces `size` with
  // the length really used, to which the string is cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), 9) != Z_OK) {
    return false;
  }
  packed.resize(size);
  std::string header;
  PutU32(header, static_cast<uint32_t>(image.width));
  PutU32(header, static_cast<uint32_t>(image.height));
  // The braces build the string from a list of characters, which keeps the zero bytes; a plain
  // literal would end at the first one.
  header += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filters, no interlace
  std::string png(kSignature.begin(), kSignature.end());
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  std::error_code error;
  // The error is not looked at here: without the folder the stream cannot open, and the function
  // returns false.
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

// A file that cannot be opened reads as empty and fails the signature check, so it gives nullopt
// like a damaged one.
std::optional<Rgb> LoadPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 8 || std::memcmp(data.data(), kSignature.data(), 8) != 0) return std::nullopt;
  Rgb image;
  std::string packed;
  // Each chunk has 12 bytes around its data: length, type and checksum. A 13-byte header chunk at
  // 8 therefore puts the next chunk at 33.
  for (size_t at = 8; at + 12 <= data.size();) {
    const uint32_t length = GetU32(data, at);
    if (at + 12 + length > data.size()) return std::nullopt;
    const std::string type = data.substr(at + 4, 4);
    const std::string body = data.substr(at + 8, length);
    if (type == "IHDR") {
      // The length test comes first because it guards the indexing of the body.
      if (length < 13 || body[8] != 8 || body[9] != 2 || body[12] != 0) return std::nullopt;
      image.width = static_cast<int>(GetU32(body, 0));
      image.height = static_cast<int>(GetU32(body, 4));
    } else if (type == "IDAT") {
      // PNG may split one zlib stream over several of these chunks, so they are joined before
      // unpacking.
      packed += body;
    }
    at += 12 + length;
  }
  // Also catches a file without a header chunk, whose sizes are still 0, and bounds the allocation
  // below.
  if (image.width <= 0 || image.height <= 0 || image.width > 8192 || image.height > 8192) return std::nullopt;
  const size_t stride = static_cast<size_t>(image.width) * 3;
  std::string raw((stride + 1) * image.height, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size()) {
    return std::nullopt;
  }
  image.pixels.resize(stride * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto filter = static_cast<uint8_t>(raw[y * (stride + 1)]);
    const auto* line = reinterpret_cast<const uint8_t*>(&raw[y * (stride + 1) + 1]);
    Uint8* out = &image.pixels[y * stride];
    // Prediction uses bytes already decoded, so rows go top down and bytes left to right. Three
    // bytes back is the same channel of the previous pixel; neighbours outside the picture count
    // as 0.
    const Uint8* up = y > 0 ? &image.pixels[(y - 1) * stride] : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= 3 ? out[i - 3] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c = (i >= 3 && up != nullptr) ? up[i - 3] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          return std::nullopt;
      }
      // The sum wraps at 256, as the filters require: 250 + 10 becomes 4.
      out[i] = static_cast<Uint8>(line[i] + predicted);
    }
  }
  return image;
}

size_t CountDiffering(const Rgb& a, const Rgb& b, int tolerance) {
  if (a.width != b.width || a.height != b.height)
    return static_cast<size_t>(std::max(a.width * a.height, b.width * b.height));
  size_t differing = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 3) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]}) > tolerance) {
        ++differing;
        // One channel is enough; going on could count the same pixel up to three times.
        break;
      }
    }
  }
  return differing;
}

std::string Mismatch(const Rgb& actual, const Rgb& expected) {
  const size_t differing = CountDiffering(actual, expected, kChannelTolerance);
  // Rounded down: a 90 x 160 picture has 14400 pixels and a budget of 14, and one under 1000
  // pixels allows none.
  const auto budget = static_cast<size_t>(kPixelBudget * static_cast<double>(actual.width * actual.height));
  if (differing <= budget) return {};
  return std::to_string(differing) + " pixels differ (budget " + std::to_string(budget) + ")";
}

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("EXITROW_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(".");
}

std::string CompareWithReference(const Rgb& actual, const std::string& name) {
  const std::filesystem::path reference = SourceDir() / "tests" / "desktop" / "reference" / (name + ".png");
  // Only the variable's presence counts, so even a value of 0 rewrites the reference, and no
  // comparison takes place.
  if (std::getenv("EXITROW_UPDATE_REFERENCE") != nullptr) {
    return SavePng(actual, reference) ? std::string() : "cannot write " + reference.string();
  }
  const std::optional<Rgb> expected = LoadPng(reference);
  if (!expected) return "no reference " + reference.string() + "; set EXITROW_UPDATE_REFERENCE=1 to make it";
  const std::string mismatch = Mismatch(actual, *expected);
  if (mismatch.empty()) return {};
  const auto saved = std::filesystem::temp_directory_path() / ("exitrow-" + name + "-actual.png");
  SavePng(actual, saved);
  return mismatch + " from " + reference.string() + "; this frame is in " + saved.string();
}

}  // namespace exitrow::desktop
