package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.tarvex.java.io.EndianInputStream;
import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.java.lang.ObjectBuffer;
import com.tarvex.service.file.zp.DeletedFileInfo;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import com.tarvex.service.file.zp.TrusteeScan;
import com.tarvex.service.file.zp.VolumeRestrictionScan;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.cal.KRPExtension;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.service.session.net.NetEntryInfoEnumerator;
import com.tarvex.service.session.net.NetIterationHandle;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetObjectInfo;
import com.tarvex.service.session.net.NetSyntaxDefinition;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ConnInfo;
import com.tarvex.zephra.ContextKey;
import com.tarvex.zephra.EntryInfo;
import com.tarvex.zephra.InfoType;
import com.tarvex.zephra.NameSpace;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.SearchScope;
import com.tarvex.zephra.sim.World;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.function.BooleanSupplier;
import java.util.function.IntSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestFactory;

/**
 * Every scan, list, enumeration and iteration run to its end against the world: each ends on the
 * code its native's javadoc names after "End code:", and every native named like one names it.
 * The javadoc is read from the sources that JKRP_JAVA_SOURCES names.
 */
class ScanEndsRoadTest {
    private static final int MAX_STEPS = 200;
    private static final int SEARCH_ALL = 0xFB;
    private static final int GUEST = 2;
    private static final String ADMIN = "CN=Admin.O=Zephra";
    private static final Pattern END_CODE = Pattern.compile("<p>End code: \\{@link com\\.tarvex\\.zephra\\.Codes#(\\w+)\\}");
    private static final Pattern CODE_LINK = Pattern.compile("Codes#(\\w+)");
    // A native whose name says it steps through something ...
    private static final Pattern NAMED_LIKE_A_SCAN = Pattern.compile(".*(Scan|Next|Prev|Skip|List|Search).*");
    // ... except these, which make one call for the whole answer or create what another steps through.
    private static final Set<String> NOT_STEPPED_BY_JAVA = Set.of(
            "CalJNI.ZPGetNSLoadedList", "CalJNI.ZPGetDirSpaceLimitList", "NetJNI.ZPDSItrCreateList",
            "NetJNI.ZPDSItrCreateSearch", "NetJNI.JDSListObjectEntries");

    private static Map<String, String> javadocs;

    private final List<Integer> connections = new ArrayList<>();
    private final List<Runnable> cleanups = new ArrayList<>();

    /** "Class.native" to the javadoc comment just before it, for the classes that declare natives. */
    @BeforeAll
    static void readTheJavadocOfEveryNative() throws IOException {
        String root = System.getenv("JKRP_JAVA_SOURCES");
        assertNotNull(root, "JKRP_JAVA_SOURCES names the Java sources");
        Pattern nativeWithDoc = Pattern.compile(
                "(/\\*\\*(?:(?!\\*/).)*\\*/)\\s*(?:public |protected |private |static |final |synchronized )*native\\s+[\\w\\[\\]<>.]+\\s+(\\w+)\\s*\\(",
                Pattern.DOTALL);
        Pattern anyNative = Pattern.compile(
                "(?m)^[ \\t]*(?:(?:public|protected|private|static|final|synchronized)\\s+)*native\\s+[\\w\\[\\]<>.]+\\s+\\w+\\s*\\(");
        javadocs = new HashMap<>();
        int natives = 0;
        List<Path> sources;
        try (Stream<Path> files = Files.walk(Path.of(root))) {
            sources = files.filter(p -> p.toString().endsWith(".java")).toList();
        }
        for (Path source : sources) {
            String text = Files.readString(source);
            String owner = source.getFileName().toString().replace(".java", "");
            natives += (int) anyNative.matcher(text).results().count();
            Matcher m = nativeWithDoc.matcher(text);
            while (m.find()) {
                assertEquals(null, javadocs.put(owner + "." + m.group(2), m.group(1)), owner + "." + m.group(2));
            }
        }
        assertEquals(natives, javadocs.size(), "every native has its javadoc");
        Set<String> classes = new TreeSet<>();
        javadocs.keySet().forEach(n -> classes.add(n.substring(0, n.indexOf('.'))));
        assertEquals(Set.of("CalJNI", "ClxJNI", "DeviceAccessJNI", "EndianInputStream", "NativeDeviceAccessor",
                "NetAttrRecordEnumerator", "NetEntryInfoEnumerator", "NetJNI", "NetMemory"), classes);
    }

    @AfterEach
    void closeWhatTheRowOpened() {
        for (int i = cleanups.size() - 1; i >= 0; i--) {
            cleanups.get(i).run();
        }
        cleanups.clear();
        for (int conn : connections) {
            assertEquals(0, ClxJNI.ZPCCloseConn(conn));
        }
        connections.clear();
    }

    // ---- The table: each row runs one native's scan to its end and gives the code that ended it ----

    private Map<String, IntSupplier> scans() {
        Map<String, IntSupplier> rows = new LinkedHashMap<>();
        rows.put("ClxJNI.ZPCScanConnInfoLong", () -> {
            open("ZEPHRA1");
            open("ZEPHRA2");
            IntegerBuffer scan = new IntegerBuffer();
            return toTheEnd(() -> ClxJNI.ZPCScanConnInfoLong(scan, ConnInfo.CONN_NUMBER, null, 0, new IntegerBuffer()));
        });
        rows.put("ClxJNI.ZPCScanConnInfoString", () -> {
            open("ZEPHRA1");
            open("ZEPHRA2");
            IntegerBuffer scan = new IntegerBuffer();
            return toTheEnd(() -> ClxJNI.ZPCScanConnInfoString(scan, ConnInfo.SERVER_NAME, "ZEPHRA2", 0, new IntegerBuffer()));
        });
        rows.put("ClxJNI.ZPCScanConnInfoVersion", () -> {
            open("ZEPHRA1");
            IntegerBuffer scan = new IntegerBuffer();
            return toTheEnd(() -> ClxJNI.ZPCScanConnInfoVersion(scan, ConnInfo.SERVER_VERSION, null, 0, new IntegerBuffer()));
        });
        rows.put("CalJNI.ZPScanObject", () -> {
            int conn = supervisor("ZEPHRA1");
            IntegerBuffer id = new IntegerBuffer(-1);
            return toTheEnd(() -> CalJNI.ZPScanObject(conn, "*", ObjectType.USER, id, null, null, null, null, null));
        });
        rows.put("CalJNI.ZPScanProperty", () -> {
            int conn = supervisor("ZEPHRA1");
            assertEquals(0, CalJNI.ZPCreateProperty(conn, "GUEST", ObjectType.USER, "NOTES", 0, 0x31));
            assertEquals(0, CalJNI.ZPCreateProperty(conn, "GUEST", ObjectType.USER, "PHONE", 0, 0x31));
            IntegerBuffer iteration = new IntegerBuffer(-1);
            IntegerBuffer more = new IntegerBuffer(-1);
            List<Integer> flags = new ArrayList<>();
            int code = toTheEnd(() -> {
                int rc = CalJNI.ZPScanProperty(conn, "GUEST", ObjectType.USER, "*", iteration, null, null, null, null, more);
                if (rc == 0) flags.add(more.intValue());
                return rc;
            });
            assertEquals(List.of(255, 0), flags, "the last property found says no more follow");
            assertEquals(0, more.intValue(), "the flag is written at the end too");
            return code;
        });
        rows.put("CalJNI.ZPGetObjectNamesNextA", () -> {
            int conn = supervisor("ZEPHRA1");
            IntegerBuffer names = new IntegerBuffer();
            assertEquals(0, CalJNI.ZPGetObjectNamesBeginA(conn, names));
            cleanups.add(() -> assertEquals(0, CalJNI.ZPGetObjectNamesEndA(names)));
            return toTheEnd(() -> CalJNI.ZPGetObjectNamesNextA(names, new IntegerBuffer(64), new StringBuffer()));
        });
        rows.put("CalJNI.ZPReadPropertyValue", () -> {
            int conn = supervisor("ZEPHRA1");
            assertEquals(0, CalJNI.ZPCreateProperty(conn, "GUEST", ObjectType.USER, "NOTES", 0, 0x31));
            assertEquals(0, CalJNI.ZPWritePropertyValue(conn, "GUEST", ObjectType.USER, "NOTES", 1, new byte[128], true));
            assertEquals(0, CalJNI.ZPWritePropertyValue(conn, "GUEST", ObjectType.USER, "NOTES", 2, new byte[] {1}, false));
            IntegerBuffer more = new IntegerBuffer(-1);
            int[] segment = {0};
            int code = toTheEnd(() -> CalJNI.ZPReadPropertyValue(conn, "GUEST", ObjectType.USER, "NOTES", ++segment[0],
                    new byte[128], more, null), () -> more.intValue() == 0);
            assertEquals(2, segment[0]);
            assertEquals(Codes.NO_SUCH_SEGMENT, CalJNI.ZPReadPropertyValue(conn, "GUEST", ObjectType.USER, "NOTES", 3,
                    new byte[128], more, null), "a segment past the last");
            return code;
        });
        rows.put("CalJNI.ZPScanNSEntryInfo", () -> {
            int conn = supervisor("ZEPHRA1");
            int[] volume = {0};
            int[] directory = {0};
            int[] sequence = {-1};
            NSEntryInfo entry = new NSEntryInfo();
            List<String> names = new ArrayList<>();
            int code = toTheEnd(() -> {
                int rc = CalJNI.ZPScanNSEntryInfo(conn, 0, NameSpace.LONG, SEARCH_ALL, volume, directory, sequence,
                        "SYS:Project Documents\\*", EntryInfo.ALL, entry);
                if (rc == 0) names.add(entry.entryName);
                return rc;
            });
            assertEquals(List.of("Annual Report 2025.txt", "Notes"), names);
            return code;
        });
        rows.put("CalJNI.ZPFindFirstEA", () -> {
            int conn = supervisor("ZEPHRA1");
            int find = freedAfter(CalJNI.allocEAFFStruct());
            int ea = freedAfter(CalJNI.allocEAHandle());
            return CalJNI.ZPFindFirstEA(conn, 0, "SYS:PUBLIC\\README.TXT", NameSpace.LONG, find, ea, new StringBuffer());
        });
        rows.put("CalJNI.ZPFindNextEA", () -> {
            int conn = supervisor("ZEPHRA1");
            int find = freedAfter(CalJNI.allocEAFFStruct());
            int ea = freedAfter(CalJNI.allocEAHandle());
            writeEA(conn, ea, "Status", new byte[] {'o', 'k'});
            writeEA(conn, ea, "Owner", new byte[] {'m', 'e'});
            StringBuffer names = new StringBuffer();
            assertEquals(0, CalJNI.ZPFindFirstEA(conn, 0, "SYS:PUBLIC\\README.TXT", NameSpace.LONG, find, ea, names));
            int code = toTheEnd(() -> CalJNI.ZPFindNextEA(find, ea, names));
            assertEquals("StatusOwner", names.toString());
            return code;
        });
        rows.put("CalJNI.ZPReadEA", () -> {
            int conn = supervisor("ZEPHRA1");
            int ea = freedAfter(CalJNI.allocEAHandle());
            writeEA(conn, ea, "Payload", new byte[100]);
            assertEquals(0, CalJNI.ZPOpenEA(conn, 0, "SYS:PUBLIC\\README.TXT", "Payload", NameSpace.LONG, ea));
            byte[] back = new byte[100];
            int[] total = {0};
            int[] read = {0};
            int offset = 0;
            List<Integer> codes = new ArrayList<>();
            for (int step = 0; step < MAX_STEPS && offset < back.length; step++) {
                codes.add(CalJNI.ZPReadEA(ea, back, offset, Math.min(40, back.length - offset), total, read));
                offset += read[0];
            }
            assertEquals(0, CalJNI.ZPCloseEA(ea));
            assertEquals(List.of(Codes.EA_MORE_DATA, Codes.EA_MORE_DATA, Codes.SUCCESS), codes, "40, 40 and the last 20 bytes");
            return codes.get(codes.size() - 1);
        });
        rows.put("CalJNI.ZPScanForTrustees", () -> {
            int conn = supervisor("ZEPHRA1");
            TrusteeScan scan = new TrusteeScan();
            List<Integer> counts = new ArrayList<>();
            int code = toTheEnd(() -> {
                int rc = CalJNI.ZPScanForTrustees(conn, 0, "SYS:Project Documents", NameSpace.LONG, scan);
                if (rc == 0) counts.add(scan.entryCount);
                return rc;
            });
            assertEquals(List.of(1), counts, "one page, with the one trustee");
            return code;
        });
        rows.put("CalJNI.ZPScanObjectTrusteePaths", () -> {
            int conn = supervisor("ZEPHRA1");
            int[] iteration = {0};
            String[] path = new String[1];
            return toTheEnd(() -> CalJNI.ZPScanObjectTrusteePaths(conn, GUEST, 0, NameSpace.LONG, iteration, null, path));
        });
        rows.put("CalJNI.ZPScanMountedVolumes", () -> {
            int conn = open("ZEPHRA2");
            int[] start = {0};
            int[] next = {-1};
            List<Integer> pages = new ArrayList<>();
            int code = toTheEnd(() -> {
                int[][] numbers = new int[1][];
                int rc = CalJNI.ZPScanMountedVolumes(conn, start[0], numbers, new String[1][], next);
                if (rc == 0) pages.add(numbers[0].length);
                start[0] = next[0];
                return rc;
            }, () -> next[0] == 0);
            assertEquals(List.of(15, 15, 10), pages);
            return code;
        });
        rows.put("CalJNI.ZPScanVolDiskRestrictions2", () -> {
            int conn = supervisor("ZEPHRA1");
            assertEquals(0, CalJNI.ZPSetObjectVolSpaceLimit(conn, 0, GUEST, 1000));
            VolumeRestrictionScan scan = new VolumeRestrictionScan();
            List<Integer> counts = new ArrayList<>();
            int code = toTheEnd(() -> {
                int rc = CalJNI.ZPScanVolDiskRestrictions2(conn, 0, scan);
                counts.add(scan.entryCount);
                return rc;
            }, () -> scan.entryCount == 0);
            assertEquals(List.of(1, 0), counts);
            return code;
        });
        rows.put("CalJNI.ZPScanForDeletedFiles", () -> {
            int conn = supervisor("ZEPHRA1");
            int[] dirHandle = {0};
            assertEquals(0, CalJNI.ZPAllocTempNSDirHandle(conn, 0, "SYS:Project Documents", NameSpace.LONG, 255, dirHandle));
            cleanups.add(() -> assertEquals(0, CalJNI.ZPDeallocateDirectoryHandle(conn, dirHandle[0])));
            int[] iteration = {-1};
            int[] volume = {-1};
            int[] base = {-1};
            DeletedFileInfo deleted = new DeletedFileInfo();
            List<String> names = new ArrayList<>();
            int[] last = new int[3];
            int code = toTheEnd(() -> {
                int rc = CalJNI.ZPScanForDeletedFiles(conn, dirHandle[0], iteration, volume, base, deleted);
                if (rc == 0) {
                    names.add(deleted.name);
                    last[0] = iteration[0];
                    last[1] = volume[0];
                    last[2] = base[0];
                }
                return rc;
            });
            assertEquals(List.of("old draft.txt"), names);
            assertEquals(List.of(last[0], last[1], last[2]), List.of(iteration[0], volume[0], base[0]),
                    "the arrays keep the last file's numbers");
            return code;
        });
        rows.put("CalJNI.ZPScanKRPExtensions", () -> {
            int conn = open("ZEPHRA1");
            KRPExtension scan = new KRPExtension();
            return toTheEnd(() -> CalJNI.ZPScanKRPExtensions(conn, scan));
        });
        rows.put("CalJNI.ZPGetQueueJobList2", () -> {
            int conn = supervisor("ZEPHRA1");
            IntegerBuffer queue = new IntegerBuffer();
            assertEquals(0, CalJNI.ZPCreateQueue(conn, "LASER", ObjectType.PRINT_QUEUE, 0, "SYS:SYSTEM/LASER", queue));
            for (int job = 0; job < 3; job++) {
                QueueJob entry = new QueueJob(7, "job " + job);
                IntegerBuffer file = new IntegerBuffer();
                assertEquals(0, CalJNI.ZPCreateQueueFile2(conn, queue.intValue(), entry, file));
                assertEquals(0, CalJNI.ZPCloseFileAndStartQueueJob2(conn, queue.intValue(), entry.getJobNumber(), file.intValue()));
            }
            QueueJobList list = new QueueJobList();
            int[] start = {2};
            int code = toTheEnd(() -> {
                int rc = CalJNI.ZPGetQueueJobList2(conn, queue.intValue(), start[0], list);
                start[0] += list.getReplyQueueJobNumbers();
                return rc;
            }, () -> start[0] - 1 >= list.getTotalQueueJobs());
            assertEquals(List.of(3, 2), List.of(list.getTotalQueueJobs(), list.getReplyQueueJobNumbers()));
            assertEquals(0, CalJNI.ZPGetQueueJobList2(conn, queue.intValue(), 4, list));
            assertEquals(0, list.getReplyQueueJobNumbers(), "a start past the last job");
            return code;
        });

        rows.put("NetJNI.ZPDSList", () -> listToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSList(0, context, "O=Zephra", iteration, reply)));
        rows.put("NetJNI.ZPDSListContainers", () -> listToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSListContainers(0, context, "O=Zephra", iteration, reply)));
        rows.put("NetJNI.ZPDSListByClassAndName", () -> listToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSListByClassAndName(0, context, "O=Zephra", null, null, iteration, reply)));
        rows.put("NetJNI.ZPDSExtSyncList", () -> listToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSExtSyncList(0, context, "O=Zephra", null, null, iteration, 0, false, reply)));
        rows.put("NetJNI.ZPDSReadAttrDef", () -> listToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSReadAttrDef(0, context, InfoType.ATTRIBUTE_NAMES, 1, 0, iteration, reply)));
        rows.put("NetJNI.ZPDSReadClassDef", () -> listToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSReadClassDef(0, context, InfoType.ATTRIBUTE_NAMES, 1, 0, iteration, reply)));
        rows.put("NetJNI.ZPDSRead", () -> readToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSRead(0, context, ADMIN, InfoType.ATTRIBUTE_VALUES, 1, 0, iteration, reply)));
        rows.put("NetJNI.ZPDSSearch", () -> readToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSSearch(0, context, "O=Zephra", SearchScope.SUBTREE, 0, 0, InfoType.ATTRIBUTE_NAMES, 0, 0,
                        iteration, 0, new IntegerBuffer(), reply)));
        rows.put("NetJNI.ZPDSListAttrsEffectiveRights", () -> readToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSListAttrsEffectiveRights(0, context, ADMIN, ADMIN, 1, 0, iteration, reply)));
        rows.put("NetJNI.ZPDSListPartitions", () -> readToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSListPartitions(0, context, iteration, "ZEPHRA1", reply)));
        rows.put("NetJNI.ZPDSListPartitionsExtInfo", () -> readToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSListPartitionsExtInfo(0, context, iteration, "ZEPHRA1", 1, reply)));
        rows.put("NetJNI.ZPDSReadSyntaxes", () -> readToTheEnd((context, iteration, reply) ->
                NetJNI.ZPDSReadSyntaxes(0, context, InfoType.ATTRIBUTE_NAMES, 1, 0, iteration, reply)));

        rows.put("NetJNI.ZPDSItrGetNext", () -> overAListing((iterator, reply) -> {
            int code = toTheEnd(() -> NetJNI.ZPDSItrGetNext(iterator, 4, 0, new NetIterationHandle(), reply));
            assertTrue(NetJNI.ZPDSItrAtEOF(iterator));
            return code;
        }));
        rows.put("NetJNI.ZPDSItrGetPrev", () -> overAListing((iterator, reply) -> {
            int[] count = {0};
            assertEquals(0, NetJNI.ZPDSItrCount(iterator, 0, 0, 0, count));
            assertEquals(0, NetJNI.ZPDSItrSetPosition(iterator, count[0], 0));
            int code = toTheEnd(() -> NetJNI.ZPDSItrGetPrev(iterator, 4, 0, new NetIterationHandle(), reply));
            assertTrue(NetJNI.ZPDSItrAtFirst(iterator));
            return code;
        }));
        rows.put("NetJNI.ZPDSItrGetCurrent", () -> overAListing((iterator, reply) -> toTheEnd(() -> {
            int rc = NetJNI.ZPDSItrGetCurrent(iterator, new NetIterationHandle(), reply);
            if (rc == 0) assertEquals(0, NetJNI.ZPDSItrSkip(iterator, 1, 0, new int[1]));
            return rc;
        })));
        rows.put("NetJNI.ZPDSItrSkip", () -> overAListing((iterator, reply) -> {
            int[] count = {0};
            assertEquals(0, NetJNI.ZPDSItrCount(iterator, 0, 0, 0, count));
            int[] skipped = {-1};
            int code = toTheEnd(() -> NetJNI.ZPDSItrSkip(iterator, 4, 0, skipped));
            assertEquals(count[0] % 4, skipped[0], "the skip that met the end says how far it went");
            return code;
        }));

        rows.put("NetJNI.ZPDSGetObjectName", () -> pastTheLast(
                (context, reply) -> NetJNI.ZPDSSearch(0, context, "O=Zephra", SearchScope.SUBTREE, 0, 0,
                        InfoType.ATTRIBUTE_NAMES, 0, 0, new IntegerBuffer(-1), 0, new IntegerBuffer(), reply),
                (context, reply, count) -> NetJNI.ZPDSGetObjectCount(0, context, reply, count),
                (context, reply) -> NetJNI.ZPDSGetObjectName(0, context, reply, new StringBuffer(), new IntegerBuffer(),
                        new NetObjectInfo())));
        rows.put("NetJNI.ZPDSGetAttrName", () -> pastTheLast(
                (context, reply) -> NetJNI.ZPDSRead(0, context, ADMIN, InfoType.ATTRIBUTE_NAMES, 1, 0, new IntegerBuffer(-1),
                        reply),
                (context, reply, count) -> NetJNI.ZPDSGetAttrCount(0, context, reply, count),
                (context, reply) -> NetJNI.ZPDSGetAttrName(0, context, reply, new StringBuffer(), new IntegerBuffer(),
                        new IntegerBuffer())));
        rows.put("NetJNI.ZPDSGetSyntaxDef", () -> pastTheLast(
                (context, reply) -> NetJNI.ZPDSReadSyntaxes(0, context, InfoType.ATTRIBUTE_VALUES, 1, 0, new IntegerBuffer(-1),
                        reply),
                (context, reply, count) -> NetJNI.ZPDSGetSyntaxCount(0, context, reply, count),
                (context, reply) -> NetJNI.ZPDSGetSyntaxDef(0, context, reply, new StringBuffer(), new NetSyntaxDefinition())));
        rows.put("NetJNI.ZPDSGetPartitionInfo", () -> pastTheLast(
                (context, reply) -> NetJNI.ZPDSListPartitions(0, context, new IntegerBuffer(-1), "ZEPHRA1", reply),
                (context, reply, count) -> {
                    assertEquals(0, NetJNI.ZPDSGetObjectCount(0, context, reply, count));
                    assertEquals(1, count.intValue(), "one server");
                    return NetJNI.ZPDSGetServerName(0, context, reply, new StringBuffer(), count);
                },
                (context, reply) -> NetJNI.ZPDSGetPartitionInfo(0, context, reply, new StringBuffer(), new IntegerBuffer())));
        return rows;
    }

    @TestFactory
    Stream<DynamicTest> eachScanEndsOnTheCodeItsJavadocNames() {
        return scans().entrySet().stream().map(row -> DynamicTest.dynamicTest(row.getKey(), () -> {
            World.reset();
            try {
                int documented = codeNamed(documentedEnd(row.getKey()));
                assertEquals(Codes.describe(documented), Codes.describe(row.getValue().getAsInt()));
            } finally {
                closeWhatTheRowOpened();
            }
        }));
    }

    @Test
    void theScansRunHereAreTheNativesWhoseJavadocNamesAnEnd() {
        Set<String> documented = new TreeSet<>();
        javadocs.forEach((name, doc) -> {
            if (END_CODE.matcher(doc).find()) documented.add(name);
        });
        assertEquals(new TreeSet<>(scans().keySet()), documented);
    }

    @Test
    void everyNativeNamedForAScanNamesTheCodeThatEndsIt() {
        List<String> silent = new ArrayList<>();
        javadocs.forEach((name, doc) -> {
            String method = name.substring(name.indexOf('.') + 1);
            if (NAMED_LIKE_A_SCAN.matcher(method).matches() && !NOT_STEPPED_BY_JAVA.contains(name)
                    && !END_CODE.matcher(doc).find()) {
                silent.add(name);
            }
        });
        assertEquals(List.of(), silent);
        assertTrue(javadocs.keySet().containsAll(NOT_STEPPED_BY_JAVA), "each exception is a native");
    }

    @Test
    void everyCodeTheJavadocNamesIsOneCodesKnows() {
        Set<String> unknown = new TreeSet<>();
        int links = 0;
        for (Map.Entry<String, String> e : javadocs.entrySet()) {
            Matcher m = CODE_LINK.matcher(e.getValue());
            while (m.find()) {
                links++;
                if (!isCode(m.group(1))) unknown.add(e.getKey() + ": " + m.group(1));
            }
        }
        assertEquals(Set.of(), unknown);
        assertTrue(links >= javadocs.size(), "the natives' javadoc names codes: " + links);
    }

    /** A parameter that may be null is not also listed for NullPointerException. */
    @Test
    void noParameterIsBothOptionalAndRequired() {
        Pattern npe = Pattern.compile("@throws NullPointerException if (.*?)(?=@throws|@return|$)", Pattern.DOTALL);
        Pattern param = Pattern.compile("@param (\\w+) (.*?)(?=@param|@return|@throws|$)", Pattern.DOTALL);
        List<String> both = new ArrayList<>();
        javadocs.forEach((name, doc) -> {
            String text = doc.replaceAll("\\s*\\n\\s*\\*\\s?", " ").replace("*/", "");
            Matcher n = npe.matcher(text);
            if (!n.find()) return;
            Set<String> required = new TreeSet<>();
            Matcher c = Pattern.compile("\\{@code (\\w+)\\}").matcher(n.group(1));
            while (c.find()) required.add(c.group(1));
            Matcher p = param.matcher(text);
            while (p.find()) {
                if (required.contains(p.group(1)) && p.group(2).matches("(?s).*\\bnull\\b.*")) {
                    both.add(name + " " + p.group(1));
                }
            }
        });
        assertEquals(List.of(), both);
    }

    /** The two bindery scans start from a null holder; a null is no NullPointerException. */
    @Test
    void theBinderyScansStartFromANullHolder() {
        World.reset();
        int conn = supervisor("ZEPHRA1");
        StringBuffer object = new StringBuffer();
        assertEquals(0, CalJNI.ZPScanObject(conn, "*", ObjectType.USER, null, object, null, null, null, null));
        assertEquals("SUPERVISOR", object.toString());
        assertEquals(0, CalJNI.ZPCreateProperty(conn, "GUEST", ObjectType.USER, "NOTES", 0, 0x31));
        StringBuffer property = new StringBuffer();
        IntegerBuffer more = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPScanProperty(conn, "GUEST", ObjectType.USER, "*", null, property, null, null, null, more));
        assertEquals("NOTES", property.toString());
    }

    /** A new context lists distinguished names, through either listing native; bit 0x1000 in place of 0x2000 gives relative ones. */
    @Test
    void aListingGivesDistinguishedNamesUnlessTheContextAsksForRelativeOnes() {
        World.reset();
        int context = context();
        ObjectBuffer flags = new ObjectBuffer();
        assertEquals(0, ClxJNI.ZPDSGetContext(0, context, ContextKey.INFO_FLAGS, flags));
        assertEquals(0x281C, flags.getValue());
        Object[] entries = new Object[1];
        assertEquals(0, NetJNI.JDSListObjectEntries(0, context, NetEntryInfoEnumerator.cache(), "O=Zephra", 4096, entries));
        assertTrue(((NetEntryInfo[]) entries[0]).length > 0);
        for (NetEntryInfo e : (NetEntryInfo[]) entries[0]) {
            assertTrue(e.getEntryDN().endsWith(".O=Zephra"), e.getEntryDN());
            assertEquals(null, e.getEntryRDN());
        }
        assertEquals(0, ClxJNI.ZPDSSetContext(0, context, ContextKey.INFO_FLAGS, Integer.valueOf(0x2800)));
        String distinguished = firstListed(context, 0x22000);
        assertEquals(0, ClxJNI.ZPDSGetContext(0, context, ContextKey.INFO_FLAGS, flags));
        assertEquals(0x2800, flags.getValue(), "the context's flags back after the call");
        assertEquals(0, ClxJNI.ZPDSSetContext(0, context, ContextKey.INFO_FLAGS, Integer.valueOf(0x1800)));
        String relative = firstListed(context, 0x21000);
        assertFalse(relative.contains("."), relative);
        assertEquals(relative + ".O=Zephra", distinguished);
        closeWhatTheRowOpened();
    }

    /** The name of the first entry listed below O=Zephra, whose pieces are those listed. */
    private String firstListed(int context, int pieces) {
        byte[] reply = new byte[4096];
        assertEquals(0, NetJNI.ZPDSList(0, context, "O=Zephra", new NetIterationHandle(), reply));
        EndianInputStream in = new EndianInputStream(reply);
        assertTrue(in.readLoHiInt() > 0);
        Replies.align(in);
        assertEquals(Integer.toHexString(pieces), Integer.toHexString(in.readLoHiInt()),
                "the base class left out, the dereferenced base class asked for");
        return Replies.string(in);
    }

    // ---- Running a scan ----

    /** Calls step until it fails or over() says the scan is done; the code of that last call. */
    private static int toTheEnd(IntSupplier step, BooleanSupplier over) {
        int found = 0;
        for (int i = 0; i < MAX_STEPS; i++) {
            int rc = step.getAsInt();
            if (rc != 0 || over.getAsBoolean()) {
                assertTrue(rc == 0 || found > 0, "ended before finding anything: " + Codes.describe(rc));
                return rc;
            }
            found++;
        }
        return fail("no end after " + MAX_STEPS + " steps");
    }

    private static int toTheEnd(IntSupplier step) {
        return toTheEnd(step, () -> false);
    }

    private interface ReplyCall {
        int call(int context, int reply);
    }

    private interface CountCall {
        int call(int context, int reply, IntegerBuffer count);
    }

    /** Fills a reply, reads the count items it holds, each with SUCCESS, then one more: its code. */
    private int pastTheLast(ReplyCall fill, CountCall count, ReplyCall read) {
        int context = context();
        int reply = buffer();
        assertEquals(0, fill.call(context, reply));
        IntegerBuffer items = new IntegerBuffer(-1);
        assertEquals(0, count.call(context, reply, items));
        assertTrue(items.intValue() > 0, "the reply holds items");
        for (int i = 0; i < items.intValue(); i++) {
            assertEquals(0, read.call(context, reply), "item " + i);
        }
        return read.call(context, reply);
    }

    private interface Step<H> {
        int call(int context, H iteration, int reply);
    }

    private interface ArrayStep {
        int call(int context, NetIterationHandle iteration, byte[] reply);
    }

    /** A List native, continued until its handle field is -1. */
    private int listToTheEnd(ArrayStep step) {
        int context = context();
        NetIterationHandle iteration = new NetIterationHandle();
        return toTheEnd(() -> step.call(context, iteration, new byte[4096]), iteration::isComplete);
    }

    /** An in/out holder native, continued until the holder is -1 after a success. */
    private int readToTheEnd(Step<IntegerBuffer> step) {
        int context = context();
        int reply = buffer();
        IntegerBuffer iteration = new IntegerBuffer(-1);
        return toTheEnd(() -> step.call(context, iteration, reply), () -> iteration.intValue() == -1);
    }

    private interface IteratorStep {
        int call(int iterator, int reply);
    }

    /** An iterator over the listing of O=Zephra and a reply buffer, both given back after the row. */
    private int overAListing(IteratorStep step) {
        int context = context();
        int reply = buffer();
        return step.call(listIterator(context), reply);
    }

    // ---- What the rows open, closed after each ----

    private int open(String server) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle), server);
        connections.add(handle.intValue());
        return handle.intValue();
    }

    private int supervisor(String server) {
        int conn = open(server);
        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", ObjectType.USER, ""));
        return conn;
    }

    /** A block of the bridge's extended-attribute heap, freed after the row. */
    private int freedAfter(int block) {
        assertTrue(block != 0);
        cleanups.add(() -> CalJNI.freePtr(block));
        return block;
    }

    private static void writeEA(int conn, int ea, String name, byte[] value) {
        int[] written = {0};
        assertEquals(0, CalJNI.ZPOpenEA(conn, 0, "SYS:PUBLIC\\README.TXT", name, NameSpace.LONG, ea));
        assertEquals(0, CalJNI.ZPWriteEA(ea, value.length, value, 0, value.length, written));
        assertEquals(0, CalJNI.ZPCloseEA(ea));
    }

    /** A directory context logged in as the admin. */
    private int context() {
        int[] created = new int[1];
        assertEquals(0, ClxJNI.ZPDSCreateContextHandle(new int[1], created));
        cleanups.add(() -> assertEquals(0, ClxJNI.ZPDSFreeContext(0, created[0])));
        assertEquals(0, ClxJNI.ZPDSChangeObjectPassword(0, created[0], 0, ADMIN, "", "ends"));
        assertEquals(0, ClxJNI.ZPDSLogin(0, created[0], 0, ADMIN, "ends", 0));
        return created[0];
    }

    private int buffer() {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSAllocBuf(4096, handle));
        cleanups.add(() -> assertEquals(0, NetJNI.ZPDSFreeBuf(handle.intValue())));
        return handle.intValue();
    }

    private int listIterator(int context) {
        int[] iterator = {0};
        assertEquals(0, NetJNI.ZPDSItrCreateList(0, context, "O=Zephra", null, null, 0, 0, iterator));
        cleanups.add(() -> assertEquals(0, NetJNI.ZPDSItrDestroy(iterator[0])));
        return iterator[0];
    }

    // ---- The javadoc ----

    private static String documentedEnd(String nativeName) {
        String doc = javadocs.get(nativeName);
        assertNotNull(doc, nativeName + " is a native");
        Matcher m = END_CODE.matcher(doc);
        assertTrue(m.find(), nativeName + " names its end code");
        return m.group(1);
    }

    private static boolean isCode(String name) {
        try {
            Field f = Codes.class.getField(name);
            return f.getType() == int.class && Modifier.isStatic(f.getModifiers());
        } catch (NoSuchFieldException e) {
            return false;
        }
    }

    private static int codeNamed(String name) {
        assertTrue(isCode(name), name + " is a code of Codes");
        try {
            return Codes.class.getField(name).getInt(null);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }
}
