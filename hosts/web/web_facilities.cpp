// The browser's facilities: progress in a store file in the IndexedDB-backed folder, the backend
// over fetch (by default the page's own origin, which the title server serves), links in a new tab,
// attribution events in a file beside the progress.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/log.h"
#include "desktop_host.h"
#include "engine/main_thread_queue.h"
#include "fetch_backend_client.h"
#include "file_key_value_store.h"
#include "host_facilities.h"
#include "platform/real/file_attribution.h"

namespace exitrow::desktop {

namespace {

// The page's origin ("http://host:port"), where the title server that served it answers.
EM_JS(char*, PageOrigin, (), { return stringToNewUTF8(window.location.origin); });

// Copies the data folder to IndexedDB (storage.js coalesces overlapping requests).
EM_JS(void, PersistDataFolder, (), { Module.exitrowPersist(); });

EM_JS(void, OpenInNewTab, (const char* url), {
  // noopener: the opened page gets no handle on the game's page.
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

class WebAppFacilities final : public DesktopAppFacilities {
 public:
  using DesktopAppFacilities::DesktopAppFacilities;
  std::string DeviceModel() const override { return "Browser"; }
  std::string OperatingSystem() const override { return "Web"; }
  void OpenURL(std::string_view url) override {
    if (opener.empty()) return;
    if (!IsWebAddress(url)) {
      eng::Log::Warning("App: not opening an address that is not a plain http or https link.");
      return;
    }
    OpenInNewTab(std::string(url).c_str());
  }
};

// Asks the backend's origin for anything: an answer of any status means the network works.
class FetchInternetChecker final : public platform::InternetChecker {
 public:
  FetchInternetChecker(std::string probeUrl, eng::MainThreadQueue& mainThread)
      : probeUrl_(std::move(probeUrl)), mainThread_(mainThread), alive_(std::make_shared<char>(0)) {}

  void CheckConnection(std::function<void(platform::ConnectionResult)> completion) override {
    auto* check = new Check{this, alive_, std::move(completion)};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = 5000;
    attr.userData = check;
    attr.onsuccess = Reported;
    attr.onerror = Reported;
    emscripten_fetch(&attr, probeUrl_.c_str());
  }

 private:
  struct Check {
    FetchInternetChecker* checker;
    // Gone with the checker (and the queue it posts to): a late answer is dropped.
    std::weak_ptr<const void> alive;
    std::function<void(platform::ConnectionResult)> completion;
  };
  static void Reported(emscripten_fetch_t* fetch) {
    std::unique_ptr<Check> check(static_cast<Check*>(fetch->userData));
    const bool answered = fetch->status != 0;
    emscripten_fetch_close(fetch);
    if (check->alive.expired()) return;
    check->checker->mainThread_.Post(check->checker->alive_, [answered, completion = std::move(check->completion)] {
      if (completion) {
        completion(answered ? platform::ConnectionResult::Working : platform::ConnectionResult::WebsiteUnreachable);
      }
    });
  }

  const std::string probeUrl_;
  eng::MainThreadQueue& mainThread_;
  std::shared_ptr<const void> alive_;
};

class WebFacilities final : public HostFacilities {
 public:
  WebFacilities(const HostOptions& options, const web::FetchBackendSettings& backend, const std::string& probeUrl,
                eng::MainThreadQueue& mainThread)
      : store_(options.dataDir / "game.store", PersistDataFolder),
        app_(options.dataDir),
        attribution_(options.dataDir / "attribution.jsonl"),
        backend_(backend, mainThread),
        internet_(probeUrl, mainThread) {
    // The device id is the login: it must be in IndexedDB before the first login answers.
    PersistDataFolder();
  }

  platform::KeyValueStore& Store() override { return store_; }
  DesktopAppFacilities& App() override { return app_; }
  platform::BackendClient& Backend() override { return backend_; }
  platform::InternetChecker& Internet() override { return internet_; }
  platform::Attribution& Attribution() override { return attribution_; }
  std::string StorageNotice() const override {
    if (store_.SetAside())
      return "Your saved progress could not be read. It was kept aside, and the game starts afresh.";
    return {};
  }
  // A hidden tab may be closed or discarded without a word.
  void OnPause() override {
    store_.Save();
    PersistDataFolder();
  }
  void Shutdown() override { backend_.Shutdown(); }

 private:
  web::FileKeyValueStore store_;
  WebAppFacilities app_;
  platform::real::FileAttribution attribution_;
  web::FetchBackendClient backend_;
  FetchInternetChecker internet_;
};

}  // namespace

std::unique_ptr<HostFacilities> StartHostFacilities(HostOptions& options, const platform::Settings& settings,
                                                    eng::MainThreadQueue& mainThread) {
  if (options.backendUrl.empty()) options.backendUrl = settings.Get("BACKEND_URL");
  if (options.titleId.empty()) options.titleId = settings.Get("BACKEND_TITLE_ID");
  if (options.backendUrl.empty()) {
    char* origin = PageOrigin();
    options.backendUrl = origin;
    std::free(origin);
  }
  if (options.titleId.empty()) options.titleId = TitleIdOf(options.contentDir / "title.json");
  if (options.titleId.empty()) {
    eng::Log::Error("Backend: no title id: ship content/title.json with a \"TitleId\".");
    return nullptr;
  }
  eng::Log::Info("Backend: {0}, title {1}", options.backendUrl, options.titleId);
  web::FetchBackendSettings backend;
  backend.baseUrl = options.backendUrl;
  backend.titleId = options.titleId;
  const std::string probe =
      settings.Get("INTERNET_PROBE_URL", platform::WithoutTrailingSlashes(options.backendUrl) + "/");
  return std::make_unique<WebFacilities>(options, backend, probe, mainThread);
}

}  // namespace exitrow::desktop
