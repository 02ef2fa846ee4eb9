#pragma once

#include "engine/image.h"
#include "engine/signal.h"
#include "engine/text.h"
#include "platform/backend_client.h"

namespace exitrow {

// The start scene's loading work until the start-up proper (MainManager's own flow) is built: logs
// the device in silently, asks for the title data and the balances, fills the loading bar with their
// shares (30 and 60) and loads the game scene once both have come (80 or more). What the player sees
// when the server cannot be reached is a line of text and another try every few seconds; a share
// that has not come a while after the login is asked for again.
class StartUpLoader : public eng::Component {
 public:
  // Scene settings.
  eng::Image* loadingBar = nullptr;
  eng::Text* statusText = nullptr;
  int gameSceneIndex = 1;
  float retrySeconds = 3;
  float answerTimeoutSeconds = 10;

  int loadedData() const { return loadedData_; }
  bool sceneLoadStarted() const { return sceneLoadStarted_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // The silent device login.
  void LogIn();

 private:
  void OnLoggedIn(const platform::LoginResult& result);
  void OnLoginFailed(const platform::BackendError& error);
  void DataLoaded(int loaded);
  void AskAgainForMissingData();
  void SetStatus(const char* text);

  int loadedData_ = 0;
  bool sceneLoadStarted_ = false;
  eng::Signal<int>::ListenerId dataListener_ = 0;
};

}  // namespace exitrow
