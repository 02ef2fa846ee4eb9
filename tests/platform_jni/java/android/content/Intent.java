package android.content;

import android.net.Uri;

/** Stands in for Android's Intent, with overloaded constructors as the real one has. */
public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    private final String action;
    private final Uri data;

    public Intent() {
        this((String) null, (Uri) null);
    }

    public Intent(String action) {
        this(action, (Uri) null);
    }

    public Intent(String action, Uri uri) {
        this.action = action;
        this.data = uri;
    }

    public Intent(Context packageContext, Class<?> cls) {
        this("component " + cls.getName(), (Uri) null);
    }

    @Override
    public String toString() {
        return "Intent { act=" + action + " dat=" + data + " }";
    }
}
