package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.ObjectType;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

/** The bindery and a job queue of the preferred server: its users, and changes as its supervisor. */
final class BinderySection {
    // A set property rather than an item.
    private static final int SET = 2;
    // Service a job of any type.
    private static final int ANY_JOB_TYPE = 0xFFFF;

    private BinderySection() {
    }

    static void run() {
        int conn = Discovery.openPreferred();
        if (conn == -1) {
            return;
        }
        boolean supervisor = Discovery.loginAsSupervisor(conn, "changes to the bindery skipped");
        List<Discovery.BinderyEntry> users = Discovery.users(conn);
        StringBuilder names = new StringBuilder();
        for (Discovery.BinderyEntry u : users) {
            names.append(names.length() == 0 ? "" : " ").append(u.name());
        }
        JkrpDemo.step("its users, by a bindery scan", 0, users.isEmpty() ? "none visible" : names.toString());
        if (supervisor) {
            changes(conn);
            ClxJNI.ZPLogoutFromFileServer(conn);
        }
        JkrpDemo.step("log out and close", ClxJNI.ZPCCloseConn(conn), "closed");
    }

    // Objects, a property, a set and a queue made, used and removed again.
    private static void changes(int conn) {
        JkrpDemo.step("create user DEMO_USER",
                CalJNI.ZPCreateObject(conn, "DEMO_USER", ObjectType.USER, 0, 0x31), "created");
        JkrpDemo.step("give it a NOTES property",
                CalJNI.ZPCreateProperty(conn, "DEMO_USER", ObjectType.USER, "NOTES", 0, 0x31), "created");
        byte[] segment = Arrays.copyOf("prints on the third floor".getBytes(StandardCharsets.US_ASCII), 128);
        JkrpDemo.step("write its first segment",
                CalJNI.ZPWritePropertyValue(conn, "DEMO_USER", ObjectType.USER, "NOTES", 1, segment, false), "written");
        byte[] read = new byte[128];
        IntegerBuffer more = new IntegerBuffer();
        JkrpDemo.step("read it back",
                CalJNI.ZPReadPropertyValue(conn, "DEMO_USER", ObjectType.USER, "NOTES", 1, read, more, null),
                "\"" + new String(read, StandardCharsets.US_ASCII).trim() + "\", more " + more.intValue());

        CalJNI.ZPCreateObject(conn, "DEMO_STAFF", ObjectType.GROUP, 0, 0x31);
        CalJNI.ZPCreateProperty(conn, "DEMO_STAFF", ObjectType.GROUP, "GROUP_MEMBERS", SET, 0x31);
        JkrpDemo.step("add DEMO_USER to DEMO_STAFF", CalJNI.ZPAddObjectToSet(conn, "DEMO_STAFF", ObjectType.GROUP,
                "GROUP_MEMBERS", "DEMO_USER", ObjectType.USER), "added");
        JkrpDemo.step("is it a member?", CalJNI.ZPIsObjectInSet(conn, "DEMO_STAFF", ObjectType.GROUP,
                "GROUP_MEMBERS", "DEMO_USER", ObjectType.USER), "yes");

        IntegerBuffer id = new IntegerBuffer(-1);
        StringBuffer name = new StringBuffer();
        while (CalJNI.ZPScanObject(conn, "DEMO*", ObjectType.WILD, id, name, null, null, null, null) == 0) {
            name.append(' ');
        }
        JkrpDemo.step("scan for DEMO*", 0, name.toString().trim());

        String[] volume = new String[1];
        if (CalJNI.ZPGetVolumeName(conn, firstVolume(conn), volume) != 0 || volume[0] == null || volume[0].isEmpty()) {
            JkrpDemo.skip("no volume on this server: the job queue skipped");
        } else {
            IntegerBuffer queue = new IntegerBuffer();
            if (JkrpDemo.step("create queue DEMO_QUEUE", CalJNI.ZPCreateQueue(conn, "DEMO_QUEUE",
                    ObjectType.PRINT_QUEUE, 0, volume[0] + ":DEMOQ", queue), "in " + volume[0] + ":DEMOQ") == 0) {
                jobs(conn, queue.intValue());
                JkrpDemo.step("destroy the queue", CalJNI.ZPDestroyQueue(conn, queue.intValue()), "destroyed");
            }
        }

        CalJNI.ZPDeleteObject(conn, "DEMO_STAFF", ObjectType.GROUP);
        JkrpDemo.step("delete DEMO_USER", CalJNI.ZPDeleteObject(conn, "DEMO_USER", ObjectType.USER), "deleted");
    }

    // The number of the first mounted volume, or -1.
    private static int firstVolume(int conn) {
        int[][] numbers = new int[1][];
        String[][] names = new String[1][];
        if (CalJNI.ZPScanMountedVolumes(conn, 0, numbers, names, new int[1]) != 0 || numbers[0].length == 0) {
            return -1;
        }
        return numbers[0][0];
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
        JkrpDemo.step("service it as a queue server", CalJNI.ZPServiceQueueJob2(conn, queue, ANY_JOB_TYPE, taken, file),
                taken.toString());
        JkrpDemo.step("finish it",
                CalJNI.ZPFinishServicingQueueJob2(conn, queue, taken.getJobNumber(), 0), "finished");
        CalJNI.ZPDetachQueueServerFromQueue(conn, queue);
    }
}
