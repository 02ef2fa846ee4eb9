/*
 * Draws one row per pack, with a curve of moves by level on the left and a histogram of moves on
 * the right, and a last row for the catalogue's counts when there are any. Write lays out the rows
 * and hands each chart a rectangle. The charts choose their scale, draw axes and grid through a
 * shared helper, and put the data on top with the same value-to-pixel function. Both histograms
 * share the bar drawing and differ in scale.
 */
#include "difficulty_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "canvas.h"

namespace exitrow::levels {

namespace {

constexpr int kWidth = 1280;
constexpr int kRowHeight = 280;
constexpr int kMargin = 56;
constexpr int kTitleHeight = 34;
constexpr int kCurveWidth = 740;
constexpr int kGap = 100;

constexpr Colour kBackground{1, 1, 1};
constexpr Colour kInk{0.16, 0.16, 0.16};
constexpr Colour kGrid{0.88, 0.88, 0.88};
constexpr Colour kCurve{0.12, 0.47, 0.71};
constexpr Colour kBar{1.0, 0.5, 0.05};
constexpr Colour kCatalogueBar{0.17, 0.63, 0.17};

// Next multiple of `step`, for values from 0 up: 23 by 5 is 27 / 5 * 5 = 25, while 25 stays 25.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// A chart's plotting rectangle in pixels. y grows downwards, so larger values get a smaller y, and
// labels and titles are drawn outside it.
struct Area {
  double left, top, width, height;
  double Bottom() const { return top + height; }
};

// Axes with a labelled grid line at each of `values`, placed by `yOf`, and the two axis titles.
template <typename YOf>
void Axes(Canvas& canvas, const Area& area, const std::vector<std::pair<double, std::string>>& values, YOf&& yOf,
          const std::string& xTitle, const std::string& yTitle) {
  for (const auto& [value, label] : values) {
    const double y = yOf(value);
    canvas.Line(area.left, y, area.left + area.width, y, kGrid);
    canvas.Text(area.left - 6, y + 4, label, kInk, 11, Align::kRight);
  }
  canvas.Line(area.left, area.top, area.left, area.Bottom(), kInk);
  canvas.Line(area.left, area.Bottom(), area.left + area.width, area.Bottom(), kInk);
  canvas.Text(area.left + area.width / 2, area.Bottom() + 34, xTitle, kInk, 12, Align::kCentre);
  canvas.Text(area.left, area.top - 10, yTitle, kInk, 12, Align::kCentre);
}

// Grid values from 0 up, each labelled with itself; `top` is included only when it is a multiple
// of `step`, which must be positive for the loop to end.
std::vector<std::pair<double, std::string>> Steps(int top, int step) {
  std::vector<std::pair<double, std::string>> values;
  for (int value = 0; value <= top; value += step) values.emplace_back(value, std::to_string(value));
  return values;
}

void DrawCurve(Canvas& canvas, const PackSummary& pack, const Area& area) {
  // One is added before rounding so the highest point stays below the top edge: 25 moves give a
  // scale to 30, 24 give 25.
  const int maxMoves = std::max(5, RoundUp(pack.mostMoves + 1, 5));
  const auto yOf = [&](double moves) { return area.Bottom() - moves * area.height / maxMoves; };
  Axes(canvas, area, Steps(maxMoves, maxMoves > 30 ? 10 : 5), yOf, "level in pack", "moves");
  const auto count = static_cast<int>(pack.moves.size());
  // Spreads the levels from the left edge to the right. The floor of 1 avoids dividing by zero for
  // a single level, which lands on the left edge.
  const auto xOf = [&](int i) { return area.left + i * area.width / std::max(1, count - 1); };
  // About eight labels whatever the pack's size: 40 levels give a step of 5 and the labels 1, 6,
  // up to 36. Below 16 levels each is labelled.
  for (int level = 1; level <= count; level += std::max(1, count / 8)) {
    canvas.Text(xOf(level - 1), area.Bottom() + 16, std::to_string(level), kInk, 11, Align::kCentre);
  }
  for (int i = 1; i < count; ++i) {
    canvas.Line(xOf(i - 1), yOf(pack.moves[static_cast<std::size_t>(i - 1)]), xOf(i),
                yOf(pack.moves[static_cast<std::size_t>(i)]), kCurve, 1.2);
  }
  for (int i = 0; i < count; ++i) canvas.Dot(xOf(i), yOf(pack.moves[static_cast<std::size_t>(i)]), 1.6, kCurve);
}

// Bars over consecutive move counts from `first` to `last`, the height given by `yOf` of the count.
template <typename YOf>
void DrawBars(Canvas& canvas, const Area& area, int first, int last, const std::map<int, std::uint64_t>& counts,
              YOf&& yOf, Colour colour) {
  const int bars = last - first + 1;
  const double slot = area.width / bars;
  // Thins the labels so they do not run together. They fall on multiples of the move count itself:
  // 15 to 35 is 21 bars, labelled 16, 18, up to 34.
  const int labelEvery = bars <= 12 ? 1 : bars <= 30 ? 2 : 5;
  for (int moves = first; moves <= last; ++moves) {
    const double x = area.left + (moves - first) * slot;
    const auto found = counts.find(moves);
    // A move count without an entry leaves its slot empty but keeps its place, so gaps in the
    // distribution show.
    if (found != counts.end() && found->second > 0) {
      const double top = yOf(static_cast<double>(found->second));
      // The bar takes 76% of its slot, with 12% free on either side.
      canvas.Fill(x + slot * 0.12, top, slot * 0.76, area.Bottom() - top, colour);
    }
    if (moves % labelEvery == 0 || bars <= 12) {
      canvas.Text(x + slot / 2, area.Bottom() + 16, std::to_string(moves), kInk, 11, Align::kCentre);
    }
  }
}

void DrawHistogram(Canvas& canvas, const PackSummary& pack, const Area& area) {
  std::map<int, std::uint64_t> counts;
  for (int moves : pack.moves) ++counts[moves];
  std::uint64_t most = 1;
  for (const auto& [moves, n] : counts) most = std::max(most, n);
  // The scale is a multiple of 5, so the five grid steps come out whole and never 0: a highest
  // count of 12 gives 15 in steps of 3, and 60 gives 80 in steps of 16.
  const int maxCount = RoundUp(static_cast<int>(most) + 1, most > 50 ? 20 : 5);
  const auto yOf = [&](double n) { return area.Bottom() - n * area.height / maxCount; };
  Axes(canvas, area, Steps(maxCount, maxCount / 5), yOf, "optimal moves", "levels");
  DrawBars(canvas, area, pack.fewestMoves, std::max(pack.mostMoves, pack.fewestMoves), counts, yOf, kBar);
}

// Sets per move count span several powers of ten, so the scale is logarithmic.
void DrawCatalogue(Canvas& canvas, const std::map<int, std::uint64_t>& catalogue, const Area& area) {
  std::uint64_t most = 1;
  std::uint64_t total = 0;
  for (const auto& [moves, n] : catalogue) most = std::max(most, n), total += n;
  // Whole powers of ten needed to hold the highest count: 999 gives log10(1000) = 3, and 1000
  // already needs 4.
  const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(static_cast<double>(most) + 1))));
  // Adding one puts a count of 0 on the axis, where a plain logarithm has no value, and gives a
  // single set a visible bar of about 0.3 decades.
  const auto yOf = [&](double n) { return area.Bottom() - std::log10(n + 1) * area.height / decades; };
  std::vector<std::pair<double, std::string>> values;
  for (int d = 0; d <= decades; ++d) {
    const double n = std::pow(10.0, d);
    // Placed at n - 1 to cancel the one that yOf adds, so the lines lie on whole decades: d = 2
    // gives 99, hence a height of exactly 2.
    values.emplace_back(n - 1, d == 0 ? "0" : d < 4 ? fmt::format("{:.0f}", n) : fmt::format("1e{}", d));
  }
  Axes(canvas, area, values, yOf, "optimal moves of the set's hardest start", "sets");
  // The map's last key is the longest move count. This needs a catalogue that is not empty, which
  // Write checks before calling.
  DrawBars(canvas, area, 1, std::max(1, catalogue.rbegin()->first), catalogue, yOf, kCatalogueBar);
  canvas.Text(area.left + area.width, area.top - 10,
              fmt::format("{} sets, the longest {} moves", total, catalogue.rbegin()->first), kInk, 12, Align::kRight);
}

}  // namespace

void DifficultyPlot::Write(const std::vector<PackSummary>& packs, const std::map<int, std::uint64_t>& catalogue,
                           const std::filesystem::path& path) {
  // At least one row, so the picture has a usable height even without packs or catalogue.
  const int rows = std::max(1, static_cast<int>(packs.size()) + (catalogue.empty() ? 0 : 1));
  Canvas canvas(kWidth, rows * kRowHeight + kMargin / 2, kBackground);
  // What is left of a row after the title and the space for axis labels: 280 - 34 - 76 = 170
  // pixels.
  const double plotHeight = kRowHeight - kTitleHeight - 76;
  for (std::size_t p = 0; p < packs.size(); ++p) {
    const PackSummary& pack = packs[p];
    const double top = static_cast<double>(p) * kRowHeight + kMargin / 2.0;
    canvas.Text(kMargin - 30, top + 18,
                fmt::format("mode {} {}: {} levels, {}-{} moves, mean {:.1f}", pack.idGameMode, pack.nameGameMode,
                            pack.levels, pack.fewestMoves, pack.mostMoves, pack.meanMoves),
                kInk, 17, Align::kLeft, true);
    // A pack without levels keeps its title and its row, so the rows below do not move.
    if (pack.moves.empty()) continue;
    const double plotTop = top + kTitleHeight + 26;
    DrawCurve(canvas, pack, {kMargin, plotTop, kCurveWidth, plotHeight});
    const double histogramLeft = kMargin + kCurveWidth + kGap;
    // The histogram takes the rest of the width: it starts at 56 + 740 + 100 = 896 and is 1280 -
    // 896 - 28 = 356 pixels wide.
    DrawHistogram(canvas, pack, {histogramLeft, plotTop, kWidth - histogramLeft - kMargin / 2.0, plotHeight});
  }
  if (!catalogue.empty()) {
    const double top = static_cast<double>(packs.size()) * kRowHeight + kMargin / 2.0;
    canvas.Text(kMargin - 30, top + 18, "the catalogue: minimal sets of positions by optimal moves", kInk, 17,
                Align::kLeft, true);
    DrawCatalogue(canvas, catalogue, {kMargin, top + kTitleHeight + 26, kWidth - kMargin * 1.5, plotHeight});
  }
  canvas.WritePng(path);
}

}  // namespace exitrow::levels
