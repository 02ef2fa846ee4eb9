#include "sprite_painter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "scenes/sprites.h"

namespace exitrow::desktop {

namespace {

// Eight segments need nine points per corner, so a rounded outline has 36.
constexpr int kArcSegments = 8;
constexpr int kEllipseSegments = 48;

SDL_Vertex Vertex(SDL_FPoint p, SDL_Color color) { return SDL_Vertex{p, color, SDL_FPoint{0, 0}}; }

}  // namespace

bool SpritePainter::PaintArtwork(std::string_view sprite, const SDL_FRect& box, SDL_Color color) {
  if (artwork_ == nullptr) return false;
  // Rasterised at the whole pixels it covers, drawn into the exact box.
  const int w = std::max(1, static_cast<int>(std::lround(box.w)));
  const int h = std::max(1, static_cast<int>(std::lround(box.h)));
  SDL_Texture* texture = artwork_->Get(sprite, w, h);
  if (texture == nullptr) return false;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(renderer_, texture, nullptr, &box);
  return true;
}

void SpritePainter::Paint(std::string_view sprite, const SDL_FRect& box, SDL_Color color) {
  if (box.w <= 0 || box.h <= 0 || color.a == 0) return;
  if (PaintArtwork(sprite, box, color)) return;
  const float side = std::min(box.w, box.h);
  // Without its artwork, each picture is drawn as the shape nearest to it.
  const auto is = [sprite](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [sprite](const char* name) { return sprite == name; });
  };
  if (is({sprites::kRounded, sprites::kBlockAlongX2, sprites::kBlockAlongX3, sprites::kBlockAlongY2,
          sprites::kBlockAlongY3, sprites::kBlockMain, sprites::kButton, sprites::kCard, sprites::kPanel,
          sprites::kBoard, sprites::kCell, sprites::kSwitchOn, sprites::kLogo, sprites::kIcon})) {
    FillRoundedRect(box, side * 0.18f, color);
  } else if (is({sprites::kOutline, sprites::kSwitchOff, sprites::kFrame})) {
    OutlineRoundedRect(box, side * 0.18f, std::max(2.0f, side * 0.08f), color);
  } else if (sprite == sprites::kArrow) {
    FillArrow(box, color);
  } else if (is({sprites::kCircle, sprites::kTick, sprites::kRewardHint})) {
    FillEllipse(box, color);
  } else if (is({sprites::kStar, sprites::kStarEmpty})) {
    FillStar(box, color);
  } else if (sprite == sprites::kHand) {
    FillHand(box, color);
  } else if (sprite == sprites::kLock) {
    FillLock(box, color);
  } else {
    FillRect(box, color);
  }
}

void SpritePainter::FillRect(const SDL_FRect& box, SDL_Color color) {
  // Changes the renderer's draw colour and leaves it changed; the triangle shapes carry their
  // colour in the vertices instead.
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &box);
}

void SpritePainter::RoundedOutline(const SDL_FRect& box, float radius, std::vector<SDL_FPoint>& points) const {
  points.clear();
  // Limited to half the shorter side, or opposite arcs would cross: a box 10 wide asked for radius
  // 8 gets 5.
  radius = std::clamp(radius, 0.0f, std::min(box.w, box.h) / 2);
  // Corner centres, clockwise on screen (y down) from the top-left, with the angle each arc starts at.
  const SDL_FPoint centers[4] = {{box.x + radius, box.y + radius},
                                 {box.x + box.w - radius, box.y + radius},
                                 {box.x + box.w - radius, box.y + box.h - radius},
                                 {box.x + radius, box.y + box.h - radius}};
  constexpr float kPi = std::numbers::pi_v<float>;
  for (int corner = 0; corner < 4; ++corner) {
    // Angle pi points left, and with y down a growing angle turns clockwise, so the first arc runs
    // from the left edge up to the top edge. Each further corner starts a quarter turn later.
    const float start = kPi + corner * kPi / 2;
    // Both ends of the arc are included; the straight sides come from joining one arc's last point
    // to the next arc's first.
    for (int i = 0; i <= kArcSegments; ++i) {
      const float angle = start + (kPi / 2) * static_cast<float>(i) / kArcSegments;
      points.push_back({centers[corner].x + radius * std::cos(angle), centers[corner].y + radius * std::sin(angle)});
    }
  }
}

// Makes one triangle per edge, all meeting at the centre, and the modulo closes the shape. This is
// right only for outlines whose every edge can be seen from that centre, without another edge in
// between.
void SpritePainter::FillPolygon(const std::vector<SDL_FPoint>& points, SDL_FPoint center, SDL_Color color) {
  vertices_.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    vertices_.push_back(Vertex(center, color));
    vertices_.push_back(Vertex(points[i], color));
    vertices_.push_back(Vertex(points[(i + 1) % points.size()], color));
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SpritePainter::FillRoundedRect(const SDL_FRect& box, float radius, SDL_Color color) {
  RoundedOutline(box, radius, outer_);
  FillPolygon(outer_, {box.x + box.w / 2, box.y + box.h / 2}, color);
}

void SpritePainter::OutlineRoundedRect(const SDL_FRect& box, float radius, float thickness, SDL_Color color) {
  // Keeps the inner box from getting a negative size: 10 by 30 with thickness 8 is cut to 5,
  // leaving 0 by 20.
  thickness = std::min(thickness, std::min(box.w, box.h) / 2);
  RoundedOutline(box, radius, outer_);
  const SDL_FRect inside{box.x + thickness, box.y + thickness, box.w - 2 * thickness, box.h - 2 * thickness};
  // Taking the thickness off the radius keeps both arcs round the same centre, so the ring stays
  // evenly wide at the corners: 9 less 4 gives 5.
  RoundedOutline(inside, std::max(0.0f, radius - thickness), inner_);
  vertices_.clear();
  // Both outlines have the same number of points, so the ring is a strip of quads between them.
  for (size_t i = 0; i < outer_.size(); ++i) {
    const size_t j = (i + 1) % outer_.size();
    // Two triangles per quad, sharing the diagonal from outer j to inner i.
    for (SDL_FPoint p : {outer_[i], outer_[j], inner_[i], inner_[i], outer_[j], inner_[j]}) {
      vertices_.push_back(Vertex(p, color));
    }
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SpritePainter::FillEllipse(const SDL_FRect& box, SDL_Color color) {
  outer_.clear();
  const SDL_FPoint center{box.x + box.w / 2, box.y + box.h / 2};
  // Stops before the full turn, because FillPolygon joins the last point to the first.
  for (int i = 0; i < kEllipseSegments; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipseSegments;
    outer_.push_back({center.x + box.w / 2 * std::cos(angle), center.y + box.h / 2 * std::sin(angle)});
  }
  FillPolygon(outer_, center, color);
}

void SpritePainter::FillArrow(const SDL_FRect& box, SDL_Color color) {
  // A shaft over the left part and a head over the right part, pointing to +x. Drawn as a rectangle
  // and one triangle: SDL's software renderer reads pairs of triangles as rectangles, so a fan with
  // collinear points would come out wrong.
  const float midY = box.y + box.h / 2;
  const float shaftHalf = box.h * 0.17f;
  const float headStart = box.x + box.w * 0.45f;
  // The extra half pixel runs under the head, so that no gap shows at the join.
  FillRect({box.x, midY - shaftHalf, headStart - box.x + 0.5f, 2 * shaftHalf}, color);
  const SDL_Vertex head[3] = {Vertex({headStart, box.y}, color), Vertex({box.x + box.w, midY}, color),
                              Vertex({headStart, box.y + box.h}, color)};
  SDL_RenderGeometry(renderer_, nullptr, head, 3, nullptr, 0);
}

void SpritePainter::FillStar(const SDL_FRect& box, SDL_Color color) {
  // Ten points, outer and inner in turn, from the top point clockwise; a fan from the centre.
  outer_.clear();
  // Set a little below the middle because a star reaches further up than down: it spans from 0.03
  // to about 0.93 of the box height.
  const SDL_FPoint center{box.x + box.w / 2, box.y + box.h * 0.53f};
  constexpr float kPi = std::numbers::pi_v<float>;
  for (int i = 0; i < 10; ++i) {
    const float radius = i % 2 == 0 ? 0.5f : 0.21f;
    const float angle = -kPi / 2 + kPi * static_cast<float>(i) / 5;
    outer_.push_back({center.x + box.w * radius * std::cos(angle), center.y + box.h * radius * std::sin(angle)});
  }
  FillPolygon(outer_, center, color);
}

void SpritePainter::FillHand(const SDL_FRect& box, SDL_Color color) {
  // A fist in the lower part with the index finger raised; the fingertip is the point the hint shows.
  const SDL_FRect finger{box.x + box.w * 0.36f, box.y, box.w * 0.26f, box.h * 0.62f};
  // Starts at 0.42 of the height, above the finger's lower end at 0.62, so the two overlap into
  // one silhouette; the thumb overlaps the fist's left side likewise.
  const SDL_FRect fist{box.x + box.w * 0.18f, box.y + box.h * 0.42f, box.w * 0.64f, box.h * 0.5f};
  const SDL_FRect thumb{box.x + box.w * 0.04f, box.y + box.h * 0.5f, box.w * 0.3f, box.h * 0.2f};
  FillRoundedRect(finger, finger.w * 0.5f, color);
  FillRoundedRect(fist, fist.w * 0.3f, color);
  FillRoundedRect(thumb, thumb.h * 0.5f, color);
}

void SpritePainter::FillLock(const SDL_FRect& box, SDL_Color color) {
  // Closed at the bottom too, but it ends at 0.6 of the height while the body starts at 0.42, so
  // its lower part lies within the body.
  const SDL_FRect shackle{box.x + box.w * 0.22f, box.y, box.w * 0.56f, box.h * 0.6f};
  OutlineRoundedRect(shackle, shackle.w * 0.5f, std::max(2.0f, box.w * 0.12f), color);
  FillRoundedRect({box.x + box.w * 0.08f, box.y + box.h * 0.42f, box.w * 0.84f, box.h * 0.58f}, box.w * 0.14f, color);
}

}  // namespace exitrow::desktop
