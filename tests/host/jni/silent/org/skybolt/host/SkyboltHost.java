package org.skybolt.host;

/** A host class without "is_open_music": the game must skip the question. */
public final class SkyboltHost {
    static { System.loadLibrary("skybolt"); }

    public static int musicAnswer = -1;
    public static int musicQuestions = 0;

    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeSetFrameTime(float seconds);
    public static native void nativeTouch(int phase, float x, float y);
    public static native void nativeAccelerometer(float x, float y, float z, double time);
    public static native void nativeBackKey();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native String nativeDump();

    private SkyboltHost() {}
}
