#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/slider.h"
#include "monetisation/base_screen.h"
#include "platform/web_view.h"

namespace exitrow {

// The web offerwalls of BitLabs, Torox and ayeT-Studios: builds the provider's address with the
// player's id and opens it in the embedded web view between a top and a bottom margin, over a white
// backdrop with a progress bar and an exit button. A page that fails to load hands the last page
// that started to the system and closes the view; the back key steps back through the pages, then
// closes. A desktop build has no web view: the address opens in the system browser.
//
// The hosts and identifiers are settings (OFFERWALL_BITLABS_HOST, OFFERWALL_BITLABS_TOKEN,
// OFFERWALL_TOROX_HOST, OFFERWALL_TOROX_APP_ID, OFFERWALL_TOROX_PLACEMENT_ID, OFFERWALL_AYET_HOST,
// OFFERWALL_AYET_ID). The player's id is percent-encoded into the address, so an id can never
// change what the address names.
class WebViewOfferWall : public BaseScreen {
 public:
  static constexpr std::string_view kWebViewObjectName = "OfferWallWebView";

  // Scene settings.
  eng::Slider* webViewProgressBar = nullptr;
  eng::GameObject* slider = nullptr;
  eng::GameObject* whitePanel = nullptr;
  eng::GameObject* exitButton = nullptr;

  std::string lastUrlRedirection;
  std::string user_id;

  void OnHideScreen() override {}
  void Start() override;
  void Update() override;

  void ShowBitlabsOfferWall();
  void ShowToroxOfferWall();
  void ShowAyetOfferWall();
  void StartWebView(const std::string& offerURL);
  void OnClickExitButton();
  void CloseWebViewScreen();
  void PickUserID();
  void AndroidIntent(const std::string& url);

  // The addresses, from the settings and `userId`.
  static std::string BitlabsUrl(std::string_view userId);
  static std::string ToroxUrl(std::string_view userId);
  static std::string AyetUrl(std::string_view userId);
  // ⌈⌈H × 0.008⌉ + (H − S)⌉: the top margin before the 50 px of the bar.
  static int TopMargin(int screenHeight, int safeAreaHeight);
  // Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
  static std::string PercentEncode(std::string_view text);

  // The open web view, or nothing.
  platform::WebView* CurrentWebView() const;

 private:
  void DestroyWebView();
  void ShowPanels(bool shown);

  bool opened_ = false;  // a web view has been opened since the component started
};

}  // namespace exitrow
