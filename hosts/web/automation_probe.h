#pragma once

#include <string>

namespace exitrow::desktop {
class DesktopHost;
}  // namespace exitrow::desktop

namespace exitrow::web {

// What a browser test needs to find its way, as one JSON object, read only: the screen and the
// popups showing, whether a board is open for input, the level list's open and locked items, the
// board's blocks with the level's stored solution, and where things are in the page's CSS pixels
// (the coordinates a touch or a click uses). Nothing here changes the game.
std::string ProbeJson(desktop::DesktopHost& host);

}  // namespace exitrow::web
