package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.World;
import com.tarvex.zephra.sim.junit.WorldExtension;
import com.tarvex.zephra.sim.junit.WorldFile;
import org.junit.jupiter.api.ClassOrderer;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Nested;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestClassOrder;
import org.junit.jupiter.api.TestMethodOrder;
import org.junit.jupiter.api.extension.ExtendWith;

/** The world's JUnit 5 extension: a fresh world per test, world files by annotation. */
@TestClassOrder(ClassOrderer.OrderAnnotation.class)
class WorldExtensionRoadTest {
    private static int open(String server) {
        IntegerBuffer handle = new IntegerBuffer();
        return ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle);
    }

    @Nested
    @Order(1)
    @ExtendWith(WorldExtension.class)
    @TestMethodOrder(MethodOrderer.OrderAnnotation.class)
    class EachTestInAFreshWorld {
        @Test
        @Order(1)
        void aTestScriptsFailuresAndChangesTheWorld() {
            World.record(true);
            IntegerBuffer handle = new IntegerBuffer();
            assertEquals(Codes.SUCCESS, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA3", 0, 0, handle));
            assertEquals(Codes.SUCCESS, ClxJNI.ZPLoginToFileServer(handle.intValue(), "SUPERVISOR", 1, ""));
            assertEquals(Codes.SUCCESS, CalJNI.ZPCreateObject(handle.intValue(), "LEFTOVER", 1, 0, 0x31));
            World.failNext("ZPCOpenConnByName", Codes.NO_SUCH_SERVER, 2);
            assertEquals(Codes.NO_SUCH_SERVER, open("ZEPHRA1"));
            assertEquals(2, World.callCount("ZPCOpenConnByName"));
        }

        @Test
        @Order(2)
        void theNextSeesNoneOfIt() {
            assertEquals(Codes.SUCCESS, open("ZEPHRA1"), "the second scripted failure was dropped");
            assertEquals(0, World.callCount("ZPCOpenConnByName"), "recording was switched off");
            IntegerBuffer handle = new IntegerBuffer();
            assertEquals(Codes.SUCCESS, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA3", 0, 0, handle));
            assertEquals(Codes.SUCCESS, ClxJNI.ZPLoginToFileServer(handle.intValue(), "SUPERVISOR", 1, ""));
            assertEquals(Codes.NO_SUCH_OBJECT, CalJNI.ZPGetObjectID(handle.intValue(), "LEFTOVER", 1, new IntegerBuffer()),
                    "the object made by the test before is gone");
        }
    }

    @Nested
    @Order(2)
    @WorldFile("lab.toml")
    class AWorldFileForTheClass {
        @Test
        void itsServerIsThereAndTheBuiltInOnesAreNot() {
            assertTrue(World.loadedFrom() != null);
            assertEquals(Codes.SUCCESS, open("LAB1"));
            assertEquals(Codes.NO_SUCH_SERVER, open("ZEPHRA1"));
        }

        @Test
        @WorldFile("/jkrproad/one-server.toml")
        void aMethodsOwnWorldFileOverridesTheClasss() {
            assertEquals(Codes.SUCCESS, open("ONE"));
            assertEquals(Codes.NO_SUCH_SERVER, open("LAB1"));
        }

    }

    @Nested
    @Order(3)
    @ExtendWith(WorldExtension.class)
    class AfterAClassWithAWorldFile {
        @Test
        void theBuiltInWorldIsBack() {
            assertNull(World.loadedFrom());
            assertEquals(Codes.SUCCESS, open("ZEPHRA1"));
        }
    }
}
