package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.NativeLibrary;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.jkrp.clx.Version;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.World;
import com.tarvex.zephra.ConnInfo;
import com.tarvex.zephra.client.Connection;
import com.tarvex.zephra.client.DirectoryContext;
import com.tarvex.zephra.client.ZephraException;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.Map;
import java.util.Set;
import java.util.function.Function;
import java.util.function.Supplier;

/**
 * A walk through the embedded Zephra world, or the world a file describes, with the Java class
 * library, one section per family of natives: through the typed API of
 * {@code com.tarvex.zephra.client} where it has the road, through the natives beside it where not. Each section finds what it shows through the natives
 * and says so when the world has nothing for it. Exits with 1 when any step fails, so it doubles as
 * a test.
 */
public final class JkrpDemo {
    private record Section(String title, Runnable body) {
    }

    private static final Map<String, Section> SECTIONS = new LinkedHashMap<>();

    static {
        SECTIONS.put("connections", new Section("connections to file servers", JkrpDemo::connections));
        SECTIONS.put("context", new Section("directory contexts", JkrpDemo::directoryContext));
        SECTIONS.put("bindery", new Section("the bindery and a job queue", BinderySection::run));
        SECTIONS.put("files", new Section("the file system of the preferred server", FileSystemSection::run));
        SECTIONS.put("server", new Section("volumes, semaphores, extensions, the server, open files", ServerSection::run));
        SECTIONS.put("directory", new Section("the Arbor directory: attributes, lists, searches", DirectorySection::run));
        SECTIONS.put("values", new Section("directory attribute values and native memory", AttributeValuesSection::run));
        SECTIONS.put("schema", new Section("directory names, the schema, partitions and an iterator", SchemaSection::run));
    }

    // Width of the description column of a step's line.
    static final int COLUMN = 40;

    private static boolean quiet;
    private static int steps;
    private static int failures;
    private static int skips;

    private JkrpDemo() {
    }

    /** One line of the walk: what was done and its result, or the code when it failed. */
    static int step(String what, int code, String result) {
        line(what, code == Codes.SUCCESS, code == Codes.SUCCESS ? result : "FAILED: " + Codes.describe(code));
        return code;
    }

    /**
     * A step through the typed API: its value, shown by the result function, or the failure it
     * threw, shown with its client function and code.
     *
     * @return the value, or null when the call threw
     */
    static <T> T call(String what, Supplier<T> call, Function<? super T, String> result) {
        T value;
        try {
            value = call.get();
        } catch (ZephraException e) {
            line(what, false, "FAILED: " + e.getMessage());
            return null;
        }
        line(what, true, result.apply(value));
        return value;
    }

    /** A step through the typed API without a value; false when it threw. */
    static boolean act(String what, Runnable call, String result) {
        return call(what, () -> {
            call.run();
            return Boolean.TRUE;
        }, done -> result) != null;
    }

    /** A step whose outcome is a yes/no check rather than a code. */
    static boolean check(String what, boolean ok, String result) {
        line(what, ok, ok ? result : "FAILED: got " + result);
        return ok;
    }

    /** Says that a world has nothing for a section or a part of one; a skip is not a failure. */
    static void skip(String why) {
        skips++;
        if (!quiet) {
            System.out.println("  " + why);
        }
    }

    private static void line(String what, boolean ok, String result) {
        steps++;
        if (!ok) {
            failures++;
        }
        if (!quiet || !ok) {
            System.out.print(formatLine(what, result));
        }
    }

    /**
     * A step's line: its description padded to the column, a space, its result. A description
     * that reaches the column has a line of its own and the result goes below, in the column.
     */
    static String formatLine(String what, String result) {
        String n = System.lineSeparator();
        if (what.length() < COLUMN) {
            return String.format("  %-" + COLUMN + "s %s%s", what, result, n);
        }
        return "  " + what + n + " ".repeat(COLUMN + 3) + result + n;
    }

    private static void usage(java.io.PrintStream out) {
        out.println("usage: java -jar jkrp-demo.jar [--quiet] [--list] [--world FILE] [SECTION...]");
        out.println();
        out.println("Walks through the embedded Zephra world, or the one FILE describes, with the jkrp class");
        out.println("library; each section finds what it shows and says when the world has nothing for it.");
        out.println("With no SECTION every section runs, in this order (a section named twice runs once):");
        for (Map.Entry<String, Section> e : SECTIONS.entrySet()) {
            out.printf("  %-14s %s%n", e.getKey(), e.getValue().title());
        }
        out.println();
        out.println("  -q, --quiet    print only failed steps and the summary");
        out.println("  -l, --list     list the sections and exit");
        out.println("  -w, --world FILE");
        out.println("                 walk the world FILE describes (TOML) instead of the built-in one");
        out.println("  -h, --help     show this help and exit");
        out.println();
        out.println("Exit status: 0 when every step succeeded, 1 when a step failed, 2 for bad arguments.");
    }

    public static void main(String[] args) {
        Set<String> chosen = new LinkedHashSet<>();
        String world = null;
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            switch (arg) {
                case "-h", "--help" -> {
                    usage(System.out);
                    return;
                }
                case "-l", "--list" -> {
                    SECTIONS.keySet().forEach(System.out::println);
                    return;
                }
                case "-q", "--quiet" -> quiet = true;
                case "-w", "--world" -> {
                    if (++i == args.length) {
                        fail("--world needs a FILE");
                    }
                    world = args[i];
                }
                default -> {
                    if (arg.startsWith("-") || !SECTIONS.containsKey(arg)) {
                        fail((arg.startsWith("-") ? "unknown option " : "no section ") + arg + " (--help lists them)");
                    }
                    chosen.add(arg);
                }
            }
        }
        if (chosen.isEmpty()) {
            chosen.addAll(SECTIONS.keySet());
        }

        try {
            World.loadedFrom();
        } catch (ExceptionInInitializerError e) {
            // ZPSIM_WORLD_FILE names a world that could not be loaded
            fail(e.getCause() == null ? e.toString() : e.getCause().getMessage());
        }
        if (world != null) {
            try {
                World.load(world);
            } catch (IllegalArgumentException e) {
                fail(e.getMessage());
            }
        }
        boolean slp = CalJNI.areSLPCallsAvailable();
        if (!quiet) {
            System.out.println("jkrp against the embedded Zephra world");
            System.out.println("  library loaded from " + NativeLibrary.loadedFrom());
            String from = World.loadedFrom();
            System.out.println("  world " + (from == null ? "built in" : "from " + from));
            System.out.println("  CalJNI.areSLPCallsAvailable() = " + slp);
        }
        for (String name : chosen) {
            Section section = SECTIONS.get(name);
            if (!quiet) {
                System.out.println();
                System.out.println(section.title());
            }
            try {
                section.body().run();
            } catch (ZephraException e) {
                // a call the section did not make a step of: the rest of the section is not walked
                line(name + ": the rest of the section", false, "FAILED: " + e.getMessage());
            }
        }
        System.out.println();
        System.out.printf("%d steps, %d failed%s%n", steps, failures, skips == 0 ? "" : ", " + skips + " skipped");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void fail(String message) {
        System.err.println("jkrp-demo: " + message);
        System.exit(2);
    }

    private static void connections() {
        Version requester = new Version();
        step("requester version", ClxJNI.ZPCGetRequesterVersion(requester),
                requester.getMajor() + "." + requester.getMinor() + "." + requester.getRevision());

        Connection conn = Discovery.openPreferred();
        if (conn == null) {
            return;
        }
        call("its server name", conn::serverName, name -> name);
        Version version = new Version();
        step("its server version", ClxJNI.ZPCGetConnInfoVersion(conn.handle(), 0, ConnInfo.SERVER_VERSION, version),
                version.getMajor() + "." + version.getMinor() + "." + version.getRevision());
        StringBuffer tree = new StringBuffer();
        step("its tree", ClxJNI.ZPCGetConnInfoString(conn.handle(), 0, ConnInfo.TREE_NAME, tree),
                tree.length() == 0 ? "none" : tree.toString());
        IntegerBuffer open = new IntegerBuffer();
        step("open connections", ClxJNI.ZPCGetNumConns(null, open, null, null), Integer.toString(open.intValue()));
        act("close it", conn::close, "closed");
    }

    private static void directoryContext() {
        DirectoryContext context = call("create a directory context", DirectoryContext::create, created -> "created");
        if (context == null) {
            return;
        }
        call("its name context", context::nameContext, name -> orNone(name, "none (the root)"));
        call("its tree", context::treeName, name -> orNone(name, "none"));
        act("free it", context::close, "freed");
    }

    private static String orNone(Object value, String none) {
        return value == null || value.toString().isEmpty() ? none : value.toString();
    }
}
