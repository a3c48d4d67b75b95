package com.tarvex.zephra.client;

import com.tarvex.zephra.Codes;

/**
 * A call of the client that did not succeed: the completion code, its name in {@link Codes} and
 * the client function that gave it. The message reads as {@code function: Codes.describe(code)},
 * for example {@code ZPReadPropertyValue: NO_SUCH_PROPERTY (0x89D1): the object has no such
 * property}.
 *
 * <pre>{@code
 * try {
 *     conn.readProperty("CAROL", ObjectType.USER, "NOTES");
 * } catch (ZephraException e) {
 *     if (e.code() != Codes.NO_SUCH_PROPERTY) throw e;
 * }
 * }</pre>
 */
public class ZephraException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** The completion code. */
    private final int code;
    /** The client function that gave it. */
    private final String function;

    /**
     * A failure of a client function.
     *
     * @param function the client function (or native) that gave the code, such as {@code "ZPScanObject"}
     * @param code the completion code, not {@link Codes#SUCCESS}
     */
    public ZephraException(String function, int code) {
        super(function + ": " + Codes.describe(code));
        this.function = function;
        this.code = code;
    }

    /**
     * Throws unless the code is {@link Codes#SUCCESS}.
     *
     * @param function the client function that gave the code
     * @param code the completion code
     * @throws ZephraException when the code is not {@link Codes#SUCCESS}
     */
    static void check(String function, int code) {
        if (code != Codes.SUCCESS) {
            throw new ZephraException(function, code);
        }
    }

    /**
     * The completion code.
     *
     * @return the code, as a {@link Codes} constant holds it
     */
    public int code() {
        return code;
    }

    /**
     * The code's name.
     *
     * @return the name of the {@link Codes} constant that holds the code, such as {@code
     *     "NO_SUCH_PROPERTY"}, or null for a code that class does not name
     */
    public String codeName() {
        return Codes.name(code);
    }

    /**
     * The client function that failed.
     *
     * @return its name, such as {@code "ZPReadPropertyValue"}
     */
    public String function() {
        return function;
    }
}
