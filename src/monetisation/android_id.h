#pragma once

#include <string>

namespace exitrow {

// The device's Android ID, the player's id at the offerwalls: through the Android bridge, the current
// activity's content resolver, then Settings$Secure "android_id". A desktop build has no Android, and
// the random id it keeps for the login stands for it. Throws platform::AndroidError when the bridge
// cannot read it.
std::string ReadAndroidId();

}  // namespace exitrow
