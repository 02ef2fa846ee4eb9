/*
 * Builds the web offerwall's controls on the canvas and creates the engine objects that carry the
 * offerwall and SDK components. The controls are handed to WebViewOfferWall through its fields and
 * then switched off, so nothing of the wall shows at the start. The remaining components get an
 * object each and no wiring here.
 */
#include "scenes/offer_walls.h"

#include "engine/engine.h"
#include "engine/slider.h"
#include "monetisation/main.h"
#include "monetisation/singular_manager.h"
#include "monetisation/web_view_offer_wall.h"
#include "monetisation/youmi_sdk.h"
#include "monetisation/youmi_sdk_manager.h"
#include "scenes/scene_style.h"
#include "scenes/ui_builder.h"

namespace exitrow {

void BuildOfferWalls(UiBuilder& ui, eng::GameObject* canvas) {
  eng::Engine& engine = canvas->GetEngine();
  eng::GameObject* white = ui.Fill("OfferWallBackdrop", canvas);
  ui.Picture(white, "", {1, 1, 1, 1});
  eng::GameObject* bar = ui.Element("OfferWallProgress", canvas, {0.5f, 1}, {0.5f, 1}, {0, -20}, {600, 24});
  ui.Picture(bar, "", {0.85f, 0.87f, 0.9f, 1});
  // Anchor and pivot are both on the bar's left edge, so a change of width moves only the right
  // end.
  eng::GameObject* fill = ui.Element("Fill", bar, {0, 0.5f}, {0, 0.5f}, {0, 0}, {600, 24});
  auto* progress = bar->AddComponent<eng::Slider>();
  progress->minValue = 0;
  progress->maxValue = 100;
  progress->interactable = false;
  progress->fill = ui.Picture(fill, "", {0.2f, 0.6f, 0.95f, 1});
  // Created before the exit button, whose callback captures it.
  auto* wall = engine.CreateObject("WebViewOfferWall")->AddComponent<WebViewOfferWall>();
  // The exit button keeps clear of a notch; the page itself may run under it.
  eng::GameObject* safe = ui.Fill("OfferWallSafeArea", canvas);
  style::KeepSafe(safe);
  eng::GameObject* exit = ui.Button("OfferWallExitButton", safe, {1, 1}, {-60, -60}, {80, 80}, "X", [wall] {
                              wall->OnClickExitButton();
                            })->gameObject();
  wall->whitePanel = white;
  // One bar is passed twice: here as its object, below as the Slider component on it.
  wall->slider = bar;
  wall->webViewProgressBar = progress;
  wall->exitButton = exit;
  // The safe area stays active, but it is given no picture and its only child here is the hidden
  // exit button.
  for (eng::GameObject* shown : {white, bar, exit}) shown->SetActive(false);

  engine.CreateObject("YoumiSDK")->AddComponent<YoumiSDK>();
  engine.CreateObject("YoumiSDKManager")->AddComponent<YoumiSDKManager>();
  engine.CreateObject("SingularManager")->AddComponent<SingularManager>();
  engine.CreateObject("Main")->AddComponent<Main>();
}

}  // namespace exitrow
