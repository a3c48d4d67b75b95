package jkrpbench;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.IntUnaryOperator;

/**
 * What a native costs against the JNI floor and against the least it must do, and what a whole
 * attribute read costs by each road the library offers, measured as ratios within one JVM and
 * summarised over several JVMs (median and range of each ratio); with the native heap and the
 * handle table around the bulk read, measured in JVMs of their own.
 *
 * <pre>java -cp jkrp.jar:jkrp-bench.jar -Djava.library.path=LIB jkrpbench.Bench [runs]</pre>
 */
public final class Bench {
    private Bench() {
    }

    private static final int SAMPLES = 21;
    private static final long SAMPLE_NANOS = 20_000_000L;
    private static final int LOOKUPS = 1_000_000;
    private static volatile int sink;

    /** Nanoseconds per call of op over a sample of about SAMPLE_NANOS. */
    static double sample(IntUnaryOperator op) {
        int calls = 1;
        while (true) {
            long start = System.nanoTime();
            int s = 0;
            for (int i = 0; i < calls; i++) {
                s += op.applyAsInt(i);
            }
            long took = System.nanoTime() - start;
            sink += s;
            if (took >= SAMPLE_NANOS) {
                return (double) took / calls;
            }
            calls = took <= 0 ? calls * 16 : (int) Math.min(1L << 30, Math.max(calls * 2L, calls * SAMPLE_NANOS / took + 1));
        }
    }

    static double median(double[] values) {
        double[] v = values.clone();
        Arrays.sort(v);
        return v.length % 2 == 1 ? v[v.length / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
    }

    /** CPU nanoseconds per lookup on each of `threads` threads running at once; the median thread. */
    private static double lookupsOn(int threads, boolean plain, long address) throws InterruptedException {
        ThreadMXBean mx = ManagementFactory.getThreadMXBean();
        double[] perThread = new double[threads];
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; t++) {
            int index = t;
            workers[t] = new Thread(() -> {
                long start = mx.getCurrentThreadCpuTime();
                int s = 0;
                for (int r = 0; r < 20; r++) {
                    s += plain ? Floor.plainLoads(address, LOOKUPS) : Floor.lookups(LOOKUPS);
                }
                perThread[index] = (double) (mx.getCurrentThreadCpuTime() - start) / (20.0 * LOOKUPS);
                sink += s;
            });
        }
        for (Thread w : workers) {
            w.start();
        }
        for (Thread w : workers) {
            w.join();
        }
        return median(perThread);
    }

    /** One JVM's measurements: nanoseconds per operation, each the median of its samples. */
    private static Map<String, Double> measure() throws InterruptedException {
        Floor.stubPropertyReads();
        long address = Floor.registerBlocks();
        byte[] segment = new byte[128];
        IntegerBuffer more = new IntegerBuffer(), flags = new IntegerBuffer();
        Map<String, IntUnaryOperator> ops = new LinkedHashMap<>();
        ops.put("F", Floor::f);
        ops.put("client", i -> Floor.clientAlone(1));
        ops.put("typical", i -> CalJNI.ZPReadPropertyValue(1, "SUPERVISOR", 1, "NOTES", 1, segment, more, flags));
        ops.put("floor", i -> Floor.readPropertyValue(1, "SUPERVISOR", 1, "NOTES", 1, segment, more, flags));
        for (IntUnaryOperator op : ops.values()) {
            for (int w = 0; w < 10; w++) {
                sample(op);  // warm-up: the JIT settles
            }
        }
        Map<String, double[]> samples = new LinkedHashMap<>();
        ops.keySet().forEach(k -> samples.put(k, new double[SAMPLES]));
        for (int s = 0; s < SAMPLES; s++) {  // interleaved, so drift touches every op alike
            for (Map.Entry<String, IntUnaryOperator> e : ops.entrySet()) {
                samples.get(e.getKey())[s] = sample(e.getValue());
            }
        }
        Map<String, Double> result = new LinkedHashMap<>();
        samples.forEach((k, v) -> result.put(k, median(v)));
        lookupsOn(1, false, address);  // warm-up
        lookupsOn(1, true, address);
        result.put("lookup", lookupsOn(1, false, address));
        result.put("plain", lookupsOn(1, true, address));
        result.put("lookup16", lookupsOn(16, false, address));
        result.put("plain16", lookupsOn(16, true, address));
        measureAttributeRoads(result);
        return result;
    }

    private static final int ATTRIBUTE_SAMPLES = 9;
    private static final int[] RECORDS = {10_000, 100_000};
    private static final int[] SYNTAXES = {AttributeRoads.INTEGER, AttributeRoads.CASE_IGNORE_STRING, AttributeRoads.OBJECT};

    private static String shape(int syntaxId, int records) {
        String name = syntaxId == AttributeRoads.INTEGER ? "Integer" : syntaxId == AttributeRoads.OBJECT ? "Object" : "String";
        return name + "." + records / 1000 + "k";
    }

    /** Nanoseconds per read of each road, for each reply shape; then memory around the bulk read. */
    private static void measureAttributeRoads(Map<String, Double> result) {
        for (int syntaxId : SYNTAXES) {
            for (int records : RECORDS) {
                AttributeRoads roads = new AttributeRoads(records, syntaxId);
                roads.requireSameResults();
                Map<String, IntUnaryOperator> ops = new LinkedHashMap<>();
                ops.put("bulk", i -> roads.bulk().length);
                if (syntaxId != AttributeRoads.OBJECT) {  // the other roads read records of one syntax only
                    ops.put("builder", i -> roads.handBuilt().length);
                    ops.put("perItem", i -> roads.perItem().length);
                }
                ops.put("java", i -> roads.pureJava().length);
                for (int w = 0; w < 3; w++) {
                    ops.values().forEach(Bench::sample);
                }
                Map<String, double[]> samples = new LinkedHashMap<>();
                ops.keySet().forEach(k -> samples.put(k, new double[ATTRIBUTE_SAMPLES]));
                for (int s = 0; s < ATTRIBUTE_SAMPLES; s++) {
                    for (Map.Entry<String, IntUnaryOperator> e : ops.entrySet()) {
                        samples.get(e.getKey())[s] = sample(e.getValue());
                    }
                }
                samples.forEach((k, v) -> result.put(k + "." + shape(syntaxId, records), median(v)));
            }
        }
    }

    /**
     * The native heap around bulk reads, in a JVM of its own whose allocator keeps no per-thread
     * cache of freed blocks: a block served from such a cache would not show as heap in use.
     */
    private static Map<String, Double> measureMemory() {
        Map<String, Double> result = new LinkedHashMap<>();
        for (int records : RECORDS) {
            new AttributeRoads(records, AttributeRoads.INTEGER).measureMemory(result, shape(AttributeRoads.INTEGER, records));
        }
        return result;
    }

    record Ratio(String name, String target, java.util.function.ToDoubleFunction<Map<String, Double>> of) {
    }

    private static final List<Ratio> RATIOS = List.of(
            new Ratio("simulated client: typical / floor", "reference: both convert in the simulator",
                    m -> m.get("typical") / m.get("floor")),
            new Ratio("typical / F", "about 100 by design", m -> m.get("typical") / m.get("F")),
            new Ratio("floor / F", "", m -> m.get("floor") / m.get("F")),
            new Ratio("client / F", "the stub client's own cost", m -> m.get("client") / m.get("F")),
            new Ratio("lookup / F", "<= 1", m -> m.get("lookup") / m.get("F")),
            new Ratio("lookup / plain load", "", m -> m.get("lookup") / m.get("plain")),
            new Ratio("lookup, 16 threads / 1 thread", "no degradation (about 1)",
                    m -> m.get("lookup16") / m.get("lookup")),
            new Ratio("plain load, 16 threads / 1 thread", "reference", m -> m.get("plain16") / m.get("plain")));

    /** The tables' rows: the natives above, then the attribute read roads of each reply shape. */
    private static List<Ratio> ratios() {
        List<Ratio> all = new ArrayList<>(RATIOS);
        for (int syntaxId : SYNTAXES) {
            for (int records : RECORDS) {
                String k = shape(syntaxId, records), label = k.replace('.', ' ');
                if (syntaxId == AttributeRoads.OBJECT) {
                    all.add(new Ratio("per record: JDS read / pure-Java parse, " + label, "<= 2",
                            m -> m.get("bulk." + k) / m.get("java." + k)));
                    continue;
                }
                all.add(new Ratio("per record: JDS read / hand-built, " + label, "<= 1.2",
                        m -> m.get("bulk." + k) / m.get("builder." + k)));
                all.add(new Ratio("per value: per-item road / JDS read, " + label, ">= 3",
                        m -> m.get("perItem." + k) / m.get("bulk." + k)));
                all.add(new Ratio("per record: JDS read / pure-Java parse, " + label, "reference",
                        m -> m.get("bulk." + k) / m.get("java." + k)));
            }
        }
        all.addAll(BridgeCalls.ratios());
        for (int records : RECORDS) {
            String k = shape(AttributeRoads.INTEGER, records), label = k.replace('.', ' ');
            all.add(new Ratio("JDS read, heap left after it (bytes), " + label, "0", m -> m.get("heapLeft." + k)));
            all.add(new Ratio("JDS read, handles left after it, " + label, "0", m -> m.get("handlesLeft." + k)));
            all.add(new Ratio("JDS read, heap growth / reply bytes, " + label, "about 1: the reply only",
                    m -> m.get("heapPeak." + k) / m.get("reply." + k)));
            all.add(new Ratio("JDS read, heap growth beyond reply (bytes), " + label, "the same at every size",
                    m -> m.get("heapBeyondReply." + k)));
        }
        return all;
    }

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && args[0].equals("--child")) {
            measure().forEach((k, v) -> System.out.println(k + " " + v));
            return;
        }
        if (args.length > 0 && args[0].equals("--idle")) {
            BridgeCalls.measure().forEach((k, v) -> System.out.println(k + " " + v));
            return;
        }
        if (args.length > 0 && args[0].equals("--digest")) {
            System.out.println("textDigest " + (double) Floor.textDigest(BridgeCalls.BENCH_STRINGS));
            return;
        }
        if (args.length > 0 && args[0].equals("--memory")) {
            measureMemory().forEach((k, v) -> System.out.println(k + " " + v));
            return;
        }
        int runs = args.length > 0 ? Integer.parseInt(args[0]) : 5;
        List<Map<String, Double>> perRun = new ArrayList<>();
        for (int r = 0; r < runs; r++) {
            Map<String, Double> run = child("--child", Map.of());
            run.putAll(child("--memory", Map.of("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0")));
            // The idle client in place of the simulated one: it must convert the bench strings alike.
            String idle = System.getProperty("java.library.path") + "/libjkrp_idle_client.so";
            run.putAll(child("--idle", Map.of("LD_PRELOAD", idle)));
            double simulated = child("--digest", Map.of()).get("textDigest");
            if (simulated != run.get("idle.textDigest")) {
                throw new IllegalStateException("the idle and the simulated client convert the bench strings differently");
            }
            perRun.add(run);
        }
        System.out.printf("%d JVM runs; each ratio is computed within one run: median [min, max] over the runs%n", runs);
        for (Ratio ratio : ratios()) {
            double[] values = perRun.stream().mapToDouble(ratio.of()).toArray();
            System.out.printf("  %-52s %9.2f  [%.2f, %.2f]  %s%n", ratio.name(), median(values),
                    Arrays.stream(values).min().orElse(0), Arrays.stream(values).max().orElse(0), ratio.target());
        }
    }

    /** One measuring JVM in the mode, with this one's class path and library path and the variables added. */
    private static Map<String, Double> child(String mode, Map<String, String> environment) throws Exception {
        String java = ProcessHandle.current().info().command().orElse("java");
        // A young generation of fixed size, large enough that few samples meet a collection.
        List<String> command = new ArrayList<>(List.of(java, "-Xmn1g", "-cp", System.getProperty("java.class.path"),
                "-Djava.library.path=" + System.getProperty("java.library.path"), Bench.class.getName(), mode));
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        builder.environment().putAll(environment);
        Process p = builder.start();
        Map<String, Double> values = new LinkedHashMap<>();
        StringBuilder output = new StringBuilder();
        try (BufferedReader in = new BufferedReader(new InputStreamReader(p.getInputStream()))) {
            for (String line; (line = in.readLine()) != null;) {
                output.append(line).append('\n');
                String[] parts = line.split(" ");
                if (parts.length == 2) {
                    try {
                        values.put(parts[0], Double.parseDouble(parts[1]));
                    } catch (NumberFormatException e) {
                        // not a measurement line
                    }
                }
            }
        }
        if (p.waitFor() != 0 || values.isEmpty()) {
            throw new IllegalStateException("a measuring run failed:\n" + output);
        }
        return values;
    }
}
