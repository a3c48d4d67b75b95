package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.client.BinderyObject;
import com.tarvex.zephra.client.Connection;
import com.tarvex.zephra.client.Property;
import com.tarvex.zephra.client.Volume;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.stream.Collectors;

/** The bindery and a job queue of the preferred server: its users, and changes as its supervisor. */
final class BinderySection {
    // Service a job of any type.
    private static final int ANY_JOB_TYPE = 0xFFFF;

    private BinderySection() {
    }

    static void run() {
        Connection conn = Discovery.openPreferred();
        if (conn == null) {
            return;
        }
        boolean supervisor = Discovery.loginAsSupervisor(conn, "changes to the bindery skipped");
        JkrpDemo.call("its users, by a bindery scan", () -> Discovery.users(conn),
                users -> users.isEmpty() ? "none visible" : names(users));
        if (supervisor) {
            changes(conn);
            JkrpDemo.act("log out", conn::logout, "logged out");
        }
        JkrpDemo.act("log out and close", conn::close, "closed");
    }

    private static String names(List<BinderyObject> objects) {
        return objects.stream().map(BinderyObject::name).collect(Collectors.joining(" "));
    }

    // Objects, a property, a set and a queue made, used and removed again.
    private static void changes(Connection conn) {
        JkrpDemo.act("create user DEMO_USER", () -> conn.createObject("DEMO_USER", ObjectType.USER, 0, 0x31), "created");
        JkrpDemo.act("give it a NOTES property",
                () -> conn.createProperty("DEMO_USER", ObjectType.USER, "NOTES", 0, 0x31), "created");
        byte[] note = "prints on the third floor".getBytes(StandardCharsets.US_ASCII);
        JkrpDemo.act("write its value", () -> conn.writeProperty("DEMO_USER", ObjectType.USER, "NOTES", note), "written");
        JkrpDemo.call("read it back", () -> conn.readProperty("DEMO_USER", ObjectType.USER, "NOTES"),
                read -> "\"" + new String(read, StandardCharsets.US_ASCII).trim() + "\", " + read.length / Connection.SEGMENT_SIZE
                        + " segment(s)");

        JkrpDemo.act("create group DEMO_STAFF", () -> {
            conn.createObject("DEMO_STAFF", ObjectType.GROUP, 0, 0x31);
            conn.createProperty("DEMO_STAFF", ObjectType.GROUP, "GROUP_MEMBERS", Property.SET, 0x31);
        }, "created");
        JkrpDemo.act("add DEMO_USER to DEMO_STAFF", () -> conn.addToSet("DEMO_STAFF", ObjectType.GROUP, "GROUP_MEMBERS",
                "DEMO_USER", ObjectType.USER), "added");
        JkrpDemo.call("is it a member?", () -> conn.isInSet("DEMO_STAFF", ObjectType.GROUP, "GROUP_MEMBERS", "DEMO_USER",
                ObjectType.USER), member -> member ? "yes" : "no");
        JkrpDemo.call("the properties of DEMO_STAFF", () -> conn.scanProperties("DEMO_STAFF", ObjectType.GROUP, "*")
                .stream().map(p -> p.name() + (p.isSet() ? " (set)" : "")).toList(), String::valueOf);
        JkrpDemo.call("scan for DEMO*", () -> conn.scanObjects("DEMO*", ObjectType.WILD).stream().toList(),
                BinderySection::names);

        List<Volume> volumes = JkrpDemo.call("its first volume", () -> conn.scanVolumes().stream().limit(1).toList(),
                v -> v.isEmpty() ? "none" : v.get(0).name());
        if (volumes == null || volumes.isEmpty()) {
            JkrpDemo.skip("no volume on this server: the job queue skipped");
        } else {
            String volume = volumes.get(0).name();
            IntegerBuffer queue = new IntegerBuffer();
            if (JkrpDemo.step("create queue DEMO_QUEUE", CalJNI.ZPCreateQueue(conn.handle(), "DEMO_QUEUE",
                    ObjectType.PRINT_QUEUE, 0, volume + ":DEMOQ", queue), "in " + volume + ":DEMOQ") == 0) {
                jobs(conn, queue.intValue());
                JkrpDemo.step("destroy the queue", CalJNI.ZPDestroyQueue(conn.handle(), queue.intValue()), "destroyed");
            }
        }

        JkrpDemo.act("delete DEMO_STAFF", () -> conn.deleteObject("DEMO_STAFF", ObjectType.GROUP), "deleted");
        JkrpDemo.act("delete DEMO_USER", () -> conn.deleteObject("DEMO_USER", ObjectType.USER), "deleted");
    }

    // A job submitted, listed, serviced by this connection as queue server, and finished.
    private static void jobs(Connection conn, int queue) {
        int handle = conn.handle();
        QueueJob job = new QueueJob(1, "quarterly report");
        IntegerBuffer file = new IntegerBuffer();
        JkrpDemo.step("submit a job", CalJNI.ZPCreateQueueFile2(handle, queue, job, file), job.toString());
        JkrpDemo.step("close its file and start it",
                CalJNI.ZPCloseFileAndStartQueueJob2(handle, queue, job.getJobNumber(), file.intValue()), "ready");
        JkrpDemo.call("list the queue", () -> conn.scanQueueJobs(queue).stream().toList(),
                jobs -> jobs.size() + " job(s)" + (jobs.isEmpty() ? "" : ", first " + jobs.get(0).getJobNumber()));

        CalJNI.ZPAttachQueueServerToQueue(handle, queue);
        QueueJob taken = new QueueJob();
        JkrpDemo.step("service it as a queue server", CalJNI.ZPServiceQueueJob2(handle, queue, ANY_JOB_TYPE, taken, file),
                taken.toString());
        JkrpDemo.step("finish it", CalJNI.ZPFinishServicingQueueJob2(handle, queue, taken.getJobNumber(), 0), "finished");
        CalJNI.ZPDetachQueueServerFromQueue(handle, queue);
    }
}
