package jkrptest;

/** Holders with and without the methods natives look for. */
public final class Holders {
    private Holders() {
    }

    /** Has the getters but no setValue. */
    public static final class NoSetter {
        public int intValue() {
            return 5;
        }
    }

    /** Has getValue but no setValue: an in-out holder that cannot take the handle back. */
    public static final class GetterOnly {
        public int getValue() {
            return 7;
        }
    }

    /** setValue throws: a holder's own method raising inside a native. */
    public static final class Refusing {
        public void setValue(int value) {
            throw new IllegalStateException("refused " + value);
        }
    }

    /** A getter that throws. */
    public static final class BrokenGetter {
        public int getValue() {
            throw new IllegalStateException("no value");
        }
    }

    /** Records every setter call, in order. */
    public static final class Version {
        public final StringBuilder calls = new StringBuilder();

        public void setMajor(int v) {
            calls.append("major=").append(v).append(';');
        }

        public void setMinor(int v) {
            calls.append("minor=").append(v).append(';');
        }

        public void setRevision(int v) {
            calls.append("revision=").append(v).append(';');
        }

        @Override
        public String toString() {
            return calls.toString();
        }
    }

    /** A version record without setMinor. */
    public static final class PartialVersion {
        public int major = -1;
        public int revision = -1;

        public void setMajor(int v) {
            major = v;
        }

        public void setRevision(int v) {
            revision = v;
        }
    }

    /** Int fields. */
    public static final class Fields {
        public int count;
        public int total;
    }
}
