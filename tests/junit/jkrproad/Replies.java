package jkrproad;

import com.tarvex.java.io.EndianInputStream;

/** Reading the directory's reply records out of a byte array: 4-byte aligned, little-endian. */
final class Replies {
    private Replies() {
    }

    static void align(EndianInputStream in) {
        in.setPosition((in.getPosition() + 3) & ~3);
    }

    /** A counted string, aligned, without the terminator its count includes. */
    static String string(EndianInputStream in) {
        align(in);
        String text = in.readLoHiString();
        return text.endsWith("\0") ? text.substring(0, text.length() - 1) : text;
    }
}
