package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.arbor.net.NetCaseIgnoreString;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.jkrp.NativeLibrary;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.TransportAddress;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.NameSpace;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.SearchScope;
import com.tarvex.zephra.client.BinderyObject;
import com.tarvex.zephra.client.Connection;
import com.tarvex.zephra.client.DirectoryContext;
import com.tarvex.zephra.client.DirectoryIterator;
import com.tarvex.zephra.client.DirectoryObject;
import com.tarvex.zephra.client.Property;
import com.tarvex.zephra.client.Scan;
import com.tarvex.zephra.client.Volume;
import com.tarvex.zephra.client.ZephraException;
import com.tarvex.zephra.sim.World;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Iterator;
import java.util.List;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The typed API of com.tarvex.zephra.client against the world: every scan, its end and its failures. */
class ClientRoadTest {
    // A reply buffer that the largest object of the default tree fits (600 bytes do not), but not
    // the whole tree (2048 bytes hold it).
    private static final int SMALL_REPLY = 1024;

    private Connection conn;

    @BeforeEach
    void supervisorOnZephra1() {
        World.reset();
        conn = Connection.open("ZEPHRA1");
        conn.login("SUPERVISOR", "");
    }

    @AfterEach
    void close() {
        conn.close();
        World.record(false);
    }

    @Test
    void theLibraryNamesItsReleaseAndItsClient() {
        assertTrue(NativeLibrary.version().matches("[0-9]+\\.[0-9]+\\.[0-9]+"), NativeLibrary.version());
        assertEquals(NativeLibrary.version(), NativeLibrary.class.getPackage().getImplementationVersion(),
                "the jar's manifest names the same release");
        assertEquals(NativeLibrary.Client.SIMULATED, NativeLibrary.client());
    }

    @Test
    void aFailureCarriesItsCodeItsNameAndTheClientFunction() {
        ZephraException e = assertThrows(ZephraException.class, () -> conn.readProperty("GUEST", ObjectType.USER, "NOTES"));
        assertEquals(Codes.NO_SUCH_PROPERTY, e.code());
        assertEquals("NO_SUCH_PROPERTY", e.codeName());
        assertEquals("ZPReadPropertyValue", e.function());
        assertEquals("ZPReadPropertyValue: " + Codes.describe(Codes.NO_SUCH_PROPERTY), e.getMessage());
        assertTrue(e.getMessage().startsWith("ZPReadPropertyValue: NO_SUCH_PROPERTY (0x89D1): "), e.getMessage());

        ZephraException unnamed = new ZephraException("ZPCCloseConn", 0x1234);
        assertEquals(null, unnamed.codeName());
        assertEquals("ZPCCloseConn: 4660 (0x1234)", unnamed.getMessage());

        World.failNext("ZPCOpenConnByName", Codes.NO_SUCH_SERVER);
        ZephraException open = assertThrows(ZephraException.class, () -> Connection.open("ZEPHRA1"));
        assertEquals(Codes.NO_SUCH_SERVER, open.code());
        assertEquals("ZPCOpenConnByName", open.function());
        assertEquals(Codes.NO_SUCH_OBJECT, assertThrows(ZephraException.class, () -> conn.login("NOBODY", "")).code());
    }

    @Test
    void aConnectionClosesOnceAndRefusesUseAfterwards() {
        Connection second = Connection.open("ZEPHRA2");
        assertEquals("ZEPHRA2", second.serverName());
        int handle = second.handle();
        World.record(true);
        second.close();
        second.close();
        assertEquals(1, World.callCount("ZPCCloseConn"));
        assertThrows(IllegalStateException.class, second::handle);
        assertThrows(IllegalStateException.class, () -> second.scanVolumes());
        assertTrue(second.toString().contains(Integer.toString(handle)) && second.toString().contains("closed"));
    }

    @Test
    void aConnectionOpensByAddress() {
        try (Connection byAddress = Connection.open(new TransportAddress(1, new byte[] {10, 0, 0, 2, 2, 12}))) {
            assertEquals("ZEPHRA2", byAddress.serverName());
        }
        ZephraException e = assertThrows(ZephraException.class,
                () -> Connection.open(new TransportAddress(1, new byte[] {10, 0, 0, 9, 2, 12})));
        assertEquals(Codes.NO_SUCH_SERVER, e.code());
        assertEquals("ZPCOpenConnByAddress", e.function());
    }

    @Test
    void theBinderyScanEndsOnItsEndCodeAndGivesEveryField() {
        conn.createObject("CAROL", ObjectType.USER, 1, 0x32);
        World.record(true);
        List<BinderyObject> users = conn.scanObjects("*", ObjectType.USER).stream().toList();
        assertEquals(List.of("SUPERVISOR", "GUEST", "CAROL"), users.stream().map(BinderyObject::name).toList());
        assertEquals(users.size() + 1, World.callCount("ZPScanObject"), "one call an object and one for the end");
        BinderyObject carol = users.get(2);
        assertEquals(conn.objectId("CAROL", ObjectType.USER), carol.id());
        assertEquals(ObjectType.USER, carol.type());
        assertEquals(1, carol.flags());
        assertEquals(0x32, carol.security());
        assertFalse(carol.hasProperties());
        assertEquals(1, users.get(0).id());
        assertEquals(0x33, users.get(0).security());
        assertTrue(conn.scanObjects("NOBODY*", ObjectType.WILD).stream().findAny().isEmpty());
    }

    @Test
    void propertiesAndTheirValuesAcrossSegments() {
        conn.createObject("CAROL", ObjectType.USER, 0, 0x31);
        conn.createProperty("CAROL", ObjectType.USER, "NOTES", 0, 0x31);
        conn.createProperty("CAROL", ObjectType.USER, "TEAMS", Property.SET, 0x32);
        // One byte past a segment: two segments, the second padded.
        byte[] value = new byte[Connection.SEGMENT_SIZE + 1];
        for (int i = 0; i < value.length; i++) {
            value[i] = (byte) (i + 1);
        }
        conn.writeProperty("CAROL", ObjectType.USER, "NOTES", value);
        byte[] read = conn.readProperty("CAROL", ObjectType.USER, "NOTES");
        assertEquals(2 * Connection.SEGMENT_SIZE, read.length);
        assertArrayEquals(value, Arrays.copyOf(read, value.length));
        assertEquals(0, read[value.length], "the last segment's rest is zero");
        // Exactly one segment: one read, no second.
        conn.writeProperty("CAROL", ObjectType.USER, "NOTES", Arrays.copyOf(value, Connection.SEGMENT_SIZE));
        World.record(true);
        assertEquals(1, conn.scanPropertyValue("CAROL", ObjectType.USER, "NOTES").stream().count());
        assertEquals(1, World.callCount("ZPReadPropertyValue"));

        List<Property> properties = conn.scanProperties("CAROL", ObjectType.USER, "*").stream().toList();
        assertEquals(List.of("NOTES", "TEAMS"), properties.stream().map(Property::name).toList());
        assertFalse(properties.get(0).isSet());
        assertTrue(properties.get(0).hasValue());
        assertEquals(0x31, properties.get(0).security());
        assertTrue(properties.get(1).isSet());
        assertEquals(0x32, properties.get(1).security());

        conn.createObject("TEAM", ObjectType.GROUP, 0, 0x31);
        conn.createProperty("TEAM", ObjectType.GROUP, "GROUP_MEMBERS", Property.SET, 0x31);
        assertFalse(conn.isInSet("TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));
        conn.addToSet("TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER);
        assertTrue(conn.isInSet("TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));
        assertEquals(Codes.NOT_A_SET, assertThrows(ZephraException.class,
                () -> conn.isInSet("CAROL", ObjectType.USER, "NOTES", "TEAM", ObjectType.GROUP)).code());
        conn.deleteObject("CAROL", ObjectType.USER);
        assertEquals(Codes.NO_SUCH_OBJECT, assertThrows(ZephraException.class,
                () -> conn.scanProperties("CAROL", ObjectType.USER, "*").stream().count()).code());
    }

    @Test
    void volumesComeReplyByReplyToTheLast() {
        try (Connection zephra2 = Connection.open("ZEPHRA2")) {
            World.record(true);
            List<Volume> volumes = zephra2.scanVolumes().stream().toList();
            assertEquals(40, volumes.size());
            assertEquals(3, World.callCount("ZPKRPRequest"), "replies of 15, 15 and 10");
            assertEquals(new Volume(0, "SYS"), volumes.get(0));
            assertEquals(new Volume(39, "VOL39"), volumes.get(39));
            assertEquals("VOL39", zephra2.volumeName(39));
        }
    }

    @Test
    void entriesOfADirectoryInTwoNameSpaces() {
        List<String> longNames = conn.scanEntries("SYS:Project Documents\\*", NameSpace.LONG).stream()
                .map(e -> e.entryName).toList();
        assertEquals(List.of("Annual Report 2025.txt", "Notes"), longNames.stream().sorted().toList());
        List<String> dosNames = conn.scanEntries("SYS:PROJECT~1\\*", NameSpace.DOS).stream().map(e -> e.entryName).toList();
        assertEquals(List.of("ANNUALRE.TXT", "NOTES"), dosNames.stream().sorted().toList());
        Scan<NSEntryInfo> scan = conn.scanEntries("SYS:Project Documents\\*", NameSpace.LONG);
        NSEntryInfo first = scan.iterator().next();
        assertThrows(IllegalStateException.class, scan::iterator, "a scan is walked once");
        assertTrue(first.entryName.length() > 0);

        NSEntryInfo report = conn.entryInfo("SYS:Project Documents\\Annual Report 2025.txt", NameSpace.LONG, NameSpace.DOS);
        assertEquals("ANNUALRE.TXT", report.entryName);
        assertEquals(48213, report.dataStreamSize);
        assertEquals(Codes.NO_SUCH_PATH, assertThrows(ZephraException.class,
                () -> conn.scanEntries("SYS:NOWHERE\\*", NameSpace.DOS).stream().count()).code());
    }

    @Test
    void theJobsOfAQueueInOrder() {
        IntegerBuffer queue = new IntegerBuffer();
        assertEquals(0, CalJNI.ZPCreateQueue(conn.handle(), "JOBS", ObjectType.PRINT_QUEUE, 0, "SYS:JOBS", queue));
        assertTrue(conn.scanQueueJobs(queue.intValue()).stream().findAny().isEmpty());
        String[] descriptions = {"first", "second", "third"};
        for (String d : descriptions) {
            QueueJob job = new QueueJob(7, d);
            IntegerBuffer file = new IntegerBuffer();
            assertEquals(0, CalJNI.ZPCreateQueueFile2(conn.handle(), queue.intValue(), job, file));
            assertEquals(0, CalJNI.ZPCloseFileAndStartQueueJob2(conn.handle(), queue.intValue(), job.getJobNumber(), file.intValue()));
        }
        List<QueueJob> jobs = conn.scanQueueJobs(queue.intValue()).stream().toList();
        assertEquals(List.of(descriptions), jobs.stream().map(QueueJob::getJobDescription).toList());
        assertEquals(7, jobs.get(1).getJobType());
        assertEquals(Codes.NO_SUCH_QUEUE, assertThrows(ZephraException.class,
                () -> conn.scanQueueJobs(queue.intValue() + 0x100).stream().count()).code());
    }

    /** Each scan of the connection: the world's function a call of it reaches, the function its failure names. */
    static Stream<Arguments> connectionScans() {
        return Stream.of(
                Arguments.of("ZPScanObject", "ZPScanObject", (Function<Connection, Scan<?>>) c -> c.scanObjects("*", ObjectType.USER)),
                Arguments.of("ZPScanProperty", "ZPScanProperty",
                        (Function<Connection, Scan<?>>) c -> c.scanProperties("SUPERVISOR", ObjectType.USER, "*")),
                Arguments.of("ZPReadPropertyValue", "ZPReadPropertyValue",
                        (Function<Connection, Scan<?>>) c -> c.scanPropertyValue("SUPERVISOR", ObjectType.USER, "NOTES")),
                Arguments.of("ZPKRPRequest", "ZPScanMountedVolumes", (Function<Connection, Scan<?>>) Connection::scanVolumes),
                Arguments.of("ZPScanNSEntryInfo", "ZPScanNSEntryInfo", (Function<Connection, Scan<?>>) c -> c.scanEntries("SYS:*", NameSpace.DOS)),
                Arguments.of("ZPGetQueueJobList2", "ZPGetQueueJobList2", (Function<Connection, Scan<?>>) c -> c.scanQueueJobs(queue(c))),
                Arguments.of("ZPReadQueueJobEntry2", "ZPReadQueueJobEntry2", (Function<Connection, Scan<?>>) c -> c.scanQueueJobs(queue(c))));
    }

    /** A queue of ZEPHRA1 with one job, made once per connection. */
    private static int queue(Connection c) {
        IntegerBuffer id = new IntegerBuffer();
        if (CalJNI.ZPGetObjectID(c.handle(), "SCAN_QUEUE", ObjectType.PRINT_QUEUE, id) == Codes.SUCCESS) {
            return id.intValue();
        }
        assertEquals(0, CalJNI.ZPCreateQueue(c.handle(), "SCAN_QUEUE", ObjectType.PRINT_QUEUE, 0, "SYS:SCANQ", id));
        QueueJob job = new QueueJob(1, "one");
        IntegerBuffer file = new IntegerBuffer();
        assertEquals(0, CalJNI.ZPCreateQueueFile2(c.handle(), id.intValue(), job, file));
        assertEquals(0, CalJNI.ZPCloseFileAndStartQueueJob2(c.handle(), id.intValue(), job.getJobNumber(), file.intValue()));
        return id.intValue();
    }

    @ParameterizedTest(name = "{1}")
    @MethodSource("connectionScans")
    void aScanWhoseCallFailsThrowsTheCodeAndIsOver(String worldFunction, String function, Function<Connection, Scan<?>> scan) {
        conn.createProperty("SUPERVISOR", ObjectType.USER, "NOTES", 0, 0x31);
        conn.writeProperty("SUPERVISOR", ObjectType.USER, "NOTES", new byte[] {1});
        assertTrue(scan.apply(conn).stream().count() >= 1, "the scan has an item");
        Scan<?> failing = scan.apply(conn);
        World.failNext(worldFunction, Codes.BINDERY_ACCESS_DENIED);
        Iterator<?> items = failing.iterator();
        ZephraException e = assertThrows(ZephraException.class, items::hasNext);
        assertEquals(function, e.function());
        assertEquals(Codes.BINDERY_ACCESS_DENIED, e.code());
        assertFalse(items.hasNext(), "a failed scan is over");
    }

    @Test
    void aBinderyScanFailingAfterItsFirstObjectKeepsWhatItGave() {
        Iterator<BinderyObject> users = conn.scanObjects("*", ObjectType.USER).iterator();
        assertEquals("SUPERVISOR", users.next().name());
        World.failNext("ZPScanObject", Codes.BINDERY_CLOSED);
        assertEquals(Codes.BINDERY_CLOSED, assertThrows(ZephraException.class, users::next).code());
        assertFalse(users.hasNext());
    }

    @Test
    void aDirectoryContextReadsListsAndCloses() {
        World.record(true);
        try (DirectoryContext dir = DirectoryContext.create()) {
            assertEquals("OU=Staff.O=Zephra", dir.nameContext());
            assertEquals("ZEPHRA_TREE", dir.treeName());
            assertEquals("CN=ZEPHRA1.O=Zephra", dir.serverObject(conn));
            dir.setNameContext("O=Zephra");
            assertEquals("O=Zephra", dir.nameContext());

            List<NetAttrRecord> attributes = dir.readAttributes("CN=Alice.OU=Staff.O=Zephra");
            NetAttrRecord surname = attributes.stream().filter(a -> a.getName().equals("Surname")).findFirst().orElseThrow();
            assertEquals(new NetCaseIgnoreString("Liddell"), surname.getValues()[0]);

            List<NetEntryInfo> entries = dir.list("O=Zephra");
            assertTrue(entries.stream().anyMatch(e -> "CN=Admin.O=Zephra".equals(e.getEntryDN())),
                    () -> entries.stream().map(NetEntryInfo::getEntryDN).toList().toString());
            assertEquals(Codes.DS_NO_SUCH_ENTRY, assertThrows(ZephraException.class,
                    () -> dir.readAttributes("CN=Nobody.O=Zephra")).code());
        }
        assertEquals(1, World.callCount("ZPDSFreeContext"));
    }

    @Test
    void aSearchFollowsItsRepliesAndFreesItsBuffer() {
        try (DirectoryContext dir = DirectoryContext.create()) {
            World.record(true);
            List<DirectoryObject> all = dir.search("O=Zephra", SearchScope.SUBTREE).stream().toList();
            assertEquals(1, World.callCount("ZPDSSearch"), "the tree fits one reply of the default size");
            assertEquals(1, World.callCount("ZPDSFreeBuf"));
            assertTrue(all.size() >= 7, all.toString());
            DirectoryObject alice = all.stream().filter(o -> o.name().startsWith("CN=Alice")).findFirst().orElseThrow();
            assertEquals("User", alice.baseClass());
            assertTrue(alice.attributeNames().contains("Telephone Number"), alice.attributeNames().toString());

            World.record(false);
            World.record(true);
            List<String> small = dir.search("O=Zephra", SearchScope.SUBTREE, SMALL_REPLY).stream().map(DirectoryObject::name).toList();
            assertEquals(all.stream().map(DirectoryObject::name).toList(), small, "the same objects through a small buffer");
            assertTrue(World.callCount("ZPDSSearch") > 1, "more than one reply");
            assertEquals(0, World.callCount("ZPDSCloseIteration"), "a search read to its end needs no close");
            assertEquals(1, World.callCount("ZPDSFreeBuf"));

            World.record(false);
            World.record(true);
            try (Scan<DirectoryObject> first = dir.search("O=Zephra", SearchScope.SUBTREE, SMALL_REPLY)) {
                assertTrue(first.iterator().hasNext());
            }
            assertEquals(1, World.callCount("ZPDSCloseIteration"), "a search stopped early closes its iteration");
            assertEquals(1, World.callCount("ZPDSFreeBuf"));

            World.record(false);
            World.record(true);
            World.failNext("ZPDSSearch", Codes.DS_NO_SUCH_ENTRY);
            ZephraException e = assertThrows(ZephraException.class,
                    () -> dir.search("O=Zephra", SearchScope.SUBTREE).stream().count());
            assertEquals("ZPDSSearch", e.function());
            assertEquals(1, World.callCount("ZPDSFreeBuf"), "a failed search frees its buffer");
        }
    }

    @Test
    void anIteratorReadsOnFromWhereItWasTypedDownTo() {
        try (DirectoryContext dir = DirectoryContext.create()) {
            List<String> listed = dir.list("O=Zephra").stream().map(NetEntryInfo::getEntryDN).sorted(String.CASE_INSENSITIVE_ORDER).toList();
            World.record(true);
            try (DirectoryIterator it = dir.iterate("O=Zephra")) {
                assertEquals(listed.size(), it.count());
                List<String> all = it.next().stream().map(DirectoryObject::name).toList();
                assertEquals(listed, all.stream().sorted(String.CASE_INSENSITIVE_ORDER).toList(), "every entry");
                List<String> values = all.stream().map(n -> n.substring(n.indexOf('=') + 1)).toList();
                assertEquals(values.stream().sorted(String.CASE_INSENSITIVE_ORDER).toList(), values, "in the order of their naming values");
                assertEquals(2, World.callCount("ZPDSItrGetNext"), "one batch and the end");
                assertEquals(1, World.callCount("ZPDSFreeBuf"), "the scan's buffer freed at the end");
                assertTrue(it.next().stream().findAny().isEmpty(), "nothing after the end");

                it.typeDown("CN", "ZEPHRA2");
                try (Scan<DirectoryObject> rest = it.next()) {
                    Iterator<DirectoryObject> two = rest.iterator();
                    assertEquals("CN=ZEPHRA2.O=Zephra", two.next().name());
                    assertEquals("CN=ZEPHRA3.O=Zephra", two.next().name());
                }
                World.failNext("ZPDSItrGetNext", Codes.DS_INVALID_ITERATOR);
                it.typeDown("CN", "A");
                assertEquals(Codes.DS_INVALID_ITERATOR, assertThrows(ZephraException.class, () -> it.next().stream().count()).code());
            }
            assertEquals(1, World.callCount("ZPDSItrDestroy"));
            assertEquals(4, World.callCount("ZPDSFreeBuf"), "every scan's buffer freed, the failed one's too");
        }
    }

    @Test
    void aSegmentIsReadAsBytes() {
        conn.createObject("CAROL", ObjectType.USER, 0, 0x31);
        conn.createProperty("CAROL", ObjectType.USER, "NOTES", 0, 0x31);
        conn.writeProperty("CAROL", ObjectType.USER, "NOTES", "third floor".getBytes(StandardCharsets.US_ASCII));
        assertEquals("third floor", new String(conn.readProperty("CAROL", ObjectType.USER, "NOTES"), StandardCharsets.US_ASCII).trim());
    }
}
