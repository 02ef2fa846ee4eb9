/*
 * Renders each distinct label once into a texture and hands that texture out again until a frame
 * passes without it. Get looks up text, clamped size, packed colour and wrap width together, and
 * on a miss renders with a font that Font opens once per size. Get sets the used mark that
 * EndFrame clears, so EndFrame belongs after the frame's last Get. If SDL_ttf or the font file is
 * unavailable at construction, ok_ stays false and Get returns null, leaving w and h untouched.
 */
#include "text_cache.h"

#include <algorithm>
#include <system_error>

#include "base/log.h"

namespace exitrow::desktop {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    eng::Log::Error("Text: SDL_ttf could not start: {0}", TTF_GetError());
    return;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(fontFile_, error)) {
    eng::Log::Error("Text: font file {0} not found; labels are not drawn.", fontFile_.string());
    return;
  }
  ok_ = true;
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
  auto found = fonts_.find(pixelSize);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (font == nullptr)
    eng::Log::Error("Text: cannot open {0} at {1} px: {2}", fontFile_.string(), pixelSize, TTF_GetError());
  // A failed open is stored as null too, so a size that cannot be opened is tried and logged once,
  // not for every label.
  fonts_[pixelSize] = font;
  return font;
}

SDL_Texture* TextCache::Get(const std::string& text, int pixelSize, SDL_Color color, int& w, int& h, int wrapWidth) {
  if (!ok_ || text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  // One byte per channel, red highest: {255, 128, 0, 255} packs to 0xFF8000FF. Labels that differ
  // only in alpha therefore get separate entries.
  const uint32_t rgba = (uint32_t{color.r} << 24) | (uint32_t{color.g} << 16) | (uint32_t{color.b} << 8) | color.a;
  wrapWidth = std::max(wrapWidth, 0);
  Key key{text, pixelSize, rgba, wrapWidth};
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    Entry entry;
    if (TTF_Font* font = Font(pixelSize)) {
      if (wrapWidth > 0) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
      SDL_Surface* surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, wrapWidth)
                                           : TTF_RenderUTF8_Blended(font, text.c_str(), color);
      if (surface != nullptr) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.w = surface->w;
        entry.h = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      }
    }
    // Stored even when rendering failed: the null texture answers later calls without a new
    // attempt until the entry is dropped.
    found = entries_.emplace(std::move(key), entry).first;
  }
  found->second.used = true;
  w = found->second.w;
  h = found->second.h;
  return found->second.texture;
}

void TextCache::DropTextures() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
  entries_.clear();
}

// The first call after a Get clears the mark and keeps the entry; a second call with no Get in
// between destroys it.
void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace exitrow::desktop
