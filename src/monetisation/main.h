#pragma once

#include "platform/attribution.h"
#include "support/mono_handler.h"

namespace exitrow {

// The Singular client's handler of resolved deep links, registered when the component is created.
// The game has no use for deep links: they are ignored.
class Main : public MonoHandler {
 public:
  void Awake() override;
  void OnSingularLinkResolved(const platform::SingularLinkParams& params);
};

}  // namespace exitrow
