package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.EntryInfo;
import com.tarvex.zephra.NameSpace;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.sim.World;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Job queues and their directories, as an application uses them. */
class QueueRoadTest {
    private static final int SEARCH_ALL = 0xFB;

    private int conn;

    @BeforeEach
    void supervisorOnZephra1() {
        World.reset();
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        conn = handle.intValue();
        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", ObjectType.USER, ""));
    }

    private int createQueue(String name, String path) {
        IntegerBuffer queue = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPCreateQueue(conn, name, ObjectType.PRINT_QUEUE, 0, path, queue), name);
        return queue.intValue();
    }

    private List<String> entriesOf(String pattern) {
        int[] volume = {0};
        int[] directory = {0};
        int[] sequence = {-1};
        NSEntryInfo entry = new NSEntryInfo();
        List<String> names = new ArrayList<>();
        while (names.size() < 20 && CalJNI.ZPScanNSEntryInfo(conn, 0, NameSpace.DOS, SEARCH_ALL, volume, directory, sequence,
                pattern, EntryInfo.ALL, entry) == 0) {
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
        assertEquals(0, CalJNI.ZPReadPropertyValue(conn, "LASER", ObjectType.PRINT_QUEUE, "Q_DIRECTORY", 1, segment, more, null));
        int end = 0;
        while (segment[end] != 0) {
            end++;
        }
        assertEquals("SYS:SYSTEM/LASER", new String(segment, 0, end, StandardCharsets.US_ASCII));
        NSEntryInfo info = new NSEntryInfo();
        assertEquals(0, CalJNI.ZPGetNSEntryInfo(conn, 0, "SYS:SYSTEM\\LASER", NameSpace.DOS, NameSpace.LONG, SEARCH_ALL, EntryInfo.ALL, info));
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
        assertEquals(Codes.NO_SUCH_ENTRY, CalJNI.ZPGetNSEntryInfo(conn, 0, "SYS:SYSTEM\\LASER", NameSpace.DOS, NameSpace.DOS, SEARCH_ALL,
                EntryInfo.ALL, info));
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
        World.failNext("ZPCreateQueue", Codes.NO_QUEUE_RIGHTS);
        IntegerBuffer queue = new IntegerBuffer(-1);
        assertEquals(Codes.NO_QUEUE_RIGHTS, CalJNI.ZPCreateQueue(conn, "LASER", ObjectType.PRINT_QUEUE, 0, "SYS:SYSTEM/LASER", queue));
        assertEquals(-1, queue.intValue());
        assertEquals(List.of(), entriesOf("SYS:SYSTEM\\*"));

        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "GUEST", ObjectType.USER, ""));
        assertEquals(Codes.NO_QUEUE_RIGHTS, CalJNI.ZPCreateQueue(conn, "LASER", ObjectType.PRINT_QUEUE, 0, "SYS:SYSTEM/LASER", queue),
                "the world refuses a user too");
        assertEquals(-1, queue.intValue());
    }
}
