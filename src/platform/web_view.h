#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// What the web view reports. Each callback receives a text: the page message, the error message or
// the page address. Callbacks run on the main thread in a later frame, never inside a call on the
// view; none runs once the view is destroyed. An empty callback is not called.
struct WebViewCallbacks {
  std::function<void(const std::string& message)> onMessage;  // page-to-app bridge (see kMessageBridge)
  std::function<void(const std::string& message)> onError;    // the page failed to load
  std::function<void(const std::string& message)> onHttpError;
  std::function<void(const std::string& url)> onStarted;  // a page began to load
  std::function<void(const std::string& url)> onLoaded;   // a page finished loading
  std::function<void(const std::string& url)> onHooked;   // a request the app asked to intercept
};

enum class DarkMode { FollowSystem, Light, Dark };

struct WebViewOptions {
  bool transparent = false;
  bool zoom = true;
  std::string userAgent;  // empty: the web view's own
  bool roundedCorners = false;
  DarkMode darkMode = DarkMode::FollowSystem;
};

// An embedded web view laid over the game. Destroying the object closes it.
class WebView {
 public:
  // A page sends a text to the app by calling this function with one string argument; it arrives at
  // WebViewCallbacks::onMessage.
  static constexpr std::string_view kMessageBridge = "exitrowBridge.postMessage";

  virtual ~WebView() = default;

  virtual void Init(WebViewCallbacks callbacks, const WebViewOptions& options) = 0;
  virtual void SetAlertDialogEnabled(bool enabled) = 0;
  // Insets from the screen edges in pixels (relative = false) or as fractions of the screen.
  virtual void SetMargins(int left, int top, int right, int bottom, bool relative) = 0;
  virtual void SetVisibility(bool visible) = 0;
  virtual void Load(std::string_view url) = 0;
  virtual void EvaluateJS(std::string_view script) = 0;
  // Load progress of the current page, 0 to 100.
  virtual int Progress() const = 0;
  virtual bool CanGoBack() const = 0;
  virtual void GoBack() = 0;
};

// Makes web views. Not every platform has one (a desktop build does not).
class WebViews {
 public:
  virtual ~WebViews() = default;
  virtual bool Available() const = 0;
  // A new, hidden, empty web view; nothing when none is available.
  virtual std::unique_ptr<WebView> Create() = 0;
};

}  // namespace platform
