package co.ketterblu.lagovine;

import java.util.ArrayList;
import java.util.List;

/**
 * The Java side of the message bridge, as the JVM tests see it: it loads the game library,
 * hands envelopes to the native method and records every message the library sends back.
 */
public final class AndroidNDKHelper {
    static {
        System.loadLibrary("lagovine");
    }

    private static final List<String> received = new ArrayList<>();

    private AndroidNDKHelper() {}

    /** Makes sure the library is loaded (running this class's initialiser). */
    public static void load() {}

    /** One envelope for the library, handled on the calling thread. */
    public static native void CPPNativeCallHandler(String json);

    /** Called by the library, on whatever thread sent the message. */
    public static void RecieveCppMessage(String json) {
        synchronized (received) {
            received.add(json);
        }
    }

    /** Everything received since the last call, in arrival order. */
    public static List<String> takeReceived() {
        synchronized (received) {
            List<String> out = new ArrayList<>(received);
            received.clear();
            return out;
        }
    }
}
