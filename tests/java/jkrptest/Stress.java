package jkrptest;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import java.lang.reflect.Field;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.IntFunction;

/**
 * Many Java threads making mixed native calls against the world at once: bindery reads and
 * scans, entry information and scans, extended-attribute reads through blocks made and freed
 * per call, and handle churn. Every call's result is held against the same call made alone.
 */
public final class Stress {
    private Stress() {
    }

    private static final int USER = 1;
    private static final int LONG = 4;
    private static final int SEARCH_ALL = 0xFB;
    private static final int INFO_ALL = 0x0FFF;
    private static final String DIRECTORY = "SYS:Stress";
    private static final String FILE = DIRECTORY + "\\Data file.txt";

    private static void check(boolean ok, String what) {
        if (!ok) {
            throw new IllegalStateException("setting up: " + what);
        }
    }

    /** A connection to ZEPHRA1 logged in as SUPERVISOR. */
    private static int connect() {
        IntegerBuffer handle = new IntegerBuffer(-1);
        check(ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle) == 0, "open");
        check(ClxJNI.ZPLoginToFileServer(handle.intValue(), "SUPERVISOR", USER, "") == 0, "login");
        return handle.intValue();
    }

    /** The objects the calls read: a bindery property of two segments, a directory, a file with an attribute. */
    private static void populate(int conn) {
        check(CalJNI.ZPCreateObject(conn, "STRESS", USER, 0, 0x31) == 0, "object");
        check(CalJNI.ZPCreateProperty(conn, "STRESS", USER, "NOTES", 0, 0x31) == 0, "property");
        byte[] segment = new byte[128];
        for (int i = 0; i < segment.length; i++) {
            segment[i] = (byte) (i * 3);
        }
        check(CalJNI.ZPWritePropertyValue(conn, "STRESS", USER, "NOTES", 1, segment, true) == 0, "segment 1");
        check(CalJNI.ZPWritePropertyValue(conn, "STRESS", USER, "NOTES", 2, new byte[] {9, 8, 7}, false) == 0,
                "segment 2");
        int[] file = {-1};
        check(CalJNI.ZPOpenCreateNSEntry(conn, 0, DIRECTORY, LONG, 8, SEARCH_ALL, 0x10, 0x1FF, file) == 0, "dir");
        for (String name : List.of(FILE, DIRECTORY + "\\Other.txt")) {
            check(CalJNI.ZPOpenCreateNSEntry(conn, 0, name, LONG, 8, SEARCH_ALL, 0, 0x1FF, file) == 0, name);
        }
        int ea = CalJNI.allocEAHandle();
        check(CalJNI.ZPOpenEA(conn, 0, FILE, "Note", LONG, ea) == 0, "open attribute");
        byte[] value = "stress attribute value".getBytes();
        check(CalJNI.ZPWriteEA(ea, value.length, value, 0, value.length, new int[1]) == 0, "write attribute");
        check(CalJNI.ZPCloseEA(ea) == 0, "close attribute");
        CalJNI.freePtr(ea);
    }

    private static String fields(Object record) {
        StringBuilder out = new StringBuilder();
        for (Field f : record.getClass().getFields()) {
            try {
                Object v = f.get(record);
                out.append(f.getName()).append('=').append(v instanceof byte[] b ? Arrays.toString(b) : v).append(';');
            } catch (IllegalAccessException e) {
                throw new IllegalStateException(e);
            }
        }
        return out.toString();
    }

    /** The calls, each a function of the connection giving a text of everything Java got. */
    private static List<IntFunction<String>> calls() {
        List<IntFunction<String>> calls = new ArrayList<>();
        calls.add(conn -> {
            byte[] segment = new byte[128];
            IntegerBuffer more = new IntegerBuffer(-1), flags = new IntegerBuffer(-1);
            int rc = CalJNI.ZPReadPropertyValue(conn, "STRESS", USER, "NOTES", 2, segment, more, flags);
            return rc + " " + more.intValue() + " " + flags.intValue() + " " + Arrays.toString(segment);
        });
        calls.add(conn -> {
            IntegerBuffer id = new IntegerBuffer(-1);
            StringBuffer names = new StringBuffer();
            int rc = 0;
            for (int step = 0; step < 100 && (rc = CalJNI.ZPScanObject(conn, "*", USER, id, names, null, null, null, null)) == 0; step++) {
                names.append(',');
            }
            return rc + " " + names;
        });
        calls.add(conn -> {
            NSEntryInfo info = new NSEntryInfo();
            int rc = CalJNI.ZPGetNSEntryInfo(conn, 0, FILE, LONG, LONG, SEARCH_ALL, INFO_ALL, info);
            return rc + " " + fields(info);
        });
        calls.add(conn -> {
            int[] vol = {0}, dir = {0}, search = {-1};
            NSEntryInfo info = new NSEntryInfo();
            StringBuilder names = new StringBuilder();
            int rc;
            for (int n = 0; n < 10 && (rc = CalJNI.ZPScanNSEntryInfo(conn, 0, LONG, SEARCH_ALL, vol, dir, search,
                    DIRECTORY + "\\*", INFO_ALL, info)) == 0; n++) {
                names.append(fields(info)).append('|');
            }
            return names.toString();
        });
        calls.add(conn -> {
            int ea = CalJNI.allocEAHandle();
            try {
                int open = CalJNI.ZPOpenEA(conn, 0, FILE, "Note", LONG, ea);
                byte[] value = new byte[64];
                int[] total = {0}, read = {0};
                int rc = CalJNI.ZPReadEA(ea, value, 0, value.length, total, read);
                int close = CalJNI.ZPCloseEA(ea);
                return open + " " + rc + " " + close + " " + total[0] + " " + new String(value, 0, read[0]);
            } finally {
                CalJNI.freePtr(ea);
            }
        });
        calls.add(conn -> {
            int block = Probe.newBlock();
            int slot = Probe.resolveBlock(block);
            boolean freed = Probe.freeBlock(block);
            String dead;
            try {
                Probe.resolveBlock(block);
                dead = "resolved after its release";
            } catch (IllegalArgumentException e) {
                dead = "refused";
            }
            return (slot >= 0) + " " + freed + " " + dead + " " + Probe.freeBlock(block);
        });
        return calls;
    }

    /** Mismatches against the calls made alone, one line each (at most 20); empty when all agree. */
    public static String run(int threads, int rounds) throws InterruptedException {
        int setup = connect();
        populate(setup);
        List<IntFunction<String>> calls = calls();
        String[] alone = new String[calls.size()];
        for (int i = 0; i < alone.length; i++) {
            alone[i] = calls.get(i).apply(setup);
        }
        check(alone[0].startsWith("0 0 ") && alone[0].contains("9, 8, 7, 0"), alone[0]);
        check(alone[1].endsWith("SUPERVISOR,GUEST,STRESS,"), alone[1]);
        check(alone[2].startsWith("0 ") && alone[2].contains("Data file.txt"), alone[2]);
        check(alone[3].contains("Data file.txt") && alone[3].contains("Other.txt"), alone[3]);
        check(alone[4].equals("0 0 0 22 stress attribute value"), alone[4]);
        check(alone[5].equals("true true refused false"), alone[5]);
        int[] conns = new int[threads];
        for (int t = 0; t < threads; t++) {
            conns[t] = connect();
        }
        List<String> wrong = java.util.Collections.synchronizedList(new ArrayList<>());
        AtomicInteger made = new AtomicInteger();
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; t++) {
            int conn = conns[t], first = t;
            workers[t] = new Thread(() -> {
                try {
                    for (int r = 0; r < rounds; r++) {
                        int i = (first + r) % alone.length;
                        String got = calls.get(i).apply(conn);
                        made.incrementAndGet();
                        if (!got.equals(alone[i]) && wrong.size() < 20) {
                            wrong.add("call " + i + " on thread " + first + ": " + got + " alone: " + alone[i]);
                        }
                    }
                } catch (RuntimeException | Error e) {
                    wrong.add("thread " + first + ": " + e);
                }
            });
        }
        for (Thread w : workers) {
            w.start();
        }
        for (Thread w : workers) {
            w.join();
        }
        if (made.get() != threads * rounds && wrong.isEmpty()) {
            wrong.add(made.get() + " calls made of " + threads * rounds);
        }
        for (int conn : conns) {
            ClxJNI.ZPCCloseConn(conn);
        }
        ClxJNI.ZPCCloseConn(setup);
        return String.join("\n", wrong);
    }
}
