#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/files.h"

namespace platform::headless {

// The two folders in memory. Tests seed assets with Put and read back what the game wrote with Peek.
class MemoryFiles : public Files {
 public:
  std::string FolderPath(Folder folder) const override { return folder == Folder::Assets ? assetsPath_ : dataPath_; }
  FileResult Read(Folder folder, std::string_view name) const override;
  FileResult Write(Folder folder, std::string_view name, std::string_view data) override;

  // A packaged-assets URL ("jar:file:///base.apk!/assets") sends the game down its HTTP path.
  void SetFolderPath(Folder folder, std::string path);
  void Put(Folder folder, std::string name, std::string data);
  std::optional<std::string> Peek(Folder folder, const std::string& name) const;

 private:
  std::string assetsPath_ = "/headless/assets";
  std::string dataPath_ = "/headless/data";
  std::map<std::pair<Folder, std::string>, std::string> files_;
};

}  // namespace platform::headless
