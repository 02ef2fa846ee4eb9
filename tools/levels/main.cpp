// exitrow-levels: solve, generate, check, export and plot the game's levels.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "board_catalogue.h"
#include "content_catalog.h"
#include "content_checker.h"
#include "core/boards/calendar.h"
#include "core/level_text/level_text.h"
#include "core/solver/board_solver.h"
#include "daily_list_maker.h"
#include "level_generator.h"
#include "parallel.h"

namespace exitrow::levels {
namespace {

// hardware_concurrency() may return 0 when the count cannot be told; the floor of 1 keeps the
// default a value that --jobs itself would accept.
int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// Turns one input line into its answer text. Bad input is an answer too, not an exception, so one
// malformed line does not stop the batch. The line is taken by value because it is trimmed here,
// and the solver is the calling thread's own, lent by ParallelFor.
std::string SolveLine(std::string line, solver::BoardSolver& solver) {
  // getline removes only the '\n', so text with CRLF line ends would otherwise hand its '\r' to
  // the parser.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const ParsedLevel level = LevelText::Parse(line);
  if (!level.Ok()) return "invalid: " + level.error;
  const solver::SolveResult result = solver.Solve(level.board);
  if (!result.solvable) return fmt::format("unsolvable {}", result.states);
  return fmt::format("{} {} {}", result.moves, result.states, LevelText::WriteHints(result.steps));
}

// Lines are read in batches and solved on `jobs` threads; each batch is printed in input order
// before the next is read, so the output is the same for any number of jobs.
int Solve(int jobs) {
  // Bounds the memory held for long inputs. It also means that no answer appears until this many
  // lines have been read or the input ends.
  constexpr std::size_t kBatch = 4096;
  std::vector<std::string> lines;
  std::vector<std::string> answers;
  // `more` turns false only when getline fails. The size is tested first, so a full batch stops
  // without reading and losing a line. With 5000 lines the rounds take 4096 and 904; with exactly
  // 4096 a second, empty round prints nothing.
  for (bool more = true; more;) {
    lines.clear();
    std::string line;
    while (lines.size() < kBatch && (more = static_cast<bool>(std::getline(std::cin, line)))) lines.push_back(line);
    // Sized before the threads start: each task then writes only its own element, so the vector
    // never reallocates under them and needs no lock.
    answers.assign(lines.size(), {});
    // The solver is built once per thread for each call, hence once per thread and batch. If a
    // task throws, ParallelFor rethrows here and none of this batch is printed.
    ParallelFor<solver::BoardSolver>(lines.size(), jobs, [&](std::size_t i, solver::BoardSolver& solver) {
      answers[i] = SolveLine(lines[i], solver);
    });
    // Index order is input order, whichever thread finished first.
    for (const std::string& answer : answers) std::cout << answer << '\n';
  }
  std::cout.flush();
  // Only a failed write makes the exit status 1; unsolvable and invalid lines are ordinary
  // answers.
  return std::cout ? 0 : 1;
}

// The steady clock does not jump when the system time is set, so the durations cannot turn
// negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Draws on standard error: a redrawn bar on a terminal, a line per tenth otherwise.
class ProgressBar {
 public:
  ProgressBar() : tty_(isatty(STDERR_FILENO) == 1) {}

  // `detail` follows the count, e.g. "levels, 12 boards tried".
  void Show(std::size_t done, std::size_t total, const std::string& detail) {
    // start_ is set when the bar is constructed, so the time shown counts from there and not from
    // the first call.
    const double seconds = SecondsSince(start_);
    constexpr std::size_t kCells = 30;
    // Multiplied before dividing, since done / total would be 0 in integers until the end: 45 of
    // 90 gives 45 * 30 / 90 = 15 cells. The cap keeps kCells - filled below from wrapping around,
    // and a total of 0 draws a full bar instead of dividing by zero.
    const std::size_t filled = total > 0 ? std::min(kCells, done * kCells / total) : kCells;
    const std::string text = fmt::format("[{}{}] {}/{} {}, {:.1f} s", std::string(filled, '#'),
                                         std::string(kCells - filled, '-'), done, total, detail, seconds);
    // Whole tenths finished: 25 of 90 gives 250 / 90 = 2. When the output is not a terminal, a
    // line is printed only as this changes, so a log gets about ten lines. As lastTenth_ starts at
    // 0, nothing is printed before the first tenth unless the work is already complete.
    const std::size_t tenth = total > 0 ? done * 10 / total : 10;
    if (tty_) {
      // The carriage return goes back to the start of the line so the next text overwrites this
      // one; the line is ended only when done reaches total.
      fmt::print(stderr, "\r{}", text);
      if (done == total) fmt::print(stderr, "\n");
    } else if (tenth != lastTenth_ || done == total) {
      lastTenth_ = tenth;
      fmt::print(stderr, "{}\n", text);
    }
  }

 private:
  bool tty_;
  std::size_t lastTenth_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Adds the set of positions of each level in the file to `exclude`. Each level is solved just to
// learn its cluster, so what is barred is the whole set and not merely the start listed. Throws
// ContentError at the first level that cannot be parsed, naming file and line.
void ExcludeFile(const std::string& path, std::set<solver::ClusterId>& exclude) {
  std::ifstream in(path);
  if (!in) throw ContentError(path + ": cannot be read");
  solver::BoardSolver solver;
  std::string line;
  // The number advances on skipped blank lines as well, so the error message gives the line as an
  // editor counts it.
  for (int number = 1; std::getline(in, line); ++number) {
    PackLevel entry;
    // A line that SplitLine accepts gives its level part; one it does not accept is taken whole as
    // a level text, so bare level lists work too.
    const std::string level = ContentCatalog::SplitLine(line, entry) ? entry.level : line;
    if (level.empty()) continue;
    const ParsedLevel parsed = LevelText::Parse(level);
    if (!parsed.Ok()) throw ContentError(fmt::format("{}:{}: {}", path, number, parsed.error));
    // Being a set, it absorbs several levels that share one cluster.
    exclude.insert(solver.Solve(parsed.board).cluster);
  }
}

// The option parser in main writes straight into these fields, so the object has to outlive the
// parsing. An empty catalogue means random boards, and a keep of 0 means print all levels made.
struct GenerateArgs {
  GeneratorOptions options;
  std::string catalogue;
  std::vector<std::string> excludeFiles;
  bool anyStart = false;
  bool sort = false;
  int keep = 0;
  bool quiet = false;
};

// Makes the levels, from a catalogue or from random boards, then trims, orders and prints them.
// The arguments are not const because the exclusions and the choice of start are completed here.
int Generate(GenerateArgs& args) {
  // The exclusions and hardestStart must be in the options before the generator is constructed
  // from them; changes made later would depend on how it holds them.
  for (const std::string& path : args.excludeFiles) ExcludeFile(path, args.options.exclude);
  args.options.hardestStart = !args.anyStart;
  LevelGenerator generator(args.options);
  ProgressBar bar;
  if (!args.quiet) {
    generator.SetProgress([&](const GeneratorProgress& progress) {
      bar.Show(static_cast<std::size_t>(progress.found), static_cast<std::size_t>(progress.wanted),
               fmt::format("levels, {} boards tried", progress.tasks));
    });
  }
  const auto started = std::chrono::steady_clock::now();
  std::vector<GeneratedLevel> levels;
  if (!args.catalogue.empty()) {
    std::ifstream in(args.catalogue);
    if (!in) throw ContentError(args.catalogue + ": cannot be read");
    // On this path the generator never runs, so the progress callback set above is not used and
    // its count of boards tried says nothing.
    levels = BoardCatalogue::Draw(BoardCatalogue::Read(in), args.options);
  } else {
    levels = generator.Run();
  }
  // Taken before --keep shortens the list. With --count 100 --keep 20, all 100 made and 20 printed
  // is a success, which a comparison after the resize would report as a shortfall.
  const bool complete = levels.size() == static_cast<std::size_t>(args.options.count);
  // Has to precede the --sort step: this sort puts the longest first and would undo a rising
  // order. A keep that is not below the number made leaves the list as it is.
  if (args.keep > 0 && static_cast<std::size_t>(args.keep) < levels.size()) {
    // The hardest ones; among equals the earlier tasks, so the choice still follows the seed.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const GeneratedLevel& a, const GeneratedLevel& b) { return a.moves > b.moves; });
    levels.resize(static_cast<std::size_t>(args.keep));
  }
  if (args.sort) {
    // Rising moves; among levels of the same moves, fewer blocks and then smaller sets first, so
    // the boards grow busier and roomier as a stretch of equal length goes on.
    std::stable_sort(levels.begin(), levels.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
      // Tuples compare field by field: 15 moves, 9 blocks, 400 states comes before 15 moves, 10
      // blocks, 50 states, as the states count only when moves and blocks are equal.
      return std::tuple(a.moves, a.start.blocks.size(), a.states) <
             std::tuple(b.moves, b.start.blocks.size(), b.states);
    });
  }
  for (const GeneratedLevel& level : levels) {
    std::cout << LevelText::Write(level.start) << '\t' << LevelText::WriteHints(level.hints) << '\n';
  }
  // A shortfall is reported even with --quiet. The report goes to standard error, leaving only
  // levels on standard output.
  if (!args.quiet || !complete) {
    const double seconds = SecondsSince(started);
    // The reason differs by source, since boards are only tried when the generator has run.
    const std::string shortfall = args.catalogue.empty() ? fmt::format("{} boards tried", generator.BoardsTried())
                                                         : "the catalogue has no more sets in the band";
    fmt::print(stderr, "{} levels in {:.1f} s{}\n", levels.size(), seconds,
               complete ? "" : ", fewer than asked for: " + shortfall);
  }
  std::cout.flush();
  // Too few levels gives exit status 1 although those found have been printed, so a script has to
  // look at the status and not just at the output.
  return std::cout && complete ? 0 : 1;
}

struct EnumerateArgs {
  CatalogueOptions options;
  std::string output;
  bool quiet = false;
};

// Passes each set on to the output as the walk delivers it, instead of collecting them, and ends
// with a summary on standard error.
int Enumerate(const EnumerateArgs& args) {
  std::ofstream file;
  // Opened before the walk, so a path that cannot be written fails at once and not after minutes
  // of work. Opening also empties an existing file.
  if (!args.output.empty()) {
    file.open(args.output);
    if (!file) throw ContentError(args.output + ": cannot be written");
  }
  // A reference to one of the two streams. `file` stays unopened when standard output is used, and
  // has to live as long as `out`.
  std::ostream& out = args.output.empty() ? std::cout : file;
  ProgressBar bar;
  const auto started = std::chrono::steady_clock::now();
  const CatalogueSummary summary = BoardCatalogue::Enumerate(
      args.options, [&](const CatalogueSet& set) { out << set.ToLine() << '\n'; },
      [&](const CatalogueProgress& progress) {
        // --quiet silences only the bar; the summary and the table of moves below are printed
        // regardless.
        if (!args.quiet) {
          bar.Show(progress.partsDone, progress.parts,
                   fmt::format("parts, {} positions, {} sets", progress.positions, progress.sets));
        }
      });
  // Pushes the buffered lines out before the summary, so that a write failing late, as on a full
  // disk, is seen by the test of `out` at the end.
  out.flush();
  // On standard error because standard output may be carrying the catalogue itself.
  fmt::print(stderr,
             "{} positions, {} sets, {} solvable, {} minimal sets of {}+ moves written ({} from a farthest start "
             "other than the first) in {:.1f} s\n",
             summary.positions, summary.sets, summary.solvable, summary.written, args.options.minMoves,
             summary.notFirstStart, SecondsSince(started));
  fmt::print(stderr, "moves sets\n");
  for (const auto& [moves, count] : summary.writtenByMoves) fmt::print(stderr, "{:5} {}\n", moves, count);
  return out ? 0 : 1;
}

// The whole file as one string, byte for byte; an empty file gives an empty string, and one that
// cannot be opened throws.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path.string() + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks the packs and then the daily list, prints the faults of both and a line per pack, and
// returns the exit status. The order matters: the daily check needs the shipped sets that the pack
// check gathers in its report.
int Check(const std::string& content, int jobs) {
  const std::vector<Pack> packs = ContentCatalog::Load(content);
  CheckReport report = ContentChecker::Check(packs, jobs);
  const std::filesystem::path daily = std::filesystem::path(content) / kDailyFile;
  const std::vector<std::string> dailyFaults = DailyListMaker::CheckAgainst(ReadWhole(daily), report.shippedSets, jobs);
  // Merged before printing, so that the list and the final count of faults cover the daily file as
  // well as the packs.
  report.faults.insert(report.faults.end(), dailyFaults.begin(), dailyFaults.end());
  for (const std::string& fault : report.faults) fmt::print("{}\n", fault);
  if (dailyFaults.empty()) fmt::print("{}: ok\n", kDailyFile);
  int levels = 0;
  // The faults per pack come from the pack check alone, so each pack can read "ok" while the daily
  // file still has faults.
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

// `from` stays text until Daily has read and checked it. The content folder is relative, so the
// default works from the directory that holds it.
struct DailyArgs {
  std::string catalogue;
  std::string content = "content";
  std::string from = "2026-01-05";
  DailyOptions options;
};

// Checks the first day, reads the catalogue and the packs, makes the list and puts it in place of
// the old one. Everything that may throw on bad input comes before the first write.
int Daily(DailyArgs& args) {
  const std::optional<boards::CivilDate> from = boards::ReadDate(args.from);
  if (!from) throw ContentError("--from " + args.from + " is not a date (YYYY-MM-DD)");
  args.options.firstDay = boards::DayNumber(*from);
  // Weekday 0 is Monday. The list is laid out in whole weeks with boards growing longer from
  // Monday to Sunday, so another first day would shift that pattern.
  if (boards::Weekday(args.options.firstDay) != 0) throw ContentError("--from " + args.from + " is not a Monday");
  std::ifstream in(args.catalogue);
  if (!in) throw ContentError(args.catalogue + ": cannot be read");
  const std::vector<CatalogueSet> catalogue = BoardCatalogue::Read(in);
  const std::vector<Pack> packs = ContentCatalog::Load(args.content);
  const boards::DailyList list = DailyListMaker::Make(catalogue, packs, args.options);
  const std::filesystem::path path = std::filesystem::path(args.content) / kDailyFile;
  // The new list is written beside the old and renamed over it, so a failed write leaves the old
  // file untouched. Being in the same folder keeps both on one file system, which rename needs.
  const std::filesystem::path fresh = path.string() + ".new";
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(fresh, std::ios::binary);
    out << list.Write();
    // Small output may sit in the buffer until now; flushing here brings a write error to light
    // while the old list is still in place.
    if (!out.flush()) throw ContentError(fresh.string() + ": cannot be written");
  }
  std::filesystem::rename(fresh, path);
  fmt::print(stderr, "{}: {} days from {}, {} to {} moves\n", path.string(), list.days.size(), args.from,
             list.days.front().moves, list.days.back().moves);
  return 0;
}

// Prints in the order in which the packs and their entries were loaded, in the same tab-separated
// form as generate, so --exclude can read the output back.
int Export(const std::string& content) {
  for (const Pack& pack : ContentCatalog::Load(content)) {
    for (const PackLevel& entry : pack.entries) std::cout << entry.level << '\t' << entry.hint << '\n';
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

// `plot ARGS...` as `exitrow-levels-plot ARGS...`, the binary beside this one, in place of this
// process.
int RunPlot(int argc, char** argv) {
  // The link names the running binary even when it was started through PATH, where argv[0] may
  // hold no folder. With an error code passed in, a missing /proc does not throw but leads to the
  // fallback on argv[0].
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv[0]);
  const std::string plot = (self.parent_path() / "exitrow-levels-plot").string();
  // execv takes pointers to non-const characters but does not change them. The pointer is borrowed
  // from `plot`, which must stay alive and unchanged until the call.
  std::vector<char*> args{const_cast<char*>(plot.c_str())};
  // Skips the program name and the word "plot": `exitrow-levels plot --help` becomes the plot
  // binary's path, "--help" and the closing null.
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  // execv finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  // On success this does not return, so the lines below run only when the binary could not be
  // started, with errno still holding the reason.
  execv(plot.c_str(), args.data());
  fmt::print(stderr, "exitrow-levels: cannot run {}: {}\n", plot, std::strerror(errno));
  return 1;
}

}  // namespace
}  // namespace exitrow::levels

// Declares the subcommands, binding each option to a local variable, parses, and runs the one
// command chosen. The bound variables must be declared before their options and live through the
// parsing. The command's return value becomes the exit status.
int main(int argc, char** argv) {
  using namespace exitrow::levels;
  CLI::App app{"Exit Row level tools: solve, generate, check, export and plot levels."};
  // Exactly one subcommand has to be given, so the chain of tests after parsing finds no more than
  // one match.
  app.require_subcommand(1);

  int solveJobs = DefaultJobs();
  CLI::App* solve = app.add_subcommand(
      "solve",
      "Read level texts on standard input, one per line; print for each, in input order, \"<moves> <states> <hint "
      "text>\", \"unsolvable <states>\" or \"invalid: <reason>\".");
  solve->add_option("--jobs", solveJobs, "Threads (the output does not depend on it)")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);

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
  // Set before the option is added, because capture_default_str records the value of that moment
  // for the help text.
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
  // Bound to a vector, so several files can be given; each has to exist at parsing time.
  gen->add_option("--exclude", generate.excludeFiles,
                  "Level files (one level text per line, hint after a tab) "
                  "whose sets of positions must not be used")
      ->check(CLI::ExistingFile);
  gen->add_flag("--any-start", generate.anyStart,
                "Start from a random position of the set whose distance lies in the band, not the hardest");
  gen->add_flag("--sort", generate.sort, "Order the levels by optimal moves, then blocks, then set size");
  // An explicit 0 is refused here, which leaves 0 free to mean that the option was not given.
  gen->add_option("--keep", generate.keep, "Print only the N hardest of the levels made")->check(CLI::PositiveNumber);
  gen->add_flag("--quiet", generate.quiet, "No progress bar");
  gen->add_option("--catalogue", generate.catalogue,
                  "Draw the levels from a catalogue written by enumerate instead of from random boards")
      ->check(CLI::ExistingFile);

  EnumerateArgs enumerate;
  enumerate.options.jobs = DefaultJobs();
  CLI::App* enumerateCommand = app.add_subcommand(
      "enumerate",
      "Visit every set of mutually reachable positions once; leave out sets with a block that never moves; print, "
      "for each other set that can be solved and has a minimal start among its farthest positions, \"<moves> "
      "<states> <board> <positions at each distance>\", the board as 36 characters, top row first. Every position "
      "is visited once (the progress bar counts them, and the parts of the walk finished), but for those of a line "
      "filled end to end, which are passed over: 1.39 billion up to 8 blocks (--max-blocks). The run time follows "
      "that count and the minimality tests of the farthest starts: up to 8 blocks about 2 minutes of one core's "
      "time; the whole catalogue is over 20 times larger.");
  enumerateCommand->add_option("--jobs", enumerate.options.jobs, "Threads (the output does not depend on it)")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  enumerateCommand->add_option("--min-moves", enumerate.options.minMoves, "Write only sets at least this long")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  enumerateCommand->add_option("--max-blocks", enumerate.options.maxBlocks, "Only boards of at most this many blocks")
      ->capture_default_str()
      ->check(CLI::Range(1, 18));
  enumerateCommand
      ->add_option("--sample", enumerate.options.sampleEvery,
                   "Walk only every n-th part of the walk, as a sample for measurements; the summary counts those")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  enumerateCommand->add_option("--output,-o", enumerate.output, "File to write (standard output by default)");
  enumerateCommand->add_flag("--quiet", enumerate.quiet, "No progress bar");

  // `content` is bound in both check and export. Only one subcommand runs, so the two cannot get
  // in each other's way.
  std::string content = "content";
  int jobs = DefaultJobs();
  CLI::App* check = app.add_subcommand(
      "check", "Check every shipped level and hint text and the daily boards; exit non-zero on a fault.");
  check->add_option("--content", content, "Content folder")->capture_default_str();
  check->add_option("--jobs", jobs, "Threads")->capture_default_str()->check(CLI::PositiveNumber);

  DailyArgs daily;
  daily.options.jobs = DefaultJobs();
  CLI::App* dailyCommand = app.add_subcommand(
      "daily",
      "Write the daily boards (content/daily.txt): one board a day for --weeks weeks from --from (a Monday), drawn "
      "from a catalogue (enumerate's output) among its sets of --min-moves and up that no shipped level opens, "
      "Monday's boards the shortest and Sunday's the longest.");
  dailyCommand->add_option("--catalogue", daily.catalogue, "Catalogue file (enumerate --min-moves 15 -o FILE)")
      ->required();
  dailyCommand->add_option("--content", daily.content, "Content folder")->capture_default_str();
  dailyCommand->add_option("--from", daily.from, "First day, a Monday")->capture_default_str();
  dailyCommand->add_option("--weeks", daily.options.weeks, "Weeks of boards")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  dailyCommand->add_option("--min-moves", daily.options.minMoves, "Fewest optimal moves")->capture_default_str();
  dailyCommand->add_option("--seed", daily.options.seed, "Random seed; a seed always gives the same list")
      ->capture_default_str();
  dailyCommand->add_option("--jobs", daily.options.jobs, "Threads (the list does not depend on it)")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);

  CLI::App* exportCommand =
      app.add_subcommand("export", "Print every shipped level in game order as \"LEVEL<TAB>HINT\".");
  exportCommand->add_option("--content", content, "Content folder")->capture_default_str();

  // Listed here, run by the plot binary beside this one: only it loads the drawing library.
  app.add_subcommand("plot",
                     "Draw each pack's difficulty curve and histogram to a PNG, and a catalogue's sets per move "
                     "count (plot --help lists its options).")
      ->prefix_command();

  // Taken before the parser sees the arguments, so that all of them, --help included, reach the
  // plot binary as typed. This holds when "plot" is the first argument.
  if (argc > 1 && std::string_view(argv[1]) == "plot") return RunPlot(argc, argv);
  // Returns from main on a parse error, and also after printing --help, with the exit status that
  // CLI11 gives for each.
  CLI11_PARSE(app, argc, argv);
  // The commands report unreadable files and bad content by throwing; that ends here as one line
  // on standard error and status 1. Output already printed stays printed.
  try {
    if (app.got_subcommand("solve")) return Solve(solveJobs);
    if (app.got_subcommand("generate")) return Generate(generate);
    if (app.got_subcommand("enumerate")) return Enumerate(enumerate);
    if (app.got_subcommand("check")) return Check(content, jobs);
    if (app.got_subcommand("export")) return Export(content);
    if (app.got_subcommand("daily")) return Daily(daily);
  } catch (const std::exception& error) {
    fmt::print(stderr, "exitrow-levels: {}\n", error.what());
    return 1;
  }
  return 1;
}
