// Every test binary starts here: HOME and the XDG folders point at a fresh temporary folder, so no
// test writes into the user's home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string base = (std::filesystem::temp_directory_path() / "exitrow-test-XXXXXX").string();
  if (mkdtemp(base.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::filesystem::path home(base);
  setenv("HOME", base.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
    const auto dir = home / name;
    std::filesystem::create_directories(dir);
    setenv(name, dir.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}
