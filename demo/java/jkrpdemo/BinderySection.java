package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/** The bindery and a job queue of ZEPHRA1, as its supervisor. */
final class BinderySection {
    private static final int USER = 1;
    private static final int GROUP = 2;
    private static final int PRINT_QUEUE = 3;
    private static final int SET = 2;

    private BinderySection() {
    }

    static void run() {
        IntegerBuffer handle = new IntegerBuffer();
        if (JkrpDemo.step("connect to ZEPHRA1", ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle),
                "handle " + handle.intValue()) != 0) {
            return;
        }
        int conn = handle.intValue();
        JkrpDemo.step("log in as SUPERVISOR", ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", USER, ""), "logged in");

        JkrpDemo.step("create user DEMO_USER", CalJNI.ZPCreateObject(conn, "DEMO_USER", USER, 0, 0x31), "created");
        JkrpDemo.step("give it a NOTES property", CalJNI.ZPCreateProperty(conn, "DEMO_USER", USER, "NOTES", 0, 0x31),
                "created");
        byte[] segment = Arrays.copyOf("prints on the third floor".getBytes(StandardCharsets.US_ASCII), 128);
        JkrpDemo.step("write its first segment",
                CalJNI.ZPWritePropertyValue(conn, "DEMO_USER", USER, "NOTES", 1, segment, false), "written");
        byte[] read = new byte[128];
        IntegerBuffer more = new IntegerBuffer();
        JkrpDemo.step("read it back", CalJNI.ZPReadPropertyValue(conn, "DEMO_USER", USER, "NOTES", 1, read, more, null),
                "\"" + new String(read, StandardCharsets.US_ASCII).trim() + "\", more " + more.intValue());

        CalJNI.ZPCreateObject(conn, "DEMO_STAFF", GROUP, 0, 0x31);
        CalJNI.ZPCreateProperty(conn, "DEMO_STAFF", GROUP, "GROUP_MEMBERS", SET, 0x31);
        JkrpDemo.step("add DEMO_USER to DEMO_STAFF",
                CalJNI.ZPAddObjectToSet(conn, "DEMO_STAFF", GROUP, "GROUP_MEMBERS", "DEMO_USER", USER), "added");
        JkrpDemo.step("is it a member?",
                CalJNI.ZPIsObjectInSet(conn, "DEMO_STAFF", GROUP, "GROUP_MEMBERS", "DEMO_USER", USER), "yes");

        IntegerBuffer id = new IntegerBuffer(-1);
        StringBuffer name = new StringBuffer();
        while (CalJNI.ZPScanObject(conn, "DEMO*", 0xFFFF, id, name, null, null, null, null) == 0) {
            name.append(' ');
        }
        JkrpDemo.step("scan for DEMO*", 0, name.toString().trim());

        IntegerBuffer queue = new IntegerBuffer();
        if (JkrpDemo.step("create queue DEMO_QUEUE",
                CalJNI.ZPCreateQueue(conn, "DEMO_QUEUE", PRINT_QUEUE, 0, "SYS:SYSTEM/DEMOQ", queue),
                "queue " + Integer.toHexString(queue.intValue())) == 0) {
            jobs(conn, queue.intValue());
            JkrpDemo.step("destroy the queue", CalJNI.ZPDestroyQueue(conn, queue.intValue()), "destroyed");
        }

        CalJNI.ZPDeleteObject(conn, "DEMO_STAFF", GROUP);
        JkrpDemo.step("delete DEMO_USER", CalJNI.ZPDeleteObject(conn, "DEMO_USER", USER), "deleted");
        ClxJNI.ZPLogoutFromFileServer(conn);
        JkrpDemo.step("log out and close", ClxJNI.ZPCCloseConn(conn), "closed");
    }

    // A job submitted, listed, serviced by this connection as queue server, and finished.
    private static void jobs(int conn, int queue) {
        QueueJob job = new QueueJob(1, "quarterly report");
        IntegerBuffer file = new IntegerBuffer();
        JkrpDemo.step("submit a job", CalJNI.ZPCreateQueueFile2(conn, queue, job, file), job.toString());
        JkrpDemo.step("close its file and start it",
                CalJNI.ZPCloseFileAndStartQueueJob2(conn, queue, job.getJobNumber(), file.intValue()), "ready");
        QueueJobList list = new QueueJobList();
        JkrpDemo.step("list the queue", CalJNI.ZPGetQueueJobList2(conn, queue, 1, list),
                list.getReplyQueueJobNumbers() + " job(s), first " + list.jobNumber(0));

        CalJNI.ZPAttachQueueServerToQueue(conn, queue);
        QueueJob taken = new QueueJob();
        JkrpDemo.step("service it as a queue server", CalJNI.ZPServiceQueueJob2(conn, queue, 0xFFFF, taken, file),
                taken.toString());
        JkrpDemo.step("finish it",
                CalJNI.ZPFinishServicingQueueJob2(conn, queue, taken.getJobNumber(), 0), "finished");
        CalJNI.ZPDetachQueueServerFromQueue(conn, queue);
    }
}
