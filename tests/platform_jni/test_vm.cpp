#include "test_vm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace platform::jni::testing {
namespace {

std::mutex outputMutex;
std::string output;

// The VM's "vfprintf" hook: what it prints is kept, and shown as it would have been.
jint JNICALL Record(FILE* stream, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char line[4096];
  const int length = std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  {
    std::lock_guard lock(outputMutex);
    output += line;
  }
  return std::vfprintf(stream, format, args) >= 0 ? length : -1;
}

}  // namespace

JavaVM* TestVm() {
  static JavaVM* vm = [] {
    std::string classPath = "-Djava.class.path=" EXITROW_JNI_TEST_CLASSPATH;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx48m"), nullptr},
        {const_cast<char*>("-Xss1m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&Record)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
      throw std::runtime_error("the Java VM did not start");
    }
    return created;
  }();
  return vm;
}

std::string VmOutput() {
  std::lock_guard lock(outputMutex);
  return output;
}

}  // namespace platform::jni::testing

// Under the leak checker (the asan preset): what the VM allocates for itself, and the zip reader of
// its class path, it keeps until the process ends. Only their own allocators are named, so a leak of
// the bridge's is still reported.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:os::malloc\nleak:os::strdup\nleak:os::realloc\nleak:libzip.so\nleak:libz.so\n";
}
