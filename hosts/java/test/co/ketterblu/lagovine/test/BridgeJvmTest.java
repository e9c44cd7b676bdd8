package co.ketterblu.lagovine.test;

import co.ketterblu.lagovine.AndroidNDKHelper;
import co.ketterblu.lagovine.Probe;

import java.io.File;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.regex.Pattern;

/**
 * Drives envelopes through the game library's native method in a real JVM and checks the
 * stored keys, the engine log and the messages sent back. Exits non-zero on any failure.
 */
public final class BridgeJvmTest {
    private static final String HIDE_AD = "{\"calling_method_name\":\"hideAd\"}";
    private static final String[] VIDEO_CODES = {
        "10", "11", "12", "13", "20", "21", "22", "23", "30", "31", "32", "33"
    };
    private static final String CHILD_MODE = "broken-text-child";

    private static final List<String> failures = new ArrayList<>();

    private BridgeJvmTest() {}

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
            System.out.println("FAIL: " + what);
        }
    }

    private static String envelope(String name, String bundleId) {
        return "{\"calling_method_name\":\"" + name + "\",\"calling_method_params\":{\"bundleid\":\""
                + bundleId + "\"}}";
    }

    private static List<String> writes() {
        return Arrays.asList(Probe.takeWrites());
    }

    private static List<String> log() {
        return Arrays.asList(Probe.takeLog());
    }

    private static void clearRecords() {
        Probe.takeWrites();
        Probe.takeLog();
        AndroidNDKHelper.takeReceived();
    }

    private static void returnFromUnitySetsExactlyItsKey() {
        List<String[]> cases = new ArrayList<>();
        cases.add(new String[] {"0", "unityAdLoaded=true"});
        cases.add(new String[] {"5", "unityAdLoaded=false"});
        for (String code : VIDEO_CODES) cases.add(new String[] {code, "video" + code + "Viewed=true"});
        cases.add(new String[] {"14"});
        clearRecords();
        for (String[] c : cases) {
            AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromUnity", c[0]));
            List<String> expected = Arrays.asList(c).subList(1, c.length);
            List<String> got = writes();
            check(got.equals(expected), "returnFromUnity " + c[0] + " wrote " + got + ", expected " + expected);
            check(log().contains("returnFromUnity " + c[0]), "returnFromUnity " + c[0] + " not logged");
        }
        for (String code : VIDEO_CODES) {
            check(Probe.storedBool("video" + code + "Viewed"), "video" + code + "Viewed not stored true");
        }
        check(Probe.storedRaw("video14Viewed") == null, "video14Viewed was stored");

        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromUnity", "0"));
        check(Probe.storedBool("unityAdLoaded"), "bundleid 0 did not set unityAdLoaded");
        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromUnity", "5"));
        check(!Probe.storedBool("unityAdLoaded") && "false".equals(Probe.storedRaw("unityAdLoaded")),
                "bundleid 5 did not clear unityAdLoaded");
        check(AndroidNDKHelper.takeReceived().isEmpty(), "returnFromUnity sent a message");
    }

    private static void garbledBundleIdIsIgnored() {
        clearRecords();
        for (String id : new String[] {"", "abc", "10x", " 5", "99999999999999999999"}) {
            AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromUnity", id));
            check(writes().isEmpty(), "bundleid '" + id + "' wrote a key");
        }
        AndroidNDKHelper.CPPNativeCallHandler(
                "{\"calling_method_name\":\"returnFromUnity\",\"calling_method_params\":{\"bundleid\":0}}");
        check(writes().isEmpty(), "numeric bundleid wrote a key");
    }

    private static void returnFromBannerScalesAndAnswers() {
        Probe.setFrame(1920, 1280);
        clearRecords();
        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromBanner", "100"));
        check(Probe.storedInt("adData") == 100, "adData is " + Probe.storedInt("adData"));
        check(Probe.storedBool("scaleY"), "scaleY not stored true");
        check(writes().equals(List.of("adData=100", "scaleY=true")), "banner wrote other keys");
        List<String> lines = log();
        check(lines.equals(List.of("in helper", "ad size form java 100.000000",
                        "device scene height 1280", "scale of scene 0.921875", "breaked here")),
                "banner log was " + lines);
        List<String> received = AndroidNDKHelper.takeReceived();
        check(received.equals(List.of(HIDE_AD)), "banner answer was " + received);

        for (String h : new String[] {"0", "-100", "1280", "4000", "abc"}) {
            AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromBanner", h));
            check(writes().isEmpty(), "banner height " + h + " wrote a key");
            check(AndroidNDKHelper.takeReceived().isEmpty(), "banner height " + h + " was answered");
            check(log().contains("bridge: banner height " + h + " ignored: "
                            + (h.equals("abc") ? "not a decimal integer"
                                    : h.startsWith("-") || h.equals("0") ? "not positive"
                                    : "not below the screen height 1280")),
                    "banner height " + h + " not reported");
        }
        check(Probe.storedInt("adData") == 100, "an ignored height changed adData");

        Probe.dropDirector();
        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromBanner", "100"));
        check(writes().isEmpty(), "banner without a view wrote a key");
        check(log().contains("bridge: banner height 100 ignored: no screen height yet"),
                "banner without a view not reported");
        Probe.setFrame(1920, 1280);
    }

    private static void sendingReachesRecieveCppMessage() {
        clearRecords();
        Probe.send("", null, null);
        Probe.send("", "bundleid", "loadADMob");
        check(AndroidNDKHelper.takeReceived().isEmpty(), "an empty name was sent");

        Probe.send("loadAdMobBanner", "bundleid", "loadADMob");
        List<String> got = AndroidNDKHelper.takeReceived();
        String name = "\"calling_method_name\":\"loadAdMobBanner\"";
        String params = "\"calling_method_params\":{\"bundleid\":\"loadADMob\"}";
        check(got.size() == 1 && got.get(0).startsWith("{") && got.get(0).endsWith("}")
                        && got.get(0).contains(name) && got.get(0).contains(params)
                        && got.get(0).length() == name.length() + params.length() + 3,
                "banner request arrived as " + got);

        Probe.send("savePhoto", "caption", "Zo\u00eb \uD83D\uDE42");
        got = AndroidNDKHelper.takeReceived();
        check(got.size() == 1 && got.get(0).toLowerCase(java.util.Locale.ROOT)
                                .contains("\"caption\":\"zo\\u00eb \\ud83d\\ude42\"")
                        && got.get(0).chars().allMatch(ch -> ch < 0x80),
                "non-ASCII caption arrived as " + got);

        for (int i = 0; i < 2; i++) {
            Probe.sendFromNativeThread("showAd");
            got = AndroidNDKHelper.takeReceived();
            check(got.equals(List.of("{\"calling_method_name\":\"showAd\"}")),
                    "message from a native thread arrived as " + got);
        }
    }

    private static void nonAsciiEnvelopeFromJava() {
        clearRecords();
        AndroidNDKHelper.CPPNativeCallHandler(
                "{\"calling_method_name\":\"returnFromUnity\",\"note\":\"\uD83D\uDE42 \u00e9\","
                        + "\"calling_method_params\":{\"bundleid\":\"11\"}}");
        check(writes().equals(List.of("video11Viewed=true")),
                "an envelope with non-ASCII text was not handled");
    }

    private static void severalThreadsAtOnce() throws InterruptedException {
        clearRecords();
        final int rounds = 20;
        CountDownLatch start = new CountDownLatch(1);
        List<Thread> threads = new ArrayList<>();
        List<Throwable> errors = Collections.synchronizedList(new ArrayList<>());
        for (String code : VIDEO_CODES) {
            Thread t = new Thread(() -> {
                try {
                    start.await();
                    for (int i = 0; i < rounds; i++) {
                        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromUnity", code));
                        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromBanner", "100"));
                    }
                } catch (Throwable e) {
                    errors.add(e);
                }
            });
            t.start();
            threads.add(t);
        }
        start.countDown();
        for (Thread t : threads) t.join();
        check(errors.isEmpty(), "threads failed: " + errors);

        List<String> got = new ArrayList<>(writes());
        List<String> expected = new ArrayList<>();
        for (String code : VIDEO_CODES) {
            for (int i = 0; i < rounds; i++) {
                expected.add("video" + code + "Viewed=true");
                expected.add("adData=100");
                expected.add("scaleY=true");
            }
        }
        Collections.sort(got);
        Collections.sort(expected);
        check(got.equals(expected), "concurrent writes: " + got.size() + " of " + expected.size());
        List<String> received = AndroidNDKHelper.takeReceived();
        check(received.size() == VIDEO_CODES.length * rounds
                        && received.stream().allMatch(HIDE_AD::equals),
                "concurrent answers: " + received.size());
    }

    // Run in a child JVM so that its standard error can be read whole.
    private static int brokenTextChild() {
        Probe.setFrame(1920, 1280);
        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromUnity", "10"));
        AndroidNDKHelper.CPPNativeCallHandler(envelope("returnFromBanner", "100"));
        clearRecords();
        String[] keys = {"unityAdLoaded", "video10Viewed", "adData", "scaleY"};
        String[] before = new String[keys.length];
        for (int i = 0; i < keys.length; i++) before[i] = Probe.storedRaw(keys[i]);

        AndroidNDKHelper.CPPNativeCallHandler(
                "{\"calling_method_name\":\"returnFromUnity\",\n\"calling_method_params\":{\"bundleid\":\"0\"}");

        for (int i = 0; i < keys.length; i++) {
            String after = Probe.storedRaw(keys[i]);
            check(before[i] == null ? after == null : before[i].equals(after), keys[i] + " changed");
        }
        check(writes().isEmpty(), "broken text wrote a key");
        check(AndroidNDKHelper.takeReceived().isEmpty(), "broken text was answered");
        check(log().isEmpty(), "broken text logged to the engine log");
        System.out.println(failures.isEmpty() ? "child ok" : "child failed");
        return failures.isEmpty() ? 0 : 1;
    }

    private static void brokenTextWritesOneErrorLine() throws Exception {
        File out = File.createTempFile("bridge-child", ".out");
        File err = File.createTempFile("bridge-child", ".err");
        try {
            List<String> command = new ArrayList<>();
            command.add(System.getProperty("java.home") + File.separator + "bin" + File.separator + "java");
            command.addAll(ManagementFactory.getRuntimeMXBean().getInputArguments());
            command.add("-cp");
            command.add(System.getProperty("java.class.path"));
            command.add(BridgeJvmTest.class.getName());
            command.add(CHILD_MODE);
            Process child = new ProcessBuilder(command).redirectOutput(out).redirectError(err).start();
            int status = child.waitFor();
            String stdout = Files.readString(out.toPath(), StandardCharsets.UTF_8);
            String stderr = Files.readString(err.toPath(), StandardCharsets.UTF_8);
            check(status == 0 && stdout.contains("child ok"), "child: " + status + " " + stdout);
            Pattern line = Pattern.compile("^error: on line 2: .+$", Pattern.MULTILINE);
            long errorLines = stderr.lines().filter(l -> l.startsWith("error:")).count();
            check(errorLines == 1 && line.matcher(stderr).find(), "standard error was: " + stderr);
        } finally {
            out.delete();
            err.delete();
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && args[0].equals(CHILD_MODE)) System.exit(brokenTextChild());

        Probe.setFrame(1920, 1280);
        returnFromUnitySetsExactlyItsKey();
        garbledBundleIdIsIgnored();
        returnFromBannerScalesAndAnswers();
        sendingReachesRecieveCppMessage();
        nonAsciiEnvelopeFromJava();
        severalThreadsAtOnce();
        brokenTextWritesOneErrorLine();

        if (failures.isEmpty()) {
            System.out.println("jvm bridge: all checks passed");
            System.exit(0);
        }
        System.out.println("jvm bridge: " + failures.size() + " failed");
        System.exit(1);
    }
}
