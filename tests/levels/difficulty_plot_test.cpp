#include "plot/difficulty_plot.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace exitrow::levels {
namespace {

std::array<unsigned char, 24> Head(const std::filesystem::path& path) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  return head;
}

std::uint32_t BigEndian(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// A PNG with a row per pack and one for the catalogue, also for a pack without levels; a folder that
// does not exist is an error, not a silent nothing.
TEST(DifficultyPlotTest, WritesARowPerPackAndOneForTheCatalogue) {
  PackSummary easy{0, "Easy", 3, 3, 5, 4.0, 100, 0, {3, 4, 5}};
  PackSummary empty{1, "Empty", 0, 0, 0, 0, 0, 0, {}};
  // Named by process: other builds of the tree may run this test at the same time.
  const auto path =
      std::filesystem::path(::testing::TempDir()) / ("exitrow-plot-" + std::to_string(::getpid()) + ".png");
  DifficultyPlot::Write({easy, empty}, {}, path);
  const auto two = Head(path);
  EXPECT_EQ(two[1], 'P');
  EXPECT_EQ(two[2], 'N');
  EXPECT_EQ(two[3], 'G');
  DifficultyPlot::Write({easy, empty}, {{1, 1}, {5, 2000}, {40, 3}}, path);
  const auto three = Head(path);
  EXPECT_EQ(BigEndian(&two[16]), BigEndian(&three[16])) << "the same width";
  EXPECT_GT(BigEndian(&three[20]), BigEndian(&two[20])) << "a row taller";
  EXPECT_THROW(DifficultyPlot::Write({easy}, {}, "/nonexistent-folder/plot.png"), std::runtime_error);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace exitrow::levels
