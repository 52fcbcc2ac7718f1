package org.skybolt.host;

/** The Java face of the game library, as a phone host would declare it. */
public final class SkyboltHost {
    static { System.loadLibrary("skybolt"); }

    /** What this host answers when the game asks whether sound is wanted. */
    public static int musicAnswer = 0;
    public static int musicQuestions = 0;

    public static int is_open_music() {
        musicQuestions++;
        return musicAnswer;
    }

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
