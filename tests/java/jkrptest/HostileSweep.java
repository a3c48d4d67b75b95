package jkrptest;

import java.lang.reflect.Array;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.Comparator;

/**
 * Calls every static native of a class with hostile arguments: zeros and nulls, -1 and empty
 * objects, extreme ints and objects of the wrong class. A native may return any code or throw
 * one of the exceptions the bridge documents; anything else is reported.
 */
public final class HostileSweep {
    private HostileSweep() {
    }

    private static Object hostile(Class<?> type, int variant) {
        if (type == int.class) {
            return variant == 0 ? 0 : variant == 1 ? -1 : (variant == 2 ? Integer.MIN_VALUE : Integer.MAX_VALUE);
        }
        if (type == boolean.class) {
            return variant % 2 == 1;
        }
        if (type == long.class) {
            return variant == 0 ? 0L : -1L;
        }
        if (variant == 0) {
            return null;
        }
        if (type == String.class) {
            return variant == 1 ? "" : "\u20ac".repeat(1000);
        }
        if (type == StringBuffer.class) {
            return new StringBuffer();
        }
        if (type == int[].class) {
            return new int[variant == 1 ? 0 : 1];
        }
        if (type == boolean[].class) {
            return new boolean[variant == 1 ? 0 : 1];
        }
        if (type == byte[].class) {
            return new byte[variant == 1 ? 0 : 3];
        }
        if (type == Object[].class) {
            return new Object[variant == 1 ? 0 : 1];
        }
        if (type.isArray()) {
            return Array.newInstance(type.getComponentType(), variant == 1 ? 0 : 1);
        }
        return variant == 1 ? new Object() : "not a holder";
    }

    private static boolean documented(Throwable t) {
        return t instanceof NullPointerException || t instanceof IllegalArgumentException
                || t instanceof IndexOutOfBoundsException || t instanceof ClassCastException
                || t instanceof NoSuchMethodError || t instanceof NoSuchFieldError
                || t instanceof ArrayStoreException;
    }

    /**
     * Instance natives: called twice (the second call sees what the first left) on every object
     * the class's public constructors make from the milder hostile arguments.
     */
    private static void sweepInstance(Method m, StringBuilder unexpected) throws ReflectiveOperationException {
        for (Constructor<?> c : m.getDeclaringClass().getConstructors()) {
            Class<?>[] types = c.getParameterTypes();
            for (int variant = 0; variant < 2; variant++) {
                Object[] args = new Object[types.length];
                for (int i = 0; i < types.length; i++) {
                    args[i] = hostile(types[i], variant);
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

    /** The undocumented outcomes, one line each; empty when every call behaved. */
    public static String sweep(String className) throws ReflectiveOperationException {
        Method[] methods = Class.forName(className).getDeclaredMethods();
        Arrays.sort(methods, Comparator.comparing(Method::getName));
        StringBuilder unexpected = new StringBuilder();
        int natives = 0;
        for (Method m : methods) {
            if (Modifier.isNative(m.getModifiers()) && !Modifier.isStatic(m.getModifiers())) {
                natives++;
                sweepInstance(m, unexpected);
                continue;
            }
            if (!Modifier.isNative(m.getModifiers())) {
                continue;
            }
            natives++;
            m.setAccessible(true);
            Class<?>[] types = m.getParameterTypes();
            for (int variant = 0; variant < 4; variant++) {
                Object[] args = new Object[types.length];
                for (int i = 0; i < types.length; i++) {
                    args[i] = hostile(types[i], variant);
                }
                try {
                    m.invoke(null, args);
                } catch (InvocationTargetException e) {
                    if (!documented(e.getCause())) {
                        unexpected.append(m.getName()).append(" variant ").append(variant).append(": ")
                                .append(e.getCause()).append('\n');
                    }
                }
            }
        }
        if (natives == 0) {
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
        Method[] methods = cls.getDeclaredMethods();
        Arrays.sort(methods, Comparator.comparing((Method m) -> m.getName().toLowerCase().contains("close"))
                .thenComparing(Method::getName));
        StringBuilder unexpected = new StringBuilder();
        int natives = 0;
        for (Method m : methods) {
            if (!Modifier.isNative(m.getModifiers())) {
                continue;
            }
            natives++;
            m.setAccessible(true);
            Class<?>[] types = m.getParameterTypes();
            for (int handle : handles) {
                for (int variant = 0; variant < 4; variant++) {
                    Object[] args = new Object[types.length];
                    for (int i = 0; i < types.length; i++) {
                        args[i] = types[i] == int.class ? Integer.valueOf(handle) : hostile(types[i], variant);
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
        if (natives == 0) {
            unexpected.append("no natives in ").append(className).append('\n');
        }
        return unexpected.toString();
    }
}
