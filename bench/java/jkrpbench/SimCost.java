package jkrpbench;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.NativeLibrary;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import java.util.Arrays;
import java.util.function.IntSupplier;

/**
 * The simulated client's cost per call against the bridge's own work for three typical natives,
 * and the throughput of read-only calls on 16 threads against one, each as a ratio within this
 * one JVM. Exits non-zero when a native and the client calls it makes, called directly, give
 * different results.
 *
 * <pre>java -cp jkrp.jar:jkrp-bench.jar -Djava.library.path=LIB jkrpbench.SimCost</pre>
 */
public final class SimCost {
    static {
        NativeLibrary.load();
        System.loadLibrary("jkrp_bench");
    }

    private SimCost() {
    }

    /** The client calls of CalJNI.ZPGetVolumeName (volume 0), n times: the sum of codes and name lengths. */
    static native int volumeName(int conn, int n);

    /** The client calls of CalJNI.ZPReadPropertyValue (SUPERVISOR's NOTES, segment 1), n times. */
    static native int readProperty(int conn, int n);

    /** The client calls of ClxJNI.ZPCGetConnInfoString (the server name), n times. */
    static native int serverName(int conn, int n);

    private static final int SAMPLES = 21;
    private static final long SAMPLE_NANOS = 20_000_000L;
    private static final int BATCH = 1000;
    private static final int THREADS = 16;
    private static volatile int sink;

    private interface Direct {
        int run(int conn, int n);
    }

    private record Road(String name, IntSupplier whole, Direct direct) {
    }

    /** Nanoseconds per call of op over a sample of about SAMPLE_NANOS. */
    private static double sample(IntSupplier op, int callsPerOp) {
        int calls = 1;
        while (true) {
            long start = System.nanoTime();
            int s = 0;
            for (int i = 0; i < calls; i++) {
                s += op.getAsInt();
            }
            long took = System.nanoTime() - start;
            sink += s;
            if (took >= SAMPLE_NANOS) {
                return (double) took / ((long) calls * callsPerOp);
            }
            calls = took <= 0 ? calls * 16 : (int) Math.min(1L << 30, Math.max(calls * 2L, calls * SAMPLE_NANOS / took + 1));
        }
    }

    private static double median(double[] values) {
        double[] v = values.clone();
        Arrays.sort(v);
        return v[v.length / 2];
    }

    /** Read-only calls per second on `threads` threads at once, each making `batches` batches. */
    private static double throughput(int threads, int batches, Road[] roads, int conn) throws InterruptedException {
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; t++) {
            workers[t] = new Thread(() -> {
                int s = 0;
                for (int b = 0; b < batches; b++) {
                    s += roads[b % roads.length].direct().run(conn, BATCH);
                }
                sink += s;
            });
        }
        long start = System.nanoTime();
        for (Thread w : workers) {
            w.start();
        }
        for (Thread w : workers) {
            w.join();
        }
        long took = System.nanoTime() - start;
        return (double) threads * batches * BATCH / (took / 1e9);
    }

    public static void main(String[] args) throws Exception {
        IntegerBuffer handle = new IntegerBuffer();
        if (ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle) != 0) {
            throw new IllegalStateException("no connection to ZEPHRA1");
        }
        int conn = handle.intValue();
        if (ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", 1, "") != 0) {
            throw new IllegalStateException("no login as SUPERVISOR");
        }
        // A property with a value to read, as a user's bindery has.
        byte[] value = new byte[128];
        Arrays.fill(value, (byte) 'n');
        if (CalJNI.ZPCreateProperty(conn, "SUPERVISOR", 1, "NOTES", 0, 0x11) != 0
                || CalJNI.ZPWritePropertyValue(conn, "SUPERVISOR", 1, "NOTES", 1, value, false) != 0) {
            throw new IllegalStateException("no NOTES property to read");
        }
        String[] volume = new String[1];
        byte[] segment = new byte[128];
        IntegerBuffer more = new IntegerBuffer(), flags = new IntegerBuffer();
        StringBuffer server = new StringBuffer();
        Road[] roads = {
            new Road("ZPGetVolumeName", () -> {
                int rc = CalJNI.ZPGetVolumeName(conn, 0, volume);
                return rc + (rc == 0 ? volume[0].length() : 0);
            }, SimCost::volumeName),
            new Road("ZPReadPropertyValue",
                    () -> CalJNI.ZPReadPropertyValue(conn, "SUPERVISOR", 1, "NOTES", 1, segment, more, flags),
                    SimCost::readProperty),
            new Road("ZPCGetConnInfoString", () -> {
                server.setLength(0);
                int rc = ClxJNI.ZPCGetConnInfoString(conn, 0, 7, server);
                return rc + (rc == 0 ? server.length() : 0);
            }, SimCost::serverName),
        };
        boolean agree = true;
        for (Road r : roads) {
            int whole = r.whole().getAsInt(), direct = r.direct().run(conn, 1);
            if (whole != direct || whole == 0 && r.name().equals("ZPReadPropertyValue") && segment[0] != 'n') {
                System.out.printf("  %s: the native gives %d, its client calls %d%n", r.name(), whole, direct);
                agree = false;
            }
        }
        double[][] wholeNs = new double[roads.length][SAMPLES], directNs = new double[roads.length][SAMPLES];
        for (int w = 0; w < 5; w++) {
            for (Road r : roads) {
                sample(r.whole(), 1);
                sample(() -> r.direct().run(conn, BATCH), BATCH);
            }
        }
        for (int s = 0; s < SAMPLES; s++) {
            for (int i = 0; i < roads.length; i++) {
                Road r = roads[i];
                wholeNs[i][s] = sample(r.whole(), 1);
                directNs[i][s] = sample(() -> r.direct().run(conn, BATCH), BATCH);
            }
        }
        System.out.println("Simulated client against the bridge (one JVM; median of " + SAMPLES + " samples each):");
        for (int i = 0; i < roads.length; i++) {
            double whole = median(wholeNs[i]), client = median(directNs[i]);
            System.out.printf("  simulated-to-bridge, %-22s %6.2f  target at most 0.50  (client %.0f ns, whole native %.0f ns)%n",
                    roads[i].name(), client / (whole - client), client, whole);
        }
        int cores = Runtime.getRuntime().availableProcessors();
        throughput(THREADS, 40, roads, conn);  // warm-up
        double one = throughput(1, 300, roads, conn);
        double many = throughput(THREADS, 300, roads, conn);
        System.out.printf("  read-only client calls, %d threads to 1     %6.2f  target at least 6  (%d cores%s; %.0f and %.0f calls/s)%n",
                THREADS, many / one, cores, cores < THREADS ? ", fewer than 16: measured, not judged" : "", many, one);
        if (!agree) {
            System.out.println("the roads disagree on results");
            System.exit(1);
        }
    }
}
