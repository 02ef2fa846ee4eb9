#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class AppStoreType { GooglePlay };

// A Tenjin client for one API key. Sending is fire-and-forget.
class TenjinClient {
 public:
  virtual ~TenjinClient() = default;
  virtual void SetAppStoreType(AppStoreType type) = 0;
  virtual void Connect() = 0;
  virtual void SendEvent(std::string_view name) = 0;
  virtual void SendEvent(std::string_view name, std::string_view value) = 0;
};

// What a resolved Singular link carries; the game ignores it.
struct SingularLinkParams {
  std::string deeplink;
  std::string passthrough;
  bool isDeferred = false;
  std::map<std::string, std::string> urlParameters;
};

// The Singular client: configured by its own settings, it starts itself.
class SingularClient {
 public:
  virtual ~SingularClient() = default;
  virtual void SendEvent(std::string_view name) = 0;
  // Replaces the handler of resolved links; it runs on the main thread.
  virtual void SetSingularLinkHandler(std::function<void(const SingularLinkParams&)> handler) = 0;
};

// The two attribution services. The API key is a setting and a secret: clients never log it in full.
class Attribution {
 public:
  virtual ~Attribution() = default;
  // The client for `apiKey`; asking again with the same key gives the same client.
  virtual std::shared_ptr<TenjinClient> GetTenjinInstance(std::string_view apiKey) = 0;
  virtual SingularClient& Singular() = 0;
};

}  // namespace platform
