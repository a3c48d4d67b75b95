package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.InfoType;
import com.tarvex.zephra.Syntax;
import com.tarvex.zephra.sim.World;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Codes by name: what a caller compares a native's result with and prints. */
class CodesRoadTest {
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "0       | SUCCESS (0x0000): success",
        "35281   | NO_SUCH_PROPERTY (0x89D1): the object has no such property",
        "-603    | DS_NO_SUCH_ATTRIBUTE (-603): the object has no such attribute",
        "-353    | NAME_TOO_LONG (-353): a directory name longer than 256 characters",
        "35228   | PATH_NOT_SPLITTABLE (0x899C): a path that cannot be split into parent and name",
        "12345   | 12345 (0x3039)",
        "-12345  | -12345",
    })
    void describeNamesTheCodeOrGivesTheNumber(int code, String line) {
        assertEquals(line, Codes.describe(code));
    }

    @Test
    void namesAreTheClientsWithoutTheirPrefix() {
        assertEquals(0x89D1, Codes.NO_SUCH_PROPERTY);
        assertEquals("NO_SUCH_PROPERTY", Codes.name(0x89D1));
        assertEquals("EA_MORE_DATA", Codes.name(1));
        assertEquals("JAVA_FAILURE", Codes.name(-1));
        assertNull(Codes.name(0x3039));
    }

    @Test
    void aValueTheClientAndTheBridgeShareIsNamedAsTheClientNamesIt() {
        assertEquals(Codes.NO_MORE_CONNECTIONS, Codes.SCAN_VALUE_UNCONVERTIBLE);
        assertEquals("NO_MORE_CONNECTIONS", Codes.name(Codes.SCAN_VALUE_UNCONVERTIBLE));
    }

    @Test
    void aNativesCodeComparesWithItsName() {
        World.reset();
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(Codes.SUCCESS, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        int rc = CalJNI.ZPReadPropertyValue(handle.intValue(), "NOBODY", 1, "NOTES", 1, new byte[128],
                new IntegerBuffer(), null);
        assertEquals("NO_SUCH_OBJECT", Codes.name(rc), Codes.describe(rc));
        assertEquals(Codes.NO_SUCH_SERVER, ClxJNI.ZPCOpenConnByName(0, "NOWHERE", 0, 0, handle),
                Codes.describe(Codes.NO_SUCH_SERVER));
    }

    @Test
    void syntaxIdsAreTheOnesTheValuesCarry() {
        World.reset();
        int[] unused = new int[1];
        int[] context = new int[1];
        assertEquals(Codes.SUCCESS, ClxJNI.ZPDSCreateContextHandle(unused, context));
        Object[] result = new Object[1];
        assertEquals(Codes.SUCCESS, NetJNI.JDSReadObjectAttributes(0, context[0], NetAttrRecordEnumerator.cache(),
                "CN=Samples.O=Zephra", InfoType.ATTRIBUTE_VALUES, 0, 4096, result));
        java.util.Map<String, Integer> syntaxByName = new java.util.HashMap<>();
        for (NetAttrRecord r : (NetAttrRecord[]) result[0]) syntaxByName.put(r.getName(), r.getValues()[0].syntax());
        assertEquals(Syntax.CLASS_NAME, syntaxByName.get("Object Class"));
        assertEquals(Syntax.INTEGER, syntaxByName.get("Sample 8"));
        assertEquals(Syntax.INTERVAL, syntaxByName.get("Sample 27"));
        assertEquals(Syntax.COUNT, syntaxByName.size() - 1, "one sample per syntax");
        assertEquals(Codes.SUCCESS, ClxJNI.ZPDSFreeContext(0, context[0]));
    }
}
