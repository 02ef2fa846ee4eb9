#include "artwork_cache.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/log.h"

#ifdef EXITROW_HAVE_IMAGE
#include <SDL_image.h>
#endif

namespace exitrow::desktop {

namespace {
// Larger than any screen: a box past it is a layout fault, not a picture to rasterise.
constexpr int kLargest = 4096;

// The artwork with its root element sized to width x height and told to fill that box: SDL_image
// keeps a picture's own proportions, and a card or a button is drawn at many. The vectors are
// stretched before they are rasterised, so the edges stay sharp. Empty when there is no root.
std::string Sized(const std::string& source, int width, int height) {
  const size_t open = source.find("<svg");
  const size_t close = open == std::string::npos ? std::string::npos : source.find('>', open);
  if (close == std::string::npos) return {};
  std::string root = source.substr(open, close - open);
  // Takes an attribute out of the root, returning its value.
  const auto take = [&root](std::string_view attribute) {
    const size_t at = root.find(attribute);
    if (at == std::string::npos) return std::string();
    const size_t start = at + attribute.size();
    const size_t end = root.find('"', start);
    if (end == std::string::npos) return std::string();
    std::string value = root.substr(start, end - start);
    root.erase(at, end + 1 - at);
    return value;
  };
  const std::string ownWidth = take(" width=\"");
  const std::string ownHeight = take(" height=\"");
  take(" preserveAspectRatio=\"");
  // Without a view box the picture's own size is its drawing's extent.
  if (root.find("viewBox") == std::string::npos && !ownWidth.empty() && !ownHeight.empty()) {
    root += " viewBox=\"0 0 " + ownWidth + " " + ownHeight + "\"";
  }
  root +=
      " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" preserveAspectRatio=\"none\"";
  return source.substr(0, open) + root + source.substr(close);
}

}  // namespace

ArtworkCache::ArtworkCache(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

ArtworkCache::~ArtworkCache() { DropTextures(); }

bool ArtworkCache::Available() {
#ifdef EXITROW_HAVE_IMAGE
  return true;
#else
  return false;
#endif
}

const std::string* ArtworkCache::Source(std::string_view name) {
  auto found = sources_.find(name);
  if (found == sources_.end()) {
    std::optional<std::string> text;
    // Names are the scenes' own constants; anything that could leave the folder has no artwork.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "..";
    std::error_code error;
    const std::filesystem::path file = folder_ / (std::string(name) + ".svg");
    if (plain && Available() && std::filesystem::is_regular_file(file, error)) {
      std::ifstream in(file, std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (in.good() || in.eof()) text = std::move(bytes);
      if (!text) eng::Log::Error("Artwork: cannot read {0}", file.string());
    }
    found = sources_.emplace(std::string(name), std::move(text)).first;
  }
  return found->second ? &*found->second : nullptr;
}

SDL_Surface* ArtworkCache::Rasterise(std::string_view name, int width, int height) {
#ifdef EXITROW_HAVE_IMAGE
  const std::string* source = Source(name);
  if (source == nullptr || width <= 0 || height <= 0 || width > kLargest || height > kLargest) return nullptr;
  const std::string sized = Sized(*source, width, height);
  if (sized.empty()) {
    eng::Log::Error("Artwork: {0} has no <svg> element", std::string(name));
    return nullptr;
  }
  SDL_RWops* bytes = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
  SDL_Surface* surface = bytes != nullptr ? IMG_LoadSizedSVG_RW(bytes, width, height) : nullptr;
  if (bytes != nullptr) SDL_RWclose(bytes);
  if (surface == nullptr) eng::Log::Error("Artwork: cannot rasterise {0}: {1}", std::string(name), IMG_GetError());
  return surface;
#else
  (void)name;
  (void)width;
  (void)height;
  return nullptr;
#endif
}

SDL_Texture* ArtworkCache::Get(std::string_view name, int width, int height) {
  if (Source(name) == nullptr) return nullptr;
  width = std::clamp(width, 1, kLargest);
  height = std::clamp(height, 1, kLargest);
  Key key = std::make_tuple(std::string(name), width, height);
  auto found = textures_.find(key);
  if (found == textures_.end() && !lastStandIns_.contains(key)) {
    if (Entry* near = Near(key)) {
      near->used = true;
      standIns_.insert(std::move(key));
      return near->texture;
    }
  }
  if (found == textures_.end()) {
    Entry entry;
    if (SDL_Surface* surface = Rasterise(name, width, height)) {
      entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      SDL_FreeSurface(surface);
      if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        // Drawn at the size it was made for, but a box at a fraction of a pixel is still smooth.
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      }
    }
    found = textures_.emplace(std::move(key), entry).first;
  }
  found->second.used = true;
  return found->second.texture;
}

ArtworkCache::Entry* ArtworkCache::Near(const Key& key) {
  // Within an eighth either way: drawn from it, the picture is still smooth.
  const auto near = [](int have, int want) { return have * 8 >= want * 7 && have * 7 <= want * 8; };
  const auto& [name, width, height] = key;
  for (auto it = textures_.lower_bound(Key{name, 0, 0}); it != textures_.end() && std::get<0>(it->first) == name;
       ++it) {
    if (it->second.texture != nullptr && near(std::get<1>(it->first), width) && near(std::get<2>(it->first), height)) {
      return &it->second;
    }
  }
  return nullptr;
}

void ArtworkCache::EndFrame() {
  lastStandIns_.swap(standIns_);
  standIns_.clear();
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.used) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void ArtworkCache::DropTextures() {
  for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture);
  textures_.clear();
  standIns_.clear();
  lastStandIns_.clear();
}

}  // namespace exitrow::desktop
