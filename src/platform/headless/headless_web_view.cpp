/*
 * Records each request made of a web view and passes the page's events back through the callbacks
 * stored by Init. HeadlessWebViews makes the views: each one enters a shared registry when built
 * and leaves it when destroyed, and Open and Last read that registry.
 */
#include "platform/headless/headless_web_view.h"

#include <algorithm>

namespace platform::headless {

void HeadlessWebView::Init(WebViewCallbacks callbacks, const WebViewOptions& options) {
  callbacks_ = std::move(callbacks);
  options_ = options;
  initialized_ = true;
}

void HeadlessWebView::Load(std::string_view url) {
  loads_.emplace_back(url);
  history_.emplace_back(url);
}

void HeadlessWebView::GoBack() {
  // The first page stays: after two loads, one step leaves one page and counts 1, and a second
  // step changes nothing and is not counted.
  if (history_.size() <= 1) return;
  history_.pop_back();
  ++backSteps_;
}

void HeadlessWebView::Raise(const std::function<void(const std::string&)>& callback, const std::string& text) const {
  if (!callback) return;
  // The callback and text are copied into the closure, so it does not depend on the caller's
  // string or on callbacks_ when it runs.
  Deliver([callback, text] { callback(text); });
}

class HeadlessWebViews::TrackedView : public HeadlessWebView {
 public:
  explicit TrackedView(std::shared_ptr<Registry> registry) : registry_(std::move(registry)) {
    registry_->open.push_back(this);
  }
  ~TrackedView() override { std::erase(registry_->open, this); }
  TrackedView(const TrackedView&) = delete;
  TrackedView& operator=(const TrackedView&) = delete;

 private:
  std::shared_ptr<Registry> registry_;
};

std::unique_ptr<WebView> HeadlessWebViews::Create() {
  if (!available_) return nullptr;
  ++created_;
  auto view = std::make_unique<TrackedView>(registry_);
  view->SetDispatch(dispatch_);
  return view;
}

void HeadlessWebViews::SetDispatch(const Deliverer::Dispatch& dispatch) {
  dispatch_ = dispatch;
  for (HeadlessWebView* view : registry_->open) view->SetDispatch(dispatch);
}

std::vector<HeadlessWebView*> HeadlessWebViews::Open() const { return registry_->open; }

HeadlessWebView* HeadlessWebViews::Last() const { return registry_->open.empty() ? nullptr : registry_->open.back(); }

}  // namespace platform::headless
