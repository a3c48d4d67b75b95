package jkrpscale;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.service.session.net.NetEntryInfoEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.sim.World;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.function.IntSupplier;
import java.util.stream.Stream;

/**
 * What each road through the embedded world costs per item at 1,000, 10,000 and 100,000 items,
 * in one JVM: the world files are generated here, loaded with {@link World#load}, and walked
 * through the natives. A road is flat when its cost per item at 100,000 is at most 1.5 times
 * the cost at 1,000. Any road that returns a wrong count fails the run.
 *
 * <pre>java -cp jkrp.jar:jkrp-world.jar:jkrp-scale-bench.jar -Djava.library.path=LIB jkrpscale.WorldScale [--strict]</pre>
 *
 * <p>A world-file load is timed in LOAD_REPEATS rounds that each load every size once, each load
 * after the default world is back and a collection, and its least time counts. With --strict a road over its target
 * fails the run too.
 */
public final class WorldScale {
    private WorldScale() {
    }

    private static final int[] SIZES = {1_000, 10_000, 100_000};
    private static final double TARGET = 1.5;
    private static final long MEASURE_NANOS = 400_000_000L;
    private static final int MAX_REPEATS = 25;
    // Rounds of loads: every size gets the same number of draws, so none is favoured by more
    // chances at a quiet machine.
    private static final int LOAD_REPEATS = 7;
    private static final int USER = 1;
    private static final int SUPERVISOR_ID = 1;
    private static final int REPLY_SIZE = 65536;
    private static final int SEARCH_ALL = 0xFB;
    private static final int INFO_ALL = 0x0FFF;
    private static final int DOS = 0;

    private static final String[] ROADS = {
        "directory world-file load", "JDSListObjectEntries of one container", "ZPDSSearch of the subtree",
        "bindery world-file load", "ZPScanObject walk", "file-system world-file load (one folder)",
        "ZPScanNSEntryInfo walk",
        "ZPDeleteObject (bindery)", "ZPRenameObject", "ZPDSRemoveObject", "ZPDSModifyRDN", "ZPDeleteNSEntry",
        "ZPNSRename", "ZPScanObjectTrusteePaths walk (per path)",
    };
    /** The first of the change roads: each timed per change, not per item. */
    private static final int FIRST_CHANGE = 7;
    private static final int CHANGE_ROADS = 6;
    /** Files in the middle of the file-system world with SUPERVISOR as a trustee. */
    private static final int TRUSTEE_PATHS = 10;
    /** Changes timed in each road, made to objects or entries in the middle of the range. */
    private static final int CHANGES = 200;
    /** Rounds of changes: each loads its worlds afresh, and the least time per change counts. */
    private static final int CHANGE_ROUNDS = 5;
    private static final int LONG = 4;

    private static int failures;

    /** The lowest nanoseconds per item of the road over a few runs; each run must give `expected`. */
    private static double perItem(String road, int items, int expected, IntSupplier run) {
        double best = Double.MAX_VALUE;
        long spent = 0;
        for (int i = 0; i < MAX_REPEATS && (i < 3 || spent < MEASURE_NANOS); i++) {
            long start = System.nanoTime();
            int got = run.getAsInt();
            long took = System.nanoTime() - start;
            spent += took;
            if (got != expected) {
                System.out.printf("WRONG COUNT: %s at %,d items gave %,d, not %,d%n", road, items, got, expected);
                failures++;
                return Double.NaN;
            }
            best = Math.min(best, (double) took / items);
        }
        return best;
    }

    private static void check(int rc, String what) {
        if (rc != 0) {
            throw new IllegalStateException(what + " returned " + rc);
        }
    }

    // World files ------------------------------------------------------------------------------------

    private static final String SERVER = "[[server]]\nname = \"S1\"\n\n  [[server.object]]\n  name = \"SUPERVISOR\"\n"
            + "  type = \"user\"\n  id = 1\n  security = 0x33\n";

    /** O=Org holding `n` users. */
    private static String directoryWorld(int n) {
        StringBuilder b = new StringBuilder(SERVER);
        b.append("\n[directory]\ntree = \"SCALE_TREE\"\n[[directory.object]]\nname = \"O=Org\"\nclass = \"Organization\"\n");
        for (int i = 0; i < n; i++) {
            b.append("[[directory.object]]\nname = \"CN=U").append(i).append(".O=Org\"\nclass = \"User\"\n");
        }
        return b.toString();
    }

    /** S1 with `n` users besides SUPERVISOR. */
    private static String binderyWorld(int n) {
        StringBuilder b = new StringBuilder(SERVER);
        for (int i = 0; i < n; i++) {
            b.append("[[server.object]]\nname = \"U").append(i).append("\"\ntype = 1\n");
        }
        return b.toString();
    }

    /** VOL1:BIG holding `n` files, SUPERVISOR a trustee of TRUSTEE_PATHS of them from the middle. */
    private static String fileSystemWorld(int n) {
        StringBuilder b = new StringBuilder(SERVER);
        b.append("[[server.volume]]\nname = \"VOL1\"\nlong_names = true\n");
        for (int i = 0; i < n; i++) {
            b.append("[[server.volume.entry]]\npath = \"BIG/F").append(i).append("\"\n");
            if (i >= n / 2 && i < n / 2 + TRUSTEE_PATHS) {
                b.append("trustee = [{ object = \"SUPERVISOR\", rights = 1 }]\n");
            }
        }
        return b.toString();
    }

    private static Path write(Path dir, String name, String text) throws IOException {
        Path file = dir.resolve(name);
        Files.writeString(file, text, StandardCharsets.UTF_8);
        return file;
    }

    // Roads ------------------------------------------------------------------------------------------

    private static int load(Path file) {
        World.load(file.toString());
        return 1;
    }

    /**
     * Nanoseconds per item of one load of `file`, from the default world after a collection, so
     * no load pays for freeing the world before it or for a collection due from earlier work.
     */
    private static double loadOnce(String road, int items, Path file) {
        World.loadDefault();
        System.gc();
        long start = System.nanoTime();
        load(file);
        long took = System.nanoTime() - start;
        if (!file.toString().equals(World.loadedFrom())) {
            System.out.printf("WRONG WORLD: %s at %,d items loaded %s%n", road, items, World.loadedFrom());
            failures++;
            return Double.NaN;
        }
        return (double) took / items;
    }

    private static final int[] LOAD_ROADS = {0, 3, 5};

    private static Path worldFile(Path dir, int road, int n) {
        return dir.resolve((road == 0 ? "directory-" : road == 3 ? "bindery-" : "files-") + n + ".toml");
    }

    /**
     * The world-file loads, in LOAD_REPEATS rounds that each load every world once, smallest
     * first: a spell of a busy machine then falls on every size alike, not on one. Each load's
     * least time per item over the rounds goes into `perSize`.
     */
    private static void measureLoads(Path dir, double[][] perSize) {
        for (int s = 0; s < SIZES.length; s++) {
            for (int road : LOAD_ROADS) {
                perSize[s][road] = Double.MAX_VALUE;
            }
        }
        for (int round = 0; round < LOAD_REPEATS; round++) {
            for (int s = 0; s < SIZES.length; s++) {
                for (int road : LOAD_ROADS) {
                    double took = loadOnce(ROADS[road], SIZES[s], worldFile(dir, road, SIZES[s]));
                    perSize[s][road] = Double.isNaN(took) ? took : Math.min(perSize[s][road], took);
                }
            }
        }
        World.loadDefault();
    }

    private static int context() {
        int[] context = {0};
        check(ClxJNI.ZPDSCreateContextHandle(new int[] {0}, context), "ZPDSCreateContextHandle");
        return context[0];
    }

    private static int supervisor() {
        IntegerBuffer handle = new IntegerBuffer();
        check(ClxJNI.ZPCOpenConnByName(0, "S1", 0, 0, handle), "ZPCOpenConnByName");
        int conn = handle.intValue();
        check(ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", USER, ""), "ZPLoginToFileServer");
        return conn;
    }

    private static int list(int context) {
        Object[] result = new Object[1];
        check(NetJNI.JDSListObjectEntries(0, context, NetEntryInfoEnumerator.cache(), "O=Org", REPLY_SIZE, result),
                "JDSListObjectEntries");
        return ((NetEntryInfo[]) result[0]).length;
    }

    private static int search(int context, int reply) {
        IntegerBuffer iteration = new IntegerBuffer(-1);
        IntegerBuffer searched = new IntegerBuffer();
        IntegerBuffer count = new IntegerBuffer();
        int found = 0;
        do {
            check(NetJNI.ZPDSSearch(0, context, "O=Org", 2, 0, 0, 0, 1, 0, iteration, 0, searched, reply), "ZPDSSearch");
            check(NetJNI.ZPDSGetObjectCount(0, context, reply, count), "ZPDSGetObjectCount");
            found += count.intValue();
        } while (iteration.intValue() != -1);
        return found;
    }

    private static int scanObjects(int conn) {
        IntegerBuffer id = new IntegerBuffer(-1);
        StringBuffer name = new StringBuffer();
        int found = 0;
        while (CalJNI.ZPScanObject(conn, "*", USER, id, name, null, null, null, null) == 0) {
            name.setLength(0);
            found++;
        }
        return found;
    }

    private static int scanEntries(int conn) {
        int[] volume = {0};
        int[] directory = {0};
        int[] sequence = {-1};
        NSEntryInfo entry = new NSEntryInfo();
        int found = 0;
        while (CalJNI.ZPScanNSEntryInfo(conn, 0, DOS, SEARCH_ALL, volume, directory, sequence, "VOL1:BIG\\*", INFO_ALL,
                entry) == 0) {
            found++;
        }
        return found;
    }

    /** Nanoseconds per change of `CHANGES` calls of the road, each of which must return 0. */
    private static double perChange(String road, int items, java.util.function.IntUnaryOperator change) {
        long start = System.nanoTime();
        for (int i = 0; i < CHANGES; i++) {
            int rc = change.applyAsInt(i);
            if (rc != 0) {
                System.out.printf("WRONG CODE: %s at %,d items, change %d, gave %d%n", road, items, i, rc);
                failures++;
                return Double.NaN;
            }
        }
        return (double) (System.nanoTime() - start) / CHANGES;
    }

    private static double least(double a, double b) {
        return Double.isNaN(a) || Double.isNaN(b) ? Double.NaN : Math.min(a, b);
    }

    /**
     * The change roads at `n` items, into `out` (the least over CHANGE_ROUNDS): renames of the
     * CHANGES items from the middle up, removals of the CHANGES items below the middle.
     */
    private static void measureChanges(Path dir, int n, double[] out) {
        for (int r = FIRST_CHANGE; r < FIRST_CHANGE + CHANGE_ROADS; r++) {
            out[r] = Double.MAX_VALUE;
        }
        int renamed = n / 2;
        int removed = n / 2 - CHANGES;
        for (int round = 0; round < CHANGE_ROUNDS; round++) {
            load(worldFile(dir, 3, n));
            int conn = supervisor();
            out[8] = least(out[8], perChange(ROADS[8], n,
                    i -> CalJNI.ZPRenameObject(conn, "U" + (renamed + i), "R" + (renamed + i), USER)));
            out[7] = least(out[7], perChange(ROADS[7], n, i -> CalJNI.ZPDeleteObject(conn, "U" + (removed + i), USER)));
            check(ClxJNI.ZPCCloseConn(conn), "ZPCCloseConn");

            load(worldFile(dir, 0, n));
            int context = context();
            check(ClxJNI.ZPDSLogin(0, context, 0, "CN=U0.O=Org", "", 0), "ZPDSLogin");
            out[10] = least(out[10], perChange(ROADS[10], n,
                    i -> NetJNI.ZPDSModifyRDN(0, context, "CN=U" + (renamed + i) + ".O=Org", "R" + (renamed + i), 1)));
            out[9] = least(out[9], perChange(ROADS[9], n,
                    i -> NetJNI.ZPDSRemoveObject(0, context, "CN=U" + (removed + i) + ".O=Org")));
            check(ClxJNI.ZPDSLogout(0, context), "ZPDSLogout");
            check(ClxJNI.ZPDSFreeContext(0, context), "ZPDSFreeContext");

            load(worldFile(dir, 5, n));
            int fsConn = supervisor();
            out[12] = least(out[12], perChange(ROADS[12], n, i -> CalJNI.ZPNSRename(fsConn, 0, LONG,
                    "VOL1:BIG\\F" + (renamed + i), true, "G" + (renamed + i), false)));
            out[11] = least(out[11], perChange(ROADS[11], n,
                    i -> CalJNI.ZPDeleteNSEntry(fsConn, 0, "VOL1:BIG\\F" + (removed + i), LONG, SEARCH_ALL)));
            check(ClxJNI.ZPCCloseConn(fsConn), "ZPCCloseConn");
        }
        World.loadDefault();
    }

    private static int scanTrusteePaths(int conn) {
        int[] position = {0};
        int[] rights = {0};
        String[] path = new String[1];
        int found = 0;
        while (CalJNI.ZPScanObjectTrusteePaths(conn, SUPERVISOR_ID, 0, DOS, position, rights, path) == 0) {
            found++;
        }
        return found;
    }

    /** Each walk's nanoseconds per item at `n` items, in the order of ROADS; the loads are left. */
    private static double[] measure(Path dir, int n) throws IOException {
        double[] out = new double[ROADS.length];
        Path directory = write(dir, "directory-" + n + ".toml", directoryWorld(n));
        load(directory);
        int context = context();
        out[1] = perItem(ROADS[1], n, n, () -> list(context));
        IntegerBuffer buffer = new IntegerBuffer();
        check(NetJNI.ZPDSAllocBuf(REPLY_SIZE, buffer), "ZPDSAllocBuf");
        out[2] = perItem(ROADS[2], n, n + 1, () -> search(context, buffer.intValue()));
        check(NetJNI.ZPDSFreeBuf(buffer.intValue()), "ZPDSFreeBuf");
        check(ClxJNI.ZPDSFreeContext(0, context), "ZPDSFreeContext");

        Path bindery = write(dir, "bindery-" + n + ".toml", binderyWorld(n));
        load(bindery);
        int conn = supervisor();
        out[4] = perItem(ROADS[4], n, n + 1, () -> scanObjects(conn));
        check(ClxJNI.ZPCCloseConn(conn), "ZPCCloseConn");

        Path files = write(dir, "files-" + n + ".toml", fileSystemWorld(n));
        load(files);
        int fsConn = supervisor();
        out[6] = perItem(ROADS[6], n, n, () -> scanEntries(fsConn));
        out[13] = perItem(ROADS[13], TRUSTEE_PATHS, TRUSTEE_PATHS, () -> scanTrusteePaths(fsConn));
        check(ClxJNI.ZPCCloseConn(fsConn), "ZPCCloseConn");
        World.loadDefault();
        measureChanges(dir, n, out);
        return out;
    }

    public static void main(String[] args) throws Exception {
        boolean strict = args.length > 0 && args[0].equals("--strict");
        Path dir = Files.createTempDirectory("jkrp-world-scale");
        try {
            measure(dir, SIZES[0]);  // warm-up: the JIT and the allocator see every road once
            double[][] perSize = new double[SIZES.length][];
            for (int s = 0; s < SIZES.length; s++) {
                perSize[s] = measure(dir, SIZES[s]);
            }
            measureLoads(dir, perSize);
            System.out.println("World scale: nanoseconds per item, and the ratio of 100k to 1k per item (target "
                    + TARGET + ")");
            System.out.println("(a world-file load: the least of " + LOAD_REPEATS
                    + " rounds that load each size once, each load from the default world after a collection;"
                    + " a walk: the least of its runs; a change road: nanoseconds per change, the least of "
                    + CHANGE_ROUNDS + " rounds of " + CHANGES + " changes in the middle of a freshly loaded world)");
            System.out.printf("(%d cores, load average %.2f)%n", Runtime.getRuntime().availableProcessors(),
                    java.lang.management.ManagementFactory.getOperatingSystemMXBean().getSystemLoadAverage());
            System.out.printf("%-42s %10s %10s %10s %8s%n", "road", "1k", "10k", "100k", "ratio");
            int over = 0;
            for (int r = 0; r < ROADS.length; r++) {
                double ratio = perSize[2][r] / perSize[0][r];
                boolean pass = ratio <= TARGET;
                over += pass ? 0 : 1;
                System.out.printf("%-42s %10.0f %10.0f %10.0f %8.2f %s%n", ROADS[r], perSize[0][r], perSize[1][r],
                        perSize[2][r], ratio, Double.isNaN(ratio) ? "WRONG" : pass ? "PASS" : "OVER");
            }
            if (failures > 0) {
                System.out.println("FAIL: " + failures + " road(s) returned a wrong count");
                System.exit(1);
            }
            if (strict && over > 0) {
                System.out.println("FAIL: " + over + " road(s) over the target");
                System.exit(1);
            }
        } finally {
            try (Stream<Path> files = Files.walk(dir)) {
                List<Path> all = new ArrayList<>(files.sorted(Comparator.reverseOrder()).toList());
                for (Path p : all) {
                    Files.deleteIfExists(p);
                }
            }
        }
    }
}
