// The desktop's facilities: progress in SQLite in the data folder, the backend over libcurl (the
// title server running in the game when no backend is named), attribution events in a file.
#include <memory>
#include <optional>
#include <system_error>

#include "base/log.h"
#include "desktop_host.h"
#include "host_facilities.h"
#include "platform/real/curl_backend_client.h"
#include "platform/real/curl_internet_checker.h"
#include "platform/real/file_attribution.h"
#include "platform/real/sqlite_key_value_store.h"
#include "server/embedded_server.h"

namespace exitrow::desktop {

namespace {

// Bundles the desktop's store, app services, attribution, backend client and connection check
// behind the HostFacilities interface. StartHostFacilities builds the local parts first, then has
// StartBackend choose between a named backend and a title server inside this process, and hands
// the object out only when that worked. Both network clients get the main thread's queue, so they
// have to be shut down while that queue still exists. StorageNotice merges what the store and the
// in-process server report about saved progress into one text for the player.
class DesktopFacilities final : public HostFacilities {
 public:
  // Opens only the local parts; server_, backend_ and internet_ stay null until StartBackend fills
  // them.
  explicit DesktopFacilities(const HostOptions& options)
      : store_(options.dataDir / "game.sqlite"),
        app_(options.dataDir),
        attribution_(options.dataDir / "attribution.jsonl") {}

  // The host calls Shutdown itself before its engine goes, so this is often the second call; it
  // also covers an object dropped after a failed start.
  ~DesktopFacilities() override { Shutdown(); }

  // False, with the reason logged, leaves backend_ and internet_ null.
  bool StartBackend(HostOptions& options, const platform::Settings& gameSettings, eng::MainThreadQueue& mainThread);

  platform::KeyValueStore& Store() override { return store_; }
  DesktopAppFacilities& App() override { return app_; }
  // Dereferences without a check: valid only once StartBackend has returned true, as is
  // Internet().
  platform::BackendClient& Backend() override { return *backend_; }
  platform::InternetChecker& Internet() override { return *internet_; }
  platform::Attribution& Attribution() override { return attribution_; }
  std::string StorageNotice() const override;
  // A phone may end a game in the background without a stop: keep what the session earned.
  void OnPause() override {
    // Null when a named backend is used; there is then no session here to save.
    if (server_) server_->SaveSession();
  }
  // The null checks matter after a failed StartBackend, when neither client was made.
  void Shutdown() override {
    if (backend_) backend_->Shutdown();
    if (internet_) internet_->Shutdown();
  }

 private:
  platform::real::SqliteKeyValueStore store_;
  DesktopAppFacilities app_;
  platform::real::FileAttribution attribution_;
  // Declared before the client, so that the server outlives it.
  std::unique_ptr<server::EmbeddedServer> server_;
  std::unique_ptr<platform::real::CurlBackendClient> backend_;
  std::unique_ptr<platform::real::CurlInternetChecker> internet_;
};

bool DesktopFacilities::StartBackend(HostOptions& options, const platform::Settings& gameSettings,
                                     eng::MainThreadQueue& mainThread) {
  platform::real::CurlBackendSettings settings;
  // Explicit options win over the settings file. The result is written back into the caller's
  // options, so the host's Options() shows the backend in use.
  if (options.backendUrl.empty()) options.backendUrl = gameSettings.Get("BACKEND_URL");
  if (options.titleId.empty()) options.titleId = gameSettings.Get("BACKEND_TITLE_ID");
  if (options.backendUrl.empty()) {
    server::EmbeddedOptions embedded;
    embedded.dataDir = options.dataDir / "server";
    const std::filesystem::path titleFile = options.contentDir / "title.json";
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; titleFile then
    // keeps its default.
    if (std::filesystem::is_regular_file(titleFile, error)) embedded.titleFile = titleFile;
    try {
      server_ = std::make_unique<server::EmbeddedServer>(std::move(embedded));
    } catch (const std::exception& e) {
      eng::Log::Error("Backend: the local title server did not start: {0}", e.what());
      return false;
    }
    // Address and title both come from the running server, so a title id from the options plays no
    // part in this branch.
    settings.baseUrl = server_->BaseUrl();
    settings.titleId = server_->TitleId();
    eng::Log::Info("Backend: local title server at {0}, players kept in {1}", server_->BaseUrl(),
                   (options.dataDir / "server").string());
  } else {
    settings.baseUrl = options.backendUrl;
    // TitleIdOf gives an empty string when the file is missing, is not JSON or has no string
    // "TitleId", which the next check turns into a failed start.
    settings.titleId = options.titleId.empty() ? TitleIdOf(options.contentDir / "title.json") : options.titleId;
    if (settings.titleId.empty()) {
      eng::Log::Error("Backend: no title id: pass one, or ship content/title.json with a \"TitleId\".");
      return false;
    }
    eng::Log::Info("Backend: {0}, title {1}", settings.baseUrl, settings.titleId);
  }
  backend_ = std::make_unique<platform::real::CurlBackendClient>(settings, mainThread);
  // Made after the client because the fallback probe address is the client's own base URL plus
  // "/".
  internet_ = std::make_unique<platform::real::CurlInternetChecker>(
      gameSettings.Get("INTERNET_PROBE_URL", backend_->BaseUrl() + "/"), mainThread);
  return true;
}

std::string DesktopFacilities::StorageNotice() const {
  // The conditional yields a temporary, which the const reference keeps alive until the function
  // returns.
  const std::optional<server::StorageNotice>& serverNotice =
      server_ ? server_->Notice() : std::optional<server::StorageNotice>();
  using Kind = server::StorageNotice::Kind;
  // The store and the server each keep progress, so trouble in either sets a flag. The server's
  // notice has a single kind, so it sets at most one of them.
  const bool damaged = store_.SetAside().has_value() || (serverNotice && serverNotice->kind == Kind::SetAside);
  const bool locked = serverNotice && serverNotice->kind == Kind::Locked;
  const bool unusable = store_.IsNewer() || (serverNotice && serverNotice->kind == Kind::Unusable);
  const bool serverEmpty = serverNotice && serverNotice->kind == Kind::SessionOnly;
  const bool serverCopied = serverNotice && serverNotice->kind == Kind::ReadOnly;
  const bool unsaved = !store_.IsPersistent() || serverEmpty || serverCopied;
  // Loaded: nothing saved is hidden, on the device or on the game's server.
  const bool loaded = (store_.IsPersistent() || store_.IsReadOnly()) && !serverEmpty;
  std::string notice;
  if (damaged) notice = "Your saved progress could not be read. It was kept aside, and the game starts afresh.";
  // At most one of these three texts is added, the most specific first, after the damage text if
  // there is one. A store that is read-only with no server notice gives unsaved and loaded, hence
  // "Your progress is loaded, but new progress cannot be saved".
  if (locked) {
    // Most likely the game is open twice; the other copy keeps the saved progress safe.
    if (!notice.empty()) notice += " ";
    notice +=
        "Your saved progress is in use by another copy of the game. You can play on here, but "
        "progress made now is kept only while this copy runs.";
  } else if (unusable) {
    if (!notice.empty()) notice += " ";
    notice +=
        "Your saved progress cannot be read by this version of the game; it is left as it was. You can "
        "play on, but progress made now is kept only while the game runs.";
  } else if (unsaved) {
    if (!notice.empty()) notice += " ";
    notice += loaded ? "Your progress is loaded, but new progress cannot be saved: "
                       "the game's folder is read-only or full."
                     : "Progress cannot be saved: the game's folder is read-only or full. "
                       "You can play on; progress is kept while the game runs.";
  }
  return notice;
}

}  // namespace

std::unique_ptr<HostFacilities> StartHostFacilities(HostOptions& options, const platform::Settings& settings,
                                                    eng::MainThreadQueue& mainThread) {
  auto facilities = std::make_unique<DesktopFacilities>(options);
  // Returning null destroys the half-built object, and DesktopHost::Start then fails too.
  if (!facilities->StartBackend(options, settings, mainThread)) return nullptr;
  return facilities;
}

}  // namespace exitrow::desktop
