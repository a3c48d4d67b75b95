package com.tarvex.service.jkrp;

import java.io.File;

/**
 * Loads the native half of the class library ({@code jkrp}) once per class loader. Every class
 * that declares natives calls {@link #load()} from its static initialiser, so a program needs
 * only the jar on its class path and the library on {@code java.library.path}.
 */
public final class NativeLibrary {
    /** The library's name as {@link System#loadLibrary} takes it. */
    public static final String NAME = "jkrp";

    private static boolean loaded;

    private NativeLibrary() {
    }

    /**
     * Loads the library if it is not loaded yet.
     *
     * @throws UnsatisfiedLinkError naming the library file and every folder it was looked for in
     */
    public static synchronized void load() {
        if (loaded) {
            return;
        }
        try {
            System.loadLibrary(NAME);
        } catch (UnsatisfiedLinkError e) {
            UnsatisfiedLinkError failure = new UnsatisfiedLinkError(describeFailure(e.getMessage()));
            failure.initCause(e);
            throw failure;
        }
        loaded = true;
    }

    private static String describeFailure(String reason) {
        String file = System.mapLibraryName(NAME);
        StringBuilder tried = new StringBuilder();
        String path = System.getProperty("java.library.path", "");
        for (String folder : path.split(File.pathSeparator)) {
            if (folder.isEmpty()) {
                continue;
            }
            if (tried.length() > 0) {
                tried.append(", ");
            }
            tried.append(new File(folder, file).getPath());
        }
        return "cannot load " + file + " (" + reason + "); tried: "
                + (tried.length() == 0 ? "no folder on java.library.path" : tried);
    }
}
