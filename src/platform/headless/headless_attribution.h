#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/attribution.h"
#include "platform/headless/deliverer.h"

namespace platform::headless {

// One event as an attribution service received it.
struct AttributionEvent {
  std::string service;  // "tenjin" or "singular"
  std::string name;
  std::optional<std::string> value;
  bool operator==(const AttributionEvent&) const = default;
};

class HeadlessTenjinClient : public TenjinClient {
 public:
  using Log = std::shared_ptr<std::vector<AttributionEvent>>;
  HeadlessTenjinClient(std::string apiKey, Log log) : apiKey_(std::move(apiKey)), log_(std::move(log)) {}

  void SetAppStoreType(AppStoreType type) override { appStoreType_ = type; }
  void Connect() override { ++connects_; }
  void SendEvent(std::string_view name) override { log_->push_back({"tenjin", std::string(name), std::nullopt}); }
  void SendEvent(std::string_view name, std::string_view value) override {
    log_->push_back({"tenjin", std::string(name), std::string(value)});
  }

  const std::string& ApiKey() const { return apiKey_; }
  std::optional<AppStoreType> StoreType() const { return appStoreType_; }
  int Connects() const { return connects_; }

 private:
  std::string apiKey_;
  Log log_;  // shared, so a client the game still holds never writes into a freed log
  std::optional<AppStoreType> appStoreType_;
  int connects_ = 0;
};

class HeadlessSingularClient : public SingularClient, public Deliverer {
 public:
  explicit HeadlessSingularClient(HeadlessTenjinClient::Log log) : log_(std::move(log)) {}

  void SendEvent(std::string_view name) override { log_->push_back({"singular", std::string(name), std::nullopt}); }
  void SetSingularLinkHandler(std::function<void(const SingularLinkParams&)> handler) override {
    handler_ = std::move(handler);
  }

  bool HasLinkHandler() const { return static_cast<bool>(handler_); }
  // A deep link resolves: the registered handler receives it. False when none is registered.
  bool ResolveLink(const SingularLinkParams& params);

 private:
  HeadlessTenjinClient::Log log_;
  std::function<void(const SingularLinkParams&)> handler_;
};

// Both services, with one log of every event in the order sent.
class HeadlessAttribution : public Attribution {
 public:
  HeadlessAttribution() : singular_(events_) {}

  std::shared_ptr<TenjinClient> GetTenjinInstance(std::string_view apiKey) override;
  SingularClient& Singular() override { return singular_; }

  // The Tenjin client made for `apiKey`, or nothing.
  HeadlessTenjinClient* Tenjin(std::string_view apiKey) const;
  HeadlessSingularClient& HeadlessSingular() { return singular_; }
  const std::vector<AttributionEvent>& Events() const { return *events_; }
  void ClearEvents() { events_->clear(); }

 private:
  HeadlessTenjinClient::Log events_ = std::make_shared<std::vector<AttributionEvent>>();
  HeadlessSingularClient singular_;
  std::map<std::string, std::shared_ptr<HeadlessTenjinClient>, std::less<>> tenjin_;
};

}  // namespace platform::headless
