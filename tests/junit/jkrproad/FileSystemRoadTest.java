package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.DeletedFileInfo;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.EntryInfo;
import com.tarvex.zephra.NameSpace;
import com.tarvex.zephra.OpenCreate;
import com.tarvex.zephra.sim.World;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Files, directories, extended attributes, trustees and salvage on ZEPHRA1, as an application uses them. */
class FileSystemRoadTest {
    private static final int SEARCH_ALL = 0xFB;
    private static final int DIRECTORY = 0x10;
    private static final int GUEST = 2;
    private static final String REPORT = "SYS:Reports\\Quarterly Summary.txt";

    private int conn;

    @BeforeEach
    void connectionToZephra1() {
        World.reset();
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        conn = handle.intValue();
    }

    private int create(String path, int attributes) {
        int[] file = {-1};
        return CalJNI.ZPOpenCreateNSEntry(conn, 0, path, NameSpace.LONG, OpenCreate.CREATE, SEARCH_ALL, attributes, 0x1FF, file);
    }

    private NSEntryInfo info(String path, int nameSpace) {
        NSEntryInfo info = new NSEntryInfo();
        assertEquals(0, CalJNI.ZPGetNSEntryInfo(conn, 0, path, nameSpace, nameSpace, SEARCH_ALL, EntryInfo.ALL, info), path);
        return info;
    }

    private List<String> scan(String pattern) {
        int[] volume = {0};
        int[] directory = {0};
        int[] sequence = {-1};
        NSEntryInfo entry = new NSEntryInfo();
        List<String> names = new ArrayList<>();
        while (names.size() < 20 && CalJNI.ZPScanNSEntryInfo(conn, 0, NameSpace.LONG, SEARCH_ALL, volume, directory, sequence,
                pattern, EntryInfo.ALL, entry) == 0) {
            names.add(entry.entryName);
        }
        return names;
    }

    @Test
    void entriesInBothNameSpacesAScanAndARename() {
        assertEquals(0, create("SYS:Reports", DIRECTORY));
        assertEquals(0, create(REPORT, 0));
        assertEquals(0, create("SYS:Reports\\Annex.txt", 0));
        assertTrue(info("SYS:Reports", NameSpace.LONG).isDirectory());

        NSEntryInfo longName = info(REPORT, NameSpace.LONG);
        NSEntryInfo dosName = info("SYS:REPORTS\\QUARTERL.TXT", NameSpace.DOS);
        assertEquals("Quarterly Summary.txt", longName.entryName);
        assertEquals("QUARTERL.TXT", dosName.entryName);
        assertEquals(longName.DosDirNum, dosName.DosDirNum, "one entry, two names");
        assertNotEquals(longName.dirEntNum, dosName.dirEntNum);

        assertEquals(List.of("Quarterly Summary.txt", "Annex.txt"), scan("SYS:Reports\\*.txt"));
        assertEquals(0, CalJNI.ZPNSRename(conn, 0, NameSpace.LONG, "SYS:Reports\\Annex.txt", true, "Annex A.txt", true));
        assertEquals(List.of("Annex A.txt"), scan("SYS:Reports\\Annex*"));
        assertEquals(List.of(), scan("SYS:Reports\\*.doc"));
    }

    @Test
    void anExtendedAttributeWrittenAndReadInPiecesThenEnumerated() {
        assertEquals(0, create("SYS:Reports", DIRECTORY));
        assertEquals(0, create(REPORT, 0));
        byte[] value = new byte[40 * 1024];
        for (int i = 0; i < value.length; i++) {
            value[i] = (byte) (i * 7 + i / 251);
        }
        int ea = CalJNI.allocEAHandle();
        int find = CalJNI.allocEAFFStruct();
        assertNotEquals(0, ea);
        assertNotEquals(0, find);
        try {
            assertEquals(0, CalJNI.ZPOpenEA(conn, 0, REPORT, "Payload", NameSpace.LONG, ea));
            int[] written = {0};
            for (int offset = 0; offset < value.length; offset += 16384) {
                int piece = Math.min(16384, value.length - offset);
                int code = CalJNI.ZPWriteEA(ea, value.length, value, offset, piece, written);
                assertEquals(offset + piece < value.length ? Codes.EA_MORE_DATA : 0, code, "piece at " + offset);
                assertEquals(piece, written[0]);
            }
            assertEquals(0, CalJNI.ZPCloseEA(ea));
            assertEquals(0, CalJNI.ZPOpenEA(conn, 0, REPORT, "Keywords", NameSpace.LONG, ea));
            assertEquals(0, CalJNI.ZPWriteEA(ea, 3, new byte[] {'q', '3', '!'}, 0, 3, written));
            assertEquals(0, CalJNI.ZPCloseEA(ea));

            assertEquals(0, CalJNI.ZPOpenEA(conn, 0, REPORT, "Payload", NameSpace.LONG, ea));
            byte[] back = new byte[value.length];
            int[] total = {0};
            int[] read = {0};
            int offset = 0;
            int code;
            int reads = 0;
            do {
                code = CalJNI.ZPReadEA(ea, back, offset, Math.min(10240, value.length - offset), total, read);
                assertTrue(code == 0 || code == Codes.EA_MORE_DATA, "code " + code);
                assertEquals(value.length, total[0]);
                offset += read[0];
            } while (code == Codes.EA_MORE_DATA && offset < value.length && ++reads < 100);
            assertArrayEquals(value, back);
            assertEquals(0, CalJNI.ZPCloseEA(ea));

            StringBuffer names = new StringBuffer();
            assertEquals(0, CalJNI.ZPFindFirstEA(conn, 0, REPORT, NameSpace.LONG, find, ea, names));
            for (int step = 0; step < 10 && (code = CalJNI.ZPFindNextEA(find, ea, names)) == 0; step++) {
                names.append(' ');
            }
            assertEquals(Codes.NO_MORE_EAS, code);
            assertEquals("PayloadKeywords ", names.toString(), "each name appended");
            assertEquals(2, info(REPORT, NameSpace.LONG).EAKeyCount);
        } finally {
            CalJNI.freePtr(find);
            CalJNI.freePtr(ea);
        }
    }

    @Test
    void aTrusteesRightsAreInheritedByTheFilesBelow() {
        assertEquals(0, create("SYS:Reports", DIRECTORY));
        assertEquals(0, create(REPORT, 0));
        int[] rights = {-1};
        assertEquals(0, CalJNI.ZPGetObjectEffectiveRights(conn, GUEST, 0, REPORT, NameSpace.LONG, rights));
        assertEquals(0, rights[0], "no rights before");
        assertEquals(0, CalJNI.ZPAddTrustee(conn, 0, "SYS:Reports", NameSpace.LONG, GUEST, 0x41));
        assertEquals(0, CalJNI.ZPGetObjectEffectiveRights(conn, GUEST, 0, REPORT, NameSpace.LONG, rights));
        assertEquals(0x41, rights[0], "read and file scan");

        int[] iteration = {0};
        String[] path = new String[1];
        List<String> paths = new ArrayList<>();
        while (paths.size() < 10 && CalJNI.ZPScanObjectTrusteePaths(conn, GUEST, 0, NameSpace.LONG, iteration, null, path) == 0) {
            paths.add(path[0]);
        }
        assertEquals(List.of("SYS:Project Documents", "SYS:Reports"), paths);
    }

    @Test
    void aDeletedFileIsSalvagedWithItsAttributes() {
        assertEquals(0, create("SYS:Reports", DIRECTORY));
        assertEquals(0, create(REPORT, 0));
        int ea = CalJNI.allocEAHandle();
        int[] written = {0};
        assertEquals(0, CalJNI.ZPOpenEA(conn, 0, REPORT, "Status", NameSpace.LONG, ea));
        assertEquals(0, CalJNI.ZPWriteEA(ea, 2, new byte[] {'o', 'k'}, 0, 2, written));
        assertEquals(0, CalJNI.ZPCloseEA(ea));
        CalJNI.freePtr(ea);

        assertEquals(0, CalJNI.ZPDeleteNSEntry(conn, 0, REPORT, NameSpace.LONG, SEARCH_ALL));
        assertEquals(List.of(), scan("SYS:Reports\\*"));
        int[] dirHandle = {0};
        assertEquals(0, CalJNI.ZPAllocTempNSDirHandle(conn, 0, "SYS:Reports", NameSpace.LONG, 255, dirHandle));
        int[] iteration = {-1};
        int[] volume = {0};
        int[] base = {0};
        DeletedFileInfo deleted = new DeletedFileInfo();
        assertEquals(0, CalJNI.ZPScanForDeletedFiles(conn, dirHandle[0], iteration, volume, base, deleted));
        assertEquals("Quarterly Summary.txt", deleted.name);
        assertEquals(0, CalJNI.ZPRecoverDeletedFile(conn, dirHandle[0], iteration[0], volume[0], base[0],
                deleted.name, ""));
        assertEquals(0, CalJNI.ZPDeallocateDirectoryHandle(conn, dirHandle[0]));
        assertEquals(List.of("Quarterly Summary.txt"), scan("SYS:Reports\\*"));
        assertEquals(1, info(REPORT, NameSpace.LONG).EAKeyCount, "recovered with its attribute");
    }

    @Test
    void aFailureReachesTheCallerWithTheRecordUntouched() {
        World.failNext("ZPGetNSEntryInfo", Codes.NO_SUCH_ENTRY);
        NSEntryInfo entry = new NSEntryInfo();
        entry.dataStreamSize = -7;
        assertEquals(Codes.NO_SUCH_ENTRY, CalJNI.ZPGetNSEntryInfo(conn, 0, "SYS:PUBLIC", NameSpace.LONG, NameSpace.LONG, SEARCH_ALL, EntryInfo.ALL,
                entry));
        assertNull(entry.entryName);
        assertEquals(-7, entry.dataStreamSize);
        assertTrue(info("SYS:PUBLIC", NameSpace.LONG).isDirectory(), "the next call is answered");
        assertEquals(Codes.NO_SUCH_ENTRY, CalJNI.ZPGetNSEntryInfo(conn, 0, "SYS:No Such Thing", NameSpace.LONG, NameSpace.LONG, SEARCH_ALL,
                EntryInfo.ALL, entry));
    }
}
