package com.tarvex.zephra.sim;

import com.tarvex.service.jkrp.NativeLibrary;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Objects;

/**
 * The embedded Zephra world as a test double for programs built on the jkrp class library.
 *
 * <pre>
 *   World.reset();                                   // the default world, nothing scripted
 *   World.failNext("ZPReadPropertyValue", Codes.NO_SUCH_PROPERTY);  // the next call answers 0x89D1
 *   World.record(true);
 *   ... the code under test ...
 *   assertEquals(1, World.callCount("ZPReadPropertyValue"));
 * </pre>
 *
 * <p>{@link #load(String)} replaces the world with one described in a world file (TOML); the
 * built-in world as such a file is the resource {@value #DEFAULT_WORLD_RESOURCE}, a start for
 * one of your own.
 *
 * <p>Each open of a server is a session of its own, with its own login and rights, as a server
 * gives it: an application's access rules meet the same refusals they would meet there.
 *
 * <p>Client functions are named as the client libraries export them. Calls are counted only
 * while recording is on; {@link #record(boolean) record(false)} also forgets what was recorded.
 */
public final class World {
    static {
        NativeLibrary.loadCompanion("zpsimjni");
    }

    // File names are passed as the platform encodes them.
    private static final Charset FILE_NAMES = fileNameCharset();

    private World() {
    }

    private static Charset fileNameCharset() {
        try {
            return Charset.forName(System.getProperty("sun.jnu.encoding", "UTF-8"));
        } catch (IllegalArgumentException e) {
            return StandardCharsets.UTF_8;
        }
    }

    // A world file named by ZPSIM_WORLD_FILE that could not be loaded when the simulator started:
    // the class cannot be used, and the bridge's natives refuse (its client did not initialise).
    static {
        byte[] error = startupError0();
        if (error != null) {
            throw new IllegalStateException(new String(error, FILE_NAMES));
        }
    }

    private static native byte[] startupError0();

    private static native byte[] load0(byte[] file);

    private static native byte[] loadedFrom0();

    /**
     * The name of the world as a shared resource, for JUnit's {@code @ResourceLock}: the world is
     * one per process, and tests that use it at the same time see each other's changes.
     */
    public static final String RESOURCE = "com.tarvex.zephra.sim.World";

    /** The built-in world as a world file, on the class path beside this class. */
    public static final String DEFAULT_WORLD_RESOURCE = "/com/tarvex/zephra/sim/default-world.toml";

    /**
     * Restores the world (the built-in one, or the world file loaded last) and drops every
     * scripted failure and every recorded call. The passwords and recorded calls it drops are
     * wiped first.
     */
    public static native void reset();

    /**
     * Replaces the world with the one the world file describes; {@link #reset()} returns to it
     * from then on. Scripted failures and recorded calls are dropped.
     *
     *
     * @param file the world file's path
     * @throws IllegalArgumentException naming the file, line and key when the file cannot be
     *         read or is not a valid world; the world is then left as it was
     */
    public static void load(String file) {
        Objects.requireNonNull(file, "file is null");
        byte[] error = load0(file.getBytes(FILE_NAMES));
        if (error != null) {
            throw new IllegalArgumentException(new String(error, FILE_NAMES));
        }
    }

    private static native byte[] save0(byte[] file);

    /**
     * Writes the world as calls left it (what they created, changed and deleted included) as a
     * new world file, which {@link #load(String)} reads back to the same state: to look at after a
     * test, or to start the next one from.
     *
     * <pre>
     *   try {
     *       ... the code under test ...
     *   } finally {
     *       World.save(Path.of("build", "left-by-" + testName + ".toml"));
     *   }
     *   World.load("build/left-by-" + testName + ".toml");   // the same servers, files and objects
     * </pre>
     *
     * <p>The file is new: nothing, not even a link, may be at {@code file} already. It is written
     * beside its place, readable by its owner only, and renamed into place whole.
     *
     * <p>A world file cannot say everything the world holds; these are left out: passwords (no
     * world file sets one) and the recorded calls; directory partitions, iterators, semaphores
     * and extensions, which keep their built-in defaults; the directory's schema (the built-in one
     * stays); entries' extended attributes, name-space information, dates and users; a bindery
     * property whose value is not UTF-8 text, and a directory value of a syntax other than the
     * string, boolean, integer, counter, time and interval ones; a queue's properties other than
     * its directory, and of its jobs all but their client, type, description and size. Numbers
     * given in the order of the file (entry numbers, directory object and queue IDs, the next
     * bindery ID) are given again when it is loaded. Set members, trustees and deleted files
     * that name an object no longer there, or a queue, are left out too.
     *
     * @param file where to write the world file
     * @throws NullPointerException when {@code file} is null
     * @throws IllegalArgumentException naming the file when something is there already, or when
     *         the world holds what a world file cannot (a name that is not UTF-8 text)
     * @throws java.io.UncheckedIOException naming the file and the reason when it cannot be
     *         written; nothing is left at {@code file} then
     */
    public static void save(Path file) {
        Objects.requireNonNull(file, "file is null");
        byte[] error = save0(file.toString().getBytes(FILE_NAMES));
        if (error == null) {
            return;
        }
        String message = new String(error, 1, error.length - 1, FILE_NAMES);
        if (error[0] == 'S') {
            throw new UncheckedIOException(new IOException(message));
        }
        throw new IllegalArgumentException(message);
    }

    /** Returns to the built-in world, for this and every later {@link #reset()}. */
    public static native void loadDefault();

    /**
     * The world file in use (loaded here or named by the environment variable
     * {@code ZPSIM_WORLD_FILE} at start), or null for the built-in world.
     *
     * @return the path of the world file, or null
     */
    public static String loadedFrom() {
        byte[] file = loadedFrom0();
        return file == null ? null : new String(file, FILE_NAMES);
    }

    /**
     * The next call of {@code function} returns {@code code} and does nothing else.
     *
     * @param function the client function's name, such as {@code "ZPCOpenConnByName"}; each native's reference names the client functions it calls
     * @param code the code to return, such as {@link com.tarvex.zephra.Codes#NO_SUCH_SERVER}
     */
    public static void failNext(String function, int code) {
        failNext(function, code, 1);
    }

    /**
     * The next {@code times} calls of {@code function} return {@code code} and do nothing else
     * ({@code Integer.MAX_VALUE}: every call until the next {@link #reset()}). Runs given one after
     * another answer in that order.
     *
     *
     * @param function the client function's name
     * @param code the code to return
     * @param times how many calls fail
     * @throws IllegalArgumentException when no client function of that name returns a code, or
     *         {@code times} is negative
     */
    public static native void failNext(String function, int code, int times);

    /**
     * Starts or stops recording calls; stopping forgets what was recorded.
     *
     * @param on true to start recording, false to stop
     */
    public static native void record(boolean on);

    /**
     * The calls of {@code function} recorded since the last reset.
     *
     *
     * @param function the client function's name
     * @return the number of calls
     * @throws IllegalArgumentException when there is no client function of that name
     */
    public static native int callCount(String function);

    /**
     * The recorded calls of {@code function} since the last reset, oldest first, each with its
     * arguments as they were when the call was made.
     *
     * <pre>
     *   World.record(true);
     *   ... the code under test ...
     *   Call open = World.calls("ZPCOpenConnByName").get(0);
     *   assertEquals("ZEPHRA1", open.text(1));
     * </pre>
     *
     * @param function the client function's name
     * @return the calls, an unmodifiable list (empty while recording is off)
     * @throws IllegalArgumentException when there is no client function of that name
     */
    public static List<Call> calls(String function) {
        Object[] raw = calls0(function);
        Charset local = Call.localCharset(codePage0());
        List<Call> out = new ArrayList<>(raw.length);
        for (Object call : raw) {
            Object[] parts = (Object[]) call;
            out.add(new Call(function, (int[]) parts[0], (Object[]) parts[1], local));
        }
        return Collections.unmodifiableList(out);
    }

    private static native Object[] calls0(String function);

    private static native String codePage0();

    /**
     * What the world holds open for its clients now: a test can assert that the code under test
     * closes what it opens.
     *
     * <pre>
     *   OpenCounts before = World.openCounts();
     *   ... the code under test ...
     *   assertEquals(before, World.openCounts());
     * </pre>
     *
     * @return the counts
     */
    public static OpenCounts openCounts() {
        return new OpenCounts(openCounts0());
    }

    private static native long[] openCounts0();
}
