// exitrow-levels-plot: the level tools' charts, in a binary of their own so that only it loads the
// drawing library. `exitrow-levels plot` runs it with the same arguments.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "board_catalogue.h"
#include "content_catalog.h"
#include "content_checker.h"
#include "difficulty_plot.h"

namespace exitrow::levels {
namespace {

int Plot(const std::string& content, const std::string& catalogue, const std::string& output, int jobs) {
  const CheckReport report = ContentChecker::Check(ContentCatalog::Load(content), jobs);
  std::map<int, std::uint64_t> setsByMoves;
  // An empty path leaves the map empty, which drops the catalogue row from the plot. Otherwise
  // each set adds one to its move count, and a count not met before starts at zero: sets of 5, 5
  // and 8 moves give {5: 2, 8: 1}.
  if (!catalogue.empty()) {
    std::ifstream in(catalogue);
    if (!in) throw ContentError(catalogue + ": cannot be read");
    for (const CatalogueSet& set : BoardCatalogue::Read(in)) ++setsByMoves[set.moves];
  }
  DifficultyPlot::Write(report.packs, setsByMoves, output);
  fmt::print("wrote {}\n", output);
  // Faults in the content neither stop the chart nor change the exit code: the warning goes to
  // stderr, apart from the line on stdout, and the result is still 0.
  if (!report.Ok()) fmt::print(stderr, "the content has {} faults; run check\n", report.faults.size());
  return 0;
}

}  // namespace
}  // namespace exitrow::levels

int main(int argc, char** argv) {
  using namespace exitrow::levels;
  CLI::App app{"Draw each pack's difficulty curve and histogram to a PNG, and a catalogue's sets per move count.",
               "exitrow-levels plot"};
  std::string content = "content";
  std::string output = "difficulty.png";
  std::string catalogue;
  // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps the default
  // usable.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  app.add_option("--content", content, "Content folder")->capture_default_str();
  app.add_option("--catalogue", catalogue, "A catalogue written by enumerate, drawn as a last row")
      ->check(CLI::ExistingFile);
  app.add_option("--output,-o", output, "PNG file to write")->capture_default_str();
  app.add_option("--jobs", jobs, "Threads")->capture_default_str()->check(CLI::PositiveNumber);
  // Returns from main on --help or a rejected argument, so Plot runs only once parsing has
  // succeeded.
  CLI11_PARSE(app, argc, argv);
  try {
    return Plot(content, catalogue, output, jobs);
  } catch (const std::exception& error) {
    fmt::print(stderr, "exitrow-levels plot: {}\n", error.what());
    return 1;
  }
}
