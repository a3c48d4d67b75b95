package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ConnInfo;
import com.tarvex.zephra.sim.World;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Connections, file-server login and directory authentication, as an application uses them. */
class ConnectionsRoadTest {

    @BeforeEach
    void defaultWorld() {
        World.reset();
    }

    private static int open(String server) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle), "open " + server);
        return handle.intValue();
    }

    private static int info(int conn, int type) {
        IntegerBuffer value = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCGetConnInfoLong(conn, 0, type, value), "information type " + type);
        return value.intValue();
    }

    @Test
    void openLogInFindLogOutClose() {
        int conn = open("zephra2");
        assertEquals(0, ClxJNI.ZPChangeObjectPassword(conn, "SUPERVISOR", 1, "", "s3cret"));
        assertEquals(Codes.BAD_PASSWORD, ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", 1, "wrong"));
        assertEquals(0, info(conn, ConnInfo.AUTH_STATE));
        assertEquals(0, ClxJNI.ZPLoginToFileServer(conn, "SUPERVISOR", 1, "s3cret"));
        assertEquals(1, info(conn, ConnInfo.AUTH_STATE));
        assertEquals(1, info(conn, ConnInfo.USER_ID), "SUPERVISOR's object id");

        StringBuffer name = new StringBuffer();
        assertEquals(0, ClxJNI.ZPCGetConnInfoString(conn, 0, ConnInfo.SERVER_NAME, name));
        assertEquals("ZEPHRA2", name.toString());
        IntegerBuffer scan = new IntegerBuffer();
        IntegerBuffer reference = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCScanConnInfoString(scan, ConnInfo.SERVER_NAME, "ZEPHRA2", 0, reference));
        assertEquals(info(conn, ConnInfo.CONN_REF), reference.intValue(), "the scan finds this connection");

        assertEquals(0, ClxJNI.ZPLogoutFromFileServer(conn));
        assertEquals(0, ClxJNI.ZPCCloseConn(conn));
        IntegerBuffer openConns = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCGetNumConns(null, openConns, null, null));
        assertEquals(0, openConns.intValue());
    }

    /** Two sessions on one server, as two users of one application: each keeps its own rights. */
    @Test
    void eachSessionOnAServerKeepsItsOwnLogin() {
        int admin = open("ZEPHRA1");
        int guest = open("ZEPHRA1");
        int intruder = open("ZEPHRA1");
        assertNotEquals(info(admin, ConnInfo.CONN_REF), info(guest, ConnInfo.CONN_REF));
        assertEquals(0, ClxJNI.ZPLoginToFileServer(admin, "SUPERVISOR", 1, ""));
        assertEquals(0, ClxJNI.ZPLoginToFileServer(guest, "GUEST", 1, ""));
        assertEquals(0, ClxJNI.ZPChangeObjectPassword(admin, "SUPERVISOR", 1, "", "s3cret"));
        assertEquals(Codes.BAD_PASSWORD, ClxJNI.ZPLoginToFileServer(intruder, "SUPERVISOR", 1, "guess"));

        assertEquals(0, info(intruder, ConnInfo.AUTH_STATE), "a failed login gains nothing");
        assertEquals(Codes.BINDERY_ACCESS_DENIED, CalJNI.ZPCreateObject(intruder, "PLANTED", 0x77, 0, 0x31));
        assertEquals(Codes.BINDERY_ACCESS_DENIED, CalJNI.ZPCreateObject(guest, "PLANTED", 0x77, 0, 0x31));
        assertEquals(1, info(admin, ConnInfo.USER_ID), "the guest's login leaves the supervisor's");
        assertEquals(0, CalJNI.ZPCreateObject(admin, "WANTED", 0x77, 0, 0x31));

        assertEquals(0, ClxJNI.ZPCCloseConn(guest));
        IntegerBuffer value = new IntegerBuffer();
        assertEquals(Codes.INVALID_CONNECTION, ClxJNI.ZPCGetConnInfoLong(guest, 0, ConnInfo.USER_ID, value));
        assertEquals(1, info(admin, ConnInfo.USER_ID), "closing one session keeps the others");
        assertEquals(0, CalJNI.ZPDeleteObject(admin, "WANTED", 0x77));
    }

    @Test
    void aDirectoryUserAuthenticatesAConnection() {
        int[] unused = new int[1];
        int[] context = new int[1];
        assertEquals(0, ClxJNI.ZPDSCreateContextHandle(unused, context));
        String alice = "CN=Alice.OU=Staff.O=Zephra";
        assertEquals(0, ClxJNI.ZPDSChangeObjectPassword(0, context[0], 0, alice, "", "wonder"));
        assertEquals(0, ClxJNI.ZPDSLogin(0, context[0], 0, alice, "wonder", 0));
        StringBuffer who = new StringBuffer();
        assertEquals(0, ClxJNI.ZPDSWhoami(0, context[0], who));
        assertTrue(who.toString().contains("Alice"), who.toString());

        int conn = open("ZEPHRA1");
        assertEquals(0, ClxJNI.ZPDSAuthenticateConn(0, context[0], conn));
        assertEquals(0, ClxJNI.ZPDSLogout(0, context[0]));
        assertEquals(0, ClxJNI.ZPCCloseConn(conn));
        assertEquals(0, ClxJNI.ZPDSFreeContext(0, context[0]));
    }

    @Test
    void aFailureScriptedThroughTheTestDoubleReachesTheCaller() {
        World.record(true);
        World.failNext("ZPCOpenConnByName", 0x8801);
        IntegerBuffer handle = new IntegerBuffer();
        handle.setValue(-7);
        assertEquals(0x8801, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        assertEquals(-7, handle.intValue(), "nothing written on failure");
        assertNotEquals(-7, open("ZEPHRA1"), "the world answers again");
        assertEquals(2, World.callCount("ZPCOpenConnByName"));
        World.record(false);
        assertEquals(0, World.callCount("ZPCOpenConnByName"), "stopping forgets");
    }

    @Test
    void aFailureForEveryLaterCallIsHeldAsACount() {
        World.failNext("ZPCOpenConnByName", 0x8801, Integer.MAX_VALUE);
        IntegerBuffer handle = new IntegerBuffer();
        for (int i = 0; i < 3; ++i) {
            assertEquals(0x8801, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle), "call " + i);
        }
        World.reset();
        open("ZEPHRA1");
        World.failNext("ZPCOpenConnByName", 0x8801, 0);
        open("ZEPHRA1");
        assertThrows(IllegalArgumentException.class, () -> World.failNext("ZPCOpenConnByName", 0x8801, -1));
        open("ZEPHRA1");
    }

    @Test
    void theTestDoubleRefusesNamesThatAreNotClientFunctions() {
        IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> World.failNext("ZPNoSuchFunction", 1));
        assertTrue(e.getMessage().contains("ZPNoSuchFunction"));
    }
}
