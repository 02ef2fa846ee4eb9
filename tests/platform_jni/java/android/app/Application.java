package android.app;

import android.content.Context;

/** Stands in for Android's Application. */
public final class Application extends Context {
    @Override
    public String toString() {
        return "android.app.Application@standin";
    }
}
