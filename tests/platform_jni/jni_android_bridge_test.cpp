// The JNI bridge against a real Java VM in this process (test_vm.h), with Java classes that stand in
// for the activity, Android's classes and the Youmi library (java/), under the VM's JNI checks.
#include "platform/jni/jni_android_bridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/main_thread_queue.h"
#include "monetisation/android_id.h"
#include "monetisation/web_view_offer_wall.h"
#include "monetisation/youmi_sdk.h"
#include "platform/headless/headless_platform.h"
#include "test_vm.h"
#include "testing/scene_fixture.h"

namespace platform::jni {
namespace {

using testing::TestVm;
using testing::VmOutput;

// Fails the test on anything the VM's JNI checks said while it ran (a call with an exception
// pending, more local references than a frame announced, a bad reference).
class VmWarningsCheck {
 public:
  VmWarningsCheck() : before_(VmOutput().size()) {}
  void Check() const {
    const std::string said = VmOutput().substr(before_);
    EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
    EXPECT_EQ(said.find("FATAL"), std::string::npos) << said;
  }

 private:
  size_t before_;
};

class JniBridgeTest : public ::testing::Test {
 protected:
  void TearDown() override { warnings.Check(); }

  AndroidValue Static(std::string_view method, std::span<const AndroidValue> args) {
    return bridge.CallStatic(probe, method, args);
  }
  std::string What(const std::function<void()>& call) {
    try {
      call();
    } catch (const AndroidError& error) {
      return error.what();
    }
    return "no AndroidError";
  }

  VmWarningsCheck warnings;
  eng::MainThreadQueue queue;
  JniAndroidBridge bridge{TestVm(), nullptr, queue};
  AndroidRef probe = bridge.FindClass("com.exitrow.probe.Probe");
};

TEST_F(JniBridgeTest, ValuesOfEveryKindGoBothWays) {
  struct Text {
    std::string sent, back;
  };
  const Text texts[] = {
      {"", ""},
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // two- and three-byte characters
      {"\xF0\x9F\xA7\xA9 piece", "\xF0\x9F\xA7\xA9 piece"},      // beyond U+FFFF: a surrogate pair in Java
      {std::string("a\0b", 3), std::string("a\0b", 3)},          // U+0000 inside
      {"bad \xFF end", "bad \xEF\xBF\xBD end"},                  // not UTF-8: U+FFFD
      {"cut \xE2\x82", "cut \xEF\xBF\xBD"},                      // a sequence cut short
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate is not UTF-8
  };
  for (const Text& text : texts) {
    const AndroidValue args[] = {text.sent};
    EXPECT_EQ(AndroidAs<std::string>(Static("echo", args)), text.back);
  }
  const AndroidValue emoji[] = {std::string("\xF0\x9F\xA7\xA9")};
  EXPECT_EQ(AndroidAs<int>(Static("codePoints", emoji)), 1) << "Java sees one character";

  const AndroidValue sum[] = {40, 2};
  EXPECT_EQ(AndroidAs<int>(Static("add", sum)), 42);
  const AndroidValue flag[] = {false};
  EXPECT_TRUE(AndroidAs<bool>(Static("not", flag)));
  const AndroidValue numbers[] = {std::vector<int>{1, -2, 3}};
  EXPECT_EQ(AndroidAs<std::vector<int>>(Static("reversed", numbers)), (std::vector<int>{3, -2, 1}));
  const AndroidValue noNumbers[] = {std::vector<int>{}};
  EXPECT_EQ(AndroidAs<std::vector<int>>(Static("reversed", noNumbers)), std::vector<int>{});
  const AndroidValue csv[] = {std::string("a,,\xF0\x9F\xA7\xA9")};
  EXPECT_EQ(AndroidAs<std::vector<std::string>>(Static("split", csv)),
            (std::vector<std::string>{"a", "", "\xF0\x9F\xA7\xA9"}));
  const AndroidValue parts[] = {std::vector<std::string>{"x", "", "caf\xC3\xA9"}};
  EXPECT_EQ(AndroidAs<std::string>(Static("joined", parts)), "x++caf\xC3\xA9");

  // A value declared as Object is read by what it is.
  const AndroidValue boxedInt[] = {std::string("int")};
  EXPECT_EQ(Static("boxed", boxedInt), AndroidValue(42));
  const AndroidValue boxedBool[] = {std::string("boolean")};
  EXPECT_EQ(Static("boxed", boxedBool), AndroidValue(true));
  const AndroidValue boxedString[] = {std::string("string")};
  EXPECT_EQ(Static("boxed", boxedString), AndroidValue(std::string("text")));
  const AndroidValue boxedNull[] = {std::string("none")};
  EXPECT_EQ(Static("boxed", boxedNull), AndroidValue());

  EXPECT_EQ(bridge.GetStatic(probe, "count"), AndroidValue(7));
  EXPECT_EQ(bridge.GetStatic(probe, "enabled"), AndroidValue(true));
  EXPECT_EQ(bridge.GetStatic(probe, "name"), AndroidValue(std::string("probe")));
  EXPECT_EQ(bridge.GetStatic(probe, "nothing"), AndroidValue());
  EXPECT_EQ(bridge.GetStatic(probe, "numbers"), AndroidValue(std::vector<int>{3, 1, 2}));
}

TEST_F(JniBridgeTest, ObjectsAreMadeAndCalledAndTheMostSpecificOverloadIsChosen) {
  const AndroidValue label[] = {std::string("tile")};
  const AndroidRef made = bridge.New(probe, label);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ToString(), "Probe(tile)");
  EXPECT_EQ(bridge.Call(made, "label", {}), AndroidValue(std::string("tile")));
  const AndroidValue size[] = {5};
  EXPECT_EQ(bridge.Call(bridge.New(probe, size), "labelLength", {}), AndroidValue(5));
  EXPECT_EQ(probe->ToString(), "class com.exitrow.probe.Probe");

  // An abstract class's factory answers a private subclass, whose public methods still serve.
  const AndroidValue url[] = {std::string("https://example.org/a b")};
  const AndroidRef uri = AndroidAs<AndroidRef>(bridge.CallStatic(bridge.FindClass("android.net.Uri"), "parse", url));
  EXPECT_EQ(bridge.Call(uri, "toString", {}), AndroidValue(std::string("https://example.org/a b")));

  struct Pick {
    AndroidValue arg;
    std::string overload;
  };
  const Pick picks[] = {
      {std::string("s"), "String"}, {3, "int"}, {made, "Probe"}, {uri, "Object"}, {std::vector<int>{1}, "Object"}};
  for (const Pick& pick : picks) {
    const AndroidValue args[] = {pick.arg};
    EXPECT_EQ(AndroidAs<std::string>(Static("pick", args)), pick.overload);
  }
  // Java itself would refuse these as ambiguous.
  const AndroidValue null[] = {AndroidValue()};
  EXPECT_NE(What([&] { Static("pick", null); }).find("more than one public static method"), std::string::npos);
  const AndroidValue two[] = {std::string("a"), std::string("b")};
  EXPECT_NE(What([&] { Static("clash", two); }).find("none is the most specific"), std::string::npos);

  // The intent's four constructors: (action, uri) is the one that fits.
  const AndroidRef intentClass = bridge.FindClass("android.content.Intent");
  const AndroidValue intentArgs[] = {bridge.GetStatic(intentClass, "ACTION_VIEW"), uri};
  EXPECT_EQ(bridge.New(intentClass, intentArgs)->ToString(),
            "Intent { act=android.intent.action.VIEW dat=https://example.org/a b }");
}

TEST_F(JniBridgeTest, WhatJavaLacksOrThrowsIsAnAndroidErrorAndTheBridgeGoesOn) {
  struct Failure {
    std::function<void()> call;
    std::string says;
  };
  const AndroidValue text[] = {std::string("boom")};
  const AndroidValue wrongTypes[] = {std::string("1"), std::string("2")};
  const AndroidValue kind[] = {std::string("long")};
  const Failure failures[] = {
      {[&] { bridge.FindClass("net.nowhere.Missing"); }, "java.lang.ClassNotFoundException: net.nowhere.Missing"},
      {[&] { Static("nowhere", {}); },
       "java.lang.NoSuchMethodError: no public static method com.exitrow.probe.Probe.nowhere takes ()"},
      {[&] { Static("add", wrongTypes); }, "takes (String, String)"},
      {[&] { bridge.Call(probe, "echo", text); },
       "no public method java.lang.Class.echo"},  // a static one, called on an object
      {[&] { bridge.GetStatic(probe, "nowhere"); }, "java.lang.NoSuchFieldException: nowhere"},
      {[&] { bridge.GetStatic(probe, "instanceName"); }, "is not a static field"},
      {[&] { bridge.GetStatic(probe, "wide"); }, "a value the Android bridge does not carry"},
      {[&] { Static("wideAnswer", {}); }, "a value the Android bridge does not carry"},
      {[&] { Static("boxed", kind); }, "java.lang.Long is a value the Android bridge does not carry"},
      {[&] { Static("fail", text); }, "java.lang.IllegalStateException: boom"},
      {[&] { bridge.Call(nullptr, "toString", {}); }, "java.lang.NullPointerException"},
      {[&] { bridge.New(bridge.FindClass("android.content.Context"), {}); },
       "java.lang.InstantiationException: android.content.Context"},
  };
  for (const Failure& failure : failures) {
    EXPECT_NE(What(failure.call).find(failure.says), std::string::npos) << What(failure.call);
    // Nothing is left pending in Java: the next call works (and the JNI checks stay quiet).
    EXPECT_EQ(bridge.GetStatic(probe, "count"), AndroidValue(7));
  }
}

TEST_F(JniBridgeTest, CallbacksFromJavaThreadsRunOnTheGameThreadInALaterDrain) {
  std::vector<std::vector<AndroidValue>> calls;
  std::vector<std::thread::id> threads;
  const AndroidRef callback = bridge.NewCallback([&](std::span<const AndroidValue> args) {
    calls.emplace_back(args.begin(), args.end());
    threads.push_back(std::this_thread::get_id());
  });
  const AndroidValue fromThread[] = {callback, std::string("caf\xC3\xA9"), 5};
  Static("callFromThread", fromThread);  // returns once Java's thread has called and ended
  const AndroidValue now[] = {callback, std::string("inline")};
  Static("callNow", now);
  EXPECT_TRUE(calls.empty()) << "nothing of the game runs inside Java's call";
  EXPECT_EQ(queue.Drain(), 2u);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
  const std::vector<AndroidValue>& first = calls[0];
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(first[0], AndroidValue(std::string("caf\xC3\xA9")));
  EXPECT_EQ(first[1], AndroidValue(5));
  EXPECT_EQ(first[2], AndroidValue(true));
  EXPECT_EQ(first[3], AndroidValue(std::vector<int>{5}));
  EXPECT_EQ(first[4], AndroidValue(std::vector<std::string>{"caf\xC3\xA9"}));
  EXPECT_EQ(first[5], AndroidValue());
  EXPECT_EQ(AndroidAs<AndroidRef>(first[6])->ToString(), "Probe(caf\xC3\xA9)") << "made on Java's thread, usable here";
  EXPECT_EQ(calls[1], std::vector<AndroidValue>{AndroidValue(std::string("inline"))});

  // A number the game cannot take is refused to the Java caller, and nothing is posted.
  const AndroidValue rejected[] = {callback};
  EXPECT_NE(AndroidAs<std::string>(Static("callRejected", rejected)).find("java.lang.Long"), std::string::npos);
  EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(JniBridgeTest, ACallbackTheGameDroppedDeliversNothing) {
  int delivered = 0;
  AndroidRef callback = bridge.NewCallback([&](std::span<const AndroidValue>) { ++delivered; });
  {
    const AndroidValue keep[] = {callback};
    Static("keep", keep);  // Java holds on to it
  }
  const AndroidValue text[] = {std::string("posted")};
  Static("callKeptFromThread", text);
  EXPECT_EQ(queue.PendingCount(), 1u);
  callback.reset();  // dropped before the posted call ran
  EXPECT_EQ(queue.Drain(), 0u);
  Static("callKeptFromThread", text);  // and Java calls again after
  EXPECT_EQ(queue.PendingCount(), 0u);
  EXPECT_EQ(delivered, 0);
}

// Each round makes a few MB of Java objects through every operation; a reference kept by mistake,
// local or global, keeps them from the collector and the small heap runs out within a few rounds.
TEST_F(JniBridgeTest, ALongRunOnOneAttachedThreadKeepsNoReferences) {
  constexpr int kBig = 1 << 20;
  const AndroidValue big[] = {kBig};
  int delivered = 0;
  for (int round = 0; round < 200; ++round) {
    EXPECT_EQ(AndroidAs<std::string>(Static("big", big)).size(), static_cast<size_t>(kBig));
    const AndroidRef made = bridge.New(probe, big);
    EXPECT_EQ(AndroidAs<int>(bridge.Call(made, "labelLength", {})), kBig);
    EXPECT_EQ(made->ToString().size(), static_cast<size_t>(kBig) + 7);
    const AndroidValue kept[] = {made};
    EXPECT_EQ(AndroidAs<std::string>(Static("pick", kept)), "Probe");
    EXPECT_EQ(bridge.GetStatic(bridge.FindClass("com.exitrow.probe.Probe"), "count"), AndroidValue(7));
    const AndroidRef callback = bridge.NewCallback([&](std::span<const AndroidValue>) { ++delivered; });
    const AndroidValue fromThread[] = {callback, std::string(64, 'z'), round};
    Static("callFromThread", fromThread);
    queue.Drain();
  }
  EXPECT_EQ(delivered, 200);
}

// The game's own code over the JNI bridge: the Android id, the Youmi library and the system's intents.
class JniGameTest : public SceneFixture {
 protected:
  JniGameTest() {
    services_ = Services::Current();
    services_.androidBridge = &bridge;
    scoped_.emplace(services_);
  }
  ~JniGameTest() override { exitrow::YoumiSDK::Reset(); }
  void TearDown() override {
    warnings.Check();
    SceneFixture::TearDown();
  }
  std::vector<std::string> Strings(std::string_view className, std::string_view method) {
    return AndroidAs<std::vector<std::string>>(bridge.CallStatic(bridge.FindClass(className), method, {}));
  }

  VmWarningsCheck warnings;
  headless::HeadlessPlatform platform;
  JniAndroidBridge bridge{TestVm(), nullptr, engine.MainThread()};

 private:
  Services services_;
  std::optional<ScopedServices> scoped_;
};

TEST_F(JniGameTest, TheGameReadsTheAndroidIdOpensYoumiAndHandsAPageToTheSystem) {
  EXPECT_EQ(exitrow::ReadAndroidId(), "0123456789abcdef");

  exitrow::YoumiSDK* youmi = Add<exitrow::YoumiSDK>("YoumiSDK");
  youmi->Init("7654321");
  youmi->ShowOfferWall("0123456789abcdef");
  EXPECT_EQ(Strings("net.youmi.overseas.android.YoumiOffersWallSdk", "calls"),
            (std::vector<std::string>{"init android.app.Application@standin 7654321",
                                      "startOffersWall android.app.Application@standin 0123456789abcdef"}));
  EXPECT_TRUE(log.Contains("Get youmi sdk class: class net.youmi.overseas.android.YoumiOffersWallSdk"));
  EXPECT_TRUE(log.Contains("Youmi instance: net.youmi.overseas.android.YoumiOffersWallSdk@standin"));

  Add<exitrow::WebViewOfferWall>("OfferWall")->AndroidIntent("https://example.org/offer?id=1");
  EXPECT_EQ(Strings("com.exitrow.game.ExitRowActivity", "startedActivities"),
            std::vector<std::string>{"Intent { act=android.intent.action.VIEW dat=https://example.org/offer?id=1 }"});
}

}  // namespace
}  // namespace platform::jni
