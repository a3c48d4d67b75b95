package jkrptest;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Set;
import java.util.TreeSet;

/**
 * Calls natives while the library is detached, with zeros and nulls for every argument: a native
 * that calls a client must refuse at once, with IllegalStateException, before it reads any
 * argument (a null would otherwise give NullPointerException).
 */
public final class DetachedSweep {
    private DetachedSweep() {
    }

    private static Object zero(Class<?> type) {
        if (type == int.class) {
            return 0;
        }
        if (type == boolean.class) {
            return false;
        }
        if (type == long.class) {
            return 0L;
        }
        if (type == short.class) {
            return (short) 0;
        }
        if (type == byte.class) {
            return (byte) 0;
        }
        if (type == char.class) {
            return '\0';
        }
        return null;
    }

    private static Set<String> entries(String list) {
        Set<String> out = new TreeSet<>();
        for (String line : list.split("\n")) {
            if (!line.isBlank() && !line.startsWith("#")) {
                out.add(line.strip());
            }
        }
        return out;
    }

    /**
     * Every native of the list that is not among the skipped, called once; one line for each that
     * did not throw IllegalStateException with the message given. Returns the lines, empty when
     * every one refused as it should.
     */
    public static String sweep(String natives, String skipped, String message) throws ReflectiveOperationException {
        Set<String> skip = entries(skipped);
        StringBuilder report = new StringBuilder();
        for (String entry : entries(natives)) {
            if (skip.contains(entry)) {
                continue;
            }
            String className = entry.substring(0, entry.lastIndexOf('.'));
            String name = entry.substring(className.length() + 1);
            Method found = null;
            for (Method m : HostileSweep.natives(Class.forName(className))) {
                if (m.getName().equals(name)) {
                    found = m;
                }
            }
            if (found == null) {
                report.append(entry).append(": not declared\n");
                continue;
            }
            found.setAccessible(true);
            Class<?>[] types = found.getParameterTypes();
            Object[] args = new Object[types.length];
            for (int i = 0; i < types.length; i++) {
                args[i] = zero(types[i]);
            }
            try {
                Object target = Modifier.isStatic(found.getModifiers()) ? null
                        : HostileSweep.uninitialised(found.getDeclaringClass());
                Object result = found.invoke(target, args);
                report.append(entry).append(": returned ").append(result).append('\n');
            } catch (InvocationTargetException e) {
                Throwable t = e.getCause();
                if (!(t instanceof IllegalStateException) || !message.equals(t.getMessage())) {
                    report.append(entry).append(": threw ").append(t).append('\n');
                }
            }
        }
        return report.toString();
    }
}
