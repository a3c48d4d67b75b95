package com.tarvex.service.jkrp;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.net.URISyntaxException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystems;
import java.nio.file.FileVisitResult;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.SimpleFileVisitor;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.FileTime;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.CodeSource;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.time.Instant;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Properties;
import java.util.Set;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;

/**
 * Loads the native half of the class library ({@code jkrp}) once per class loader. Every class
 * that declares natives calls {@link #load()} from its static initialiser, so a program needs only
 * the jar on its class path.
 *
 * <p>The library is looked for in the folders of {@code java.library.path} first, in order (an
 * empty element is skipped, never read as the working folder). Failing that, the copies packed in
 * the jar for this platform (under {@code native/<os>-<arch>/}) are used from a per-user cache: a
 * private folder (mode 0700, owned by the user, on a path no other user can rename or replace)
 * holding one entry per packed build, named by the digest of the jar's index. Each library there
 * is written new, without following links, and checked against the size and SHA-256 digest the
 * index records as it is written. The entry's stamp then records each copy's inode, device, size,
 * modification and change times; a later start accepts a copy only when it is still a regular
 * file of the user's, writable by no one else, with one link and all of those unchanged, and
 * extracts the entry again otherwise. (Where the file system has no owners and inodes, every
 * copy's digest is checked before each load instead.) The libraries
 * are then loaded by absolute path in the index's order, the bridge's dependencies before the
 * bridge, so the bridge binds to the checked copies rather than to whatever the dynamic linker
 * would find first.
 *
 * <p>Each VM holds a shared lock on the entry it loaded from; at start the entries and unfinished
 * extractions that no living VM holds are removed. The folder is {@value #FOLDER_PROPERTY} when
 * that property is set, else {@code jkrp-<uid>} in {@code java.io.tmpdir}, else
 * {@code .cache/jkrp} in {@code user.home}.
 */
public final class NativeLibrary {
    /** The library's name as {@link System#loadLibrary} takes it. */
    public static final String NAME = "jkrp";

    /** The system property that names the folder for the jar's libraries (made if missing). */
    public static final String FOLDER_PROPERTY = "jkrp.library.folder";

    /** The list of packed libraries in each platform folder of the jar. */
    static final String INDEX = "libraries.properties";

    /** The lock file of the per-user folder and of each of its entries. */
    private static final String LOCK = "lock";
    /** The prefix of an extraction not yet complete. */
    private static final String PART = "part-";
    /** What an entry's libraries were when written, one line for each, in the index's order. */
    private static final String STAMP = "stamp";
    /** Beside the index in the jar: its SHA-256, written by the build (the entry's name). */
    static final String INDEX_DIGEST = "libraries.sha256";
    /** In an entry: the index it was extracted from, compared byte for byte on later starts. */
    private static final String INDEX_COPY = "index";
    /** The modification time every copy is given when written; any later write moves it. */
    private static final FileTime WRITTEN = FileTime.fromMillis(0);
    /** The attributes a stamp records and a start compares. */
    private static final String STAT = "unix:ino,dev,nlink,size,lastModifiedTime,ctime,uid,mode,isRegularFile";
    private static final long LOCK_WAIT_MILLIS = 60_000;
    private static final int MODE_SHARED_WRITE = 0022;
    private static final int MODE_STICKY = 01000;
    private static final LinkOption[] NOFOLLOW = {LinkOption.NOFOLLOW_LINKS};

    /** The simulated client's world library, which sits beside the bridge it serves. */
    static final String SIMULATOR = "zpsim";

    /** The client libraries the bridge calls. */
    public enum Client {
        /** The simulated client over an in-memory world (the only client there is on Linux). */
        SIMULATED,
        /** A workstation's own Zephra client. */
        WORKSTATION
    }

    private static boolean loaded;
    private static boolean simulated;
    private static String loadedFrom;
    /** The verified entry the bridge was loaded from, with its index; null for java.library.path. */
    private static Packed extracted;
    /** Holds the shared lock on the entry in use for the life of the VM. */
    private static FileChannel inUse;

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
        File candidate = findOnLibraryPath(file, tried);
        if (candidate != null) {
            try {
                System.load(candidate.getAbsolutePath());
                loaded = true;
                loadedFrom = "java.library.path";
                simulated = new File(candidate.getAbsoluteFile().getParentFile(), System.mapLibraryName(SIMULATOR)).isFile();
                return;
            } catch (UnsatisfiedLinkError e) {
                first = e;
                tried.add("System.load(\"" + candidate.getAbsolutePath() + "\"): " + e.getMessage());
            }
        }
        String platform = platformFolder();
        String resource = "native/" + platform + "/" + INDEX;
        try {
            Packed packed = Packed.read(platform);
            if (packed != null) {
                loadedFrom = packed.loadFromCache();
                extracted = packed;
                loaded = true;
                simulated = packed.carries(System.mapLibraryName(SIMULATOR));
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
     * from the place this library was loaded from: {@code java.library.path} (searched as
     * {@link #load()} searches it) or the jar's checked cache.
     *
     *
     * @param name the library's name without prefix or suffix, as {@link System#mapLibraryName} takes it
     * @throws UnsatisfiedLinkError when it is not there or its copy does not match the jar
     */
    public static synchronized void loadCompanion(String name) {
        load();
        String file = System.mapLibraryName(name);
        if (extracted == null) {
            List<String> tried = new ArrayList<>();
            File candidate = findOnLibraryPath(file, tried);
            if (candidate == null) {
                throw new UnsatisfiedLinkError("cannot load " + file + "; tried: " + String.join("; ", tried));
            }
            System.load(candidate.getAbsolutePath());
            return;
        }
        try {
            extracted.loadCompanion(file);
        } catch (IOException e) {
            throw new UnsatisfiedLinkError("cannot load " + file + ": " + e.getMessage());
        }
    }

    /**
     * Where the library was loaded from: "java.library.path", a file, or null before loading.
     *
     * @return "java.library.path", the file loaded, or null
     */
    public static synchronized String loadedFrom() {
        return loadedFrom;
    }

    /**
     * The release of this library, as its jars and poms name it.
     *
     * @return the version, such as {@code "1.1.0"}
     */
    public static String version() {
        return Release.VERSION;
    }

    /**
     * Which client the bridge calls, loading the library first if need be: the simulated one
     * when its world library sits beside the bridge (as on Linux, where it is the only client),
     * else the workstation's own.
     *
     * @return {@link Client#SIMULATED} or {@link Client#WORKSTATION}
     * @throws UnsatisfiedLinkError when the library cannot be loaded
     */
    public static synchronized Client client() {
        load();
        return simulated ? Client.SIMULATED : Client.WORKSTATION;
    }

    /** The jar this class came from, opened once; null when it came from elsewhere. */
    private static JarFile ownJar;
    private static boolean ownJarOpened;

    /**
     * A packed resource ("/native/..."), read from this class's own jar where that jar holds it
     * (no search of the runtime image and the class path before it), else as a resource of this
     * class; null when neither has it.
     */
    private static InputStream packedResource(String name) throws IOException {
        if (!ownJarOpened) {
            ownJarOpened = true;
            try {
                CodeSource source = NativeLibrary.class.getProtectionDomain().getCodeSource();
                Path file = source == null ? null : Path.of(source.getLocation().toURI());
                if (file != null && Files.isRegularFile(file)) {
                    ownJar = new JarFile(file.toFile(), false);
                }
            } catch (IOException | URISyntaxException | IllegalArgumentException | SecurityException
                    | java.nio.file.FileSystemNotFoundException e) {
                ownJar = null;  // read as a resource instead
            }
        }
        JarEntry entry = ownJar == null ? null : ownJar.getJarEntry(name.substring(1));
        return entry != null ? ownJar.getInputStream(entry) : NativeLibrary.class.getResourceAsStream(name);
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
     * The first folder of java.library.path that holds the file, every folder looked at added to
     * tried. An empty element is skipped (and listed as skipped): it is never the working folder.
     */
    private static File findOnLibraryPath(String file, List<String> tried) {
        String path = System.getProperty("java.library.path", "");
        if (path.isEmpty()) {
            return null;
        }
        for (String folder : path.split(File.pathSeparator, -1)) {
            if (folder.isEmpty()) {
                tried.add("an empty element of java.library.path (skipped)");
                continue;
            }
            File candidate = new File(folder, file);
            if (candidate.isFile()) {
                tried.add(candidate.getPath());
                return candidate;
            }
            tried.add(candidate.getPath() + " (absent)");
        }
        return null;
    }

    /** One packed library: its file name, size and SHA-256 digest as the index records them. */
    private record Library(String name, long size, String digest) {
    }

    /** The jar's libraries for one platform, and the cache entry they are used from. */
    private static final class Packed {
        private final String base;
        private final List<Library> libraries;
        private final int bridge;
        /** The entry's name: the digest of the index, so each packed build has its own. */
        private final String key;
        private final Folders folders;
        private Path entry;

        /** The index as the jar holds it. */
        private final byte[] index;

        private Packed(String base, byte[] index, List<Library> libraries, int bridge, String key) {
            this.base = base;
            this.index = index;
            this.libraries = libraries;
            this.bridge = bridge;
            this.key = key;
            this.folders = new Folders();
        }

        /** The platform's index, or null when the jar has no libraries for this platform. */
        static Packed read(String platform) throws IOException {
            String base = "/native/" + platform + "/";
            byte[] bytes;
            try (InputStream in = packedResource(base + INDEX)) {
                if (in == null) {
                    return null;
                }
                bytes = in.readNBytes(1 << 20);
            }
            Properties index = new Properties();
            index.load(new ByteArrayInputStream(bytes));
            String bridgeName = index.getProperty("bridge");
            int count;
            try {
                count = Integer.parseInt(index.getProperty("count", "0"));
            } catch (NumberFormatException e) {
                count = 0;
            }
            if (bridgeName == null || count <= 0 || count > 64) {
                throw new IOException(INDEX + " names no libraries");
            }
            List<Library> libraries = new ArrayList<>();
            int bridge = -1;
            for (int i = 0; i < count; i++) {
                String[] entry = index.getProperty("library." + i, "").split(" ");
                if (entry.length != 3 || !madeOf(entry[0], 1, Integer.MAX_VALUE, NAME_CHARS) || entry[0].startsWith(".")
                        || entry[0].equals(LOCK) || entry[0].equals(STAMP) || entry[0].equals(INDEX_COPY)
                        || !madeOf(entry[1], 1, 12, DIGITS)
                        || !madeOf(entry[2], 64, 64, HEX_DIGITS)) {
                    throw new IOException(INDEX + " has a bad entry library." + i);
                }
                libraries.add(new Library(entry[0], Long.parseLong(entry[1]), entry[2]));
                if (entry[0].equals(bridgeName)) {
                    bridge = i;
                }
            }
            if (bridge < 0) {
                throw new IOException(INDEX + " does not list the bridge " + bridgeName);
            }
            // The build's digest names the entry, so that a start which finds its entry in place
            // digests nothing: extraction checks that it is the index's, and later starts find the
            // index itself in the entry.
            String key = null;
            try (InputStream in = packedResource(base + INDEX_DIGEST)) {
                if (in != null) {
                    key = new String(in.readNBytes(65), StandardCharsets.US_ASCII).strip();
                }
            }
            if (key == null || !madeOf(key, 64, 64, LOWER_HEX_DIGITS)) {
                key = HexFormat.of().formatHex(sha256().digest(bytes));
            }
            return new Packed(base, bytes, libraries, bridge, key);
        }

        /**
         * Loads the bridge and, before it, each library it needs, from the checked cache entry
         * (extracted first when it is missing or does not match); returns the bridge's file.
         */
        @SuppressWarnings("try")  // the guard is the lock, held for the block
        String loadFromCache() throws IOException {
            Path user = folders.userFolder();
            try (FileChannel guard = folders.lockExclusively(user.resolve(LOCK))) {
                folders.sweep(user, key);
                entry = user.resolve(key);
                if (refuseEntry() != null) {
                    if (Files.exists(entry, NOFOLLOW)) {
                        removeTree(entry);
                    }
                    extract(user);
                    String refused = refuseEntry();
                    if (refused != null) {
                        removeTree(entry);
                        throw new IOException(refused);
                    }
                }
                inUse = folders.lockShared(entry.resolve(LOCK));
                for (int i = 0; i <= bridge; i++) {
                    System.load(entry.resolve(libraries.get(i).name()).toString());
                }
            }
            return entry.resolve(libraries.get(bridge).name()).toString();
        }

        /** Whether the bridge's own libraries, loaded before it, include the file. */
        boolean carries(String file) {
            for (int i = 0; i <= bridge; i++) {
                if (libraries.get(i).name().equals(file)) {
                    return true;
                }
            }
            return false;
        }

        /** Loads a library listed after the bridge, checked again first. */
        @SuppressWarnings("try")
        void loadCompanion(String file) throws IOException {
            // By index, not indexOf: a record's equals is bootstrapped through invokedynamic, and on
            // this JDK that binding keeps the class loader reachable after it is dropped.
            int at = -1;
            for (int i = bridge + 1; i < libraries.size(); i++) {
                if (libraries.get(i).name().equals(file)) {
                    at = i;
                }
            }
            if (at < 0) {
                throw new IOException("the jar does not carry it");
            }
            try (FileChannel guard = folders.lockExclusively(entry.getParent().resolve(LOCK))) {
                String refused = folders.unix ? folders.refuseStamped(entry, index, libraries, at)
                        : folders.refuseFile(entry.resolve(file), libraries.get(at));
                if (refused != null) {
                    throw new IOException(refused);
                }
                System.load(entry.resolve(file).toString());
            }
        }

        /**
         * Why the entry is not a private folder of the user's whose every library is as its stamp
         * recorded it (or, without owners and inodes, matches the index's digest), or null.
         */
        private String refuseEntry() throws IOException {
            String refused = folders.refuseFolder(entry);
            for (int i = 0; refused == null && i < libraries.size(); i++) {
                refused = folders.unix ? folders.refuseStamped(entry, index, libraries, i)
                        : folders.refuseFile(entry.resolve(libraries.get(i).name()), libraries.get(i));
            }
            return refused;
        }

        /** Writes every library into a new folder beside the entry, then moves it in place. */
        private void extract(Path user) throws IOException {
            if (!HexFormat.of().formatHex(sha256().digest(index)).equals(key)) {
                throw new IOException(INDEX_DIGEST + " in the jar is not the digest of its " + INDEX);
            }
            Path part = folders.newPrivateFolder(user, PART);
            try {
                StringBuilder stamp = new StringBuilder();
                for (Library library : libraries) {
                    Path target = part.resolve(library.name());
                    if (!copy(base + library.name(), target, library)) {
                        throw new IOException(entry.resolve(library.name())
                                + " does not match the size and digest recorded in the jar");
                    }
                    if (folders.unix) {
                        Files.setLastModifiedTime(target, WRITTEN);
                        stamp.append(Folders.stampLine(library.name(), Files.readAttributes(target, STAT, NOFOLLOW)));
                    }
                }
                if (folders.unix) {
                    Folders.write(part.resolve(STAMP), stamp.toString().getBytes(StandardCharsets.US_ASCII));
                    Folders.write(part.resolve(INDEX_COPY), index);
                }
                Folders.createFile(part.resolve(LOCK)).close();
                Files.move(part, entry, StandardCopyOption.ATOMIC_MOVE);
            } catch (IOException e) {
                removeTree(part);
                throw e;
            }
        }

        /**
         * Copies a resource into a new file, at most size + 1 bytes; whether what was written has
         * the size and digest the index records.
         */
        private static boolean copy(String resource, Path target, Library library) throws IOException {
            MessageDigest sha = sha256();
            long size = library.size();
            long copied = 0;
            try (InputStream in = packedResource(resource);
                    FileChannel out = Folders.createFile(target)) {
                if (in == null) {
                    throw new IOException(resource + " is listed but absent");
                }
                byte[] chunk = new byte[65536];
                for (int n; copied <= size && (n = in.read(chunk, 0, (int) Math.min(chunk.length, size + 1 - copied))) > 0; ) {
                    copied += n;
                    sha.update(chunk, 0, n);
                    ByteBuffer buffer = ByteBuffer.wrap(chunk, 0, n);
                    while (buffer.hasRemaining()) {
                        out.write(buffer);
                    }
                }
            }
            return copied == size && HexFormat.of().formatHex(sha.digest()).equalsIgnoreCase(library.digest());
        }
    }
    /** The per-user folder: where it is, whether it and what it holds are the user's own. */
    private static final class Folders {
        /** The "unix" attribute view, with owners and modes; without it (Windows) only links are checked. */
        final boolean unix = FileSystems.getDefault().supportedFileAttributeViews().contains("unix");
        private int uid = -1;

        /** The user's folder, made if missing, with every reason a place was refused. */
        Path userFolder() throws IOException {
            if (unix) {
                try {
                    uid = (Integer) Files.getAttribute(Path.of("/proc/self"), "unix:uid");
                } catch (IOException | UnsupportedOperationException | IllegalArgumentException e) {
                    throw new IOException("cannot tell this process's user from /proc/self: " + e.getMessage(), e);
                }
            }
            String chosen = System.getProperty(FOLDER_PROPERTY, "");
            if (!chosen.isEmpty()) {
                return privateFolder(Path.of(chosen), FOLDER_PROPERTY + "=" + chosen);
            }
            List<String> refused = new ArrayList<>();
            String user = unix ? Integer.toString(uid) : System.getProperty("user.name", "user").replaceAll("[^A-Za-z0-9._-]", "_");
            String[][] places = {
                {"java.io.tmpdir", "jkrp-" + user},
                {"user.home", ".cache", "jkrp"},
            };
            for (String[] place : places) {
                String parent = System.getProperty(place[0], "");
                if (parent.isEmpty()) {
                    refused.add(place[0] + " is not set");
                    continue;
                }
                try {
                    Path folder = Path.of(parent, place[1]);
                    if (place.length == 3) {
                        makeFolder(folder, place[0] + "=" + parent);
                        folder = folder.resolve(place[2]);
                    }
                    return privateFolder(folder, place[0] + "=" + parent);
                } catch (IOException e) {
                    refused.add(e.getMessage());
                }
            }
            throw new IOException("no private folder for the libraries (" + String.join("; ", refused)
                    + "); set -D" + FOLDER_PROPERTY + " to a folder of your own");
        }

        /**
         * The folder, made (mode 0700) when its parent exists and it does not; refused unless it is
         * the user's own, writable by no one else, on a path only the user or root can change.
         */
        private Path privateFolder(Path folder, String what) throws IOException {
            Path absolute = folder.toAbsolutePath().normalize();
            Path parent = absolute.getParent();
            if (parent == null || absolute.getFileName() == null) {
                throw new IOException(what + ": " + absolute + " cannot hold the libraries");
            }
            Path real;
            try {
                real = parent.toRealPath();
            } catch (NoSuchFileException e) {
                throw new IOException(what + ": " + parent + " does not exist");
            }
            for (Path p = real; p != null; p = p.getParent()) {
                String refused = refuseOwner(p, true);
                if (refused != null) {
                    throw new IOException(what + ": " + refused);
                }
            }
            Path result = real.resolve(absolute.getFileName());
            makeFolder(result, what);
            String refused = refuseFolder(result);
            if (refused != null) {
                throw new IOException(what + ": " + refused);
            }
            if (!Files.isWritable(result)) {
                throw new IOException(what + ": " + result + " is not writable");
            }
            return result;
        }

        /** Makes the folder (mode 0700) when it is missing and its parent is there. */
        private static void makeFolder(Path folder, String what) throws IOException {
            try {
                Files.createDirectory(folder, privateMode("rwx------"));
            } catch (FileAlreadyExistsException e) {
                // checked as the path to the user's folder
            } catch (NoSuchFileException e) {
                throw new IOException(what + ": " + folder.getParent() + " does not exist");
            } catch (AccessDeniedException e) {
                throw new IOException(what + ": cannot make " + folder + ": " + folder.getParent() + " is not writable");
            }
        }

        /** Why the folder is not a private folder of the user's own, or null when it is. */
        String refuseFolder(Path folder) throws IOException {
            BasicFileAttributes a;
            try {
                a = Files.readAttributes(folder, BasicFileAttributes.class, NOFOLLOW);
            } catch (NoSuchFileException e) {
                return folder + " does not exist";
            }
            if (a.isSymbolicLink()) {
                return folder + " is a symbolic link";
            }
            if (!a.isDirectory()) {
                return folder + " is not a folder";
            }
            return refuseOwnership(folder);
        }

        /** Why the file is not the user's own copy of the library, or null when it is. */
        String refuseFile(Path file, Library library) throws IOException {
            BasicFileAttributes a;
            try {
                a = Files.readAttributes(file, BasicFileAttributes.class, NOFOLLOW);
            } catch (NoSuchFileException e) {
                return file + " does not exist";
            }
            if (!a.isRegularFile()) {
                return file + " is not a regular file";
            }
            String refused = refuseOwnership(file);
            if (refused != null) {
                return refused;
            }
            MessageDigest sha = sha256();
            long read = 0;
            try (FileChannel in = FileChannel.open(file, Set.of(StandardOpenOption.READ, LinkOption.NOFOLLOW_LINKS))) {
                ByteBuffer chunk = ByteBuffer.allocate(65536);
                for (int n; read <= library.size() && (n = in.read(chunk)) > 0; chunk.clear()) {
                    read += n;
                    chunk.flip();
                    sha.update(chunk);
                }
            }
            if (read != library.size() || !HexFormat.of().formatHex(sha.digest()).equalsIgnoreCase(library.digest())) {
                return file + " does not match the size and digest recorded in the jar";
            }
            return null;
        }

        /** Writes bytes into a new file of the user's (see {@link #createFile}). */
        static void write(Path target, byte[] content) throws IOException {
            try (FileChannel out = createFile(target)) {
                ByteBuffer bytes = ByteBuffer.wrap(content);
                while (bytes.hasRemaining()) {
                    out.write(bytes);
                }
            }
        }

        /** A stamp's line for a library: its name and what its attributes were when written. */
        static String stampLine(String name, Map<String, Object> a) {
            Instant modified = ((FileTime) a.get("lastModifiedTime")).toInstant();
            Instant changed = ((FileTime) a.get("ctime")).toInstant();
            return name + " " + a.get("ino") + " " + a.get("dev") + " " + a.get("size") + " "
                    + modified.getEpochSecond() + "." + modified.getNano() + " " + changed.getEpochSecond() + "."
                    + changed.getNano() + "\n";
        }

        /**
         * Why library i of the entry is not the copy its stamp recorded at extraction (a regular
         * file of the user's with one link, writable by no one else, of the index's size, with the
         * recorded inode, device and times), or null when it is. The stamp must be the user's too.
         */
        String refuseStamped(Path entry, byte[] index, List<Library> libraries, int i) throws IOException {
            Path indexCopy = entry.resolve(INDEX_COPY);
            String refused = refuseRegular(indexCopy);
            if (refused != null) {
                return refused;
            }
            if (!Arrays.equals(Files.readAllBytes(indexCopy), index)) {
                return indexCopy + " is not this jar's " + INDEX;
            }
            Path stampFile = entry.resolve(STAMP);
            refused = refuseRegular(stampFile);
            if (refused != null) {
                return refused;
            }
            List<String> lines = List.of(new String(Files.readAllBytes(stampFile), StandardCharsets.US_ASCII).split("\n"));
            Library library = libraries.get(i);
            Path file = entry.resolve(library.name());
            refused = refuseRegular(file);
            if (refused != null) {
                return refused;
            }
            Map<String, Object> a = Files.readAttributes(file, STAT, NOFOLLOW);
            if ((Long) a.get("size") != library.size()) {
                return file + " does not have the size recorded in the jar";
            }
            if (lines.size() != libraries.size() || !(lines.get(i) + "\n").equals(stampLine(library.name(), a))) {
                return file + " is not the copy written at extraction";
            }
            return null;
        }

        /** Why p is not a regular file of the user's with one link, writable by no one else, or null. */
        private String refuseRegular(Path p) throws IOException {
            Map<String, Object> a;
            try {
                a = Files.readAttributes(p, STAT, NOFOLLOW);
            } catch (NoSuchFileException e) {
                return p + " does not exist";
            }
            if (!(Boolean) a.get("isRegularFile")) {
                return p + " is not a regular file";
            }
            if ((Integer) a.get("nlink") != 1) {
                return p + " has other links";
            }
            return refuseOwnership(p);
        }

        private String refuseOwnership(Path p) throws IOException {
            return refuseOwner(p, false);
        }

        /**
         * Why another user may change what p holds, or null when no one but the user may; an
         * ancestor may also be root's, and writable by others when sticky.
         */
        private String refuseOwner(Path p, boolean ancestor) throws IOException {
            if (!unix) {
                return null;
            }
            Map<String, Object> a = Files.readAttributes(p, "unix:uid,mode", NOFOLLOW);
            int owner = (Integer) a.get("uid");
            int mode = (Integer) a.get("mode");
            if (owner != uid && !(ancestor && owner == 0)) {
                return p + " belongs to another user (uid " + owner + ")";
            }
            if ((mode & MODE_SHARED_WRITE) != 0 && !(ancestor && (mode & MODE_STICKY) != 0)) {
                return p + " is writable by other users" + (ancestor ? " and not sticky" : "");
            }
            return null;
        }

        /** A new folder (mode 0700) in the parent, named with the prefix and a random part. */
        Path newPrivateFolder(Path parent, String prefix) throws IOException {
            return Files.createTempDirectory(parent, prefix, privateMode("rwx------"));
        }

        /** A new file (mode 0600), made by this call and not through a link, open for writing. */
        static FileChannel createFile(Path file) throws IOException {
            Set<OpenOption> options = Set.of(StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS);
            return FileChannel.open(file, options, privateMode("rw-------"));
        }

        /** Waits (bounded) for the exclusive lock on the file, made if missing; closing the channel releases it. */
        FileChannel lockExclusively(Path file) throws IOException {
            FileChannel channel = openLock(file);
            try {
                long deadline = System.nanoTime() + LOCK_WAIT_MILLIS * 1_000_000;
                while (!tryLock(channel)) {
                    if (System.nanoTime() - deadline > 0) {
                        throw new IOException(file + " stays locked by another process");
                    }
                    Thread.sleep(10);
                }
                return channel;
            } catch (IOException | RuntimeException e) {
                channel.close();
                throw e;
            } catch (InterruptedException e) {
                channel.close();
                Thread.currentThread().interrupt();
                throw new IOException("interrupted while waiting for " + file, e);
            }
        }

        /** Whether the exclusive lock was taken; false while another process or class loader holds it. */
        private static boolean tryLock(FileChannel channel) throws IOException {
            try {
                return channel.tryLock() != null;
            } catch (OverlappingFileLockException e) {
                return false;
            }
        }

        /** A shared lock on the file, held while the channel stays open. */
        FileChannel lockShared(Path file) throws IOException {
            FileChannel channel = openLock(file);
            try {
                channel.lock(0, Long.MAX_VALUE, true);
            } catch (OverlappingFileLockException e) {
                // this VM holds it already, through another class loader
            } catch (IOException | RuntimeException e) {
                channel.close();
                throw e;
            }
            return channel;
        }

        private FileChannel openLock(Path file) throws IOException {
            Set<OpenOption> options = Set.of(StandardOpenOption.CREATE, StandardOpenOption.READ,
                    StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS);
            try {
                FileChannel channel = FileChannel.open(file, options, privateMode("rw-------"));
                String refused = refuseOwnership(file);
                if (refused != null) {
                    channel.close();
                    throw new IOException(refused);
                }
                return channel;
            } catch (AccessDeniedException e) {
                throw new IOException("cannot open " + file + ": not writable");
            }
        }

        /**
         * Removes the entries of other builds and the unfinished extractions that no living VM
         * holds. Called with the user's folder locked, so no VM is extracting or starting to use one.
         */
        void sweep(Path user, String key) throws IOException {
            List<Path> stale = new ArrayList<>();
            try (DirectoryStream<Path> folder = Files.newDirectoryStream(user)) {
                for (Path p : folder) {
                    String name = p.getFileName().toString();
                    boolean ours = name.startsWith(PART) || madeOf(name, 64, 64, LOWER_HEX_DIGITS);
                    if (ours && !name.equals(key) && Files.isDirectory(p, NOFOLLOW) && !heldByALivingVM(p)) {
                        stale.add(p);
                    }
                }
            }
            for (Path p : stale) {
                removeTree(p);
            }
        }

        private boolean heldByALivingVM(Path entry) throws IOException {
            Set<OpenOption> options = Set.of(StandardOpenOption.READ, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS);
            try (FileChannel channel = FileChannel.open(entry.resolve(LOCK), options)) {
                try (FileLock lock = channel.tryLock()) {
                    return lock == null;
                } catch (OverlappingFileLockException e) {
                    return true;
                }
            } catch (NoSuchFileException e) {
                return false;
            } catch (IOException e) {
                return true;  // not ours to judge: left alone
            }
        }

        private static FileAttribute<?>[] privateMode(String mode) {
            if (!FileSystems.getDefault().supportedFileAttributeViews().contains("posix")) {
                return new FileAttribute<?>[0];
            }
            return new FileAttribute<?>[] {PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString(mode))};
        }
    }

    /** Removes a folder and what it holds, links themselves rather than what they name. */
    private static void removeTree(Path folder) throws IOException {
        Files.walkFileTree(folder, new SimpleFileVisitor<Path>() {
            @Override
            public FileVisitResult visitFile(Path file, BasicFileAttributes attributes) throws IOException {
                Files.deleteIfExists(file);
                return FileVisitResult.CONTINUE;
            }

            @Override
            public FileVisitResult postVisitDirectory(Path dir, IOException e) throws IOException {
                if (e != null) {
                    throw e;
                }
                Files.deleteIfExists(dir);
                return FileVisitResult.CONTINUE;
            }
        });
    }

    private static final String DIGITS = "0123456789";
    private static final String LOWER_HEX_DIGITS = DIGITS + "abcdef";
    private static final String HEX_DIGITS = LOWER_HEX_DIGITS + "ABCDEF";
    private static final String NAME_CHARS = DIGITS + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._+-";

    /** Whether the text has min to max characters, each one of those allowed (no pattern compiled). */
    private static boolean madeOf(String text, int min, int max, String allowed) {
        if (text.length() < min || text.length() > max) {
            return false;
        }
        for (int i = 0; i < text.length(); i++) {
            if (allowed.indexOf(text.charAt(i)) < 0) {
                return false;
            }
        }
        return true;
    }

    private static MessageDigest sha256() throws IOException {
        try {
            return MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IOException("no SHA-256 in this VM", e);
        }
    }
}
