package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.io.EndianInputStream;
import com.tarvex.service.arbor.ArborNetAddress;
import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.arbor.net.NetBoolean;
import com.tarvex.service.arbor.net.NetCaseIgnoreList;
import com.tarvex.service.arbor.net.NetClassName;
import com.tarvex.service.arbor.net.NetInteger;
import com.tarvex.service.arbor.net.NetNetAddress;
import com.tarvex.service.arbor.net.NetReplicaPointer;
import com.tarvex.service.arbor.net.NetTimestamp;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.service.session.net.NetEntryInfoEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetMemory;
import com.tarvex.zephra.sim.World;
import java.util.HashMap;
import java.util.Map;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Attribute values as Java objects, native memory and the endian stream, as an application uses them. */
class AttributeValuesRoadTest {
    private int context;

    @BeforeEach
    void defaultWorldAndAContext() {
        World.reset();
        int[] unused = new int[1];
        int[] created = new int[1];
        assertEquals(0, ClxJNI.ZPDSCreateContextHandle(unused, created));
        context = created[0];
    }

    @Test
    void everyAttributeOfAnObjectInOneCallAsValueObjects() {
        Object[] result = new Object[1];
        assertEquals(0, NetJNI.JDSReadObjectAttributes(0, context, NetAttrRecordEnumerator.cache(),
                "CN=Samples.O=Zephra", 1, 0, 512, result));
        Map<String, NetAttributeValue[]> byName = new HashMap<>();
        for (NetAttrRecord r : (NetAttrRecord[]) result[0]) {
            byName.put(r.getName(), r.getValues());
        }
        assertEquals(29, byName.size());
        assertArrayEquals(new NetAttributeValue[] {new NetClassName("User"), new NetClassName("Top")},
                byName.get("Object Class"));
        assertEquals(new NetBoolean(true), byName.get("Sample 7")[0]);
        assertEquals(new NetInteger(-10), byName.get("Sample 8")[0]);
        assertEquals(new NetCaseIgnoreList(new String[] {"first", "s\u0101cond", "third \u4E01"}), byName.get("Sample 6")[0]);
        assertEquals(new NetTimestamp(0x80000001L, 3, 0xFFFF), byName.get("Sample 19")[0]);
        assertEquals(new NetReplicaPointer("CN=ZEPHRA1.O=Zephra", 1, 3, new ArborNetAddress[] {
            new NetNetAddress(9, new byte[] {10, 0, 0, 1}), new NetNetAddress(1, new byte[] {(byte) 0xC0})}),
                byName.get("Sample 16")[0]);
        for (int syntax = 0; syntax < 28; syntax++) {
            assertEquals(syntax, byName.get("Sample " + syntax)[0].syntax());
        }
    }

    @Test
    void entriesBelowAContainerAndOneObjectsEntryInformation() {
        Object[] result = new Object[1];
        assertEquals(0, NetJNI.JDSListObjectEntries(0, context, NetEntryInfoEnumerator.cache(), "O=Zephra", 4096,
                result));
        boolean found = false;
        for (NetEntryInfo e : (NetEntryInfo[]) result[0]) {
            found |= "CN=Samples.O=Zephra".equals(e.getEntryDN());
        }
        assertTrue(found, "the sample object is listed below O=Zephra");

        assertEquals(0, NetJNI.JDSReadObjectEntry(0, context, NetEntryInfoEnumerator.cache(), "CN=Samples.O=Zephra",
                1024, result));
        NetEntryInfo entry = (NetEntryInfo) result[0];
        assertEquals("User", entry.getBaseClass());
        assertEquals("O=Zephra", entry.getParentDN());
    }

    @Test
    void nativeMemoryGivesItsBytesBackOnce() {
        NetMemory memory = new NetMemory(new byte[] {5, 6, 7});
        assertArrayEquals(new byte[] {5, 6, 7}, memory.getByteArray());
        assertFalse(memory.isValid());
        if (!"32".equals(System.getProperty("sun.arch.data.model"))) {  // in 32 bits the int is the address
            assertThrows(IllegalArgumentException.class, memory::getByteArray);
        }
        assertEquals(0, NetMemory.allocMemory(-1));
    }

    @Test
    void theEndianStreamReadsCountedAndTerminatedText() {
        byte[] bytes = {4, 0, 0, 0, 'o', 0, 'k', 0, 'h', 0, 'i', 0, 0, 0};
        EndianInputStream in = new EndianInputStream(bytes);
        assertEquals("ok", in.readLoHiString());
        assertEquals(8, in.getPosition());
        assertEquals("hi", EndianInputStream.getString(bytes, 8));
        assertThrows(ArrayIndexOutOfBoundsException.class, () -> EndianInputStream.getString(bytes, 99));
    }
}
