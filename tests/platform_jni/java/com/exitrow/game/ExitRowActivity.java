package com.exitrow.game;

import android.app.Application;
import android.content.ContentResolver;
import android.content.Context;
import android.content.Intent;
import java.util.ArrayList;
import java.util.List;

/** Stands in for the app's activity: what the game reaches through currentActivity. */
public final class ExitRowActivity extends Context {
    public static ExitRowActivity currentActivity = new ExitRowActivity();
    private static final List<String> started = new ArrayList<>();
    private final Application application = new Application();
    private final ContentResolver resolver = new ContentResolver();

    public Application getApplication() {
        return application;
    }

    public ContentResolver getContentResolver() {
        return resolver;
    }

    public void startActivity(Intent intent) {
        started.add(intent.toString());
    }

    public static String[] startedActivities() {
        return started.toArray(new String[0]);
    }
}
