/*
 * Builds an offerwall address from the settings and the stored user id, then shows it in a web
 * view or, on desktop, in the system browser. The view is owned by a component on a scene object
 * with a fixed name, and the other methods look it up by that name instead of keeping a pointer.
 * Start has to store the id before an address is built. The view's callbacks record the last page
 * started, which the error path passes to an Android intent, while Update drives the progress bar
 * and the back key.
 */
#include "monetisation/web_view_offer_wall.h"

#include <cmath>

#include <fmt/format.h>

#include "base/log.h"
#include "engine/engine.h"
#include "monetisation/android_id.h"
#include "platform/android_bridge.h"
#include "platform/app_facilities.h"
#include "platform/services.h"

namespace exitrow {
namespace {

// Holds the web view on its scene object: destroying the object closes the view.
class WebViewHolder : public eng::Component {
 public:
  // Null when the build supplies no web view, and again once DestroyWebView has reset it.
  std::unique_ptr<platform::WebView> view;
};

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty match would be found
// without end.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The page sends its user agent back through the message bridge.
std::string UserAgentScript() {
  return fmt::format("{0}('ua=' + navigator.userAgent);", platform::WebView::kMessageBridge);
}

}  // namespace

std::string WebViewOfferWall::PercentEncode(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // A plain char can be signed, and a byte above 127 would then be formatted as a negative
    // number. Encoding goes byte by byte: a space gives %20, a newline %0A with its leading zero,
    // and a two-byte UTF-8 letter gives two groups.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      out += fmt::format("%{:02X}", byte);
    }
  }
  return out;
}

std::string WebViewOfferWall::BitlabsUrl(std::string_view userId) {
  // Only the id is encoded here, so "a&b" arrives as uid=a%26b and cannot start another parameter.
  // The settings go in as they stand.
  return fmt::format("https://{0}/?uid={1}&token={2}", platform::Setting("OFFERWALL_BITLABS_HOST"),
                     PercentEncode(userId), platform::Setting("OFFERWALL_BITLABS_TOKEN"));
}

std::string WebViewOfferWall::ToroxUrl(std::string_view userId) {
  // The id is a path segment in this address: a "/" inside it becomes %2F and adds no segment.
  return fmt::format("https://{0}/ifr/show/{1}/{2}/{3}", platform::Setting("OFFERWALL_TOROX_HOST"),
                     platform::Setting("OFFERWALL_TOROX_APP_ID"), PercentEncode(userId),
                     platform::Setting("OFFERWALL_TOROX_PLACEMENT_ID"));
}

std::string WebViewOfferWall::AyetUrl(std::string_view userId) {
  return fmt::format("https://{0}/offers/web_offerwall/{1}?external_identifier={2}",
                     platform::Setting("OFFERWALL_AYET_HOST"), platform::Setting("OFFERWALL_AYET_ID"),
                     PercentEncode(userId));
}

int WebViewOfferWall::TopMargin(int screenHeight, int safeAreaHeight) {
  // For a screen height of 2400 and a safe area of 2300, 19.2 rounds up to 20 and the 100 outside
  // the safe area brings it to 120. Both terms are whole by then, so the outer ceil changes
  // nothing.
  const double inner = std::ceil(static_cast<double>(screenHeight) * 0.008);
  return static_cast<int>(std::ceil(inner + static_cast<double>(screenHeight - safeAreaHeight)));
}

void WebViewOfferWall::Start() { PickUserID(); }

void WebViewOfferWall::PickUserID() {
  // A bridge failure ends here with a warning: Start does not throw, and user_id keeps its earlier
  // value.
  try {
    user_id = ReadAndroidId();
  } catch (const platform::AndroidError& error) {
    eng::Log::Warning("WebViewOfferWall: the device's id cannot be read: {0}", error.what());
    return;
  }
  // The id is the player's login credential too: only its start is logged.
  eng::Log::Info("user id: " + eng::Redact(user_id));
}

// These three take user_id as it is at the time of the call, so PickUserID must have run first.
void WebViewOfferWall::ShowBitlabsOfferWall() { StartWebView(BitlabsUrl(user_id)); }
void WebViewOfferWall::ShowToroxOfferWall() { StartWebView(ToroxUrl(user_id)); }
void WebViewOfferWall::ShowAyetOfferWall() { StartWebView(AyetUrl(user_id)); }

// Looking the view up on each call avoids a pointer left over from a closed view. The result is
// null when the object, its holder or the view itself is gone.
platform::WebView* WebViewOfferWall::CurrentWebView() const {
  eng::GameObject* object = GetEngine().Find(kWebViewObjectName);
  if (object == nullptr) return nullptr;
  auto* holder = object->GetComponent<WebViewHolder>();
  return holder != nullptr ? holder->view.get() : nullptr;
}

void WebViewOfferWall::ShowPanels(bool shown) {
  for (eng::GameObject* object : {whitePanel, slider, exitButton}) {
    if (object != nullptr) object->SetActive(shown);
  }
}

void WebViewOfferWall::StartWebView(const std::string& offerURL) {
  eng::Log::Info("Start webview");
  // Desktop returns before the panels or any web view object are touched.
  if (GetEngine().GetApp().platform == eng::RuntimePlatform::Desktop) {
    platform::App().OpenURL(offerURL);
    return;
  }
  ShowPanels(true);
  // The object's name is the key to the view, so an earlier one is removed before the next is
  // created.
  DestroyWebView();
  eng::GameObject* object = GetEngine().CreateObject(std::string(kWebViewObjectName));
  auto* holder = object->AddComponent<WebViewHolder>();
  holder->view = platform::WebViewMaker().Create();
  platform::WebView* view = holder->view.get();
  if (view == nullptr) {
    eng::Log::Warning("WebViewOfferWall: this build has no web view.");
    return;
  }
  // This stays true after the view closes, which is why Update also checks that a view exists.
  opened_ = true;
  // The view lives on its own scene object and may outlast this component. Callbacks that use the
  // component test this lifetime first.
  const eng::WeakLifetime alive = Lifetime();
  platform::WebViewCallbacks callbacks;
  callbacks.onMessage = [](const std::string& message) {
    eng::Log::Info("WebView " + fmt::format("CallFromJS[{0}]", message));
  };
  callbacks.onError = [this, alive](const std::string& message) {
    eng::Log::Info("WebView " + fmt::format("CallOnError[{0}]", message));
    // lastUrlRedirection is empty until some page has started; an error before that is only
    // logged.
    if (!alive.expired() && !lastUrlRedirection.empty()) AndroidIntent(lastUrlRedirection);
  };
  callbacks.onLoaded = [this, alive](const std::string& message) {
    eng::Log::Info("WebView " + fmt::format("CallOnLoaded[{0}]", message));
    eng::Log::Info("WebView call on loaded " + message);
    if (alive.expired()) return;
    // The script's answer comes back through onMessage, which logs it.
    if (platform::WebView* current = CurrentWebView()) current->EvaluateJS(UserAgentScript());
  };
  callbacks.onStarted = [this, alive](const std::string& url) {
    eng::Log::Info("WebView " + fmt::format("CallOnStarted[{0}]", url));
    // Blank pages are skipped so that the address kept for AndroidIntent names a real page.
    if (!alive.expired() && !url.empty() && url != "about:blank") lastUrlRedirection = url;
  };
  callbacks.onHooked = [](const std::string& url) {
    eng::Log::Info("WebView " + fmt::format("CallOnHooked[{0}]", url));
  };
  platform::WebViewOptions options;
  options.transparent = false;
  options.zoom = true;
  options.roundedCorners = false;
  options.darkMode = platform::DarkMode::FollowSystem;
  // The callbacks are handed over before Load, so they are in place when the first page starts.
  view->Init(std::move(callbacks), options);
  view->SetAlertDialogEnabled(true);
  const platform::AppFacilities& app = platform::App();
  const int top = TopMargin(app.ScreenHeight(), static_cast<int>(app.SafeArea().height));
  eng::Log::Info("Webview top margin is " + std::to_string(top));
  // With the computed margin of 120 from the example at TopMargin, the view begins at 170, below
  // the bar.
  view->SetMargins(0, top + 50, 0, 200, false);
  view->SetVisibility(true);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test,
  // which "https" passes too.
  if (offerURL.rfind("http", 0) == 0) {
    view->Load(Replace(offerURL, " ", "%20"));
    return;
  }
  // Local pages (a name ending ".html" among the app's files) are not shipped by this game.
  eng::Log::Warning("WebViewOfferWall: no local offerwall page is shipped; nothing to load.");
}

// Does nothing when no such object exists, so callers need not check for an open view.
void WebViewOfferWall::DestroyWebView() {
  if (eng::GameObject* object = GetEngine().Find(kWebViewObjectName)) {
    // The view closes now, not at the end of the frame: its callbacks stop with it.
    if (auto* holder = object->GetComponent<WebViewHolder>()) holder->view.reset();
    GetEngine().Destroy(object);
  }
}

// Does the equivalent of startActivity(new Intent(ACTION_VIEW, Uri.parse(url))) on the current
// activity. A bridge error in any of these steps is logged, and the view is closed either way.
void WebViewOfferWall::AndroidIntent(const std::string& url) {
  try {
    platform::AndroidBridge& android = platform::Android();
    const platform::AndroidValue parseArgs[] = {url};
    const auto uri = platform::AndroidAs<platform::AndroidRef>(
        android.CallStatic(android.FindClass("android.net.Uri"), "parse", parseArgs));
    const platform::AndroidRef intentClass = android.FindClass("android.content.Intent");
    const platform::AndroidValue intentArgs[] = {android.GetStatic(intentClass, "ACTION_VIEW"), uri};
    const platform::AndroidValue intent[] = {android.New(intentClass, intentArgs)};
    const platform::AndroidRef activityClass = android.FindClass(platform::AndroidBridge::kPlayerActivityClass);
    const auto activity =
        platform::AndroidAs<platform::AndroidRef>(android.GetStatic(activityClass, "currentActivity"));
    android.Call(activity, "startActivity", intent);
  } catch (const platform::AndroidError& error) {
    eng::Log::Warning("WebViewOfferWall: the page cannot be handed to the system: {0}", error.what());
  }
  DestroyWebView();
  eng::Log::Info("Back exiting webview");
}

void WebViewOfferWall::Update() {
  const bool desktop = GetEngine().GetApp().platform == eng::RuntimePlatform::Desktop;
  platform::WebView* view = CurrentWebView();
  // The bar follows the page on every platform but desktop, while the back key below is handled on
  // Android alone.
  if (!desktop && view != nullptr && webViewProgressBar != nullptr) {
    webViewProgressBar->SetValue(static_cast<float>(view->Progress()));
  }
  // Only while a view is open does the back key belong to it; otherwise the screens have it.
  if (GetEngine().GetApp().platform != eng::RuntimePlatform::Android || !opened_ || view == nullptr) return;
  eng::Input& input = GetEngine().GetInput();
  if (!input.BackPressed()) return;
  input.UseBack();
  eng::Log::Info("Back Android btn was clicked");
  if (view->CanGoBack()) {
    eng::Log::Info("Back in webview");
    view->GoBack();
    return;
  }
  DestroyWebView();
  eng::Log::Info("Back exiting webview");
  ShowPanels(false);
}

// Also works with no view open: the panels are hidden all the same.
void WebViewOfferWall::OnClickExitButton() {
  DestroyWebView();
  ShowPanels(false);
}

// Only logs; the view and the panels stay as they are. OnClickExitButton is the method that closes
// them.
void WebViewOfferWall::CloseWebViewScreen() { eng::Log::Info("closing webview!!"); }

}  // namespace exitrow
