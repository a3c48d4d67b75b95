package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.sim.World;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Job queues and their directories, as an application uses them. */
class QueueRoadTest {
    private static final int USER = 1;
    private static final int PRINT_QUEUE = 3;
    private static final int DOS = 0;
    private static final int LONG = 4;
    private static final int SEARCH_ALL = 0xFB;
    private static final int INFO_ALL = 0xFFF;
    private static final int NO_SUCH_ENTRY = 0x89C1;
    private static final int NO_QUEUE_RIGHTS = 0x8976;

    private int conn;

    @BeforeEach
    void supervisorOnZephra1() {
        World.reset();
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        conn = handle.intValue();
        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", USER, ""));
    }

    private int createQueue(String name, String path) {
        IntegerBuffer queue = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPCreateQueue(conn, name, PRINT_QUEUE, 0, path, queue), name);
        return queue.intValue();
    }

    private List<String> entriesOf(String pattern) {
        int[] volume = {0};
        int[] directory = {0};
        int[] sequence = {-1};
        NSEntryInfo entry = new NSEntryInfo();
        List<String> names = new ArrayList<>();
        while (names.size() < 20 && CalJNI.ZPScanNSEntryInfo(conn, 0, DOS, SEARCH_ALL, volume, directory, sequence,
                pattern, INFO_ALL, entry) == 0) {
            names.add(entry.entryName);
        }
        return names;
    }

    @Test
    void aQueuesDirectoryIsSeenByTheFileSystemNatives() {
        assertEquals(List.of(), entriesOf("SYS:SYSTEM\\LASER"));
        int queue = createQueue("LASER", "SYS:SYSTEM/LASER");

        // The directory the queue's property names is there, in both name spaces.
        byte[] segment = new byte[128];
        IntegerBuffer more = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPReadPropertyValue(conn, "LASER", PRINT_QUEUE, "Q_DIRECTORY", 1, segment, more, null));
        int end = 0;
        while (segment[end] != 0) {
            end++;
        }
        assertEquals("SYS:SYSTEM/LASER", new String(segment, 0, end, StandardCharsets.US_ASCII));
        NSEntryInfo info = new NSEntryInfo();
        assertEquals(0, CalJNI.ZPGetNSEntryInfo(conn, 0, "SYS:SYSTEM\\LASER", DOS, LONG, SEARCH_ALL, INFO_ALL, info));
        assertTrue(info.isDirectory());
        assertEquals("LASER", info.entryName);
        assertEquals(List.of("LASER"), entriesOf("SYS:SYSTEM\\*"));

        // A queue on a directory that is there already takes it as it is.
        int second = createQueue("LASER2", "SYS:SYSTEM/LASER");
        assertEquals(List.of("LASER"), entriesOf("SYS:SYSTEM\\*"));
        assertEquals(0, CalJNI.ZPDestroyQueue(conn, second));
        assertEquals(List.of("LASER"), entriesOf("SYS:SYSTEM\\*"), "not its directory");

        // Destroyed, the queue takes the directory it made with it.
        assertEquals(0, CalJNI.ZPDestroyQueue(conn, queue));
        assertEquals(NO_SUCH_ENTRY, CalJNI.ZPGetNSEntryInfo(conn, 0, "SYS:SYSTEM\\LASER", DOS, DOS, SEARCH_ALL,
                INFO_ALL, info));
        assertEquals(List.of(), entriesOf("SYS:SYSTEM\\*"));
    }

    @Test
    void jobsChangedAndReorderedByTheSupervisor() {
        int queue = createQueue("PRINTQ", "SYS:SYSTEM/PRINTQ");
        List<Integer> numbers = new ArrayList<>();
        for (String description : new String[] {"first", "second"}) {
            QueueJob job = new QueueJob(5, description);
            IntegerBuffer file = new IntegerBuffer();
            assertEquals(0, CalJNI.ZPCreateQueueFile2(conn, queue, job, file));
            assertEquals(0, CalJNI.ZPCloseFileAndStartQueueJob2(conn, queue, job.getJobNumber(), file.intValue()));
            numbers.add(job.getJobNumber());
        }
        QueueJob read = new QueueJob();
        assertEquals(0, CalJNI.ZPReadQueueJobEntry2(conn, queue, numbers.get(0), read));
        read.setJobDescription("first, r\u00e9vis\u00e9");
        assertEquals(0, CalJNI.ZPChangeQueueJobEntry2(conn, queue, read));
        assertEquals(0, CalJNI.ZPChangeQueueJobPosition2(conn, queue, numbers.get(1), 1));

        QueueJobList list = new QueueJobList();
        assertEquals(0, CalJNI.ZPGetQueueJobList2(conn, queue, 1, list));
        assertEquals(2, list.getReplyQueueJobNumbers());
        assertEquals((int) numbers.get(1), list.jobNumber(0));
        assertEquals((int) numbers.get(0), list.jobNumber(1));
        QueueJob again = new QueueJob();
        assertEquals(0, CalJNI.ZPReadQueueJobEntry2(conn, queue, numbers.get(0), again));
        assertEquals("first, r\u00e9vis\u00e9", again.getJobDescription());
        assertEquals(2, again.getJobPosition());
    }

    @Test
    void aRefusedQueueLeavesNoHolderValueAndNoDirectory() {
        World.failNext("ZPCreateQueue", NO_QUEUE_RIGHTS);
        IntegerBuffer queue = new IntegerBuffer(-1);
        assertEquals(NO_QUEUE_RIGHTS, CalJNI.ZPCreateQueue(conn, "LASER", PRINT_QUEUE, 0, "SYS:SYSTEM/LASER", queue));
        assertEquals(-1, queue.intValue());
        assertEquals(List.of(), entriesOf("SYS:SYSTEM\\*"));

        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "GUEST", USER, ""));
        assertEquals(NO_QUEUE_RIGHTS, CalJNI.ZPCreateQueue(conn, "LASER", PRINT_QUEUE, 0, "SYS:SYSTEM/LASER", queue),
                "the world refuses a user too");
        assertEquals(-1, queue.intValue());
    }
}
