package com.exitrow.game;

/**
 * A call into the game from Java, on any thread: the game's Android bridge makes these and hands
 * them to Java code that reports back (an ad's or a web view's listener). The native side posts
 * each call to the game's main thread; nothing of the game runs on the caller's thread.
 */
public final class NativeCallback {
    private long handle; // the native side's; 0 once the game has let go

    private NativeCallback(long handle) {
        this.handle = handle;
    }

    /**
     * Posts the arguments (null, Boolean, Integer, String, int[], String[] or any other object,
     * which the game receives as a reference) to the game. Throws IllegalArgumentException for a
     * number of another kind (Long, Double, ...), which the game cannot receive.
     */
    public synchronized void call(Object... args) {
        if (handle != 0) {
            nativeCall(handle, args);
        }
    }

    /** The game has let go: later calls do nothing. Waits for a call in progress on another thread. */
    synchronized void release() {
        handle = 0;
    }

    private static native void nativeCall(long handle, Object[] args);
}
