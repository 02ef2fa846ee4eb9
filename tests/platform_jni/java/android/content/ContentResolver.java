package android.content;

/** Stands in for Android's ContentResolver. */
public final class ContentResolver {
    @Override
    public String toString() {
        return "android.content.ContentResolver@standin";
    }
}
