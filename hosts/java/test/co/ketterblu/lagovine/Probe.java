package co.ketterblu.lagovine;

/** Test-only view into the loaded game library: its store, log, view size and sender. */
public final class Probe {
    static {
        // The game library first, so its load hook runs while the helper class initialises.
        AndroidNDKHelper.load();
        System.loadLibrary("lagovine_jniprobe");
    }

    private Probe() {}

    /** The stored text of a key, or null when it was never stored. */
    public static native String storedRaw(String key);

    public static native boolean storedBool(String key);

    public static native int storedInt(String key);

    public static native String storedString(String key);

    /** Creates a director when none runs, and sets its view size in pixels. */
    public static native void setFrame(int width, int height);

    /** Ends the director that setFrame created. */
    public static native void dropDirector();

    /** Engine log lines since the last call. */
    public static native String[] takeLog();

    /** Store writes ("key=text") since the last call. */
    public static native String[] takeWrites();

    /** SendMessageWithParams on this thread; paramKey null sends no parameters. */
    public static native void send(String name, String paramKey, String paramValue);

    /** SendMessageWithParams on a thread that native code starts, and waits for. */
    public static native void sendFromNativeThread(String name);
}
