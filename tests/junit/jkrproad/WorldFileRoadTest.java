package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.arbor.net.NetBoolean;
import com.tarvex.service.arbor.net.NetCaseIgnoreString;
import com.tarvex.service.arbor.net.NetInteger;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.NameSpace;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.sim.World;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;
import org.junit.jupiter.api.io.TempDir;

/** A world of one's own, seeded from a file and read back through the natives. */
class WorldFileRoadTest {

    private static final String LAB = """
            [[server]]
            name = "LAB1"
            version = "6.5"

              [[server.object]]
              name = "SUPERVISOR"
              type = "user"
              id = 1
              security = 0x33

              [[server.object]]
              name = "CAROL"
              type = "user"

                [[server.object.property]]
                name = "IDENTIFICATION"
                value = "Carol Jones"

              [[server.object]]
              name = "STAFF"
              type = "group"

                [[server.object.property]]
                name = "GROUP_MEMBERS"
                set = true
                members = ["CAROL"]

              [[server.volume]]
              name = "VOL1"
              long_names = true

                [[server.volume.entry]]
                path = "Reports/summary report.txt"
                size = 5000

              [[server.queue]]
              name = "LASER"
              path = "VOL1:QUEUES/LASER"

                [[server.queue.job]]
                client = "CAROL"
                description = "invoices"
                type = 7

            [directory]
            tree = "LAB_TREE"

              [[directory.object]]
              name = "O=Lab"
              class = "Organization"

              [[directory.object]]
              name = "CN=Carol.O=Lab"
              class = "User"
              attributes = { Surname = "Jones", "Login Disabled" = true, "Login Grace Limit" = 6 }
            """;

    @TempDir
    Path dir;

    @AfterEach
    void builtInWorldAgain() {
        World.loadDefault();
    }

    /** A connection to the server, logged in as its SUPERVISOR. */
    static int supervisorOn(String server) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle));
        int conn = handle.intValue();
        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", ObjectType.USER, ""));
        return conn;
    }

    @Test
    void aSeededWorldAsTheNativesSeeIt() throws IOException {
        Path file = dir.resolve("lab.toml");
        Files.writeString(file, LAB);
        World.load(file.toString());
        assertEquals(file.toString(), World.loadedFrom());

        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(Codes.NO_SUCH_SERVER, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle), "the built-in servers are gone");
        int conn = supervisorOn("LAB1");

        byte[] segment = new byte[128];
        IntegerBuffer more = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPReadPropertyValue(conn, "CAROL", ObjectType.USER, "IDENTIFICATION", 1, segment, more, null));
        assertEquals("Carol Jones", new String(segment, 0, 11, StandardCharsets.US_ASCII));
        assertEquals(0, segment[11]);
        assertEquals(0, CalJNI.ZPIsObjectInSet(conn, "STAFF", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));

        IntegerBuffer id = new IntegerBuffer(-1);
        StringBuffer names = new StringBuffer();
        for (int step = 0; step < 20 && CalJNI.ZPScanObject(conn, "*", ObjectType.USER, id, names, null, null, null, null) == 0; step++) {
            names.append(',');
        }
        assertEquals("SUPERVISOR,CAROL,", names.toString());

        NSEntryInfo info = new NSEntryInfo();
        assertEquals(0, CalJNI.ZPGetNSEntryInfo(conn, 0, "VOL1:Reports\\summary report.txt", NameSpace.LONG, NameSpace.LONG, 0xFB, 0xFFF,
                info));
        assertEquals("summary report.txt", info.entryName);
        assertEquals(5000, info.dataStreamSize);

        IntegerBuffer queue = new IntegerBuffer();
        assertEquals(0, CalJNI.ZPGetObjectID(conn, "LASER", ObjectType.PRINT_QUEUE, queue));
        QueueJob job = new QueueJob(0, "");
        assertEquals(0, CalJNI.ZPReadQueueJobEntry2(conn, queue.intValue(), 1, job));
        assertEquals("invoices", job.getJobDescription());
        assertEquals(7, job.getJobType());

        int[] unused = new int[1];
        int[] context = new int[1];
        assertEquals(0, ClxJNI.ZPDSCreateContextHandle(unused, context));
        Object[] result = new Object[1];
        assertEquals(0, NetJNI.JDSReadObjectAttributes(0, context[0], NetAttrRecordEnumerator.cache(),
                "CN=Carol.O=Lab", 1, 0, 512, result));
        Map<String, NetAttributeValue[]> attributes = new HashMap<>();
        for (NetAttrRecord r : (NetAttrRecord[]) result[0]) {
            attributes.put(r.getName(), r.getValues());
        }
        assertArrayEquals(new NetAttributeValue[] {new NetCaseIgnoreString("Jones")}, attributes.get("Surname"));
        assertArrayEquals(new NetAttributeValue[] {new NetBoolean(true)}, attributes.get("Login Disabled"));
        assertArrayEquals(new NetAttributeValue[] {new NetInteger(6)}, attributes.get("Login Grace Limit"));
        assertEquals(0, ClxJNI.ZPDSFreeContext(0, context[0]));

        // What the test did is undone by a reset; the seeded world stays.
        assertEquals(0, CalJNI.ZPDeleteObject(conn, "CAROL", ObjectType.USER));
        World.reset();
        conn = supervisorOn("LAB1");
        assertEquals(0, CalJNI.ZPGetObjectID(conn, "CAROL", ObjectType.USER, id));

        World.loadDefault();
        conn = supervisorOn("ZEPHRA1");
        assertEquals(Codes.NO_SUCH_OBJECT, CalJNI.ZPGetObjectID(conn, "CAROL", ObjectType.USER, id));
    }

    @Test
    void aBadFileNamesItsLineAndKeyAndLeavesTheWorld() throws IOException {
        Path file = dir.resolve("typo.toml");
        Files.writeString(file, "[[server]]\nname = \"LAB1\"\n\n  [[server.object]]\n  name = \"CAROL\"\n  type = 1\n  securty = 0x31\n");
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> World.load(file.toString()));
        assertEquals(file + ":7: server[0].object[0].securty: unknown key", e.getMessage());
        supervisorOn("ZEPHRA1");
        assertEquals(null, World.loadedFrom(), "still the built-in world");
        assertThrows(NullPointerException.class, () -> World.load(null));
        IllegalArgumentException nul = assertThrows(IllegalArgumentException.class,
                () -> World.load(file + "\0.toml"), "not cut short at the NUL to load another file");
        assertEquals("a file name holds no NUL character", nul.getMessage());
    }

    @Test
    void aFileNestedTooDeeplyIsRefusedOnAJavaThreadsStack() throws IOException {
        Path file = dir.resolve("deep.toml");
        Files.writeString(file, "[" + "a.".repeat(15999) + "a]\n");
        assertEquals(32002, Files.size(file));
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> World.load(file.toString()));
        assertTrue(e.getMessage().startsWith(file + ":1: a.a.a."), e.getMessage());
        assertTrue(e.getMessage().endsWith("...: nested deeper than 32 levels"), e.getMessage());
        assertEquals(null, World.loadedFrom(), "still the built-in world");
        supervisorOn("ZEPHRA1");
    }

    @Test
    @Timeout(value = 30, unit = TimeUnit.SECONDS, threadMode = Timeout.ThreadMode.SEPARATE_THREAD)
    void aFifoIsRefusedWithoutWaitingForAWriter() throws IOException, InterruptedException {
        Path fifo = dir.resolve("world.fifo");
        assertEquals(0, new ProcessBuilder("mkfifo", fifo.toString()).inheritIO().start().waitFor());
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> World.load(fifo.toString()));
        assertEquals(fifo + ": cannot read: not a regular file", e.getMessage());
        assertEquals(null, World.loadedFrom());
    }

    @Test
    void theBuiltInWorldShipsAsAFileToStartFrom() throws IOException {
        Path file = dir.resolve("default.toml");
        try (InputStream in = World.class.getResourceAsStream(World.DEFAULT_WORLD_RESOURCE)) {
            assertNotNull(in, World.DEFAULT_WORLD_RESOURCE);
            Files.copy(in, file);
        }
        assertTrue(Files.readString(file).contains("name = \"ZEPHRA1\""));
        World.load(file.toString());
        supervisorOn("ZEPHRA3");
    }
}
