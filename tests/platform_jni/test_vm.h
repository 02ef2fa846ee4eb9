#pragma once

#include <jni.h>

#include <string>

namespace platform::jni::testing {

// The test process's one Java VM, started on first use on the calling thread with the test's Java
// classes, the JNI checks (-Xcheck:jni) and a small heap, so that references the bridge leaks end in
// an OutOfMemoryError within a short run.
JavaVM* TestVm();

// Everything the VM has printed so far (its warnings among it), in order.
std::string VmOutput();

}  // namespace platform::jni::testing
