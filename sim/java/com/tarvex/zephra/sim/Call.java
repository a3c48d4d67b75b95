package com.tarvex.zephra.sim;

import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * One recorded call of a client function ({@link World#calls(String)}), with each argument as
 * it was when the call was made. Arguments are numbered from 0 in the client function's order.
 */
public final class Call {
    /** What an argument was. */
    public enum Kind {
        /** an integer, or a handle passed by value */
        INT,
        /** a local string (in the client's code page), up to its terminator */
        TEXT,
        /** a Unicode string, up to its terminator */
        UNICODE,
        /** a record passed for reading: its bytes */
        BYTES,
        /** an address the client writes through (an output): the bytes it pointed at */
        POINTER,
        /** a null address */
        NULL
    }

    private static final Kind[] KINDS = Kind.values();

    private final String function;
    private final Kind[] kinds;
    private final Object[] values;  // Long, byte[] or String (UNICODE); null for NULL
    private final Charset local;

    Call(String function, int[] kinds, Object[] values, Charset local) {
        this.function = function;
        this.kinds = new Kind[kinds.length];
        for (int i = 0; i < kinds.length; i++) this.kinds[i] = KINDS[kinds[i]];
        this.values = values;
        this.local = local;
    }

    static Charset localCharset(String codePage) {
        try {
            return Charset.forName(codePage);
        } catch (IllegalArgumentException e) {
            return codePage.equalsIgnoreCase("CP932") ? Charset.forName("windows-31j") : StandardCharsets.ISO_8859_1;
        }
    }

    /**
     * The client function's name.
     *
     * @return the name
     */
    public String function() {
        return function;
    }

    /**
     * The number of arguments the function takes.
     *
     * @return the count
     */
    public int argumentCount() {
        return kinds.length;
    }

    /**
     * What argument {@code index} was.
     *
     * @param index the argument's number, from 0
     * @return its kind
     * @throws IndexOutOfBoundsException when there is no such argument
     */
    public Kind kind(int index) {
        return kinds[index];
    }

    /**
     * An integer argument.
     *
     * @param index the argument's number, from 0
     * @return its value
     * @throws IllegalStateException when the argument is not an integer
     */
    public long intValue(int index) {
        return (Long) expect(index, Kind.INT);
    }

    /**
     * A string argument, local or Unicode, as Java text.
     *
     * @param index the argument's number, from 0
     * @return the string
     * @throws IllegalStateException when the argument is not a string
     */
    public String text(int index) {
        if (kind(index) == Kind.TEXT) return new String((byte[]) values[index], local);
        return (String) expect(index, Kind.UNICODE);
    }

    /**
     * The bytes of an argument: a local string's bytes (no terminator), a record's bytes, or the
     * bytes an output address pointed at when the call was made (empty for a buffer).
     *
     * @param index the argument's number, from 0
     * @return a copy of the bytes
     * @throws IllegalStateException when the argument holds no bytes
     */
    public byte[] bytes(int index) {
        Kind k = kind(index);
        if (k != Kind.TEXT && k != Kind.BYTES && k != Kind.POINTER)
            throw new IllegalStateException(function + " argument " + index + " holds no bytes");
        return ((byte[]) values[index]).clone();
    }

    /**
     * Whether argument {@code index} was a null address.
     *
     * @param index the argument's number, from 0
     * @return true for a null address
     */
    public boolean isNull(int index) {
        return kind(index) == Kind.NULL;
    }

    private Object expect(int index, Kind kind) {
        if (kind(index) != kind)
            throw new IllegalStateException(function + " argument " + index + " is " + kind(index) + ", not " + kind);
        return values[index];
    }

    @Override
    public String toString() {
        StringBuilder out = new StringBuilder(function).append('(');
        for (int i = 0; i < kinds.length; i++) {
            if (i > 0) out.append(", ");
            switch (kinds[i]) {
                case INT -> out.append(values[i]);
                case TEXT, UNICODE -> out.append('"').append(text(i)).append('"');
                case NULL -> out.append("null");
                default -> out.append(Arrays.toString((byte[]) values[i]));
            }
        }
        return out.append(')').toString();
    }
}
