#pragma once

#include <filesystem>

#include "platform/text_resources.h"

namespace exitrow::desktop {

// The shipped texts read from a folder on disk (the game's content/ folder). Names are checked
// before they touch the file system: an empty, absolute or "."/".." name reads nothing, so no name
// reaches outside the folder. Files are read whole, as bytes.
class FileTextResources : public platform::TextResources {
 public:
  explicit FileTextResources(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }

  std::vector<std::string> List(std::string_view folder) const override;
  std::optional<std::string> Read(std::string_view name) const override;

 private:
  std::filesystem::path root_;
};

}  // namespace exitrow::desktop
