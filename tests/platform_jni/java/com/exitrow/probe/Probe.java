package com.exitrow.probe;

import com.exitrow.game.NativeCallback;

/** What the bridge's own tests call: values of every kind both ways, overloads, errors, threads. */
public class Probe {
    public static int count = 7;
    public static boolean enabled = true;
    public static String name = "probe";
    public static long wide = 1L;
    public static String nothing = null;
    public static int[] numbers = {3, 1, 2};
    public String instanceName = "instance";

    private final String label;

    public Probe(String label) {
        this.label = label;
    }

    public Probe(int size) {
        this.label = "x".repeat(size);
    }

    public String label() {
        return label;
    }

    public int labelLength() {
        return label.length();
    }

    public static String echo(String text) {
        return text;
    }

    public static int codePoints(String text) {
        return text.codePointCount(0, text.length());
    }

    public static int add(int a, int b) {
        return a + b;
    }

    public static boolean not(boolean value) {
        return !value;
    }

    public static int[] reversed(int[] values) {
        int[] out = new int[values.length];
        for (int i = 0; i < values.length; ++i) out[i] = values[values.length - 1 - i];
        return out;
    }

    public static String[] split(String text) {
        return text.split(",", -1);
    }

    public static String joined(String[] parts) {
        return String.join("+", parts);
    }

    public static Object boxed(String kind) {
        switch (kind) {
            case "int": return 42;
            case "boolean": return Boolean.TRUE;
            case "long": return 42L;
            case "string": return "text";
            default: return null;
        }
    }

    public static long wideAnswer() {
        return 1L << 40;
    }

    // Overloads: the most specific one that fits is chosen.
    public static String pick(Object value) {
        return "Object";
    }

    public static String pick(CharSequence value) {
        return "CharSequence";
    }

    public static String pick(String value) {
        return "String";
    }

    public static String pick(int value) {
        return "int";
    }

    public static String pick(Probe probe) {
        return "Probe";
    }

    // Two overloads neither of which is more specific for (String, String).
    public static String clash(Object a, String b) {
        return "first";
    }

    public static String clash(String a, Object b) {
        return "second";
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    public static String big(int size) {
        return "y".repeat(size);
    }

    // Callbacks: at once on the caller's thread, or from a thread of its own.
    public static void callNow(NativeCallback callback, String text) {
        callback.call(text);
    }

    public static void callFromThread(NativeCallback callback, String text, int number) throws InterruptedException {
        Thread thread = new Thread(() -> callback.call(text, number, true, new int[] {number}, new String[] {text}, null,
                new Probe(text)));
        thread.start();
        thread.join();
    }

    public static String callRejected(NativeCallback callback) {
        try {
            callback.call(5L);
            return "accepted";
        } catch (IllegalArgumentException expected) {
            return expected.getMessage();
        }
    }

    private static NativeCallback kept;

    public static void keep(NativeCallback callback) {
        kept = callback;
    }

    public static void callKeptFromThread(String text) throws InterruptedException {
        Thread thread = new Thread(() -> kept.call(text));
        thread.start();
        thread.join();
    }

    @Override
    public String toString() {
        return "Probe(" + label + ")";
    }
}
