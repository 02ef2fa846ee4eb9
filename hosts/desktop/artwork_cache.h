#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace exitrow::desktop {

// The scenes' named pictures as vector artwork: `<folder>/<name>.svg`, rasterised with SDL_image at
// the exact pixel size each is drawn at, so it is sharp at every screen density. A file is read
// once; a rasterised texture is kept while it is drawn and dropped after a frame without it (a
// picture that grows in a tween leaves no pile of sizes behind). A name without a file has no
// artwork: the caller draws it some other way.
class ArtworkCache {
 public:
  ArtworkCache(SDL_Renderer* renderer, std::filesystem::path folder);
  ~ArtworkCache();
  ArtworkCache(const ArtworkCache&) = delete;
  ArtworkCache& operator=(const ArtworkCache&) = delete;

  // Whether the build can rasterise artwork at all (SDL_image with SVG).
  static bool Available();
  // Whether `name` has an artwork file (read on first ask).
  bool Has(std::string_view name);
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
  const std::string* Source(std::string_view name);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  // The file's text by name; nullopt for a name without a readable file.
  std::map<std::string, std::optional<std::string>, std::less<>> sources_;
  std::map<std::tuple<std::string, int, int>, Entry> textures_;
};

}  // namespace exitrow::desktop
