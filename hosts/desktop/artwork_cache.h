#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace exitrow::desktop {

// The scenes' named pictures as vector artwork: `<folder>/<name>.svg`, rasterised with SDL_image at
// the exact pixel size each is drawn at, so it is sharp at every screen density. A file is read
// once; a rasterised texture is kept while it is drawn and dropped after a frame without it (a
// picture that grows in a tween leaves no pile of sizes behind). A picture in a scale tween asks a
// new size every frame: a size first asked while the picture has a texture near it is drawn from
// that one, and rasterised only if it is still asked in the next frame, so a tween or a pulse does
// not rasterise every frame and a picture at rest is sharp one frame later. A name without a file
// has no artwork: the caller draws it some other way.
class ArtworkCache {
 public:
  ArtworkCache(SDL_Renderer* renderer, std::filesystem::path folder);
  ~ArtworkCache();
  ArtworkCache(const ArtworkCache&) = delete;
  ArtworkCache& operator=(const ArtworkCache&) = delete;

  // Whether the build can rasterise artwork at all (SDL_image with SVG).
  static bool Available();
  // The picture at that size in pixels, white where the artwork is white (tint it with the
  // texture's colour modulation); null without artwork or when it cannot be rasterised.
  SDL_Texture* Get(std::string_view name, int width, int height);
  // The picture as a surface of its own, for the window's icon; the caller frees it.
  SDL_Surface* Rasterise(std::string_view name, int width, int height);

  void EndFrame();
  void DropTextures();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    bool used = false;
  };
  using Key = std::tuple<std::string, int, int>;
  const std::string* Source(std::string_view name);
  // A texture of the same picture within a small factor of that size, or null.
  Entry* Near(const Key& key);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  // The file's text by name; nullopt for a name without a readable file.
  std::map<std::string, std::optional<std::string>, std::less<>> sources_;
  std::map<Key, Entry> textures_;
  // Sizes drawn from a texture near them, this frame and the last.
  std::set<Key> standIns_;
  std::set<Key> lastStandIns_;
};

}  // namespace exitrow::desktop
