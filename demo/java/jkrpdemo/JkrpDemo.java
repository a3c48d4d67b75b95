package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.java.lang.ObjectBuffer;
import com.tarvex.service.jkrp.NativeLibrary;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.jkrp.clx.Version;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.World;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * A walk through the embedded Zephra world with the Java class library, one section per family of
 * natives. Exits with 1 when any step fails, so it doubles as a test.
 */
public final class JkrpDemo {
    private record Section(String title, Runnable body) {
    }

    private static final Map<String, Section> SECTIONS = new LinkedHashMap<>();

    static {
        SECTIONS.put("connections", new Section("connections to file servers", JkrpDemo::connections));
        SECTIONS.put("context", new Section("directory contexts", JkrpDemo::directoryContext));
        SECTIONS.put("bindery", new Section("the bindery and a job queue", BinderySection::run));
        SECTIONS.put("files", new Section("the file system of ZEPHRA1", FileSystemSection::run));
        SECTIONS.put("server", new Section("volumes, semaphores, extensions, the server, open files", ServerSection::run));
        SECTIONS.put("directory", new Section("the Arbor directory: attributes, lists, searches", DirectorySection::run));
        SECTIONS.put("values", new Section("directory attribute values and native memory", AttributeValuesSection::run));
        SECTIONS.put("schema", new Section("directory names, the schema, partitions and an iterator", SchemaSection::run));
    }

    private static boolean quiet;
    private static int steps;
    private static int failures;

    private JkrpDemo() {
    }

    /** One line of the walk: what was done and its result, or the code when it failed. */
    static int step(String what, int code, String result) {
        line(what, code == Codes.SUCCESS, code == Codes.SUCCESS ? result : "FAILED: " + Codes.describe(code));
        return code;
    }

    /** A step whose outcome is a yes/no check rather than a code. */
    static boolean check(String what, boolean ok, String result) {
        line(what, ok, ok ? result : "FAILED: got " + result);
        return ok;
    }

    private static void line(String what, boolean ok, String result) {
        steps++;
        if (!ok) {
            failures++;
        }
        if (!quiet || !ok) {
            System.out.printf("  %-40s %s%n", what, result);
        }
    }

    private static void usage(java.io.PrintStream out) {
        out.println("usage: java -jar jkrp-demo.jar [--quiet] [--list] [--world FILE] [SECTION...]");
        out.println();
        out.println("Walks through the embedded Zephra world with the jkrp class library.");
        out.println("With no SECTION every section runs, in this order:");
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
        List<String> chosen = new ArrayList<>();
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
            section.body().run();
        }
        System.out.println();
        System.out.printf("%d steps, %d failed%n", steps, failures);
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

        IntegerBuffer handle = new IntegerBuffer();
        if (step("open a connection to ZEPHRA1", ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle),
                "handle " + handle.intValue()) != 0) {
            return;
        }
        int conn = handle.intValue();
        StringBuffer server = new StringBuffer();
        step("its server name", ClxJNI.ZPCGetConnInfoString(conn, 0, 7, server), server.toString());
        Version version = new Version();
        step("its server version", ClxJNI.ZPCGetConnInfoVersion(conn, 0, 12, version),
                version.getMajor() + "." + version.getMinor() + "." + version.getRevision());
        IntegerBuffer open = new IntegerBuffer();
        step("open connections", ClxJNI.ZPCGetNumConns(null, open, null, null), Integer.toString(open.intValue()));
        step("close it", ClxJNI.ZPCCloseConn(conn), "closed");
    }

    private static void directoryContext() {
        int[] unused = new int[1];
        int[] context = new int[1];
        if (step("create a directory context", ClxJNI.ZPDSCreateContextHandle(unused, context),
                "context " + context[0]) != 0) {
            return;
        }
        ObjectBuffer nameContext = new ObjectBuffer();
        step("its name context (key 3)", ClxJNI.ZPDSGetContext(0, context[0], 3, nameContext),
                String.valueOf(nameContext.getValue()));
        ObjectBuffer tree = new ObjectBuffer();
        step("its tree (key 11)", ClxJNI.ZPDSGetContext(0, context[0], 11, tree), String.valueOf(tree.getValue()));
        step("free it", ClxJNI.ZPDSFreeContext(0, context[0]), "freed");
    }
}
