package example;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.InfoType;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.sim.World;
import com.tarvex.zephra.sim.junit.WorldExtension;
import java.util.Arrays;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;

/** An application's tests against the simulated world: a connection, the bindery, the directory. */
@ExtendWith(WorldExtension.class)
class ZephraTest {
    private static int supervisorOnZephra1() {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(Codes.SUCCESS, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        assertEquals(Codes.SUCCESS, ClxJNI.ZPLoginToFileServer(handle.intValue(), "SUPERVISOR", ObjectType.USER, ""));
        return handle.intValue();
    }

    @Test
    void aPropertyWrittenIsReadBack() {
        int conn = supervisorOnZephra1();
        assertEquals(Codes.SUCCESS, CalJNI.ZPCreateObject(conn, "CAROL", ObjectType.USER, 0, 0x31));
        assertEquals(Codes.SUCCESS, CalJNI.ZPCreateProperty(conn, "CAROL", ObjectType.USER, "NOTES", 0, 0x31));
        byte[] segment = new byte[128];
        segment[0] = 42;
        assertEquals(Codes.SUCCESS, CalJNI.ZPWritePropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 1, segment, false));
        byte[] read = new byte[128];
        IntegerBuffer more = new IntegerBuffer();
        assertEquals(Codes.SUCCESS, CalJNI.ZPReadPropertyValue(conn, "CAROL", ObjectType.USER, "NOTES", 1, read, more, null));
        assertEquals(42, read[0]);
    }

    @Test
    void aServerFailureReachesTheCaller() {
        World.failNext("ZPCOpenConnByName", Codes.NO_SUCH_SERVER);
        IntegerBuffer handle = new IntegerBuffer();
        int rc = ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle);
        assertEquals(Codes.NO_SUCH_SERVER, rc, Codes.describe(rc));
    }

    @Test
    void everyAttributeOfADirectoryObject() {
        int[] unused = new int[1];
        int[] context = new int[1];
        assertEquals(Codes.SUCCESS, ClxJNI.ZPDSCreateContextHandle(unused, context));
        Object[] result = new Object[1];
        assertEquals(Codes.SUCCESS, NetJNI.JDSReadObjectAttributes(0, context[0], NetAttrRecordEnumerator.cache(),
                "CN=Samples.O=Zephra", InfoType.ATTRIBUTE_VALUES, 0, 512, result));
        NetAttrRecord[] records = (NetAttrRecord[]) result[0];
        assertTrue(Arrays.stream(records).anyMatch(r -> r.getName().equals("Object Class")),
                () -> "attributes: " + Arrays.toString(Arrays.stream(records).map(NetAttrRecord::getName).toArray()));
        assertEquals(Codes.SUCCESS, ClxJNI.ZPDSFreeContext(0, context[0]));
    }
}
