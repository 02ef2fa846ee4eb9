/*
 * Registers a handler for resolved Singular links that does nothing with them.
 */
#include "monetisation/main.h"

#include "platform/services.h"

namespace exitrow {

void Main::Awake() {
  platform::Attributions().Singular().SetSingularLinkHandler(
      [alive = Lifetime(), this](const platform::SingularLinkParams& params) {
        // The client can outlive this component, so the lifetime is tested first.
        if (!alive.expired()) OnSingularLinkResolved(params);
      });
}

void Main::OnSingularLinkResolved(const platform::SingularLinkParams& /*params*/) {}

}  // namespace exitrow
