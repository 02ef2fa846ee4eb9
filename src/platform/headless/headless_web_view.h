#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/deliverer.h"
#include "platform/web_view.h"

namespace platform::headless {

struct WebViewMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool relative = false;
  bool operator==(const WebViewMargins&) const = default;
};

// A web view that records what the game asks of it. Each Load adds a page to its history; the test
// plays the page's side by raising the callbacks.
class HeadlessWebView : public WebView, public Deliverer {
 public:
  void Init(WebViewCallbacks callbacks, const WebViewOptions& options) override;
  void SetAlertDialogEnabled(bool enabled) override { alertDialogs_ = enabled; }
  void SetMargins(int left, int top, int right, int bottom, bool relative) override {
    margins_ = {left, top, right, bottom, relative};
  }
  void SetVisibility(bool visible) override { visible_ = visible; }
  void Load(std::string_view url) override;
  void EvaluateJS(std::string_view script) override { scripts_.emplace_back(script); }
  int Progress() const override { return progress_; }
  bool CanGoBack() const override { return history_.size() > 1; }
  void GoBack() override;

  // The page's side.
  void SetProgress(int progress) { progress_ = progress; }
  void RaiseStarted(const std::string& url) const { Raise(callbacks_.onStarted, url); }
  void RaiseLoaded(const std::string& url) const { Raise(callbacks_.onLoaded, url); }
  void RaiseError(const std::string& message) const { Raise(callbacks_.onError, message); }
  void RaiseHttpError(const std::string& message) const { Raise(callbacks_.onHttpError, message); }
  void RaiseMessage(const std::string& message) const { Raise(callbacks_.onMessage, message); }
  void RaiseHooked(const std::string& url) const { Raise(callbacks_.onHooked, url); }

  bool Initialized() const { return initialized_; }
  const WebViewOptions& Options() const { return options_; }
  bool AlertDialogsEnabled() const { return alertDialogs_; }
  const WebViewMargins& Margins() const { return margins_; }
  bool Visible() const { return visible_; }
  // Every address loaded, in order; the page history (back steps remove pages).
  const std::vector<std::string>& Loads() const { return loads_; }
  const std::vector<std::string>& History() const { return history_; }
  const std::vector<std::string>& Scripts() const { return scripts_; }
  int BackSteps() const { return backSteps_; }

 private:
  void Raise(const std::function<void(const std::string&)>& callback, const std::string& text) const;

  WebViewCallbacks callbacks_;
  WebViewOptions options_;
  bool initialized_ = false;
  bool alertDialogs_ = false;
  WebViewMargins margins_;
  bool visible_ = false;
  int progress_ = 0;
  std::vector<std::string> loads_;
  std::vector<std::string> history_;
  std::vector<std::string> scripts_;
  int backSteps_ = 0;
};

// Makes headless web views and keeps track of the ones still open.
class HeadlessWebViews : public WebViews {
 public:
  bool Available() const override { return available_; }
  std::unique_ptr<WebView> Create() override;

  void SetAvailable(bool available) { available_ = available; }
  // The dispatch of every view, open or made later (see Deliverer).
  void SetDispatch(const Deliverer::Dispatch& dispatch);
  int Created() const { return created_; }
  // Views the game still holds, oldest first.
  std::vector<HeadlessWebView*> Open() const;
  // The newest view still open, or nothing.
  HeadlessWebView* Last() const;

 private:
  // Shared with every view so a view closed after the maker is gone is still safe.
  struct Registry {
    std::vector<HeadlessWebView*> open;
  };
  class TrackedView;

  bool available_ = true;
  int created_ = 0;
  Deliverer::Dispatch dispatch_;
  std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

}  // namespace platform::headless
