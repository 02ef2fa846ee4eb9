#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/attribution.h"

namespace platform::real {

// The attribution services on a machine that reports to none: every event, and every connection of
// a Tenjin client, is appended as one JSON line to a file, so a test or a person can read what would
// have been sent. A line: {"service":"tenjin","event":"level_3_completed","value":"3"}; events
// without a value have no "value". The API key is a secret: the file and the log never hold it.
// A file that cannot be written is reported once in the log; the game goes on.
class FileAttribution : public Attribution {
 public:
  explicit FileAttribution(std::filesystem::path file);
  ~FileAttribution() override;
  FileAttribution(const FileAttribution&) = delete;
  FileAttribution& operator=(const FileAttribution&) = delete;

  std::shared_ptr<TenjinClient> GetTenjinInstance(std::string_view apiKey) override;
  SingularClient& Singular() override;

  const std::filesystem::path& File() const;

 private:
  struct Journal;
  class Tenjin;
  class SingularFile;
  std::shared_ptr<Journal> journal_;
  std::unique_ptr<SingularFile> singular_;
  std::map<std::string, std::shared_ptr<Tenjin>, std::less<>> tenjin_;
};

}  // namespace platform::real
