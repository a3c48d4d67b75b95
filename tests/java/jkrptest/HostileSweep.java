package jkrptest;

import com.tarvex.java.lang.IntegerBuffer;
import java.lang.reflect.Array;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;

/**
 * Calls every native of a class, static and instance, with hostile arguments: zeros and nulls,
 * -1 and empty objects, extreme ints, oversized strings and arrays, objects of the wrong class,
 * and ints that name no live object of the kind a native expects (released ints of every handle
 * kind, a live int of a kind no native accepts, a live attribute block and a live directory
 * buffer where anything else is expected, an attribute block and a native block freed before the
 * call, so that freeing them again is a second free, a closed file descriptor). A native may return any
 * code or throw one of the exceptions the bridge documents; anything else is reported.
 * Instance natives run on an instance made without its constructor, its int fields set to the
 * hostile int of the call, and on the objects the class's public constructors make. The open-file
 * classes are swept with descriptors instead (sweepFiles).
 */
public final class HostileSweep {
    private HostileSweep() {
    }

    /** Plain variants: every parameter type has one of each. */
    private static final int PLAIN = 4;
    /** Handle variants: ints from handleInts, other parameters as the plain variant index % PLAIN. */
    private static final int HANDLE_KINDS = 6;

    private static final String NET = "com.tarvex.service.session.net.NetJNI";
    private static final String MEMORY = "com.tarvex.service.session.net.NetMemory";

    /** Natives that hand out a block the sweep must give back, and the native of the same class that frees it. */
    private static final Map<String, String> FREERS = Map.of(
            "CalJNI.allocEAHandle", "freePtr",
            "CalJNI.allocEAFFStruct", "freePtr",
            "NetMemory.allocMemory", "freeMemory",
            "NetMemory.allocByteArray", "freeMemory");

    private static Object hostile(Class<?> type, int variant, int handleInt) {
        if (type == int.class) {
            return handleInt;
        }
        variant %= PLAIN;
        if (type == boolean.class) {
            return variant % 2 == 1;
        }
        if (type == long.class) {
            return variant == 0 ? 0L : variant == 2 ? Long.MIN_VALUE : -1L;
        }
        if (type == short.class) {
            return variant == 0 ? (short) 0 : (short) -1;
        }
        if (type == byte.class) {
            return variant == 0 ? (byte) 0 : (byte) -1;
        }
        if (type == char.class) {
            return variant == 0 ? '\0' : '\uffff';
        }
        if (variant == 0) {
            return null;
        }
        if (type == String.class) {
            return variant == 1 ? "" : variant == 2 ? "\u20ac".repeat(1000) : "\\:/" + "\ud800".repeat(300);
        }
        if (type == StringBuffer.class) {
            return new StringBuffer(variant == 2 ? "x".repeat(5000) : "");
        }
        if (type.isArray()) {
            int length = variant == 1 ? 0 : variant == 2 ? 70000 : 1;
            return Array.newInstance(type.getComponentType(), length);
        }
        return variant == 1 ? new Object() : variant == 2 ? new int[1] : "not a holder";
    }

    /** The int each variant gives every int parameter (and every int field of an instance). */
    private static int[] handleInts(int foreign, int closedDescriptor, int... ownHandles) {
        List<Integer> ints = new ArrayList<>(List.of(0, -1, Integer.MIN_VALUE, Integer.MAX_VALUE));
        ints.add(foreign);
        ints.add(closedDescriptor);
        for (int h : ownHandles) {
            ints.add(h);
        }
        for (int kind = 1; kind <= HANDLE_KINDS; kind++) {
            ints.add(Probe.staleHandle(kind));
        }
        return ints.stream().mapToInt(Integer::intValue).toArray();
    }

    private static boolean documented(Throwable t) {
        return t instanceof NullPointerException || t instanceof IllegalArgumentException
                || t instanceof IndexOutOfBoundsException || t instanceof ClassCastException
                || t instanceof NoSuchMethodError || t instanceof NoSuchFieldError
                || t instanceof ArrayStoreException || t instanceof OutOfMemoryError
                || t.getClass().getName().equals("com.tarvex.service.jkrp.APINotPresentException");
    }

    static Object uninitialised(Class<?> type) throws ReflectiveOperationException {
        Class<?> unsafeClass = Class.forName("sun.misc.Unsafe");
        Field theUnsafe = unsafeClass.getDeclaredField("theUnsafe");
        theUnsafe.setAccessible(true);
        Object unsafe = theUnsafe.get(null);
        return unsafeClass.getMethod("allocateInstance", Class.class).invoke(unsafe, type);
    }

    private static void setIntFields(Object instance, int value) throws IllegalAccessException {
        for (Class<?> c = instance.getClass(); c != null && c != Object.class; c = c.getSuperclass()) {
            for (Field f : c.getDeclaredFields()) {
                if (f.getType() == int.class && !Modifier.isStatic(f.getModifiers())
                        && !Modifier.isFinal(f.getModifiers())) {
                    f.setAccessible(true);
                    f.setInt(instance, value);
                }
            }
        }
    }

    private static void free(Class<?> owner, String method, int block) {
        if (block == 0 || block == -1) {
            return;
        }
        try {
            owner.getMethod(method, int.class).invoke(null, block);
        } catch (InvocationTargetException e) {
            // already freed by the native under test: refused, as it should be
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    /**
     * Instance natives: called twice (the second call sees what the first left) on every object
     * the class's public constructors make from the milder hostile arguments.
     */
    private static void sweepConstructed(Method m, StringBuilder unexpected) throws ReflectiveOperationException {
        for (Constructor<?> c : m.getDeclaringClass().getConstructors()) {
            Class<?>[] types = c.getParameterTypes();
            for (int variant = 0; variant < 2; variant++) {
                Object[] args = new Object[types.length];
                for (int i = 0; i < types.length; i++) {
                    args[i] = hostile(types[i], variant, variant == 0 ? 0 : -1);
                }
                Object receiver;
                try {
                    receiver = c.newInstance(args);
                } catch (InvocationTargetException e) {
                    continue;
                }
                Object[] none = new Object[m.getParameterCount()];
                for (int call = 0; call < 2; call++) {
                    try {
                        m.invoke(receiver, none);
                    } catch (InvocationTargetException e) {
                        if (!documented(e.getCause())) {
                            unexpected.append(m.getName()).append(" on ").append(c).append(" variant ")
                                    .append(variant).append(": ").append(e.getCause()).append('\n');
                        }
                    }
                }
            }
        }
    }

    /** The natives a class declares, sorted by name. */
    static List<Method> natives(Class<?> c) {
        List<Method> found = new ArrayList<>();
        for (Method m : c.getDeclaredMethods()) {
            if (Modifier.isNative(m.getModifiers())) {
                found.add(m);
            }
        }
        found.sort(Comparator.comparing(Method::getName));
        return found;
    }

    private static final String CLX = "com.tarvex.service.jkrp.clx.ClxJNI";

    /** Whether the natives of the class return a completion code (0 for success). */
    private static boolean returnsCodes(Class<?> c) {
        return c.getName().endsWith(".CalJNI") || c.getName().endsWith(".ClxJNI") || c.getName().endsWith(".NetJNI");
    }

    /** The items of two count lines ("connections 1, files 0, ...") that differ, as "item a -> b". */
    private static String changes(String before, String after) {
        String[] was = before.split(", "), is = after.split(", ");
        List<String> changed = new ArrayList<>();
        for (int i = 0; i < was.length && i < is.length; i++) {
            if (!was[i].equals(is[i])) {
                changed.add(was[i] + " -> " + is[i].substring(is[i].lastIndexOf(' ') + 1));
            }
        }
        return String.join(", ", changed);
    }

    private static int openConnection() throws ReflectiveOperationException {
        IntegerBuffer handle = new IntegerBuffer();
        Method open = Class.forName(CLX).getMethod("ZPCOpenConnByName", int.class, String.class, int.class, int.class,
                Object.class);
        return (Integer) open.invoke(null, 0, "ZEPHRA1", 0, 0, handle) == 0 ? handle.intValue() : 0;
    }

    private static void closeConnection(int conn) throws ReflectiveOperationException {
        if (conn != 0) {
            Class.forName(CLX).getMethod("ZPCCloseConn", int.class).invoke(null, conn);
        }
    }

    private static int createContext() throws ReflectiveOperationException {
        int[] unused = new int[1], context = new int[1];
        Method create = Class.forName(CLX).getMethod("ZPDSCreateContextHandle", int[].class, int[].class);
        return (Integer) create.invoke(null, unused, context) == 0 ? context[0] : 0;
    }

    private static void freeContext(int context) throws ReflectiveOperationException {
        if (context != 0) {
            Class.forName(CLX).getMethod("ZPDSFreeContext", int.class, int.class).invoke(null, 0, context);
        }
    }

    /** The undocumented outcomes, one line each; empty when every call behaved. */
    public static String sweep(String className) throws ReflectiveOperationException {
        Class<?> c = Class.forName(className);
        Class<?> cal = Class.forName("com.tarvex.service.jkrp.cal.CalJNI");
        Method allocBlock = cal.getMethod("allocEAHandle");
        StringBuilder unexpected = new StringBuilder();
        List<Method> natives = natives(c);
        Class<?> net = declared(NET) ? Class.forName(NET) : null;
        Class<?> memory = declared(MEMORY) ? Class.forName(MEMORY) : null;
        int foreign = Probe.foreignHandle();
        int closed = Probe.closedDescriptor();
        try {
            for (Method m : natives) {
                m.setAccessible(true);
                boolean isStatic = Modifier.isStatic(m.getModifiers());
                String freer = FREERS.get(c.getSimpleName() + "." + m.getName());
                Class<?>[] types = m.getParameterTypes();
                int freed = (Integer) allocBlock.invoke(null);
                free(cal, "freePtr", freed);
                int live = (Integer) allocBlock.invoke(null);
                int freedNative = 0, liveBuffer = 0;
                if (memory != null) {
                    freedNative = (Integer) memory.getMethod("allocMemory", int.class).invoke(null, 16);
                    free(memory, "freeMemory", freedNative);
                }
                IntegerBuffer buffer = new IntegerBuffer();
                // The world's own natives take no bridge handles, and its reset drops the client
                // buffer such a handle names, which could then not be freed.
                boolean world = c.getName().startsWith("com.tarvex.zephra.sim.");
                if (net != null && !world && (Integer) net.getMethod("ZPDSAllocBuf", int.class, Object.class)
                        .invoke(null, 1024, buffer) == 0) {
                    liveBuffer = buffer.intValue();
                }
                // A live connection and a live directory context, so that client calls get past
                // their first check and make what they make.
                int liveConn = 0, liveContext = 0;
                if (!world) {
                    liveConn = openConnection();
                    liveContext = createContext();
                }
                int[] ints = handleInts(foreign, closed, live, freed, freedNative, liveBuffer, liveConn, liveContext);
                for (int variant = 0; variant < ints.length; variant++) {
                    Object[] args = new Object[types.length];
                    for (int i = 0; i < types.length; i++) {
                        args[i] = hostile(types[i], variant, ints[variant]);
                    }
                    String before = Probe.worldOpenCounts();
                    boolean failed = true;
                    try {
                        Object target = null;
                        if (!isStatic) {
                            target = uninitialised(c);
                            setIntFields(target, ints[variant]);
                        }
                        Object result = m.invoke(target, args);
                        failed = !(result instanceof Integer code) || code != 0 || !returnsCodes(c);
                        if (freer != null && result instanceof Integer block) {
                            free(c, freer, block);
                        }
                    } catch (InvocationTargetException e) {
                        if (!documented(e.getCause())) {
                            unexpected.append(m.getName()).append(" variant ").append(variant).append(": ")
                                    .append(e.getCause()).append('\n');
                        }
                    }
                    String after = Probe.worldOpenCounts();
                    if (failed && !world && !after.equals(before)) {
                        unexpected.append(m.getName()).append(" variant ").append(variant)
                                .append(" failed and left the world changed: ").append(changes(before, after))
                                .append('\n');
                    }
                }
                free(cal, "freePtr", live);
                if (net != null) {
                    free(net, "ZPDSFreeBuf", liveBuffer);
                }
                if (!world) {
                    closeConnection(liveConn);
                    freeContext(liveContext);
                }
                if (!isStatic) {
                    sweepConstructed(m, unexpected);
                }
            }
        } finally {
            Probe.releaseForeign(foreign);
        }
        if (natives.isEmpty()) {
            unexpected.append("no natives in ").append(className).append('\n');
        }
        return unexpected.toString();
    }

    /**
     * The same for a class of open-file natives: every int argument is one of the given file
     * handles (so no native is ever given a descriptor of the VM's own), the other arguments
     * are hostile, and instance natives run on an object made with the handle. The closing
     * natives run last, so the others meet a real descriptor before it is closed.
     */
    public static String sweepFiles(String className, int[] handles) throws ReflectiveOperationException {
        Class<?> cls = Class.forName(className);
        List<Method> methods = natives(cls);
        methods.sort(Comparator.comparing((Method m) -> m.getName().toLowerCase().contains("close"))
                .thenComparing(Method::getName));
        StringBuilder unexpected = new StringBuilder();
        for (Method m : methods) {
            m.setAccessible(true);
            Class<?>[] types = m.getParameterTypes();
            for (int handle : handles) {
                for (int variant = 0; variant < PLAIN; variant++) {
                    Object[] args = new Object[types.length];
                    for (int i = 0; i < types.length; i++) {
                        args[i] = hostile(types[i], variant, handle);
                    }
                    Object target = Modifier.isStatic(m.getModifiers()) ? null
                            : cls.getDeclaredConstructor(int.class).newInstance(handle);
                    try {
                        m.invoke(target, args);
                    } catch (InvocationTargetException e) {
                        if (!documented(e.getCause())) {
                            unexpected.append(m.getName()).append(" handle ").append(handle).append(" variant ")
                                    .append(variant).append(": ").append(e.getCause()).append('\n');
                        }
                    }
                }
            }
        }
        if (methods.isEmpty()) {
            unexpected.append("no natives in ").append(className).append('\n');
        }
        return unexpected.toString();
    }

    private static Set<String> listed(String list) {
        Set<String> names = new LinkedHashSet<>();
        for (String line : list.split("\n")) {
            if (!line.isBlank()) {
                names.add(line.strip());
            }
        }
        return names;
    }

    private static String className(String entry) {
        return entry.substring(0, entry.lastIndexOf('.'));
    }

    /** Natives declared by the listed classes (those on the class path) that the list lacks. */
    public static String unlisted(String list) {
        Set<String> names = listed(list);
        Set<String> missing = new TreeSet<>();
        for (String cls : new TreeSet<>(names.stream().map(HostileSweep::className).toList())) {
            try {
                for (Method m : natives(Class.forName(cls))) {
                    if (!names.contains(cls + "." + m.getName())) {
                        missing.add(cls + "." + m.getName());
                    }
                }
            } catch (ClassNotFoundException e) {
                // not declared yet: see undeclared
            }
        }
        return String.join("\n", missing);
    }

    /** Listed natives that no class on the class path declares yet. */
    public static String undeclared(String list) {
        List<String> missing = new ArrayList<>();
        for (String entry : listed(list)) {
            String cls = className(entry);
            String method = entry.substring(cls.length() + 1);
            try {
                if (natives(Class.forName(cls)).stream().noneMatch(m -> m.getName().equals(method))) {
                    missing.add(entry);
                }
            } catch (ClassNotFoundException e) {
                missing.add(entry);
            }
        }
        return String.join("\n", missing);
    }

    /** Makes the caches the process keeps for its whole life, so that a sweep does not count them. */
    public static void makeLifetimeCaches() throws ReflectiveOperationException {
        if (!declared(NET)) {
            return;
        }
        Class<?> net = Class.forName(NET);
        net.getMethod("JDSGetAttrRecordStruct").invoke(null);
        net.getMethod("JDSGetEntryInfoStruct").invoke(null);
    }

    /** Whether the class is on the class path and declares natives yet. */
    public static boolean declared(String className) {
        try {
            return !natives(Class.forName(className)).isEmpty();
        } catch (ClassNotFoundException e) {
            return false;
        }
    }
}
