package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.service.session.net.NetEntryInfoEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.InfoType;
import com.tarvex.zephra.sim.OpenCounts;
import com.tarvex.zephra.sim.World;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;

/**
 * Resets beside threads in the middle of bulk reads: each read holds its reply buffers across
 * several client calls, and a reset (the server starting again) must leave them to the read.
 */
class ResetBesideReadersRoadTest {
    private static final int READERS = 4;
    private static final int READS_EACH = 300;
    // Small replies: a read of every attribute takes many buffers, and so many client calls.
    private static final int REPLY_SIZE = 512;

    private static int newContext() {
        int[] unused = new int[1];
        int[] context = new int[1];
        assertEquals(Codes.SUCCESS, ClxJNI.ZPDSCreateContextHandle(unused, context));
        return context[0];
    }

    @Test
    void readsAcrossResetsEndWellOrSayTheServerForgotAndLeaveNothingOpen() throws Exception {
        World.reset();
        OpenCounts before = World.openCounts();
        int attrCache = NetAttrRecordEnumerator.cache();
        int entryCache = NetEntryInfoEnumerator.cache();
        AtomicBoolean reading = new AtomicBoolean(true);
        AtomicInteger whole = new AtomicInteger();
        AtomicInteger resets = new AtomicInteger();
        Set<Integer> codes = ConcurrentHashMap.newKeySet();
        List<Throwable> failures = new ArrayList<>();
        List<Thread> readers = new ArrayList<>();
        for (int r = 0; r < READERS; r++) {
            boolean lists = r % 2 == 1;
            Thread t = new Thread(() -> {
                final int context = newContext();
                for (int i = 0; i < READS_EACH; i++) {
                    Object[] result = new Object[1];
                    int code = lists
                            ? NetJNI.JDSListObjectEntries(0, context, entryCache, "O=Zephra", REPLY_SIZE, result)
                            : NetJNI.JDSReadObjectAttributes(0, context, attrCache, "CN=Samples.O=Zephra",
                                    InfoType.ATTRIBUTE_VALUES, 0, REPLY_SIZE, result);
                    if (code == Codes.SUCCESS) {
                        int records = lists ? ((NetEntryInfo[]) result[0]).length : ((NetAttrRecord[]) result[0]).length;
                        assertTrue(records > 0);
                        whole.incrementAndGet();
                    } else {
                        codes.add(code);
                    }
                }
                assertEquals(Codes.SUCCESS, ClxJNI.ZPDSFreeContext(0, context));
            });
            t.setUncaughtExceptionHandler((thread, e) -> {
                synchronized (failures) {
                    failures.add(e);
                }
            });
            readers.add(t);
        }
        Thread resetter = new Thread(() -> {
            while (reading.get()) {
                World.reset();
                resets.incrementAndGet();
                Thread.yield();
            }
        });
        resetter.start();
        readers.forEach(Thread::start);
        for (Thread t : readers) t.join();
        reading.set(false);
        resetter.join();

        assertEquals(List.of(), failures);
        assertTrue(resets.get() > 0);
        assertTrue(whole.get() > 0, "no read came through whole");
        codes.remove(Codes.DS_INVALID_ITERATION);
        assertEquals(Set.of(), codes, "codes other than a forgotten reply: the contexts are the workstation's");
        World.reset();
        OpenCounts after = World.openCounts();
        assertEquals(before.buffers(), after.buffers(), "every reply buffer was freed by its read");
        assertEquals(before.filters(), after.filters());
        assertEquals(before.contexts(), after.contexts(), "every reader freed its context");
    }
}
