#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "artwork_cache.h"

namespace exitrow::desktop {

// Paints the scene's named pictures (scenes/sprites.h), tinted and alpha-blended: the artwork file
// of the name when there is one, else a shape drawn with SDL's geometry renderer (the parametric
// pictures, and every picture in a build without SDL_image). Boxes are in window pixels, origin
// top-left.
class SpritePainter {
 public:
  SpritePainter(SDL_Renderer* renderer, ArtworkCache* artwork) : renderer_(renderer), artwork_(artwork) {}

  void Paint(std::string_view sprite, const SDL_FRect& box, SDL_Color color);

  void FillRect(const SDL_FRect& box, SDL_Color color);
  void FillRoundedRect(const SDL_FRect& box, float radius, SDL_Color color);
  void OutlineRoundedRect(const SDL_FRect& box, float radius, float thickness, SDL_Color color);
  void FillEllipse(const SDL_FRect& box, SDL_Color color);
  void FillArrow(const SDL_FRect& box, SDL_Color color);
  void FillStar(const SDL_FRect& box, SDL_Color color);
  void FillHand(const SDL_FRect& box, SDL_Color color);
  void FillLock(const SDL_FRect& box, SDL_Color color);

 private:
  // The outline of a rounded rectangle, clockwise from the top-left corner's arc.
  void RoundedOutline(const SDL_FRect& box, float radius, std::vector<SDL_FPoint>& points) const;
  void FillPolygon(const std::vector<SDL_FPoint>& points, SDL_FPoint center, SDL_Color color);

  bool PaintArtwork(std::string_view sprite, const SDL_FRect& box, SDL_Color color);

  SDL_Renderer* renderer_;
  ArtworkCache* artwork_;
  std::vector<SDL_FPoint> outer_;
  std::vector<SDL_FPoint> inner_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace exitrow::desktop
