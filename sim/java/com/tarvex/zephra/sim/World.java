package com.tarvex.zephra.sim;

import com.tarvex.service.jkrp.NativeLibrary;

/**
 * The embedded Zephra world as a test double for programs built on the jkrp class library.
 *
 * <pre>
 *   World.reset();                                   // the default world, nothing scripted
 *   World.failNext("ZPReadPropertyValue", 0x89FB);   // the next call answers "no such property"
 *   World.record(true);
 *   ... the code under test ...
 *   assertEquals(1, World.callCount("ZPReadPropertyValue"));
 * </pre>
 *
 * <p>Client functions are named as the client libraries export them. Calls are counted only
 * while recording is on; {@link #record(boolean) record(false)} also forgets what was recorded.
 */
public final class World {
    static {
        NativeLibrary.loadCompanion("zpsimjni");
    }

    private World() {
    }

    /** Restores the default world and drops every scripted failure and every recorded call. */
    public static native void reset();

    /** The next call of {@code function} returns {@code code} and does nothing else. */
    public static void failNext(String function, int code) {
        failNext(function, code, 1);
    }

    /**
     * The next {@code times} calls of {@code function} return {@code code} and do nothing else.
     *
     * @throws IllegalArgumentException when no client function of that name returns a code
     */
    public static native void failNext(String function, int code, int times);

    /** Starts or stops recording calls; stopping forgets what was recorded. */
    public static native void record(boolean on);

    /**
     * The calls of {@code function} recorded since the last reset.
     *
     * @throws IllegalArgumentException when there is no client function of that name
     */
    public static native int callCount(String function);
}
