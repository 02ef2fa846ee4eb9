#pragma once

// The pictures the scene content names. There are no bitmap assets yet: the host paints each name
// as a shape tinted with the image's colour, so these names are the whole contract between the scene
// builders and the host's painter.
namespace exitrow::sprites {

inline constexpr const char* kSquare = "square";    // a filled rectangle (also any unknown name)
inline constexpr const char* kRounded = "rounded";  // a filled rectangle with rounded corners
inline constexpr const char* kOutline = "outline";  // the border of a rounded rectangle
inline constexpr const char* kArrow = "arrow";      // a right-pointing arrow filling its box
inline constexpr const char* kCircle = "circle";    // a filled ellipse inscribed in its box
inline constexpr const char* kStar = "star";        // a five-pointed star, point up
inline constexpr const char* kHand = "hand";        // a hand pointing up with its index finger (the hint)
inline constexpr const char* kLock = "lock";        // a padlock

}  // namespace exitrow::sprites
