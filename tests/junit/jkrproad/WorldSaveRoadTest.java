package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.arbor.net.NetCaseIgnoreString;
import com.tarvex.service.arbor.net.NetTelephoneNumber;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.NameSpace;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.OpenCreate;
import com.tarvex.zephra.Syntax;
import com.tarvex.zephra.sim.World;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermission;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The world a test left, saved as a world file and loaded back. */
class WorldSaveRoadTest {
    private static final int SET = 0x02;
    private static final int SEARCH_ALL = 0xFB;
    private static final int OP_ADD_ENTRY = 7;
    private static final int OP_MODIFY_ENTRY = 9;
    private static final int CHANGE_ADD_VALUE = 2;
    private static final String BOB = "CN=Bob.OU=Staff.O=Zephra";
    private static final String ALICE = "CN=Alice.OU=Staff.O=Zephra";
    private static final String MINUTES = "SYS:Project Documents\\minutes of the board.txt";
    private static final String NOTE = "kept in the minutes";

    @TempDir
    Path dir;

    private int context;

    @BeforeEach
    void builtInWorld() {
        World.loadDefault();
    }

    @AfterEach
    void builtInWorldAgain() {
        World.loadDefault();
    }

    private int newContext() {
        int[] unused = new int[1];
        int[] created = new int[1];
        assertEquals(0, ClxJNI.ZPDSCreateContextHandle(unused, created));
        return created[0];
    }

    /** A string value as the value natives take it: UTF-16LE with its terminator. */
    private static byte[] text(String s) {
        byte[] bytes = s.getBytes(StandardCharsets.UTF_16LE);
        return Arrays.copyOf(bytes, bytes.length + 2);
    }

    private int buffer(int operation) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSAllocBuf(1024, handle));
        assertEquals(0, NetJNI.ZPDSInitBuf(0, context, operation, handle.intValue()));
        return handle.intValue();
    }

    private void put(int buffer, String attribute, int syntax, String value) {
        assertEquals(0, NetJNI.ZPDSPutAttrName(0, context, buffer, attribute));
        assertEquals(0, NetJNI.JDSPutAttributeValue(0, context, buffer, syntax, text(value)), attribute);
    }

    /** The object's attributes by name; null when it cannot be read. */
    private Map<String, NetAttributeValue[]> attributes(String name) {
        Object[] result = new Object[1];
        if (NetJNI.JDSReadObjectAttributes(0, context, NetAttrRecordEnumerator.cache(), name, 1, 0, 512, result) != 0) {
            return null;
        }
        Map<String, NetAttributeValue[]> out = new HashMap<>();
        for (NetAttrRecord r : (NetAttrRecord[]) result[0]) {
            out.put(r.getName(), r.getValues());
        }
        return out;
    }

    /** Changes of every family: bindery objects, properties and sets, files, directory objects. */
    private void change() {
        int conn = WorldFileRoadTest.supervisorOn("ZEPHRA1");
        assertEquals(0, CalJNI.ZPCreateObject(conn, "CAROL", ObjectType.USER, 0, 0x31));
        assertEquals(0, CalJNI.ZPCreateProperty(conn, "CAROL", ObjectType.USER, "NOTES", 0, 0x32));
        byte[] segment = Arrays.copyOf(NOTE.getBytes(StandardCharsets.US_ASCII), 128);
        assertEquals(0, CalJNI.ZPWritePropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 1, segment, false));
        assertEquals(0, CalJNI.ZPCreateObject(conn, "TEAM", ObjectType.GROUP, 0, 0x31));
        assertEquals(0, CalJNI.ZPCreateProperty(conn, "TEAM", ObjectType.GROUP, "GROUP_MEMBERS", SET, 0x31));
        assertEquals(0, CalJNI.ZPAddObjectToSet(conn, "TEAM", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));
        assertEquals(0, CalJNI.ZPRenameObject(conn, "TEAM", "CREW", ObjectType.GROUP));
        assertEquals(0, CalJNI.ZPDeleteObject(conn, "GUEST", ObjectType.USER));
        int[] file = {-1};
        assertEquals(0, CalJNI.ZPOpenCreateNSEntry(conn, 0, MINUTES, NameSpace.LONG, OpenCreate.CREATE, SEARCH_ALL, 0, 0x1FF, file));

        context = newContext();
        assertEquals(0, ClxJNI.ZPDSChangeObjectPassword(0, context, 0, "CN=Admin.O=Zephra", "", "secret-road"));
        assertEquals(0, ClxJNI.ZPDSLogin(0, context, 0, "CN=Admin.O=Zephra", "secret-road", 0));
        int add = buffer(OP_ADD_ENTRY);
        put(add, "Object Class", Syntax.CLASS_NAME, "User");
        put(add, "Surname", Syntax.CASE_IGNORE_STRING, "Builder");
        assertEquals(0, NetJNI.ZPDSAddObject(0, context, BOB, 0, 0, add));
        int changes = buffer(OP_MODIFY_ENTRY);
        assertEquals(0, NetJNI.ZPDSPutChange(0, context, changes, CHANGE_ADD_VALUE, "Telephone Number"));
        assertEquals(0, NetJNI.JDSPutAttributeValue(0, context, changes, Syntax.TELEPHONE_NUMBER, text("555-0199")));
        assertEquals(0, NetJNI.ZPDSModifyObject(0, context, BOB, new IntegerBuffer(-1), 0, changes));
        assertEquals(0, NetJNI.ZPDSRemoveObject(0, context, ALICE));
        assertEquals(0, NetJNI.ZPDSFreeBuf(add));
        assertEquals(0, NetJNI.ZPDSFreeBuf(changes));
        assertEquals(0, ClxJNI.ZPDSFreeContext(0, context));
    }

    /** Each change read back through the natives. */
    private void readBack() {
        int conn = WorldFileRoadTest.supervisorOn("ZEPHRA1");
        IntegerBuffer id = new IntegerBuffer(-1);
        byte[] segment = new byte[128];
        IntegerBuffer more = new IntegerBuffer(-1);
        assertEquals(0, CalJNI.ZPReadPropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 1, segment, more, null));
        assertArrayEquals(Arrays.copyOf(NOTE.getBytes(StandardCharsets.US_ASCII), 128), segment);
        assertEquals(0, more.intValue());
        assertEquals(0, CalJNI.ZPIsObjectInSet(conn, "CREW", ObjectType.GROUP, "GROUP_MEMBERS", "CAROL", ObjectType.USER));
        assertEquals(Codes.NO_SUCH_OBJECT, CalJNI.ZPGetObjectID(conn, "TEAM", ObjectType.GROUP, id), "renamed");
        assertEquals(Codes.NO_SUCH_OBJECT, CalJNI.ZPGetObjectID(conn, "GUEST", ObjectType.USER, id), "deleted");
        NSEntryInfo info = new NSEntryInfo();
        assertEquals(0, CalJNI.ZPGetNSEntryInfo(conn, 0, MINUTES, NameSpace.LONG, NameSpace.LONG, SEARCH_ALL, 0xFFF, info));
        assertEquals("minutes of the board.txt", info.entryName);

        context = newContext();
        Map<String, NetAttributeValue[]> bob = attributes(BOB);
        assertTrue(bob != null, BOB);
        assertArrayEquals(new NetAttributeValue[] {new NetCaseIgnoreString("Builder")}, bob.get("Surname"));
        assertArrayEquals(new NetAttributeValue[] {new NetTelephoneNumber("555-0199")}, bob.get("Telephone Number"));
        assertEquals(null, attributes(ALICE), "removed");
        assertTrue(attributes("CN=Admin.O=Zephra") != null);
        assertEquals(0, ClxJNI.ZPDSFreeContext(0, context));
    }

    @Test
    void aChangedWorldSavedLoadsBackWithEveryChange() throws IOException {
        change();
        Path saved = dir.resolve("left.toml");
        World.save(saved);
        assertEquals(Set.of(PosixFilePermission.OWNER_READ, PosixFilePermission.OWNER_WRITE),
                Files.getPosixFilePermissions(saved));
        assertEquals(List.of(saved), Files.list(dir).toList(), "no temporary file left");
        String text = Files.readString(saved);
        assertFalse(text.contains("secret-road"), "no password is written");

        // The built-in world is back, without the changes...
        World.loadDefault();
        int conn = WorldFileRoadTest.supervisorOn("ZEPHRA1");
        assertEquals(Codes.NO_SUCH_OBJECT, CalJNI.ZPGetObjectID(conn, "CAROL", ObjectType.USER, new IntegerBuffer()));
        // ...until the saved world is loaded, which saves as the same file again.
        World.load(saved.toString());
        Path again = dir.resolve("again.toml");
        World.save(again);
        assertEquals(text, Files.readString(again));
        readBack();
        World.reset();
        readBack();
    }

    @Test
    void aFileThereAlreadyOrAMissingFolderIsRefusedWithThePathAndReason() throws IOException {
        Path taken = dir.resolve("taken.toml");
        Files.writeString(taken, "kept");
        Path link = dir.resolve("link.toml");
        Files.createSymbolicLink(link, dir.resolve("elsewhere.toml"));
        for (Path p : List.of(taken, link)) {
            IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> World.save(p));
            assertEquals(p + ": cannot save: the file exists already", e.getMessage());
        }
        assertEquals("kept", Files.readString(taken));
        assertFalse(Files.exists(dir.resolve("elsewhere.toml")), "the link is not followed");
        Path missing = dir.resolve("missing").resolve("world.toml");
        UncheckedIOException e = assertThrows(UncheckedIOException.class, () -> World.save(missing));
        assertEquals(missing + ": cannot save: No such file or directory", e.getCause().getMessage());
        assertThrows(NullPointerException.class, () -> World.save(null));
        assertEquals(2, Files.list(dir).count(), "nothing else was written");
    }
}
