#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace exitrow::desktop {

// Text labels turned into textures with SDL_ttf, one font file opened at every pixel size asked
// for. A texture is kept while it is drawn and dropped after a frame without it, so a counter that
// changes every move does not pile up textures.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool HasFont() const { return ok_; }

  // The texture of the text at that pixel size and colour (its size in w and h), or null for an
  // empty text or when the font cannot render it; broken into centred lines no wider than
  // wrapWidth pixels when that is above 0. Owned by the cache.
  SDL_Texture* Get(const std::string& text, int pixelSize, SDL_Color color, int& w, int& h, int wrapWidth = 0);

  // Drops the textures not asked for since the previous call.
  void EndFrame();
  // Drops every texture (the renderer lost them with its GL context); the next Get makes each anew
  // from the fonts, which live in memory and stay.
  void DropTextures();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    bool used = false;
  };
  using Key = std::tuple<std::string, int, uint32_t, int>;

  TTF_Font* Font(int pixelSize);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  bool ok_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
};

}  // namespace exitrow::desktop
