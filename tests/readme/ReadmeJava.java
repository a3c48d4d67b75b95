import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.tools.ToolProvider;

/**
 * Compiles every java code block of a Markdown file against the library's jars, runs each block
 * that is a program and each that is a JUnit test class, and fails on the first that does not
 * compile, fails or prints a JNI warning.
 *
 * <p>A block that declares a class is a compilation unit of its own. Any other block is a
 * fragment: its leading import lines, then members (it goes on with an annotation or a method) or
 * statements, wrapped into a class of its own. A fragment imports what it uses, as a reader's
 * file would.
 *
 * <p>Usage: java ReadmeJava.java FILE.md WORK_DIR CLASS_PATH JUNIT_CONSOLE_JAR
 */
public final class ReadmeJava {
    private static final Pattern CLASS = Pattern.compile("(?m)^\\s*(?:public\\s+)?(?:final\\s+)?class\\s+(\\w+)");
    private record Block(int line, String code) {}

    private record Unit(String className, int line, boolean program, boolean test) {}

    public static void main(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("usage: java ReadmeJava.java FILE.md WORK_DIR CLASS_PATH JUNIT_CONSOLE_JAR");
            System.exit(2);
        }
        Path markdown = Path.of(args[0]);
        Path work = Path.of(args[1]);
        String classPath = args[2];
        String console = args[3];
        List<Block> blocks = blocks(Files.readAllLines(markdown, StandardCharsets.UTF_8));
        if (blocks.isEmpty()) fail(markdown + ": no java blocks");

        Path sources = work.resolve("src");
        Path classes = work.resolve("classes");
        deleteTree(work);
        Files.createDirectories(sources);
        Files.createDirectories(classes);
        List<Unit> units = new ArrayList<>();
        List<String> files = new ArrayList<>();
        for (int i = 0; i < blocks.size(); i++) {
            Block b = blocks.get(i);
            Matcher m = CLASS.matcher(b.code());
            String name;
            String source;
            if (m.find()) {
                name = m.group(1);
                source = b.code();
            } else {
                name = "ReadmeFragmentAtLine" + b.line();
                StringBuilder imports = new StringBuilder();
                StringBuilder body = new StringBuilder();
                for (String line : b.code().split("\n", -1)) {
                    boolean leading = body.toString().isBlank();
                    (leading && (line.startsWith("import ") || line.isBlank()) ? imports : body).append(line).append('\n');
                }
                String code = body.toString();
                source = imports + "class " + name + " {\n"
                        + (isMembers(code) ? code : "static void fragment() throws Exception {\n" + code + "}\n")
                        + "}\n";
            }
            Path file = sources.resolve(name + ".java");
            if (Files.exists(file)) fail(markdown + ":" + b.line() + ": a second block declares " + name);
            Files.writeString(file, source, StandardCharsets.UTF_8);
            files.add(file.toString());
            units.add(new Unit(name, b.line(), source.contains("static void main("), source.contains("@Test")));
        }

        List<String> javac = new ArrayList<>(List.of("-Xlint:all", "-Werror", "-d", classes.toString(), "-cp", classPath));
        javac.addAll(files);
        if (ToolProvider.getSystemJavaCompiler().run(null, null, null, javac.toArray(String[]::new)) != 0) {
            fail(markdown + ": the java blocks do not compile (sources in " + sources + ")");
        }

        String java = ProcessHandle.current().info().command().orElse("java");
        String runPath = classPath + ":" + classes;
        int programs = 0;
        int tests = 0;
        for (Unit u : units) {
            if (u.program()) {
                run(markdown, u, List.of(java, "-Xcheck:jni", "-cp", runPath, u.className()), work);
                programs++;
            }
            if (u.test()) {
                run(markdown, u, List.of(java, "-Xcheck:jni", "-jar", console, "--class-path", runPath,
                        "--select-class", u.className(), "--disable-banner", "--disable-ansi-colors",
                        "--fail-if-no-tests"), work);
                tests++;
            }
        }
        System.out.printf("%s: %d java blocks compiled, %d programs and %d test classes run%n",
                markdown.getFileName(), units.size(), programs, tests);
    }

    /** The java blocks, fenced with ```java (indented or not), with the line each starts on. */
    private static List<Block> blocks(List<String> lines) {
        List<Block> blocks = new ArrayList<>();
        for (int i = 0; i < lines.size(); i++) {
            String fence = lines.get(i);
            if (!fence.strip().equals("```java")) continue;
            String indent = fence.substring(0, fence.indexOf('`'));
            StringBuilder code = new StringBuilder();
            int start = i + 2;
            for (i++; i < lines.size() && !lines.get(i).strip().equals("```"); i++) {
                String line = lines.get(i);
                code.append(line.startsWith(indent) ? line.substring(indent.length()) : line).append('\n');
            }
            if (i == lines.size()) fail("a java block from line " + (start - 1) + " has no closing fence");
            blocks.add(new Block(start, code.toString()));
        }
        return blocks;
    }

    /** Whether a fragment declares members (its first code line is an annotation or a method). */
    private static boolean isMembers(String code) {
        for (String line : code.split("\n")) {
            String s = line.strip();
            if (s.isEmpty() || s.startsWith("//")) continue;
            return s.startsWith("@") || s.matches("(public |private |static )*[\\w<>\\[\\]]+ \\w+\\(.*\\)\\s*(throws [\\w, ]+)?\\{");
        }
        return false;
    }

    private static void run(Path markdown, Unit u, List<String> command, Path work) throws Exception {
        Path log = work.resolve(u.className() + ".log");
        Process p = new ProcessBuilder(command).redirectErrorStream(true).redirectOutput(log.toFile()).start();
        if (!p.waitFor(120, TimeUnit.SECONDS)) {
            p.destroyForcibly();
            fail(markdown + ":" + u.line() + ": " + u.className() + " did not finish in 120 s");
        }
        String output = Files.readString(log, StandardCharsets.UTF_8);
        System.out.print(output);
        if (p.exitValue() != 0) fail(markdown + ":" + u.line() + ": " + u.className() + " exited with " + p.exitValue());
        if (output.contains("WARNING in native method") || output.contains("FATAL ERROR in native method")) {
            fail(markdown + ":" + u.line() + ": " + u.className() + " drew a JNI warning");
        }
    }

    private static void deleteTree(Path dir) throws IOException {
        if (!Files.exists(dir)) return;
        try (var paths = Files.walk(dir)) {
            for (Path p : paths.sorted(java.util.Comparator.reverseOrder()).toList()) Files.delete(p);
        }
    }

    private static void fail(String message) {
        System.err.println("ReadmeJava: " + message);
        System.exit(1);
    }
}
