import org.skybolt.host.SkyboltHost;

/**
 * Drives the game library through JNI the way a phone host does: surface
 * created, frames rendered at a fixed 1/60 s, the surface re-created once.
 * Arguments: "answer" (host has is_open_music, answering 0) or "silent".
 */
public final class HostTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) SkyboltHost.nativeRender();
    }

    private static boolean has(String dump, String text) { return dump.contains(text); }

    public static void main(String[] args) {
        boolean answering = args.length > 0 && args[0].equals("answer");
        SkyboltHost.musicAnswer = 0;
        SkyboltHost.nativeSetFrameTime(1.0f / 60.0f);
        SkyboltHost.nativeInit(720, 1200);
        frames(2);
        String start = SkyboltHost.nativeDump();
        check(has(start, "\"scene\":\"StartScene\""), "start scene runs first: " + start.substring(0, Math.min(200, start.length())));
        if (answering) {
            check(SkyboltHost.musicQuestions == 1, "is_open_music asked once, was " + SkyboltHost.musicQuestions);
            check(has(start, "\"soundOn\":false"), "host answering 0 turns sound off");
        } else {
            check(SkyboltHost.musicQuestions == 0, "no question without the method");
        }
        check(has(start, "\"shengyin\":") && has(start, "\"ismusicon\":"), "start-up flags in the store");

        frames(8 * 60);
        String menu = SkyboltHost.nativeDump();
        check(has(menu, "\"scene\":\"CMainUIScene\""), "main menu after 8 s");

        SkyboltHost.nativeOnPause();
        SkyboltHost.nativeOnResume();
        SkyboltHost.nativeInit(720, 1200);  // the surface was re-created
        frames(1);
        String again = SkyboltHost.nativeDump();
        check(has(again, "\"event_come_to_foreground\":1"), "re-created surface posts the notification once");
        check(has(again, "\"scene\":\"CMainUIScene\""), "no second application: still the main menu");
        if (answering) check(SkyboltHost.musicQuestions == 1, "the question is not asked again");

        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("JNI host test passed (" + (answering ? "answer" : "silent") + ")");
    }
}
