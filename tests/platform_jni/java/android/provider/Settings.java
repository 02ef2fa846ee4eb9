package android.provider;

import android.content.ContentResolver;

/** Stands in for Android's Settings; Secure is reached as android.provider.Settings$Secure. */
public final class Settings {
    public static final class Secure {
        public static String androidId = "0123456789abcdef";

        public static String getString(ContentResolver resolver, String name) {
            if (resolver == null) throw new NullPointerException("resolver");
            return "android_id".equals(name) ? androidId : null;
        }
    }
}
