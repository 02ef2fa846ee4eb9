/*
 * Draws a chart row for each pack on one canvas and saves it as a PNG. Write stacks the rows and
 * places a title, a line chart and a bar chart in each; both charts first draw axes with a
 * rounded-up maximum, then scale their values by that same maximum so marks and grid agree. All
 * positions are whole pixels with y growing downwards, so heights are subtracted from the bottom
 * edge.
 */
#include "difficulty_plot.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "canvas.h"

namespace exitrow::levels {

namespace {

constexpr int kWidth = 1280;
constexpr int kRowHeight = 260;
constexpr int kMargin = 48;
constexpr int kTitleHeight = 30;
constexpr int kCurveWidth = 760;
constexpr int kGap = 90;

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kInk{40, 40, 40};
constexpr Colour kGrid{225, 225, 225};
constexpr Colour kCurve{31, 119, 180};
constexpr Colour kBar{255, 127, 14};

// For values from 0 up: 23 with step 5 gives 25, and 25 stays 25.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// Axes with horizontal grid lines every `step` units from 0 to `top`, labelled on the left.
void Axes(Canvas& canvas, int left, int top, int width, int height, int maxValue, int step) {
  for (int value = 0; value <= maxValue; value += step) {
    // maxValue must be above zero. With height 170 and maximum 20, the value 5 sits 850 / 20 = 42
    // pixels above the base.
    const int y = top + height - value * height / maxValue;
    canvas.Line(left, y, left + width, y, kGrid);
    const std::string label = std::to_string(value);
    canvas.Text(left - Canvas::TextWidth(label) - 4, y - 3, label, kInk);
  }
  canvas.Line(left, top, left, top + height, kInk);
  canvas.Line(left, top + height, left + width, top + height, kInk);
}

void DrawCurve(Canvas& canvas, const PackSummary& pack, int left, int top, int width, int height) {
  // Adding 1 before rounding keeps the highest point below the top edge: 20 moves give an axis to
  // 25.
  const int maxMoves = std::max(5, RoundUp(pack.mostMoves + 1, 5));
  Axes(canvas, left, top, width, height, maxMoves, maxMoves > 30 ? 10 : 5);
  const auto count = static_cast<int>(pack.moves.size());
  // Up to 15 levels are each labelled; 40 levels step by 5, giving 1, 6, 11 and so on to 36.
  for (int level = 1; level <= count; level += std::max(1, count / 8)) {
    // The first level sits on the left edge and the last on the right; the max avoids dividing by
    // zero for a single level.
    const int x = left + (level - 1) * width / std::max(1, count - 1);
    canvas.Text(x - Canvas::TextWidth(std::to_string(level)) / 2, top + height + 6, std::to_string(level), kInk);
  }
  // Negative means no point yet, so no line leads into the first level.
  int lastX = -1, lastY = -1;
  for (int i = 0; i < count; ++i) {
    const int x = left + i * width / std::max(1, count - 1);
    const int y = top + height - pack.moves[static_cast<std::size_t>(i)] * height / maxMoves;
    if (lastX >= 0) canvas.Line(lastX, lastY, x, y, kCurve);
    // The square marks each level, so a pack with one level still shows something.
    canvas.Fill(x - 1, y - 1, 3, 3, kCurve);
    lastX = x, lastY = y;
  }
  canvas.Text(left + width / 2 - 50, top + height + 20, "level in pack", kInk);
  canvas.Text(left - 40, top - 14, "moves", kInk);
}

void DrawHistogram(Canvas& canvas, const PackSummary& pack, int left, int top, int width, int height) {
  std::map<int, int> counts;
  for (int moves : pack.moves) ++counts[moves];
  int most = 1;
  for (auto [moves, n] : counts) most = std::max(most, n);
  // The result is a multiple of 5, so the step of a fifth passed to Axes is whole and at least 1:
  // a peak of 60 gives 80 and lines every 16.
  const int maxCount = RoundUp(most + 1, most > 50 ? 20 : 5);
  Axes(canvas, left, top, width, height, maxCount, maxCount / 5);
  const int first = pack.fewestMoves, last = std::max(pack.mostMoves, first);
  const int bars = last - first + 1;
  const int slot = width / bars;
  for (int moves = first; moves <= last; ++moves) {
    const int x = left + (moves - first) * slot + 1;
    // Move counts no level has keep their slot and label, with a bar of height zero.
    const int n = counts.contains(moves) ? counts[moves] : 0;
    const int barHeight = n * height / maxCount;
    canvas.Fill(x + 1, top + height - barHeight, std::max(1, slot - 3), barHeight, kBar);
    // Above 12 bars only every second one is labelled, to leave the numbers room.
    if (bars <= 12 || (moves - first) % 2 == 0) {
      const std::string label = std::to_string(moves);
      canvas.Text(x + slot / 2 - Canvas::TextWidth(label) / 2, top + height + 6, label, kInk);
    }
  }
  canvas.Text(left + width / 2 - 60, top + height + 20, "optimal moves", kInk);
  canvas.Text(left - 40, top - 14, "levels", kInk);
}

}  // namespace

void DifficultyPlot::Write(const std::vector<PackSummary>& packs, const std::filesystem::path& path) {
  // At least one row, so an empty list still gives an image with a height.
  const int rows = std::max<int>(1, static_cast<int>(packs.size()));
  Canvas canvas(kWidth, rows * kRowHeight + kMargin / 2, kBackground);
  for (std::size_t p = 0; p < packs.size(); ++p) {
    const PackSummary& pack = packs[p];
    const int top = static_cast<int>(p) * kRowHeight + kMargin / 2;
    canvas.Text(kMargin, top,
                fmt::format("mode {} {}: {} levels, {}-{} moves, mean {:.1f}", pack.idGameMode, pack.nameGameMode,
                            pack.levels, pack.fewestMoves, pack.mostMoves, pack.meanMoves),
                kInk, 2);
    // A pack without levels keeps its title and its row, but has nothing to plot.
    if (pack.moves.empty()) continue;
    const int plotTop = top + kTitleHeight + 14;
    // 260 - 30 - 60 = 170 pixels; what is left below the plot holds the tick labels and the axis
    // caption.
    const int plotHeight = kRowHeight - kTitleHeight - 60;
    DrawCurve(canvas, pack, kMargin, plotTop, kCurveWidth, plotHeight);
    const int histogramLeft = kMargin + kCurveWidth + kGap;
    // The histogram starts at 48 + 760 + 90 = 898 and gets the remaining 1280 - 898 - 24 = 358
    // pixels.
    DrawHistogram(canvas, pack, histogramLeft, plotTop, kWidth - histogramLeft - kMargin / 2, plotHeight);
  }
  canvas.WritePng(path);
}

}  // namespace exitrow::levels
