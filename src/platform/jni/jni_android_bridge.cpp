/*
 * Lets C++ code use Java objects by name at run time: it finds classes, reads static fields, calls
 * methods and constructs objects over JNI, choosing overloads by Java reflection. Arguments pass
 * from AndroidValue to jvalue through ToJava, results come back through Read, and Java exceptions
 * turn into AndroidError in Check. Java objects the game keeps are global references wrapped in
 * JniRef. Calls from Java arrive in NativeCall on the calling thread, are converted there and run
 * later from the main thread's queue. Shared holds the cached classes and members, and each
 * reference keeps it alive.
 */
#include "platform/jni/jni_android_bridge.h"

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/main_thread_queue.h"
#include "platform/jni/utf16.h"

namespace platform::jni {
namespace {

// JNI 1.6 is what Android offers; the JDK offers it too.
constexpr jint kJniVersion = JNI_VERSION_1_6;
constexpr jint kStaticModifier = 0x0008;  // java.lang.reflect.Modifier.STATIC

// AttachCurrentThread takes a JNIEnv** in the NDK's header and a void** in the JDK's.
#if defined(__ANDROID__)
JNIEnv** AttachTarget(JNIEnv** env) { return env; }
#else
void** AttachTarget(JNIEnv** env) { return reinterpret_cast<void**>(env); }
#endif

// Runs `use` with this thread's JNIEnv, attaching the thread for the while if it is not attached
// (a reference dropped on a thread Java never saw). Does nothing when the VM cannot be reached.
template <typename Use>
void WithEnv(JavaVM* vm, Use use) {
  // Only a thread attached here is detached again. One that came in attached may have Java frames
  // on its stack or other code holding its JNIEnv, so it is left as it was.
  void* env = nullptr;
  if (vm->GetEnv(&env, kJniVersion) == JNI_OK) {
    use(static_cast<JNIEnv*>(env));
    return;
  }
  JNIEnv* attached = nullptr;
  if (vm->AttachCurrentThread(AttachTarget(&attached), nullptr) != JNI_OK) return;
  use(attached);
  vm->DetachCurrentThread();
}

// A JNI local frame for the length of a scope: every local reference made inside is released at its
// end, on every path out.
class LocalFrame {
 public:
  // A failed push leaves a Java OutOfMemoryError pending, which is cleared because the failure
  // travels on as a C++ exception. Throwing from the constructor also means the destructor does
  // not run, so a frame that was not pushed is not popped.
  LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
    if (env_->PushLocalFrame(capacity) != JNI_OK) {
      env_->ExceptionClear();
      throw AndroidError("java.lang.OutOfMemoryError: no room for local references");
    }
  }
  ~LocalFrame() {
    if (open_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

  // Ends the frame now, keeping `kept` as a local reference of the enclosing frame.
  template <typename T>
  T Keep(T kept) {
    // Marked closed first, or the destructor would pop a second time and end the enclosing frame.
    // The reference returned replaces `kept`, which dies with this frame.
    open_ = false;
    return static_cast<T>(env_->PopLocalFrame(kept));
  }

 private:
  JNIEnv* env_;
  bool open_ = true;
};

bool IsReference(std::string_view descriptor) {
  return !descriptor.empty() && (descriptor[0] == 'L' || descriptor[0] == '[');
}

// A descriptor from Class.getName(): "int" -> "I", "[I" -> "[I", "java.lang.String" ->
// "Ljava/lang/String;", "[Ljava.lang.String;" -> "[Ljava/lang/String;".
std::string Descriptor(std::string name) {
  static constexpr std::pair<std::string_view, std::string_view> kPrimitives[] = {
      {"boolean", "Z"}, {"byte", "B"},  {"char", "C"},   {"short", "S"}, {"int", "I"},
      {"long", "J"},    {"float", "F"}, {"double", "D"}, {"void", "V"}};
  // Primitives have to be matched by name before anything else, since the fallback below would
  // turn "int" into "Lint;".
  for (const auto& [primitive, descriptor] : kPrimitives) {
    if (name == primitive) return std::string(descriptor);
  }
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  return name[0] == '[' ? name : "L" + name + ";";
}

// Joins descriptors without separators, as JNI expects: parameters {"I", "Ljava/lang/String;"}
// with result "V" give "(ILjava/lang/String;)V".
std::string Signature(const std::vector<std::string>& parameters, const std::string& result) {
  std::string signature = "(";
  for (const std::string& parameter : parameters) signature += parameter;
  return signature + ")" + result;
}

class JniRef;

}  // namespace

// What the bridge, its references and its callbacks share: the VM, the main thread's queue, and the
// classes and members of java.lang the bridge itself uses, looked up once.
struct JniAndroidBridge::Shared : std::enable_shared_from_this<JniAndroidBridge::Shared> {
  // Has to be owned by a shared_ptr, because Global calls shared_from_this() to give each
  // reference a share. The queue is held by reference, so it must outlive not just the bridge but
  // the last reference and callback as well.
  Shared(JavaVM* javaVm, eng::MainThreadQueue& queue) : vm(javaVm), mainThread(queue) {}
  // Runs when the last holder lets go, which may be a JniRef dropped after the bridge and on
  // another thread; hence WithEnv instead of a stored JNIEnv, which belongs to one thread.
  ~Shared() {
    WithEnv(vm, [this](JNIEnv* env) {
      for (jobject global : globals) env->DeleteGlobalRef(global);
    });
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  JNIEnv* Env() const {
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, kJniVersion);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (status == JNI_EDETACHED && vm->AttachCurrentThread(AttachTarget(&attached), nullptr) == JNI_OK) {
      return attached;
    }
    throw AndroidError("this thread cannot reach the Java VM");
  }

  // Throws the pending Java exception, if any, as AndroidError; the exception is cleared.
  void Check(JNIEnv* env) const {
    // Call this after a JNI call that can throw: with an exception pending, most JNI functions
    // must not be called, and the value just returned means nothing. The exception is cleared
    // before toString() is called for the same reason. Its text, such as
    // "java.lang.ClassNotFoundException: a.B", becomes the message of the AndroidError.
    if (env->ExceptionCheck() == JNI_FALSE) return;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "a Java exception";
    auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck() == JNI_TRUE) {
      env->ExceptionClear();  // its toString() threw too: the plain words must do
    } else if (description != nullptr) {
      text = Text(env, description);
      env->DeleteLocalRef(description);
    }
    env->DeleteLocalRef(thrown);
    throw AndroidError(text);
  }

  // Turns the local reference FindClass gives into a global one, as a local would die with the
  // constructor's frame. Each goes into `globals` at once, so that the destructor releases those
  // found so far if a later lookup throws. Names use slashes here, unlike in LoadClass.
  jclass SystemClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    Check(env);
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    globals.push_back(global);
    return global;
  }
  // A method ID is not a reference and needs no release, but it holds only while its class stays
  // loaded; the global references to the classes see to that.
  jmethodID Method(JNIEnv* env, jclass owner, const char* name, const char* signature, bool isStatic = false) const {
    jmethodID id = isStatic ? env->GetStaticMethodID(owner, name, signature) : env->GetMethodID(owner, name, signature);
    Check(env);
    return id;
  }

  std::string Text(JNIEnv* env, jstring text) const {
    // Copies the UTF-16 units instead of asking for UTF chars, because JNI's UTF is a modified
    // form that writes U+1F600 as two three-byte surrogates and U+0000 as two bytes. The length
    // counts units, so U+1F600 counts as 2.
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    Check(env);
    return Utf8FromUtf16(units);
  }
  jstring NewString(JNIEnv* env, std::string_view text) const {
    const std::vector<jchar> units = Utf16FromUtf8(text);
    jstring made = env->NewString(units.data(), static_cast<jsize>(units.size()));
    Check(env);
    return made;
  }
  std::string ClassName(JNIEnv* env, jclass javaClass) const {
    LocalFrame frame(env, 2);
    auto name = static_cast<jstring>(env->CallObjectMethod(javaClass, getName));
    Check(env);
    return Text(env, name);
  }

  // The class by its full name through the app's class loader, as a local reference.
  jclass LoadClass(JNIEnv* env, std::string_view className) const {
    // On Android, FindClass on a natively created thread searches the system loader, which does
    // not know the app's classes, so the stored loader is asked instead. It takes dotted names,
    // "java.lang.String" and not "java/lang/String". The name's reference is dropped before Check,
    // as DeleteLocalRef is allowed while an exception is pending.
    jstring name = NewString(env, className);
    auto found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
    env->DeleteLocalRef(name);
    Check(env);
    return found;
  }

  AndroidRef Global(JNIEnv* env, jobject local) const;
  jobject Unwrap(const AndroidRef& ref) const;

  // A Java value read by its runtime class (see the bridge's comment).
  AndroidValue Read(JNIEnv* env, jobject value) const {
    // The order matters: Integer is a Number, so it must be recognised before the Number test,
    // which refuses the remaining ones. An Integer 5 reads as int 5, a Long 5 throws AndroidError.
    // What matches none of the tests, a long[] for example, comes back as an AndroidRef.
    if (value == nullptr) return std::monostate{};
    if (env->IsInstanceOf(value, stringClass) == JNI_TRUE) return Text(env, static_cast<jstring>(value));
    if (env->IsInstanceOf(value, booleanClass) == JNI_TRUE) {
      const jboolean held = env->CallBooleanMethod(value, booleanValue);
      Check(env);
      return held == JNI_TRUE;
    }
    if (env->IsInstanceOf(value, integerClass) == JNI_TRUE) {
      const jint held = env->CallIntMethod(value, intValue);
      Check(env);
      return static_cast<int>(held);
    }
    if (env->IsInstanceOf(value, numberClass) == JNI_TRUE || env->IsInstanceOf(value, characterClass) == JNI_TRUE) {
      auto javaClass = static_cast<jclass>(env->GetObjectClass(value));
      const std::string name = ClassName(env, javaClass);
      env->DeleteLocalRef(javaClass);
      throw AndroidError(name +
                         " is a value the Android bridge does not carry (boolean, int, String, int[], String[])");
    }
    if (env->IsInstanceOf(value, intArrayClass) == JNI_TRUE) {
      auto array = static_cast<jintArray>(value);
      std::vector<jint> held(static_cast<size_t>(env->GetArrayLength(array)));
      env->GetIntArrayRegion(array, 0, static_cast<jsize>(held.size()), held.data());
      Check(env);
      return std::vector<int>(held.begin(), held.end());
    }
    if (env->IsInstanceOf(value, stringArrayClass) == JNI_TRUE) {
      auto array = static_cast<jobjectArray>(value);
      std::vector<std::string> held;
      const jsize length = env->GetArrayLength(array);
      held.reserve(static_cast<size_t>(length));
      for (jsize i = 0; i < length; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        Check(env);
        held.push_back(element != nullptr ? Text(env, element) : std::string());  // a null element reads as ""
        // Released on each round so that a long array does not use up the frame's local
        // references.
        env->DeleteLocalRef(element);
      }
      return held;
    }
    return Global(env, value);
  }

  // Whether `arg` can be passed as a parameter of that class and descriptor.
  bool Accepts(JNIEnv* env, jclass parameter, std::string_view descriptor, const AndroidValue& arg) const {
    // The match is strict, with no widening or boxing: an int fits a parameter of type int but not
    // long, Integer or Object, whereas a string fits String, CharSequence and Object. Null fits
    // any reference parameter, which is why it can leave several overloads in the running. The
    // descriptor test keeps primitive parameter classes away from the class comparisons.
    return std::visit(
        [&](const auto& held) -> bool {
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            return IsReference(descriptor);
          } else if constexpr (std::is_same_v<T, bool>) {
            return descriptor == "Z";
          } else if constexpr (std::is_same_v<T, int>) {
            return descriptor == "I";
          } else if constexpr (std::is_same_v<T, std::string>) {
            return IsReference(descriptor) && env->IsAssignableFrom(stringClass, parameter) == JNI_TRUE;
          } else if constexpr (std::is_same_v<T, AndroidRef>) {
            return IsReference(descriptor) &&
                   (held == nullptr || env->IsInstanceOf(Unwrap(held), parameter) == JNI_TRUE);
          } else if constexpr (std::is_same_v<T, std::vector<int>>) {
            return IsReference(descriptor) && env->IsAssignableFrom(intArrayClass, parameter) == JNI_TRUE;
          } else {
            return IsReference(descriptor) && env->IsAssignableFrom(stringArrayClass, parameter) == JNI_TRUE;
          }
        },
        arg);
  }

  // The argument as a Java value; what it makes are local references of the current frame.
  jvalue ToJava(JNIEnv* env, const AndroidValue& arg) const {
    // Call this inside a LocalFrame that stays open until the Java call has returned, since
    // strings and arrays made here are held by nothing else. An empty vector becomes an array of
    // length 0, not null; std::monostate and a null AndroidRef are what give null.
    jvalue value{};
    std::visit(
        [&](const auto& held) {
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            value.l = nullptr;
          } else if constexpr (std::is_same_v<T, bool>) {
            value.z = held ? JNI_TRUE : JNI_FALSE;
          } else if constexpr (std::is_same_v<T, int>) {
            value.i = held;
          } else if constexpr (std::is_same_v<T, std::string>) {
            value.l = NewString(env, held);
          } else if constexpr (std::is_same_v<T, AndroidRef>) {
            value.l = Unwrap(held);
          } else if constexpr (std::is_same_v<T, std::vector<int>>) {
            jintArray array = env->NewIntArray(static_cast<jsize>(held.size()));
            Check(env);
            const std::vector<jint> elements(held.begin(), held.end());
            env->SetIntArrayRegion(array, 0, static_cast<jsize>(elements.size()), elements.data());
            Check(env);
            value.l = array;
          } else {
            jobjectArray array = env->NewObjectArray(static_cast<jsize>(held.size()), stringClass, nullptr);
            Check(env);
            for (size_t i = 0; i < held.size(); ++i) {
              jstring element = NewString(env, held[i]);
              env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
              env->DeleteLocalRef(element);
              Check(env);
            }
            value.l = array;
          }
        },
        arg);
    return value;
  }

  std::vector<jvalue> ToJava(JNIEnv* env, std::span<const AndroidValue> args) const {
    std::vector<jvalue> values;
    values.reserve(args.size());
    for (const AndroidValue& arg : args) values.push_back(ToJava(env, arg));
    return values;
  }

  struct Chosen {
    std::vector<std::string> parameters;  // descriptors
    std::string result;                   // descriptor; "V" for a constructor
    std::string Signature() const { return jni::Signature(parameters, result); }
  };

  // The public method (or, with an empty name, constructor) of `javaClass` that `args` fit best.
  Chosen Choose(JNIEnv* env, jclass javaClass, std::string_view name, bool isStatic,
                std::span<const AndroidValue> args) const {
    // Works in two passes. The first keeps the public members with the right name, static modifier
    // and parameter count whose parameters accept the arguments; the second picks the one with the
    // narrowest parameters. The result type plays no part in the choice. getMethods includes
    // inherited public methods, while getConstructors gives those of the class itself.
    const bool constructor = name.empty();
    LocalFrame frame(env, 32);
    auto members =
        static_cast<jobjectArray>(env->CallObjectMethod(javaClass, constructor ? getConstructors : getMethods));
    Check(env);
    struct Candidate {
      jobjectArray types;  // a local reference of `frame`
      Chosen chosen;
    };
    std::vector<Candidate> fits;
    const jsize count = env->GetArrayLength(members);
    for (jsize i = 0; i < count; ++i) {
      // One frame for each member, so that a class with hundreds of methods does not pile up
      // references. A rejected member's references go at `continue`, and one that fits carries
      // just its `types` array out through Keep.
      LocalFrame member(env, 16);
      jobject candidate = env->GetObjectArrayElement(members, i);
      Check(env);
      if (!constructor) {
        auto methodName = static_cast<jstring>(env->CallObjectMethod(candidate, methodGetName));
        Check(env);
        const jint modifiers = env->CallIntMethod(candidate, methodModifiers);
        Check(env);
        if (Text(env, methodName) != name || ((modifiers & kStaticModifier) != 0) != isStatic) continue;
      }
      auto types = static_cast<jobjectArray>(
          env->CallObjectMethod(candidate, constructor ? constructorParameters : methodParameters));
      Check(env);
      // Varargs get no special treatment, as reflection reports them as one array parameter:
      // format(String, Object...) counts as 2 and is passed over when three arguments are given.
      if (env->GetArrayLength(types) != static_cast<jsize>(args.size())) continue;
      Chosen chosen;
      bool fit = true;
      for (size_t a = 0; a < args.size() && fit; ++a) {
        auto type = static_cast<jclass>(env->GetObjectArrayElement(types, static_cast<jsize>(a)));
        Check(env);
        chosen.parameters.push_back(Descriptor(ClassName(env, type)));
        fit = Accepts(env, type, chosen.parameters.back(), args[a]);
        env->DeleteLocalRef(type);
      }
      if (!fit) continue;
      if (constructor) {
        chosen.result = "V";
      } else {
        auto result = static_cast<jclass>(env->CallObjectMethod(candidate, methodReturnType));
        Check(env);
        chosen.result = Descriptor(ClassName(env, result));
      }
      if (fits.size() >= 16) env->EnsureLocalCapacity(static_cast<jint>(fits.size()) + 16);
      fits.push_back(Candidate{member.Keep(types), std::move(chosen)});
    }
    const std::string what =
        constructor ? ClassName(env, javaClass) + " constructor"
                    : fmt::format("{}method {}.{}", isStatic ? "static " : "", ClassName(env, javaClass), name);
    if (fits.empty()) {
      throw AndroidError(fmt::format("java.lang.NoSuchMethodError: no public {} takes ({})", what, Describe(args)));
    }
    // The most specific: each of its parameters can be passed as the other's.
    auto atLeastAsSpecific = [&](const Candidate& a, const Candidate& b) {
      for (size_t p = 0; p < args.size(); ++p) {
        if (a.chosen.parameters[p] == b.chosen.parameters[p]) continue;
        if (!IsReference(a.chosen.parameters[p]) || !IsReference(b.chosen.parameters[p])) return false;
        LocalFrame pair(env, 2);
        auto from = static_cast<jclass>(env->GetObjectArrayElement(a.types, static_cast<jsize>(p)));
        Check(env);
        auto to = static_cast<jclass>(env->GetObjectArrayElement(b.types, static_cast<jsize>(p)));
        Check(env);
        if (env->IsAssignableFrom(from, to) == JNI_FALSE) return false;
      }
      return true;
    };
    // Suppose f(Object) and f(String) both fit one String argument. String can be passed as Object
    // but not the reverse, so f(String) is at least as specific as both and wins. Null given to
    // f(String) and f(Integer) leaves neither ahead, and the search ends in the exception below.
    // Candidates with identical parameters tie, and the one met first is returned.
    for (const Candidate& candidate : fits) {
      bool best = true;
      for (const Candidate& other : fits) best = best && atLeastAsSpecific(candidate, other);
      if (best) return candidate.chosen;
    }
    throw AndroidError(
        fmt::format("more than one public {} takes ({}); none is the most specific", what, Describe(args)));
  }

  static std::string Describe(std::span<const AndroidValue> args) {
    std::string list;
    for (const AndroidValue& arg : args) {
      if (!list.empty()) list += ", ";
      // Indexed by the alternative held, so the words have to stay in the order of AndroidValue's
      // types.
      static constexpr std::string_view kKinds[] = {"null", "boolean", "int", "String", "object", "int[]", "String[]"};
      list += kKinds[arg.index()];
    }
    return list;
  }

  // Calls the chosen method on `target` (a class for a static one).
  AndroidValue Invoke(JNIEnv* env, jobject target, std::string_view name, bool isStatic,
                      std::span<const AndroidValue> args) const {
    // Leaves room for each argument's Java value and for the string being put into a String[],
    // besides the class and the result. All these references go when the frame closes, by which
    // time Read has copied the result or made a global reference of it.
    LocalFrame frame(env, 16 + 2 * static_cast<jint>(args.size()));
    jclass javaClass = isStatic ? static_cast<jclass>(target) : env->GetObjectClass(target);
    const Chosen chosen = Choose(env, javaClass, name, isStatic, args);
    // An uncarried primitive result is refused by its declared type, before the method runs and
    // has effects; one returning long ends here with "J". A boxed value is seen only in Read,
    // after the call: a method declared to return Object that yields a Long has already run when
    // the AndroidError comes.
    const char kind = chosen.result[0];
    if (kind != 'V' && kind != 'Z' && kind != 'I' && !IsReference(chosen.result)) {
      throw AndroidError(fmt::format("{} returns {}, a value the Android bridge does not carry", name, chosen.result));
    }
    const std::string nameText(name);
    const std::string signature = chosen.Signature();
    const jmethodID method = isStatic ? env->GetStaticMethodID(javaClass, nameText.c_str(), signature.c_str())
                                      : env->GetMethodID(javaClass, nameText.c_str(), signature.c_str());
    Check(env);
    const std::vector<jvalue> values = ToJava(env, args);
    const jvalue* passed = values.data();
    auto cls = static_cast<jclass>(target);
    switch (kind) {
      case 'V':
        isStatic ? env->CallStaticVoidMethodA(cls, method, passed) : env->CallVoidMethodA(target, method, passed);
        Check(env);
        return std::monostate{};
      case 'Z': {
        const jboolean result = isStatic ? env->CallStaticBooleanMethodA(cls, method, passed)
                                         : env->CallBooleanMethodA(target, method, passed);
        Check(env);
        return result == JNI_TRUE;
      }
      case 'I': {
        const jint result =
            isStatic ? env->CallStaticIntMethodA(cls, method, passed) : env->CallIntMethodA(target, method, passed);
        Check(env);
        return static_cast<int>(result);
      }
      default: {
        jobject result = isStatic ? env->CallStaticObjectMethodA(cls, method, passed)
                                  : env->CallObjectMethodA(target, method, passed);
        Check(env);
        return Read(env, result);
      }
    }
  }

  JavaVM* vm;
  eng::MainThreadQueue& mainThread;
  std::vector<jobject> globals;  // released with this
  jobject loader = nullptr;
  jclass classClass = nullptr, stringClass = nullptr, booleanClass = nullptr, integerClass = nullptr,
         numberClass = nullptr, characterClass = nullptr, intArrayClass = nullptr, stringArrayClass = nullptr,
         callbackClass = nullptr;
  jmethodID toString = nullptr, getName = nullptr, getMethods = nullptr, getConstructors = nullptr, getField = nullptr,
            methodGetName = nullptr, methodModifiers = nullptr, methodParameters = nullptr, methodReturnType = nullptr,
            constructorParameters = nullptr, fieldType = nullptr, fieldModifiers = nullptr, loadClass = nullptr,
            booleanValue = nullptr, intValue = nullptr, callbackNew = nullptr, callbackRelease = nullptr;
};

namespace {

// A global reference the game holds; released when its last AndroidRef goes.
class JniRef : public AndroidObject {
 public:
  // Takes ownership of `global`, which must be a global reference made for this object alone,
  // since the destructor deletes it.
  JniRef(std::shared_ptr<const JniAndroidBridge::Shared> shared, jobject global)
      : shared_(std::move(shared)), global_(global) {}
  ~JniRef() override {
    WithEnv(shared_->vm, [this](JNIEnv* env) { env->DeleteGlobalRef(global_); });
  }
  JniRef(const JniRef&) = delete;
  JniRef& operator=(const JniRef&) = delete;

  std::string ToString() const override {
    JNIEnv* env = shared_->Env();
    LocalFrame frame(env, 2);
    auto text = static_cast<jstring>(env->CallObjectMethod(global_, shared_->toString));
    shared_->Check(env);
    return text != nullptr ? shared_->Text(env, text) : "null";
  }
  jobject Get() const { return global_; }

 protected:
  const JniAndroidBridge::Shared& Owner() const { return *shared_; }

 private:
  std::shared_ptr<const JniAndroidBridge::Shared> shared_;
  jobject global_;
};

// The game's side of a NativeCallback: the function to post, by the handle the Java object holds.
struct CallbackEntry {
  // Keeps the bridge's data alive for NativeCall even after the bridge itself is gone.
  std::shared_ptr<const JniAndroidBridge::Shared> shared;
  JavaCallback onCall;
};

class CallbackRegistry {
 public:
  jlong Add(std::shared_ptr<CallbackEntry> entry) {
    std::lock_guard lock(mutex_);
    // Handles are not reused, so a late call finds nothing instead of another callback: once
    // handle 1 is removed, the next Add still gives 2 or more.
    const jlong handle = next_++;
    entries_.emplace(handle, std::move(entry));
    return handle;
  }
  std::shared_ptr<CallbackEntry> Find(jlong handle) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(handle);
    return found != entries_.end() ? found->second : nullptr;
  }
  void Remove(jlong handle) {
    // Declared before the lock, and so destroyed after it is released. Freeing the entry destroys
    // whatever the function captured, and if that includes another CallbackRef, its destructor
    // comes back into Remove, which would deadlock on the held mutex.
    std::shared_ptr<CallbackEntry> removed;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(handle);
    if (found == entries_.end()) return;
    removed = std::move(found->second);
    entries_.erase(found);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<jlong, std::shared_ptr<CallbackEntry>> entries_;
  jlong next_ = 1;  // 0 is the Java side's "released"
};

CallbackRegistry& Callbacks() {
  // Never destroyed: a Java thread may still call in while the process exits.
  static auto* registry = new CallbackRegistry;
  return *registry;
}

// The reference to a NativeCallback. Dropping it first tells the Java object, which waits for a call
// in progress on another thread, then forgets the function, on this thread.
class CallbackRef : public JniRef {
 public:
  CallbackRef(std::shared_ptr<const JniAndroidBridge::Shared> shared, jobject global, jlong handle)
      : JniRef(std::move(shared), global), handle_(handle) {}
  ~CallbackRef() override {
    WithEnv(Owner().vm, [this](JNIEnv* env) {
      env->CallVoidMethod(Get(), Owner().callbackRelease);
      // A destructor cannot pass the exception on, and left pending it would upset the next JNI
      // call on this thread.
      env->ExceptionClear();
    });
    // Drops the registry's share of the entry. Calls already posted hold weak pointers, so they
    // find it gone and do nothing when their turn comes.
    Callbacks().Remove(handle_);
  }
  CallbackRef(const CallbackRef&) = delete;
  CallbackRef& operator=(const CallbackRef&) = delete;

 private:
  jlong handle_;
};

// NativeCallback.nativeCall(long, Object[]), on whichever Java thread called.
void JNICALL NativeCall(JNIEnv* env, jclass /*callbackClass*/, jlong handle, jobjectArray args) {
  // The shared_ptr keeps the entry and the bridge's data in place through the conversion. A handle
  // that is no longer registered means the callback was dropped, and the call is ignored.
  const std::shared_ptr<CallbackEntry> entry = Callbacks().Find(handle);
  if (entry == nullptr) return;
  try {
    const JniAndroidBridge::Shared& shared = *entry->shared;
    std::vector<AndroidValue> values;
    const jsize count = args != nullptr ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
      LocalFrame frame(env, 8);
      jobject arg = env->GetObjectArrayElement(args, i);
      shared.Check(env);
      values.push_back(shared.Read(env, arg));
    }
    // The arguments were converted above because `args` and its elements are local references,
    // good just on this thread and until this function returns. The posted call keeps a weak
    // pointer so that it cannot prolong the callback; `live` then holds the entry while onCall
    // runs, even if the function drops its own reference.
    const std::weak_ptr<CallbackEntry> weak = entry;
    shared.mainThread.Post(weak, [weak, values = std::move(values)] {
      if (const auto live = weak.lock()) live->onCall(values);
    });
  } catch (const std::exception& error) {
    // Nothing of C++ may unwind into Java: the caller gets an exception of its own.
    jclass illegal = env->FindClass("java/lang/IllegalArgumentException");
    if (illegal != nullptr) env->ThrowNew(illegal, error.what());
  }
}

}  // namespace

AndroidRef JniAndroidBridge::Shared::Global(JNIEnv* env, jobject local) const {
  if (local == nullptr) return nullptr;
  return std::make_shared<JniRef>(shared_from_this(), env->NewGlobalRef(local));
}

jobject JniAndroidBridge::Shared::Unwrap(const AndroidRef& ref) const {
  if (ref == nullptr) return nullptr;
  // An AndroidRef may hold another kind of AndroidObject, such as one from a different bridge,
  // which has no Java reference to give. A CallbackRef passes, being a JniRef, so callbacks can be
  // given to Java as arguments.
  const auto* held = dynamic_cast<const JniRef*>(ref.get());
  if (held == nullptr) throw AndroidError("not a reference of the JNI bridge");
  return held->Get();
}

JniAndroidBridge::JniAndroidBridge(JavaVM* vm, jobject classLoader, eng::MainThreadQueue& mainThread)
    : shared_(std::make_shared<Shared>(vm, mainThread)) {
  // The order of the steps counts: member lookups need their classes, and the callback class needs
  // `loader` and loadClass. If a later step throws, shared_ is already constructed and its
  // destruction releases the references gathered so far.
  Shared& s = *shared_;
  JNIEnv* env = s.Env();
  LocalFrame frame(env, 16);
  s.classClass = s.SystemClass(env, "java/lang/Class");
  s.stringClass = s.SystemClass(env, "java/lang/String");
  s.booleanClass = s.SystemClass(env, "java/lang/Boolean");
  s.integerClass = s.SystemClass(env, "java/lang/Integer");
  s.numberClass = s.SystemClass(env, "java/lang/Number");
  s.characterClass = s.SystemClass(env, "java/lang/Character");
  s.intArrayClass = s.SystemClass(env, "[I");
  s.stringArrayClass = s.SystemClass(env, "[Ljava/lang/String;");
  const jclass objectClass = s.SystemClass(env, "java/lang/Object");
  const jclass methodClass = s.SystemClass(env, "java/lang/reflect/Method");
  const jclass constructorClass = s.SystemClass(env, "java/lang/reflect/Constructor");
  const jclass fieldClass = s.SystemClass(env, "java/lang/reflect/Field");
  const jclass loaderClass = s.SystemClass(env, "java/lang/ClassLoader");
  s.toString = s.Method(env, objectClass, "toString", "()Ljava/lang/String;");
  s.getName = s.Method(env, s.classClass, "getName", "()Ljava/lang/String;");
  s.getMethods = s.Method(env, s.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
  s.getConstructors = s.Method(env, s.classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
  s.getField = s.Method(env, s.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  s.fieldModifiers = s.Method(env, fieldClass, "getModifiers", "()I");
  s.fieldType = s.Method(env, fieldClass, "getType", "()Ljava/lang/Class;");
  s.methodGetName = s.Method(env, methodClass, "getName", "()Ljava/lang/String;");
  s.methodModifiers = s.Method(env, methodClass, "getModifiers", "()I");
  s.methodParameters = s.Method(env, methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  s.methodReturnType = s.Method(env, methodClass, "getReturnType", "()Ljava/lang/Class;");
  s.constructorParameters = s.Method(env, constructorClass, "getParameterTypes", "()[Ljava/lang/Class;");
  s.loadClass = s.Method(env, loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  s.booleanValue = s.Method(env, s.booleanClass, "booleanValue", "()Z");
  s.intValue = s.Method(env, s.integerClass, "intValue", "()I");
  jobject loader = classLoader;
  // When the caller gives no loader, the system class loader is used, which on a JDK searches the
  // class path.
  if (loader == nullptr) {
    loader = env->CallStaticObjectMethod(
        loaderClass, s.Method(env, loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;", true));
    s.Check(env);
  }
  s.loader = env->NewGlobalRef(loader);
  s.globals.push_back(s.loader);

  s.callbackClass = static_cast<jclass>(env->NewGlobalRef(s.LoadClass(env, kCallbackClass)));
  s.globals.push_back(s.callbackClass);
  s.callbackNew = s.Method(env, s.callbackClass, "<init>", "(J)V");
  s.callbackRelease = s.Method(env, s.callbackClass, "release", "()V");
  JNINativeMethod natives[] = {{const_cast<char*>("nativeCall"), const_cast<char*>("(J[Ljava/lang/Object;)V"),
                                reinterpret_cast<void*>(&NativeCall)}};
  // Ties NativeCall to the Java method by name and signature. It has to come before the first
  // NewCallback, as nativeCall would otherwise have no implementation to run.
  env->RegisterNatives(s.callbackClass, natives, 1);
  s.Check(env);
}

JniAndroidBridge::~JniAndroidBridge() = default;

AndroidRef JniAndroidBridge::FindClass(std::string_view className) {
  const Shared& s = *shared_;
  JNIEnv* env = s.Env();
  LocalFrame frame(env, 4);
  return s.Global(env, s.LoadClass(env, className));
}

AndroidValue JniAndroidBridge::GetStatic(const AndroidRef& javaClass, std::string_view field) {
  const Shared& s = *shared_;
  JNIEnv* env = s.Env();
  auto cls = static_cast<jclass>(s.Unwrap(javaClass));
  if (cls == nullptr) throw AndroidError("java.lang.NullPointerException: no class to read " + std::string(field));
  LocalFrame frame(env, 8);
  // Reflection supplies the declared type, which GetStaticFieldID needs and the caller does not
  // give. For android.os.Build$VERSION and SDK_INT, getType() says "int", the descriptor is "I"
  // and the int branch returns the value. getField sees public fields only, inherited ones
  // included.
  jobject reflected = env->CallObjectMethod(cls, s.getField, s.NewString(env, field));
  s.Check(env);
  const jint modifiers = env->CallIntMethod(reflected, s.fieldModifiers);
  s.Check(env);
  if ((modifiers & kStaticModifier) == 0) {
    throw AndroidError(fmt::format("{}.{} is not a static field", s.ClassName(env, cls), field));
  }
  auto type = static_cast<jclass>(env->CallObjectMethod(reflected, s.fieldType));
  s.Check(env);
  const std::string descriptor = Descriptor(s.ClassName(env, type));
  const std::string name(field);
  const jfieldID id = env->GetStaticFieldID(cls, name.c_str(), descriptor.c_str());
  s.Check(env);
  if (descriptor == "Z") return env->GetStaticBooleanField(cls, id) == JNI_TRUE;
  if (descriptor == "I") return static_cast<int>(env->GetStaticIntField(cls, id));
  if (!IsReference(descriptor)) {
    throw AndroidError(fmt::format("{} is of type {}, a value the Android bridge does not carry", name, descriptor));
  }
  return s.Read(env, env->GetStaticObjectField(cls, id));
}

AndroidValue JniAndroidBridge::CallStatic(const AndroidRef& javaClass, std::string_view method,
                                          std::span<const AndroidValue> args) {
  jobject cls = shared_->Unwrap(javaClass);
  if (cls == nullptr) throw AndroidError("java.lang.NullPointerException: no class to call " + std::string(method));
  return shared_->Invoke(shared_->Env(), cls, method, /*isStatic=*/true, args);
}

AndroidValue JniAndroidBridge::Call(const AndroidRef& object, std::string_view method,
                                    std::span<const AndroidValue> args) {
  jobject target = shared_->Unwrap(object);
  // A null target must be stopped here: JNI does not check for it, and GetObjectClass on null can
  // take the process down.
  if (target == nullptr)
    throw AndroidError("java.lang.NullPointerException: calling " + std::string(method) + " on null");
  return shared_->Invoke(shared_->Env(), target, method, /*isStatic=*/false, args);
}

AndroidRef JniAndroidBridge::New(const AndroidRef& javaClass, std::span<const AndroidValue> args) {
  const Shared& s = *shared_;
  auto cls = static_cast<jclass>(s.Unwrap(javaClass));
  if (cls == nullptr) throw AndroidError("java.lang.NullPointerException: no class to construct");
  JNIEnv* env = s.Env();
  LocalFrame frame(env, 16 + 2 * static_cast<jint>(args.size()));
  // The empty name makes Choose look at constructors, and its "V" result matches JNI, where
  // "<init>" returns nothing: a constructor taking one int gives "(I)V".
  const Shared::Chosen chosen = s.Choose(env, cls, {}, /*isStatic=*/false, args);
  const jmethodID constructor = env->GetMethodID(cls, "<init>", chosen.Signature().c_str());
  s.Check(env);
  const std::vector<jvalue> values = s.ToJava(env, args);
  jobject made = env->NewObjectA(cls, constructor, values.data());
  s.Check(env);
  return s.Global(env, made);
}

AndroidRef JniAndroidBridge::NewCallback(JavaCallback onCall) {
  const Shared& s = *shared_;
  JNIEnv* env = s.Env();
  LocalFrame frame(env, 2);
  // Registered first, because the Java constructor takes the handle. Once the CallbackRef exists,
  // its destructor is what removes the entry, so a function that captures its own AndroidRef keeps
  // itself registered for good.
  const jlong handle = Callbacks().Add(std::make_shared<CallbackEntry>(CallbackEntry{shared_, std::move(onCall)}));
  jobject callback = env->NewObject(s.callbackClass, s.callbackNew, handle);
  try {
    s.Check(env);
  } catch (...) {
    // No CallbackRef exists yet to remove the entry, so it is taken out by hand.
    Callbacks().Remove(handle);
    throw;
  }
  return std::make_shared<CallbackRef>(shared_, env->NewGlobalRef(callback), handle);
}

}  // namespace platform::jni
