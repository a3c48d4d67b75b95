package jkrpbench;

import com.tarvex.service.jkrp.NativeLibrary;
import com.tarvex.service.jkrp.cal.CalJNI;
import java.io.File;
import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * What a JVM that loads jkrp and makes one call costs from start to exit, loading the library
 * from java.library.path and from the jar with its per-user cache already filled. The two starts
 * alternate, so a busy spell of the machine falls on both alike; the ratio of their medians is
 * the figure (target {@value #TARGET}).
 *
 * <pre>java -cp jkrp.jar:jkrp-bench.jar jkrpbench.StartUp JKRP_JAR BENCH_JAR LIBRARY_PATH [runs]</pre>
 */
public final class StartUp {
    private StartUp() {
    }

    private static final double TARGET = 1.3;
    private static final String NO_LIBRARY = "/nonexistent";

    /** The child: one call, then where the library came from. */
    public static final class Child {
        private Child() {
        }

        public static void main(String[] args) {
            CalJNI.areSLPCallsAvailable();
            System.out.println("loaded from " + NativeLibrary.loadedFrom());
        }
    }

    /** Milliseconds from start to exit of one child JVM, which must report `expected` as its origin. */
    private static double start(List<String> command, String expected) throws IOException, InterruptedException {
        long began = System.nanoTime();
        Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        int rc = p.waitFor();
        double took = (System.nanoTime() - began) / 1e6;
        if (rc != 0 || !out.contains("loaded from " + expected)) {
            throw new IllegalStateException("the child (" + String.join(" ", command) + ") gave " + rc + ":\n" + out);
        }
        return took;
    }

    private static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        int n = sorted.length;
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    public static void main(String[] args) throws Exception {
        String jar = args[0];
        String bench = args[1];
        String libraryPath = args[2];
        int runs = args.length > 3 ? Integer.parseInt(args[3]) : 15;
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        String classPath = jar + File.pathSeparator + bench;
        Path cache = Files.createTempDirectory("jkrp-start-cache");
        try {
            List<String> fromPath = List.of(java, "-cp", classPath, "-Djava.library.path=" + libraryPath,
                    Child.class.getName());
            List<String> fromJar = List.of(java, "-cp", classPath, "-Djava.library.path=" + NO_LIBRARY,
                    "-D" + NativeLibrary.FOLDER_PROPERTY + "=" + cache.resolve("jkrp"), Child.class.getName());
            String cached = cache.resolve("jkrp").toString();
            double extracting = start(fromJar, cached);  // fills the cache
            start(fromPath, "java.library.path");
            double[] path = new double[runs];
            double[] packed = new double[runs];
            for (int i = 0; i < runs; i++) {
                path[i] = start(fromPath, "java.library.path");
                packed[i] = start(fromJar, cached);
            }
            double ratio = median(packed) / median(path);
            System.out.printf("Start-up: a JVM that loads jkrp and makes one call, start to exit, %d alternating runs"
                    + " (%d cores, load average %.2f)%n", runs, Runtime.getRuntime().availableProcessors(),
                    ManagementFactory.getOperatingSystemMXBean().getSystemLoadAverage());
            System.out.printf("%-36s %10s %10s%n", "start", "median ms", "least ms");
            System.out.printf("%-36s %10.1f %10.1f%n", "library path", median(path), Arrays.stream(path).min().orElse(0));
            System.out.printf("%-36s %10.1f %10.1f%n", "jar, cache filled", median(packed),
                    Arrays.stream(packed).min().orElse(0));
            System.out.printf("%-36s %10.1f%n", "jar, extracting (first start)", extracting);
            System.out.printf("cached jar / library path: %.2f %s (target %.1f)%n", ratio,
                    ratio <= TARGET ? "PASS" : "OVER", TARGET);
        } finally {
            try (Stream<Path> files = Files.walk(cache)) {
                List<Path> all = new ArrayList<>(files.sorted(Comparator.reverseOrder()).toList());
                for (Path p : all) {
                    Files.deleteIfExists(p);
                }
            }
        }
    }
}
