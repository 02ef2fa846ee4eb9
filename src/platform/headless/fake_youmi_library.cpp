/*
 * Scripts the offerwall class inside the fake bridge. The constructor installs getInstance and,
 * when wanted, an instance whose two methods come from Recording. Those methods share ownership of
 * the record with the FakeYoumiLibrary, so they can still write to it after that object is gone.
 */
#include "platform/headless/fake_youmi_library.h"

#include "platform/youmi_offers_wall.h"

namespace platform::headless {
namespace {

// Checks (application, text) and records both.
FakeMethod Recording(std::shared_ptr<FakeYoumiLibrary::Recorded> recorded,
                     std::vector<std::string> FakeYoumiLibrary::Recorded::*texts, std::string_view call) {
  // Holds call as a view, so the text it points to must outlive the installed method.
  return [recorded = std::move(recorded), texts, call](const std::vector<FakeValue>& args) -> FakeValue {
    const auto* application = args.size() == 2 ? std::get_if<FakeJavaRef>(&args[0]) : nullptr;
    const auto* text = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
    // Checked before anything is recorded, so a rejected call leaves no entry in either list.
    if (application == nullptr || !*application || text == nullptr) {
      throw AndroidError(std::string(call) + "(Context, String) expected");
    }
    recorded->applications.push_back((*application)->text);
    ((*recorded).*texts).push_back(*text);
    return std::monostate{};
  };
}

}  // namespace

FakeYoumiLibrary::FakeYoumiLibrary(FakeAndroidBridge& bridge, bool hasInstance) {
  const FakeJavaRef sdkClass = bridge.DefineClass(std::string(YoumiOffersWallSdk::kClassName));
  FakeJavaRef instance;
  if (hasInstance) {
    instance = FakeAndroidBridge::MakeObject("net.youmi.overseas.android.YoumiOffersWallSdk@headless");
    instance->methods[std::string(YoumiOffersWallSdk::kInit)] =
        Recording(recorded_, &Recorded::initAppIds, YoumiOffersWallSdk::kInit);
    instance->methods[std::string(YoumiOffersWallSdk::kStartOffersWall)] =
        Recording(recorded_, &Recorded::offerwallUserIds, YoumiOffersWallSdk::kStartOffersWall);
  }
  // Replaces a getInstance already on the class; every call hands out the same object, or
  // monostate as null.
  sdkClass->methods[std::string(YoumiOffersWallSdk::kGetInstance)] = [instance](const std::vector<FakeValue>&) {
    return instance ? FakeValue{instance} : FakeValue{};
  };
}

}  // namespace platform::headless
