/*
 * Makes attribution clients on demand and delivers deep links to the registered handler. Each API
 * key gets one Tenjin client, and all of them write to the shared event log.
 */
#include "platform/headless/headless_attribution.h"

namespace platform::headless {

bool HeadlessSingularClient::ResolveLink(const SingularLinkParams& params) {
  if (!handler_) return false;
  // Copies the handler, so it stays registered for further links.
  Deliver([handler = handler_, params] { handler(params); });
  return true;
}

std::shared_ptr<TenjinClient> HeadlessAttribution::GetTenjinInstance(std::string_view apiKey) {
  auto found = tenjin_.find(apiKey);
  if (found == tenjin_.end()) {
    found = tenjin_.emplace(std::string(apiKey), std::make_shared<HeadlessTenjinClient>(std::string(apiKey), events_))
                .first;
  }
  return found->second;
}

HeadlessTenjinClient* HeadlessAttribution::Tenjin(std::string_view apiKey) const {
  const auto found = tenjin_.find(apiKey);
  return found == tenjin_.end() ? nullptr : found->second.get();
}

}  // namespace platform::headless
