#pragma once

namespace exitrow::desktop {

// Keeps every shared library loaded so far in memory until the process ends. The GL and audio
// drivers SDL opens are unloaded again when the window closes; a leak report written after that
// cannot name their frames, so no suppression could match them. Pinned, they keep their names.
// Only sanitizer builds call this; elsewhere it does nothing.
void PinLoadedLibrariesForLeakReports();

}  // namespace exitrow::desktop
