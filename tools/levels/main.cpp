// exitrow-levels: solve, generate, check, export and plot the game's levels.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "board_solver.h"
#include "content_catalog.h"
#include "content_checker.h"
#include "core/level_text/level_text.h"
#include "difficulty_plot.h"
#include "level_generator.h"

namespace exitrow::levels {
namespace {

int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int Solve() {
  BoardSolver solver;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const ParsedLevel level = LevelText::Parse(line);
    if (!level.Ok()) {
      std::cout << "invalid: " << level.error << '\n';
      continue;
    }
    const SolveResult result = solver.Solve(level.board);
    if (result.solvable) {
      std::cout << result.moves << ' ' << result.states << ' ' << LevelText::WriteHints(result.steps) << '\n';
    } else {
      std::cout << "unsolvable " << result.states << '\n';
    }
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

// Draws on standard error: a redrawn bar on a terminal, a line per tenth otherwise.
class ProgressBar {
 public:
  explicit ProgressBar(int wanted) : wanted_(wanted), tty_(isatty(STDERR_FILENO) == 1) {}

  void Update(const GeneratorProgress& progress) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    constexpr int kCells = 30;
    const int filled = wanted_ > 0 ? progress.found * kCells / wanted_ : kCells;
    const std::string text =
        fmt::format("[{}{}] {}/{} levels, {} boards tried, {:.1f} s", std::string(filled, '#'),
                    std::string(kCells - filled, '-'), progress.found, wanted_, progress.tasks, seconds);
    if (tty_) {
      fmt::print(stderr, "\r{}", text);
      if (progress.found == wanted_) fmt::print(stderr, "\n");
    } else if (progress.found * 10 / std::max(1, wanted_) != lastTenth_ || progress.found == wanted_) {
      lastTenth_ = progress.found * 10 / std::max(1, wanted_);
      fmt::print(stderr, "{}\n", text);
    }
  }

 private:
  int wanted_;
  bool tty_;
  int lastTenth_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void ExcludeFile(const std::string& path, std::set<ClusterId>& exclude) {
  std::ifstream in(path);
  if (!in) throw ContentError(path + ": cannot be read");
  BoardSolver solver;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    PackLevel entry;
    const std::string level = ContentCatalog::SplitLine(line, entry) ? entry.level : line;
    if (level.empty()) continue;
    const ParsedLevel parsed = LevelText::Parse(level);
    if (!parsed.Ok()) throw ContentError(fmt::format("{}:{}: {}", path, number, parsed.error));
    exclude.insert(solver.Solve(parsed.board).cluster);
  }
}

struct GenerateArgs {
  GeneratorOptions options;
  std::vector<std::string> excludeFiles;
  bool anyStart = false;
  bool sort = false;
  int keep = 0;
  bool quiet = false;
};

int Generate(GenerateArgs& args) {
  for (const std::string& path : args.excludeFiles) ExcludeFile(path, args.options.exclude);
  args.options.hardestStart = !args.anyStart;
  LevelGenerator generator(args.options);
  ProgressBar bar(args.options.count);
  if (!args.quiet) generator.SetProgress([&](const GeneratorProgress& progress) { bar.Update(progress); });
  const auto started = std::chrono::steady_clock::now();
  std::vector<GeneratedLevel> levels = generator.Run();
  const bool complete = levels.size() == static_cast<std::size_t>(args.options.count);
  if (args.keep > 0 && static_cast<std::size_t>(args.keep) < levels.size()) {
    // The hardest ones; among equals the earlier tasks, so the choice still follows the seed.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const GeneratedLevel& a, const GeneratedLevel& b) { return a.moves > b.moves; });
    levels.resize(static_cast<std::size_t>(args.keep));
  }
  if (args.sort) {
    std::stable_sort(levels.begin(), levels.end(),
                     [](const GeneratedLevel& a, const GeneratedLevel& b) { return a.moves < b.moves; });
  }
  for (const GeneratedLevel& level : levels) {
    std::cout << LevelText::Write(level.start) << '\t' << LevelText::WriteHints(level.hints) << '\n';
  }
  if (!args.quiet || !complete) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fmt::print(stderr, "{} levels in {:.1f} s{}\n", levels.size(), seconds,
               complete ? "" : fmt::format(", fewer than asked for: {} boards tried", generator.BoardsTried()));
  }
  std::cout.flush();
  return std::cout && complete ? 0 : 1;
}

int Check(const std::string& content, int jobs) {
  const std::vector<Pack> packs = ContentCatalog::Load(content);
  const CheckReport report = ContentChecker::Check(packs, jobs);
  for (const std::string& fault : report.faults) fmt::print("{}\n", fault);
  int levels = 0;
  for (const PackSummary& pack : report.packs) {
    levels += pack.levels;
    fmt::print("mode {} \"{}\": {} levels, {}-{} moves, mean {:.1f}, largest set {} positions: {}\n", pack.idGameMode,
               pack.nameGameMode, pack.levels, pack.fewestMoves, pack.mostMoves, pack.meanMoves, pack.largestSet,
               pack.faults == 0 ? "ok" : fmt::format("{} faults", pack.faults));
  }
  if (report.Ok()) {
    fmt::print("{} levels in {} modes: ok\n", levels, report.packs.size());
    return 0;
  }
  fmt::print("{} faults\n", report.faults.size());
  return 1;
}

int Export(const std::string& content) {
  for (const Pack& pack : ContentCatalog::Load(content)) {
    for (const PackLevel& entry : pack.entries) std::cout << entry.level << '\t' << entry.hint << '\n';
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

int Plot(const std::string& content, const std::string& output, int jobs) {
  const CheckReport report = ContentChecker::Check(ContentCatalog::Load(content), jobs);
  DifficultyPlot::Write(report.packs, output);
  fmt::print("wrote {}\n", output);
  if (!report.Ok()) fmt::print(stderr, "the content has {} faults; run check\n", report.faults.size());
  return 0;
}

}  // namespace
}  // namespace exitrow::levels

int main(int argc, char** argv) {
  using namespace exitrow::levels;
  CLI::App app{"Exit Row level tools: solve, generate, check, export and plot levels."};
  app.require_subcommand(1);

  app.add_subcommand("solve",
                     "Read level texts on standard input, one per line; print for each \"<moves> <states> <hint "
                     "text>\", \"unsolvable <states>\" or \"invalid: <reason>\".");

  GenerateArgs generate;
  CLI::App* gen =
      app.add_subcommand("generate",
                         "Print distinct levels as \"LEVEL<TAB>HINT\" lines, each the hardest start of its own set of "
                         "positions, with optimal solutions in a band of moves.");
  gen->add_option("--min", generate.options.minMoves, "Fewest optimal moves")->capture_default_str();
  gen->add_option("--max", generate.options.maxMoves, "Most optimal moves")->capture_default_str();
  gen->add_option("--count", generate.options.count, "Levels to make")->capture_default_str();
  gen->add_option("--seed", generate.options.seed, "Random seed; a seed always gives the same levels")
      ->capture_default_str();
  generate.options.jobs = DefaultJobs();
  gen->add_option("--jobs", generate.options.jobs, "Threads (the levels do not depend on it)")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  gen->add_option("--climb", generate.options.climbSteps, "Changes a board may go through before it is dropped")
      ->capture_default_str();
  gen->add_option("--state-limit", generate.options.stateLimit, "Skip sets with more positions than this")
      ->capture_default_str();
  gen->add_option("--max-boards", generate.options.maxBoards,
                  "Boards to try before giving up (0: 200 per level asked for, at least 10000)")
      ->capture_default_str();
  gen->add_option("--exclude", generate.excludeFiles,
                  "Level files (one level text per line, hint after a tab) "
                  "whose sets of positions must not be used")
      ->check(CLI::ExistingFile);
  gen->add_flag("--any-start", generate.anyStart,
                "Start from a random position of the set whose distance lies in the band, not the hardest");
  gen->add_flag("--sort", generate.sort, "Order the levels by optimal moves");
  gen->add_option("--keep", generate.keep, "Print only the N hardest of the levels made")->check(CLI::PositiveNumber);
  gen->add_flag("--quiet", generate.quiet, "No progress bar");

  std::string content = "content";
  int jobs = DefaultJobs();
  CLI::App* check = app.add_subcommand("check", "Check every shipped level and hint text; exit non-zero on a fault.");
  check->add_option("--content", content, "Content folder")->capture_default_str();
  check->add_option("--jobs", jobs, "Threads")->capture_default_str()->check(CLI::PositiveNumber);

  CLI::App* exportCommand =
      app.add_subcommand("export", "Print every shipped level in game order as \"LEVEL<TAB>HINT\".");
  exportCommand->add_option("--content", content, "Content folder")->capture_default_str();

  std::string output = "difficulty.png";
  CLI::App* plot = app.add_subcommand("plot", "Draw each pack's difficulty curve and histogram to a PNG.");
  plot->add_option("--content", content, "Content folder")->capture_default_str();
  plot->add_option("--output,-o", output, "PNG file to write")->capture_default_str();
  plot->add_option("--jobs", jobs, "Threads")->capture_default_str()->check(CLI::PositiveNumber);

  CLI11_PARSE(app, argc, argv);
  try {
    if (app.got_subcommand("solve")) return Solve();
    if (app.got_subcommand("generate")) return Generate(generate);
    if (app.got_subcommand("check")) return Check(content, jobs);
    if (app.got_subcommand("export")) return Export(content);
    if (app.got_subcommand("plot")) return Plot(content, output, jobs);
  } catch (const std::exception& error) {
    fmt::print(stderr, "exitrow-levels: {}\n", error.what());
    return 1;
  }
  return 1;
}
