package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.sim.World;
import java.util.Arrays;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The bindery and a job queue, as an application uses them. */
class BinderyRoadTest {
    private static final int SET = 2;

    private int conn;

    @BeforeEach
    void supervisorOnZephra1() {
        World.reset();
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        conn = handle.intValue();
        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", ObjectType.USER, ""));
    }

    @Test
    void objectsPropertiesAndSets() {
        assertEquals(0, CalJNI.ZPCreateObject(conn, "carol", ObjectType.USER, 0, 0x31));
        assertEquals(0, CalJNI.ZPCreateProperty(conn, "CAROL", ObjectType.USER, "NOTES", 0, 0x31));
        byte[] first = new byte[128];
        Arrays.fill(first, (byte) 'x');
        assertEquals(0, CalJNI.ZPWritePropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 1, first, true));
        assertEquals(0, CalJNI.ZPWritePropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 2, new byte[] {1, 2}, false));
        byte[] read = new byte[128];
        IntegerBuffer more = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPReadPropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 1, read, more, null));
        assertArrayEquals(first, read);
        assertEquals(255, more.intValue());
        assertEquals(0, CalJNI.ZPReadPropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 2, read, more, null));
        assertEquals(0, more.intValue());
        assertEquals(2, read[1]);
        assertEquals(0, read[2], "the segment's rest is zero");

        assertEquals(0, CalJNI.ZPCreateObject(conn, "TEAM", ObjectType.GROUP, 0, 0x31));
        assertEquals(0, CalJNI.ZPCreateProperty(conn, "TEAM", ObjectType.GROUP, "GROUP_MEMBERS", SET, 0x31));
        assertEquals(0, CalJNI.ZPAddObjectToSet(conn, "TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));
        assertEquals(0, CalJNI.ZPIsObjectInSet(conn, "TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));
        assertEquals(0, CalJNI.ZPDeleteObjectFromSet(conn, "TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));
        assertEquals(Codes.NOT_IN_SET, CalJNI.ZPIsObjectInSet(conn, "TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));

        IntegerBuffer id = new IntegerBuffer(-1);
        StringBuffer names = new StringBuffer();
        for (int step = 0; step < 20 && CalJNI.ZPScanObject(conn, "*", ObjectType.USER, id, names, null, null, null, null) == 0; step++) {
            names.append(',');
        }
        assertEquals("SUPERVISOR,GUEST,CAROL,", names.toString());
        assertEquals(Codes.NO_MORE_BINDERY_ENTRIES, CalJNI.ZPScanObject(conn, "*", ObjectType.USER, id, names, null, null, null, null));
        assertEquals(0, CalJNI.ZPDeleteObject(conn, "CAROL", ObjectType.USER));
    }

    @Test
    void aJobFromSubmissionToItsEnd() {
        IntegerBuffer queue = new IntegerBuffer();
        assertEquals(0, CalJNI.ZPCreateQueue(conn, "LASER", ObjectType.PRINT_QUEUE, 0, "SYS:SYSTEM/LASER", queue));
        QueueJob job = new QueueJob(7, "invoices");
        IntegerBuffer file = new IntegerBuffer();
        assertEquals(0, CalJNI.ZPCreateQueueFile2(conn, queue.intValue(), job, file));
        assertEquals(0, CalJNI.ZPCloseFileAndStartQueueJob2(conn, queue.intValue(), job.getJobNumber(), file.intValue()));

        QueueJobList list = new QueueJobList();
        assertEquals(0, CalJNI.ZPGetQueueJobList2(conn, queue.intValue(), 1, list));
        assertEquals(1, list.getReplyQueueJobNumbers());
        assertEquals(job.getJobNumber(), list.jobNumber(0));

        assertEquals(0, CalJNI.ZPAttachQueueServerToQueue(conn, queue.intValue()));
        QueueJob taken = new QueueJob();
        assertEquals(0, CalJNI.ZPServiceQueueJob2(conn, queue.intValue(), 7, taken, file));
        assertEquals("invoices", taken.getJobDescription());
        assertEquals(1, taken.getServicingServerID());
        assertEquals(0, CalJNI.ZPFinishServicingQueueJob2(conn, queue.intValue(), taken.getJobNumber(), 3));
        assertEquals(Codes.NO_QUEUE_JOB_READY, CalJNI.ZPServiceQueueJob2(conn, queue.intValue(), 0xFFFF, taken, file));
        assertEquals(0, CalJNI.ZPDestroyQueue(conn, queue.intValue()));
    }

    @Test
    void aBinderyObjectsPasswordIsUsedByTheLoginNatives() {
        assertEquals(0, CalJNI.ZPCreateObject(conn, "BOB", ObjectType.USER, 0, 0x31));
        IntegerBuffer bob = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPGetObjectID(conn, "BOB", ObjectType.USER, bob));
        assertEquals(0, ClxJNI.ZPChangeObjectPassword(conn, "BOB", ObjectType.USER, "", "s3cret"));
        assertEquals(0, CalJNI.ZPDisallowObjectPassword(conn, "BOB", ObjectType.USER, "hunter2"));

        assertEquals(Codes.BAD_PASSWORD, ClxJNI.ZPLoginToFileServer(conn, "BOB", ObjectType.USER, "wrong"));
        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "BOB", ObjectType.USER, "s3cret"));
        IntegerBuffer level = new IntegerBuffer(-1);
        IntegerBuffer who = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPGetBinderyAccessLevel(conn, level, who));
        assertEquals(0x11, level.intValue(), "logged in, not the supervisor");
        assertEquals(bob.intValue(), who.intValue());
        assertEquals(Codes.PASSWORD_NOT_ALLOWED, ClxJNI.ZPChangeObjectPassword(conn, "BOB", ObjectType.USER, "s3cret", "hunter2"));
        assertEquals(0, ClxJNI.ZPVerifyObjectPassword(conn, "BOB", ObjectType.USER, "s3cret"), "the old one still holds");
    }
}
