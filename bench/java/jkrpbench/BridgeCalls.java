package jkrpbench;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.IntUnaryOperator;

/**
 * The typical natives against their cheapest-calls floors, and the conversion path and the typical
 * natives on 16 threads against one, in a JVM whose client returns at once (libjkrp_idle_client
 * preloaded), so that only the bridge and the JNI calls are timed.
 */
final class BridgeCalls {
    private BridgeCalls() {
    }

    static final String[] NATIVES = {"read", "connInfo", "setPref", "volume"};
    static final String[] THREADED = {"convert", "setPref", "read", "F"};
    static final int THREADS = 16;
    /** Strings the bench converts, checked to convert alike under the idle and the simulated client. */
    static final String[] BENCH_STRINGS = {"SUPERVISOR", "NOTES", "ZEPHRA-FS1", "SYS"};
    private static final int SAMPLES = 21;
    private static final long THREAD_NANOS = 200_000_000L;
    private static final int SERVER_NAME = 7;

    /** One caller's inputs and outputs: each thread has its own. */
    private static final class Calls {
        final byte[] segment = new byte[128];
        final IntegerBuffer more = new IntegerBuffer(), flags = new IntegerBuffer();
        final StringBuffer info = new StringBuffer();
        final String[] volume = new String[1];

        Map<String, IntUnaryOperator> typical() {
            Map<String, IntUnaryOperator> ops = new LinkedHashMap<>();
            ops.put("read", i -> CalJNI.ZPReadPropertyValue(1, "SUPERVISOR", 1, "NOTES", 1, segment, more, flags));
            ops.put("connInfo", i -> {
                info.setLength(0);
                return ClxJNI.ZPCGetConnInfoString(1, 0, SERVER_NAME, info);
            });
            ops.put("setPref", i -> ClxJNI.ZPCSetPrefServerName("ZEPHRA-FS1"));
            ops.put("volume", i -> CalJNI.ZPGetVolumeName(1, 0, volume));
            return ops;
        }

        Map<String, IntUnaryOperator> floors() {
            Map<String, IntUnaryOperator> ops = new LinkedHashMap<>();
            ops.put("read", i -> Floor.readPropertyValue(1, "SUPERVISOR", 1, "NOTES", 1, segment, more, flags));
            ops.put("connInfo", i -> {
                info.setLength(0);
                return Floor.getConnInfoStringFloor(1, 0, SERVER_NAME, info);
            });
            ops.put("setPref", i -> Floor.setPrefServerNameFloor("ZEPHRA-FS1"));
            ops.put("volume", i -> Floor.getVolumeNameFloor(1, 0, volume));
            return ops;
        }

        /** What a caller can see after one call: the code and every output. */
        String seen(int rc) {
            return rc + " " + Arrays.toString(segment) + " " + more.getValue() + " " + flags.getValue() + " [" + info
                    + "] " + volume[0];
        }
    }

    /** Fails unless each native and its floor give the same code and outputs, from the same start. */
    private static void requireSameResults() {
        Calls bridge = new Calls(), floor = new Calls();
        Map<String, IntUnaryOperator> typical = bridge.typical(), floors = floor.floors();
        for (String k : NATIVES) {
            Arrays.fill(bridge.segment, (byte) 0x5A);
            Arrays.fill(floor.segment, (byte) 0x5A);
            String a = bridge.seen(typical.get(k).applyAsInt(0)), b = floor.seen(floors.get(k).applyAsInt(0));
            if (!a.equals(b)) {
                throw new IllegalStateException(k + ": the native and its floor disagree:\n  " + a + "\n  " + b);
            }
        }
        if (Floor.convertName("SUPERVISOR") != 0) {
            throw new IllegalStateException("the conversion path failed");
        }
    }

    /** Calls per second of op on `threads` threads at once, each with its own inputs. */
    private static double throughput(int threads, String key) throws InterruptedException {
        AtomicBoolean stop = new AtomicBoolean();
        CountDownLatch ready = new CountDownLatch(threads), go = new CountDownLatch(1);
        long[] calls = new long[threads];
        int[] failures = new int[threads];
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; t++) {
            int index = t;
            IntUnaryOperator op = threadedOp(key, new Calls());
            workers[t] = new Thread(() -> {
                ready.countDown();
                try {
                    go.await();
                } catch (InterruptedException e) {
                    return;
                }
                long n = 0;
                int bad = 0;
                while (!stop.get()) {
                    for (int i = 0; i < 256; i++) {
                        bad |= op.applyAsInt(i) == (key.equals("F") ? i : 0) ? 0 : 1;
                    }
                    n += 256;
                }
                calls[index] = n;
                failures[index] = bad;
            });
            workers[t].start();
        }
        ready.await();
        long start = System.nanoTime();
        go.countDown();
        Thread.sleep(THREAD_NANOS / 1_000_000);
        stop.set(true);
        for (Thread w : workers) {
            w.join();
        }
        long took = System.nanoTime() - start;
        if (Arrays.stream(failures).sum() != 0) {
            throw new IllegalStateException(key + ": a call on " + threads + " threads gave another result");
        }
        return Arrays.stream(calls).sum() * 1e9 / took;
    }

    private static IntUnaryOperator threadedOp(String key, Calls c) {
        switch (key) {
            case "convert":
                return i -> Floor.convertName("SUPERVISOR");
            case "F":
                return Floor::f;
            default:
                return c.typical().get(key);
        }
    }

    /** The idle JVM's measurements: ns per call of each native and floor, throughputs per thread count. */
    static Map<String, Double> measure() throws InterruptedException {
        requireSameResults();
        Calls c = new Calls();
        Map<String, IntUnaryOperator> ops = new LinkedHashMap<>();
        ops.put("idle.F", Floor::f);
        ops.put("idle.client", i -> Floor.clientAlone(1));
        c.typical().forEach((k, op) -> ops.put("idle.typical." + k, op));
        c.floors().forEach((k, op) -> ops.put("idle.floor." + k, op));
        for (IntUnaryOperator op : ops.values()) {
            for (int w = 0; w < 10; w++) {
                Bench.sample(op);
            }
        }
        Map<String, double[]> samples = new LinkedHashMap<>();
        ops.keySet().forEach(k -> samples.put(k, new double[SAMPLES]));
        for (int s = 0; s < SAMPLES; s++) {
            for (Map.Entry<String, IntUnaryOperator> e : ops.entrySet()) {
                samples.get(e.getKey())[s] = Bench.sample(e.getValue());
            }
        }
        Map<String, Double> result = new LinkedHashMap<>();
        samples.forEach((k, v) -> result.put(k, Bench.median(v)));
        for (String k : THREADED) {
            throughput(1, k);  // warm-up
            double[] one = new double[3], many = new double[3];
            for (int r = 0; r < 3; r++) {
                one[r] = throughput(1, k);
                many[r] = throughput(THREADS, k);
            }
            result.put("idle.threads1." + k, Bench.median(one));
            result.put("idle.threads" + THREADS + "." + k, Bench.median(many));
        }
        result.put("idle.cores", (double) Runtime.getRuntime().availableProcessors());
        result.put("idle.textDigest", (double) Floor.textDigest(BENCH_STRINGS));
        return result;
    }

    /** The rows this JVM's measurements give. */
    static List<Bench.Ratio> ratios() {
        List<Bench.Ratio> all = new ArrayList<>();
        all.add(new Bench.Ratio("idle client: typical natives / cheapest floor (sum)", "<= 1.10", m -> {
            double t = 0, f = 0;
            for (String k : NATIVES) {
                t += m.get("idle.typical." + k);
                f += m.get("idle.floor." + k);
            }
            return t / f;
        }));
        for (String k : NATIVES) {
            all.add(new Bench.Ratio("idle client: " + label(k) + " / its floor", "<= 1.10",
                    m -> m.get("idle.typical." + k) / m.get("idle.floor." + k)));
        }
        all.add(new Bench.Ratio("idle client: (typical - client) / (floor - client)", "the JNI part alone",
                m -> (m.get("idle.typical.read") - m.get("idle.client"))
                        / (m.get("idle.floor.read") - m.get("idle.client"))));
        all.add(new Bench.Ratio("idle client: typical / F", "", m -> m.get("idle.typical.read") / m.get("idle.F")));
        for (String k : THREADED) {
            all.add(new Bench.Ratio("idle client: " + label(k) + ", " + THREADS + " threads / 1 (throughput)",
                    ">= 8 where there are 16 cores",
                    m -> m.get("idle.threads" + THREADS + "." + k) / m.get("idle.threads1." + k)));
        }
        for (String k : new String[] {"convert", "setPref", "read"}) {
            all.add(new Bench.Ratio("idle client: " + label(k) + " scaling / F's scaling", "about 1: nothing shared",
                    m -> (m.get("idle.threads" + THREADS + "." + k) / m.get("idle.threads1." + k))
                            / (m.get("idle.threads" + THREADS + ".F") / m.get("idle.threads1.F"))));
        }
        all.add(new Bench.Ratio("idle client: cores available", "16 or more for the 16-thread rows",
                m -> m.get("idle.cores")));
        return all;
    }

    private static String label(String k) {
        switch (k) {
            case "read":
                return "ZPReadPropertyValue";
            case "connInfo":
                return "ZPCGetConnInfoString";
            case "setPref":
                return "ZPCSetPrefServerName";
            case "volume":
                return "ZPGetVolumeName";
            case "convert":
                return "gate and conversion";
            default:
                return "F (reference)";
        }
    }
}
