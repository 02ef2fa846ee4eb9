package android.net;

/** Stands in for Android's Uri: abstract, and parse answers an instance of a private subclass. */
public abstract class Uri {
    public static Uri parse(String text) {
        return new StringUri(text);
    }

    private static final class StringUri extends Uri {
        private final String text;

        StringUri(String text) {
            this.text = text;
        }

        @Override
        public String toString() {
            return text;
        }
    }
}
