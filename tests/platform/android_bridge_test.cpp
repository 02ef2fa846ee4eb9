/*
 * Exercises the bridge through which platform code reaches Java classes, using a scripted fake
 * device, a fake offer wall library on top of it, and the desktop bridge that has no classes at
 * all. Calls follow the order real code needs: find a class, get an object from a static field or
 * method, then call that object. Values come back untyped and are converted with AndroidAs, which
 * throws on a wrong type. The fake records calls and counts live references, and the tests read
 * both afterwards.
 */
#include "platform/android_bridge.h"

#include <gtest/gtest.h>

#include "platform/headless/fake_android_bridge.h"
#include "platform/headless/fake_youmi_library.h"
#include "platform/no_android_bridge.h"
#include "platform/youmi_offers_wall.h"

namespace platform {
namespace {

using headless::FakeAndroidBridge;

TEST(FakeAndroidBridge, DeviceAnswersTheAndroidIdAndOpensIntents) {
  FakeAndroidBridge bridge;
  bridge.InstallDevice("a1b2c3d4e5f60718");
  {
    // The references live in this inner scope, so they are gone before the count is checked below.
    // Going through the base interface also lets calls without arguments leave the list out.
    AndroidBridge& android = bridge;
    const AndroidRef activityClass = android.FindClass(AndroidBridge::kPlayerActivityClass);
    const auto activity = AndroidAs<AndroidRef>(android.GetStatic(activityClass, "currentActivity"));
    const auto resolver = AndroidAs<AndroidRef>(android.Call(activity, "getContentResolver"));
    const AndroidRef secure = android.FindClass("android.provider.Settings$Secure");
    const AndroidValue args[] = {resolver, std::string("android_id")};
    EXPECT_EQ(AndroidAs<std::string>(android.CallStatic(secure, "getString", args)), "a1b2c3d4e5f60718");

    // The space is deliberate: the address must come back unchanged in the recorded intent, not
    // percent-encoded.
    const AndroidValue url[] = {std::string("https://example.org/a b")};
    const auto uri = AndroidAs<AndroidRef>(android.CallStatic(android.FindClass("android.net.Uri"), "parse", url));
    const AndroidRef intentClass = android.FindClass("android.content.Intent");
    const AndroidValue intentArgs[] = {android.GetStatic(intentClass, "ACTION_VIEW"), uri};
    const AndroidValue intent[] = {android.New(intentClass, intentArgs)};
    android.Call(activity, "startActivity", intent);
    // Shows that references are really being counted, so the zero after the scope means something.
    EXPECT_GT(bridge.LiveRefs(), 0);
  }
  EXPECT_EQ(bridge.LiveRefs(), 0) << "every reference handed out was released";
  EXPECT_EQ(bridge.StartedActivities(),
            std::vector<std::string>{"Intent { act=\"android.intent.action.VIEW\" dat=https://example.org/a b }"});
  // A recorded call names the receiver, the method and the arguments written out as text, so an
  // intent appears with its action and data.
  EXPECT_EQ(bridge.Calls().back(),
            "com.exitrow.game.ExitRowActivity@headless.startActivity(Intent { "
            "act=\"android.intent.action.VIEW\" dat=https://example.org/a b })");
}

// Failures of lookup, of a call and of conversion all surface as the one type AndroidError, so a
// caller needs a single catch. A default AndroidValue stands for a Java null, and what it converts
// to depends on the type asked for.
TEST(FakeAndroidBridge, MissingMembersAndWrongTypesThrowAndroidError) {
  FakeAndroidBridge bridge;
  bridge.InstallDevice("id");
  EXPECT_THROW(bridge.FindClass("net.nowhere.Missing"), AndroidError);
  const AndroidRef uri = bridge.FindClass("android.net.Uri");
  EXPECT_THROW(bridge.GetStatic(uri, "NOPE"), AndroidError);
  EXPECT_THROW(bridge.CallStatic(uri, "nope", {}), AndroidError);
  EXPECT_THROW(bridge.Call(nullptr, "toString", {}), AndroidError);
  EXPECT_THROW(bridge.CallStatic(uri, "parse", {}), AndroidError);  // the script's own check
  // Conversion checks the type held and does not parse: the text "3" is no int.
  EXPECT_THROW(AndroidAs<int>(AndroidValue{std::string("3")}), AndroidError);
  EXPECT_EQ(AndroidAs<AndroidRef>(AndroidValue{}), nullptr);
  EXPECT_EQ(AndroidAs<std::vector<int>>(AndroidValue{}), std::vector<int>{}) << "a Java null reads as an empty array";
  EXPECT_THROW(AndroidAs<bool>(AndroidValue{}), AndroidError) << "but not as false";
}

TEST(FakeYoumiLibrary, RecordsInitAndOfferwallThroughTheBridge) {
  FakeAndroidBridge bridge;
  bridge.InstallDevice("id");
  headless::FakeYoumiLibrary youmi(bridge);
  const AndroidRef sdk = bridge.FindClass(YoumiOffersWallSdk::kClassName);
  const auto instance = AndroidAs<AndroidRef>(bridge.CallStatic(sdk, YoumiOffersWallSdk::kGetInstance, {}));
  // Stops the test here, because a call on a null reference throws.
  ASSERT_NE(instance, nullptr);
  const auto activity =
      AndroidAs<AndroidRef>(bridge.GetStatic(bridge.FindClass(AndroidBridge::kPlayerActivityClass), "currentActivity"));
  // The same application object serves as first argument to both calls; only the string after it
  // differs, the app id for one and the user id for the other.
  const AndroidValue application = bridge.Call(activity, "getApplication", {});
  const AndroidValue init[] = {application, std::string("1234567")};
  bridge.Call(instance, YoumiOffersWallSdk::kInit, init);
  const AndroidValue open[] = {application, std::string("user-1")};
  bridge.Call(instance, YoumiOffersWallSdk::kStartOffersWall, open);
  EXPECT_EQ(youmi.Calls().initAppIds, std::vector<std::string>{"1234567"});
  EXPECT_EQ(youmi.Calls().offerwallUserIds, std::vector<std::string>{"user-1"});

  // A second bridge keeps this case apart from the calls recorded above. The class is still found,
  // but its instance getter answers null, which callers must tell from the exception for a missing
  // class.
  FakeAndroidBridge bare;
  headless::FakeYoumiLibrary absent(bare, /*hasInstance=*/false);
  EXPECT_EQ(AndroidAs<AndroidRef>(
                bare.CallStatic(bare.FindClass(YoumiOffersWallSdk::kClassName), YoumiOffersWallSdk::kGetInstance, {})),
            nullptr);
}

}  // namespace
}  // namespace platform

// The desktop's bridge: no class exists, as when a library is left out of an Android build.
TEST(NoAndroidBridgeTest, EveryLookupFailsAsAMissingClass) {
  platform::NoAndroidBridge desktop;
  platform::AndroidBridge& bridge = desktop;
  EXPECT_THROW(bridge.FindClass("net.youmi.overseas.android.YoumiOffersWallSdk"), platform::AndroidError);
  EXPECT_THROW(bridge.FindClass(platform::AndroidBridge::kPlayerActivityClass), platform::AndroidError);
  // No lookup can hand out a real reference here, so a null one stands in. Each operation must
  // throw AndroidError itself rather than quietly return an empty value.
  const platform::AndroidRef none;
  EXPECT_THROW(bridge.GetStatic(none, "currentActivity"), platform::AndroidError);
  EXPECT_THROW(bridge.CallStatic(none, "getInstance"), platform::AndroidError);
  EXPECT_THROW(bridge.Call(none, "init"), platform::AndroidError);
  EXPECT_THROW(bridge.New(none), platform::AndroidError);
}
