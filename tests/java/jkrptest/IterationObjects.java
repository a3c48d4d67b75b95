package jkrptest;

/** Objects carrying an iteration handle in an int field "handle", and one without it. */
public final class IterationObjects {
    private IterationObjects() {
    }

    public static final class WithHandle {
        public int handle;

        public WithHandle(int handle) {
            this.handle = handle;
        }
    }

    /** The field has the name but not the type. */
    public static final class LongHandle {
        public long handle = -1;
    }
}
