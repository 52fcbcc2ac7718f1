// JNI face of the game library: JNI_OnLoad and the natives of the Java host
// class org.skybolt.host.SkyboltHost. Every call is forwarded to the library's
// plain entry points; the host class's static "is_open_music" is reached back
// through the stored virtual machine.

#include <jni.h>

#include <memory>
#include <optional>

#include "game/app/HostBridge.h"
#include "game/app/HostPaths.h"
#include "game/app/NativeEntry.h"

namespace {

JavaVM* g_vm = nullptr;
constexpr const char* kHostClass = "org/skybolt/host/SkyboltHost";

JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    if (g_vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// Asks the Java host class; a class or method that is missing counts as "no answer".
class JniHostBridge : public skybolt::HostBridge {
public:
    std::optional<int> isOpenMusic() override {
        JNIEnv* env = currentEnv();
        if (!env) return std::nullopt;
        jclass cls = env->FindClass(kHostClass);
        if (!cls) {
            env->ExceptionClear();
            return std::nullopt;
        }
        jmethodID method = env->GetStaticMethodID(cls, "is_open_music", "()I");
        if (!method) {
            env->ExceptionClear();
            env->DeleteLocalRef(cls);
            return std::nullopt;
        }
        jint answer = env->CallStaticIntMethod(cls, method);
        bool failed = env->ExceptionCheck();
        if (failed) env->ExceptionClear();
        env->DeleteLocalRef(cls);
        if (failed) return std::nullopt;
        return int(answer);
    }
};

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    g_vm = vm;
    skybolt::setHostBridge(std::make_shared<JniHostBridge>());
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    // A Java host passes no options: resources and saves come from the environment.
    if (!skybolt::nativeInitialised()) skybolt::configureFromEnvironment();
    skybolt::nativeInit(width, height);
}

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeRender(JNIEnv*, jclass) { skybolt::nativeRender(); }

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeSetFrameTime(JNIEnv*, jclass, jfloat seconds) {
    skybolt::nativeSetFrameTime(seconds);
}

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeTouch(JNIEnv*, jclass, jint phase, jfloat x, jfloat y) {
    skybolt::nativeTouch(phase, x, y);
}

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeAccelerometer(JNIEnv*, jclass, jfloat x, jfloat y,
                                                                             jfloat z, jdouble time) {
    skybolt::nativeAccelerometer(x, y, z, time);
}

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeBackKey(JNIEnv*, jclass) { skybolt::nativeBackKey(); }

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeOnPause(JNIEnv*, jclass) { skybolt::nativeOnPause(); }

JNIEXPORT void JNICALL Java_org_skybolt_host_SkyboltHost_nativeOnResume(JNIEnv*, jclass) { skybolt::nativeOnResume(); }

JNIEXPORT jstring JNICALL Java_org_skybolt_host_SkyboltHost_nativeDump(JNIEnv* env, jclass) {
    const std::string dump = skybolt::nativeDump();
    return env->NewStringUTF(dump.c_str());
}

}  // extern "C"
