package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;

import com.tarvex.java.io.EndianInputStream;
import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.java.lang.ObjectBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetIterationHandle;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetObjectInfo;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ContextKey;
import com.tarvex.zephra.Syntax;
import com.tarvex.zephra.sim.World;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Directory objects added, read, listed, searched, modified, compared, moved and removed. */
class DirectoryRoadTest {
    private static final int OP_COMPARE = 4;
    private static final int OP_SEARCH = 6;
    private static final int OP_ADD_ENTRY = 7;
    private static final int OP_MODIFY_ENTRY = 9;
    private static final int OP_SEARCH_FILTER = 10;
    private static final int TOKEN_END = 0;
    private static final int TOKEN_VALUE = 6;
    private static final int TOKEN_EQUAL = 7;
    private static final int TOKEN_ATTR_NAME = 14;
    private static final int CHANGE_ADD_VALUE = 2;
    private static final int ENTRY_DN = 0x2000;
    private static final int DEREFERENCE_BASE_CLASS = 0x20000;
    private static final String BOB = "CN=Bob.OU=Road.O=Zephra";
    private static final String CAROL = "CN=Carol.OU=Road.O=Zephra";

    private int context;
    private final List<Integer> buffers = new ArrayList<>();

    @BeforeEach
    void adminLoggedIn() {
        World.reset();
        int[] unused = new int[1];
        int[] created = new int[1];
        assertEquals(0, ClxJNI.ZPDSCreateContextHandle(unused, created));
        context = created[0];
        assertEquals(0, ClxJNI.ZPDSChangeObjectPassword(0, context, 0, "CN=Admin.O=Zephra", "", "road"));
        assertEquals(0, ClxJNI.ZPDSLogin(0, context, 0, "CN=Admin.O=Zephra", "road", 0));
    }

    @AfterEach
    void freeBuffersAndContext() {
        for (int b : buffers) {
            assertEquals(0, NetJNI.ZPDSFreeBuf(b));
        }
        assertEquals(0, ClxJNI.ZPDSFreeContext(0, context));
    }

    /** A buffer for the operation (0: a reply buffer), freed after the test. */
    private int buffer(int size, int operation) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSAllocBuf(size, handle));
        buffers.add(handle.intValue());
        if (operation != 0) {
            assertEquals(0, NetJNI.ZPDSInitBuf(0, context, operation, handle.intValue()));
        }
        return handle.intValue();
    }

    /** A string value as the value natives take it: UTF-16LE with its terminator. */
    private static byte[] text(String s) {
        byte[] bytes = s.getBytes(StandardCharsets.UTF_16LE);
        return Arrays.copyOf(bytes, bytes.length + 2);
    }

    private static byte[] integer(int value) {
        return ByteBuffer.allocate(4).order(ByteOrder.LITTLE_ENDIAN).putInt(value).array();
    }

    private void put(int buffer, String attribute, int syntax, byte[] value) {
        assertEquals(0, NetJNI.ZPDSPutAttrName(0, context, buffer, attribute));
        assertEquals(0, NetJNI.JDSPutAttributeValue(0, context, buffer, syntax, value), attribute);
    }

    /** One attribute value of a new object. */
    private record Value(String attribute, int syntax, byte[] bytes) {
    }

    private int add(String name, String objectClass, Value... values) {
        int request = buffer(1024, OP_ADD_ENTRY);
        put(request, "Object Class", Syntax.CLASS_NAME, text(objectClass));
        for (Value v : values) {
            put(request, v.attribute(), v.syntax(), v.bytes());
        }
        return NetJNI.ZPDSAddObject(0, context, name, 0, 0, request);
    }

    /** Every attribute of the object with its values, read item by item out of one reply. */
    private Map<String, List<byte[]>> read(String name) {
        int reply = buffer(2048, 0);
        IntegerBuffer iteration = new IntegerBuffer(-1);
        assertEquals(0, NetJNI.ZPDSRead(0, context, name, 1, 1, 0, iteration, reply), name);
        assertEquals(-1, iteration.intValue(), "one reply");
        IntegerBuffer count = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSGetAttrCount(0, context, reply, count));
        Map<String, List<byte[]>> attributes = new HashMap<>();
        for (int i = 0; i < count.intValue(); i++) {
            StringBuffer attribute = new StringBuffer();
            IntegerBuffer values = new IntegerBuffer();
            IntegerBuffer syntax = new IntegerBuffer();
            assertEquals(0, NetJNI.ZPDSGetAttrName(0, context, reply, attribute, values, syntax));
            List<byte[]> list = attributes.computeIfAbsent(attribute.toString(), k -> new ArrayList<>());
            for (int v = 0; v < values.intValue(); v++) {
                Object[] value = new Object[1];
                assertEquals(0, NetJNI.JDSGetAttributeValue(0, context, reply, syntax.intValue(), value));
                list.add((byte[]) value[0]);
            }
        }
        return attributes;
    }

    /** The names below a container, through byte arrays that hold one entry each. */
    private List<String> list(String container) {
        ObjectBuffer saved = new ObjectBuffer();
        assertEquals(0, ClxJNI.ZPDSGetContext(0, context, ContextKey.INFO_FLAGS, saved));
        assertEquals(0, ClxJNI.ZPDSSetContext(0, context, ContextKey.INFO_FLAGS, Integer.valueOf(ENTRY_DN)));
        NetIterationHandle iteration = new NetIterationHandle();
        List<String> names = new ArrayList<>();
        int replies = 0;
        do {
            byte[] reply = new byte[120];
            assertEquals(0, NetJNI.ZPDSList(0, context, container, iteration, reply));
            EndianInputStream in = new EndianInputStream(reply);
            for (int n = in.readLoHiInt(); n > 0; n--) {
                Replies.align(in);
                int flags = in.readLoHiInt();
                names.add(Replies.string(in));
                if ((flags & DEREFERENCE_BASE_CLASS) != 0) {
                    Replies.string(in);
                }
            }
            replies++;
        } while (!iteration.isComplete() && replies < 10);
        assertEquals(names.size(), replies, "one entry fits each reply");
        assertEquals(0, ClxJNI.ZPDSSetContext(0, context, ContextKey.INFO_FLAGS, saved.getValue()));
        return names;
    }

    @Test
    void addReadListSearchModifyCompareMoveRemove() {
        assertEquals(0, add("OU=Road.O=Zephra", "Organizational Unit"));
        assertEquals(0, add(BOB, "User", new Value("Surname", Syntax.CASE_IGNORE_STRING, text("Carroll")),
                new Value("Telephone Number", Syntax.TELEPHONE_NUMBER, text("555-0001"))));
        assertEquals(0, add(CAROL, "User", new Value("Surname", Syntax.CASE_IGNORE_STRING, text("Lewis")),
                new Value("Login Grace Limit", Syntax.INTEGER, integer(6))));
        assertEquals(Codes.DS_ENTRY_EXISTS, add(CAROL, "User", new Value("Surname", Syntax.CASE_IGNORE_STRING, text("Again"))));
        assertEquals(Codes.DS_MANDATORY_MISSING, add("CN=Dan.OU=Road.O=Zephra", "User"), "no surname");

        Map<String, List<byte[]>> bob = read(BOB);
        assertArrayEquals(text("Carroll"), bob.get("Surname").get(0));
        assertArrayEquals(text("Bob"), bob.get("CN").get(0), "from the relative name");
        assertArrayEquals(text("User"), bob.get("Object Class").get(0));
        assertArrayEquals(integer(6), read(CAROL).get("Login Grace Limit").get(0));

        assertEquals(List.of(BOB, CAROL), list("OU=Road.O=Zephra"));

        // The tree searched for a surname, case ignored, returning the surname only.
        IntegerBuffer cursor = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSAllocFilter(cursor));
        assertEquals(0, NetJNI.JDSAddFilterToken(cursor.intValue(), TOKEN_ATTR_NAME, text("Surname"), 0));
        assertEquals(0, NetJNI.JDSAddFilterToken(cursor.intValue(), TOKEN_EQUAL, null, 0));
        assertEquals(0, NetJNI.JDSAddFilterToken(cursor.intValue(), TOKEN_VALUE, text("CARROLL"), Syntax.CASE_IGNORE_STRING));
        assertEquals(0, NetJNI.JDSAddFilterToken(cursor.intValue(), TOKEN_END, null, 0));
        int filter = buffer(512, OP_SEARCH_FILTER);
        assertEquals(0, NetJNI.JDSPutFilter(0, context, filter, cursor.intValue()));
        int names = buffer(256, OP_SEARCH);
        assertEquals(0, NetJNI.ZPDSPutAttrName(0, context, names, "Surname"));
        int reply = buffer(2048, 0);
        IntegerBuffer iteration = new IntegerBuffer(-1);
        IntegerBuffer searched = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSSearch(0, context, "O=Zephra", 2, 0, filter, 1, 0, names, iteration, 0, searched,
                reply));
        IntegerBuffer found = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSGetObjectCount(0, context, reply, found));
        assertEquals(1, found.intValue());
        StringBuffer name = new StringBuffer();
        IntegerBuffer attributes = new IntegerBuffer();
        NetObjectInfo info = new NetObjectInfo();
        assertEquals(0, NetJNI.ZPDSGetObjectName(0, context, reply, name, attributes, info));
        assertEquals(BOB, name.toString());
        assertEquals("User", info.getBaseClass());
        assertEquals(1, attributes.intValue());

        // Bob gets a second telephone number; compare finds it.
        int changes = buffer(512, OP_MODIFY_ENTRY);
        assertEquals(0, NetJNI.ZPDSPutChange(0, context, changes, CHANGE_ADD_VALUE, "Telephone Number"));
        assertEquals(0, NetJNI.JDSPutAttributeValue(0, context, changes, Syntax.TELEPHONE_NUMBER, text("555-0002")));
        assertEquals(0, NetJNI.ZPDSModifyObject(0, context, BOB, new IntegerBuffer(-1), 0, changes));
        assertEquals(2, read(BOB).get("Telephone Number").size());
        int compare = buffer(256, OP_COMPARE);
        put(compare, "Telephone Number", Syntax.TELEPHONE_NUMBER, text("555-0002"));
        IntegerBuffer matched = new IntegerBuffer(-1);
        assertEquals(0, NetJNI.ZPDSCompare(0, context, BOB, compare, matched));
        assertEquals(1, matched.intValue());

        // Carol moves under Staff with a new name.
        assertEquals(0, NetJNI.ZPDSMoveObject(0, context, CAROL, "OU=Staff.O=Zephra", "Caroline"));
        assertArrayEquals(text("Lewis"), read("CN=Caroline.OU=Staff.O=Zephra").get("Surname").get(0));

        // A container with subordinates stays until they are gone.
        assertEquals(Codes.DS_HAS_SUBORDINATES, NetJNI.ZPDSRemoveObject(0, context, "OU=Road.O=Zephra"));
        assertEquals(0, NetJNI.ZPDSRemoveObject(0, context, BOB));
        assertEquals(0, NetJNI.ZPDSRemoveObject(0, context, "OU=Road.O=Zephra"));
        assertEquals(Codes.DS_NO_SUCH_ENTRY, NetJNI.ZPDSRead(0, context, "OU=Road.O=Zephra", 0, 1, 0, iteration, reply));
    }

    @Test
    void aScriptedFailureReachesTheCallerWithNothingWritten() {
        int compare = buffer(256, OP_COMPARE);
        put(compare, "Surname", Syntax.CASE_IGNORE_STRING, text("Anyone"));
        World.failNext("ZPDSCompare", Codes.DS_NO_SUCH_ENTRY);
        IntegerBuffer matched = new IntegerBuffer(-1);
        assertEquals(Codes.DS_NO_SUCH_ENTRY, NetJNI.ZPDSCompare(0, context, "CN=Admin.O=Zephra", compare, matched));
        assertEquals(-1, matched.intValue());

        World.failNext("ZPDSRead", Codes.DS_NO_SUCH_ENTRY);
        Object[] result = new Object[1];
        assertEquals(Codes.DS_NO_SUCH_ENTRY, NetJNI.JDSReadObjectAttributes(0, context, NetAttrRecordEnumerator.cache(),
                "CN=Admin.O=Zephra", 1, 0, 512, result));
        assertNull(result[0], "nothing stored");
        assertEquals(0, NetJNI.JDSReadObjectAttributes(0, context, NetAttrRecordEnumerator.cache(),
                "CN=Admin.O=Zephra", 1, 0, 512, result), "the next read is answered");
        assertNotNull(result[0]);
    }
}
