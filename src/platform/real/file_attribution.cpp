/*
 * Stands in for the attribution services by appending their events to a local file.
 * GetTenjinInstance and Singular hand out clients that turn each event into a Journal::Write call.
 * All of them share one Journal, and with it the file path and the flag that limits the warning to
 * one.
 */
#include "platform/real/file_attribution.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

#include "base/log.h"

namespace platform::real {

// Shared with the clients, which the game may hold longer than the services.
struct FileAttribution::Journal {
  explicit Journal(std::filesystem::path path) : file(std::move(path)) {}

  // Opens the file anew for each event, so one deleted in between is created again; a missing
  // directory is not created and counts as a failure.
  void Write(std::string_view service, std::string_view event, std::optional<std::string_view> value) {
    nlohmann::json line = {{"service", service}, {"event", event}};
    if (value) line["value"] = *value;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    // With the replace handler, invalid UTF-8 in an event becomes U+FFFD; the default handler
    // would throw into the game.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Buffered output could hide a write error until the stream closes, after the check below.
    out.flush();
    if (!out && !failed) {
      // Silences only later warnings; each new event still tries to write.
      failed = true;
      eng::Log::Warning("Attribution: cannot write {0}; events are not recorded.", file.string());
    }
  }

  std::filesystem::path file;
  bool failed = false;
};

class FileAttribution::Tenjin : public TenjinClient {
 public:
  explicit Tenjin(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

  void SetAppStoreType(AppStoreType) override {}
  void Connect() override { journal_->Write("tenjin", "connect", std::nullopt); }
  void SendEvent(std::string_view name) override { journal_->Write("tenjin", name, std::nullopt); }
  void SendEvent(std::string_view name, std::string_view value) override { journal_->Write("tenjin", name, value); }

 private:
  std::shared_ptr<Journal> journal_;
};

class FileAttribution::SingularFile : public SingularClient {
 public:
  explicit SingularFile(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

  void SendEvent(std::string_view name) override { journal_->Write("singular", name, std::nullopt); }
  // No links resolve on this machine.
  void SetSingularLinkHandler(std::function<void(const SingularLinkParams&)> handler) override {
    handler_ = std::move(handler);
  }

 private:
  std::shared_ptr<Journal> journal_;
  std::function<void(const SingularLinkParams&)> handler_;
};

FileAttribution::FileAttribution(std::filesystem::path file)
    : journal_(std::make_shared<Journal>(std::move(file))), singular_(std::make_unique<SingularFile>(journal_)) {}

// Defined here because destroying singular_ needs the complete SingularFile type, which the header
// only declares.
FileAttribution::~FileAttribution() = default;

// The same key gives the same client again. The key serves only for this lookup and is not passed
// to the client or the journal.
std::shared_ptr<TenjinClient> FileAttribution::GetTenjinInstance(std::string_view apiKey) {
  auto found = tenjin_.find(apiKey);
  if (found == tenjin_.end()) found = tenjin_.emplace(std::string(apiKey), std::make_shared<Tenjin>(journal_)).first;
  return found->second;
}

// Unlike the shared Tenjin clients, this reference is valid only while the FileAttribution exists.
SingularClient& FileAttribution::Singular() { return *singular_; }

const std::filesystem::path& FileAttribution::File() const { return journal_->file; }

}  // namespace platform::real
