package com.tarvex.service.jkrp;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;
import java.util.Locale;
import java.util.Properties;

/**
 * Loads the native half of the class library ({@code jkrp}) once per class loader. Every class
 * that declares natives calls {@link #load()} from its static initialiser, so a program needs only
 * the jar on its class path.
 *
 * <p>The library is looked for on {@code java.library.path} first. Failing that, the copy packed
 * in the jar for this platform (under {@code native/<os>-<arch>/}, with the libraries it needs
 * beside it) is extracted into a private temporary folder, checked against the size and SHA-256
 * digest recorded when the jar was built, loaded from there, and removed when the VM exits.
 */
public final class NativeLibrary {
    /** The library's name as {@link System#loadLibrary} takes it. */
    public static final String NAME = "jkrp";

    /** The list of packed libraries in each platform folder of the jar. */
    static final String INDEX = "libraries.properties";

    private static boolean loaded;
    private static String loadedFrom;
    private static Path extractedFolder;

    private NativeLibrary() {
    }

    /**
     * Loads the library if it is not loaded yet.
     *
     * @throws UnsatisfiedLinkError naming every place the library was looked for, and why each
     *     failed
     */
    public static synchronized void load() {
        if (loaded) {
            return;
        }
        List<String> tried = new ArrayList<>();
        UnsatisfiedLinkError first = null;
        String file = System.mapLibraryName(NAME);
        String path = System.getProperty("java.library.path", "");
        boolean onPath = false;
        for (String folder : path.split(File.pathSeparator)) {
            if (folder.isEmpty()) {
                continue;
            }
            File candidate = new File(folder, file);
            if (candidate.isFile()) {
                onPath = true;
            }
            tried.add(candidate.getPath() + (candidate.isFile() ? "" : " (absent)"));
        }
        if (onPath) {
            try {
                System.loadLibrary(NAME);
                loaded = true;
                loadedFrom = "java.library.path";
                return;
            } catch (UnsatisfiedLinkError e) {
                first = e;
                tried.add("System.loadLibrary(\"" + NAME + "\"): " + e.getMessage());
            }
        }
        String platform = platformFolder();
        String resource = "native/" + platform + "/" + INDEX;
        try {
            Path library = extract(platform);
            if (library != null) {
                System.load(library.toString());
                loaded = true;
                loadedFrom = library.toString();
                extractedFolder = library.getParent();
                return;
            }
            tried.add("jar resource " + resource + " (absent)");
        } catch (IOException | UnsatisfiedLinkError e) {
            tried.add("jar resource " + resource + ": " + e.getMessage());
            if (first == null && e instanceof UnsatisfiedLinkError) {
                first = (UnsatisfiedLinkError) e;
            }
        }
        UnsatisfiedLinkError failure = new UnsatisfiedLinkError(
                "cannot load " + file + "; tried: " + String.join("; ", tried));
        if (first != null) {
            failure.initCause(first);
        }
        throw failure;
    }

    /**
     * Loads a library that travels with this one (such as the simulated world's test double),
     * from the place this library was loaded from: {@code java.library.path} or the jar.
     *
     * @throws UnsatisfiedLinkError when it is not there
     */
    public static synchronized void loadCompanion(String name) {
        load();
        if (extractedFolder == null) {
            System.loadLibrary(name);
            return;
        }
        Path file = extractedFolder.resolve(System.mapLibraryName(name));
        if (!Files.isRegularFile(file)) {
            throw new UnsatisfiedLinkError("cannot load " + file.getFileName() + ": the jar does not carry it");
        }
        System.load(file.toString());
    }

    /** Where the library was loaded from: "java.library.path", a file, or null before loading. */
    public static synchronized String loadedFrom() {
        return loadedFrom;
    }

    /** The jar's folder for this VM: linux-x86-64, linux-x86 or win32-x86. */
    static String platformFolder() {
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        String arch = System.getProperty("os.arch", "").toLowerCase(Locale.ROOT);
        String osPart = os.startsWith("windows") ? "win32" : os.startsWith("linux") ? "linux" : os.replace(' ', '-');
        String archPart = switch (arch) {
            case "amd64", "x86_64" -> "x86-64";
            case "x86", "i386", "i486", "i586", "i686" -> "x86";
            default -> arch;
        };
        return osPart + "-" + archPart;
    }

    /**
     * Extracts the platform folder's libraries into a new private folder and returns the bridge's
     * file there, or null when the jar has no libraries for this platform.
     */
    private static Path extract(String platform) throws IOException {
        String base = "/native/" + platform + "/";
        Properties index = new Properties();
        try (InputStream in = NativeLibrary.class.getResourceAsStream(base + INDEX)) {
            if (in == null) {
                return null;
            }
            index.load(in);
        }
        String bridge = index.getProperty("bridge");
        int count = Integer.parseInt(index.getProperty("count", "0"));
        if (bridge == null || count <= 0) {
            throw new IOException(INDEX + " names no libraries");
        }
        Path folder = privateFolder();
        folder.toFile().deleteOnExit();
        Path bridgeFile = null;
        for (int i = 0; i < count; i++) {
            String[] entry = index.getProperty("library." + i, "").split(" ");
            if (entry.length != 3 || entry[0].contains("/") || entry[0].contains("\\") || entry[0].startsWith(".")) {
                throw new IOException(INDEX + " has a bad entry library." + i);
            }
            Path target = folder.resolve(entry[0]);
            target.toFile().deleteOnExit();
            copyVerified(base + entry[0], target, Long.parseLong(entry[1]), entry[2]);
            if (entry[0].equals(bridge)) {
                bridgeFile = target;
            }
        }
        if (bridgeFile == null) {
            throw new IOException(INDEX + " does not list the bridge " + bridge);
        }
        return bridgeFile;
    }

    private static Path privateFolder() throws IOException {
        try {
            return Files.createTempDirectory("jkrp-", PosixFilePermissions.asFileAttribute(
                    PosixFilePermissions.fromString("rwx------")));
        } catch (UnsupportedOperationException e) {
            return Files.createTempDirectory("jkrp-");  // not POSIX: the user's own temporary folder
        }
    }

    private static void copyVerified(String resource, Path target, long size, String digest) throws IOException {
        MessageDigest sha;
        try {
            sha = MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IOException("no SHA-256 in this VM", e);
        }
        long copied = 0;
        try (InputStream in = NativeLibrary.class.getResourceAsStream(resource);
                OutputStream out = Files.newOutputStream(target)) {
            if (in == null) {
                throw new IOException(resource + " is listed but absent");
            }
            byte[] chunk = new byte[65536];
            for (int n; (n = in.read(chunk)) > 0; ) {
                copied += n;
                if (copied > size) {
                    break;
                }
                sha.update(chunk, 0, n);
                out.write(chunk, 0, n);
            }
        }
        String actual = HexFormat.of().formatHex(sha.digest());
        if (copied != size || !actual.equalsIgnoreCase(digest)) {
            Files.deleteIfExists(target);
            throw new IOException(resource + " does not match the size and digest recorded in the jar");
        }
    }
}
