#pragma once

#include <vector>

#include "core/rules/hint_infor.h"

namespace exitrow {

// The parsed hint text: the stored solution in order. Its length is the level's solution length.
struct HintContainer {
  std::vector<HintInfor> hints;
};

}  // namespace exitrow
