package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.Call;
import com.tarvex.zephra.sim.OpenCounts;
import com.tarvex.zephra.sim.World;
import com.tarvex.zephra.sim.junit.WithWorld;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** What the world lets a test see: each call's arguments, and what the code under test holds open. */
@WithWorld
class WorldRecordsRoadTest {
    private static int open(String server) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(Codes.SUCCESS, ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle), server);
        return handle.intValue();
    }

    private static int context() {
        int[] context = new int[1];
        assertEquals(Codes.SUCCESS, ClxJNI.ZPDSCreateContextHandle(new int[1], context));
        return context[0];
    }

    @Test
    void eachCallWithItsArgumentsAsTheyWere() {
        assertEquals(List.of(), World.calls("ZPCOpenConnByName"), "nothing is recorded while recording is off");
        World.record(true);
        int first = open("ZEPHRA1");
        World.failNext("ZPCOpenConnByName", Codes.NO_SUCH_SERVER);
        assertEquals(Codes.NO_SUCH_SERVER, ClxJNI.ZPCOpenConnByName(first, "ZEPHRA2", 0, 0, new IntegerBuffer()));

        List<Call> opens = World.calls("ZPCOpenConnByName");
        assertEquals(2, opens.size(), opens::toString);
        Call failed = opens.get(1);
        assertEquals("ZPCOpenConnByName", failed.function());
        assertEquals(6, failed.argumentCount());
        assertEquals(first, failed.intValue(0), "the start connection");
        assertEquals(Call.Kind.TEXT, failed.kind(1));
        assertEquals("ZEPHRA2", failed.text(1));
        assertArrayEquals("ZEPHRA2".getBytes(), failed.bytes(1));
        assertEquals(Call.Kind.POINTER, failed.kind(5), "the connection written back");
        assertEquals("ZEPHRA1", opens.get(0).text(1));
        assertThrows(IllegalStateException.class, () -> failed.intValue(1));
        assertThrows(IllegalStateException.class, () -> failed.text(0));
        assertThrows(UnsupportedOperationException.class, () -> opens.remove(0));

        // Unicode names, null addresses, and a 32-bit value above Integer.MAX_VALUE.
        int context = context();
        IntegerBuffer reply = new IntegerBuffer();
        assertEquals(Codes.SUCCESS, NetJNI.ZPDSAllocBuf(512, reply));
        NetJNI.ZPDSRead(0, context, "CN=Samples.O=Zephra", -2, 1, 0, new IntegerBuffer(-1), reply.intValue());
        Call read = World.calls("ZPDSRead").get(0);
        assertEquals(Call.Kind.UNICODE, read.kind(1));
        assertEquals("CN=Samples.O=Zephra", read.text(1));
        assertEquals(0xFFFFFFFEL, read.intValue(2), "the info type as the client got it, unsigned");
        assertEquals(1, read.intValue(3));
        assertTrue(read.isNull(4), "no attribute names");
        assertThrows(IllegalStateException.class, () -> read.bytes(4));
        assertEquals(Codes.SUCCESS, NetJNI.ZPDSFreeBuf(reply.intValue()));
        assertEquals(Codes.SUCCESS, ClxJNI.ZPDSFreeContext(0, context));
        assertEquals(Codes.SUCCESS, ClxJNI.ZPCCloseConn(first));

        assertThrows(IllegalArgumentException.class, () -> World.calls("ZPNoSuchFunction"));
        World.record(false);
        assertEquals(List.of(), World.calls("ZPCOpenConnByName"), "stopping forgets what was recorded");
    }

    @Test
    void whatTheCodeUnderTestHoldsOpenIsCountedUntilItIsClosed() {
        OpenCounts before = World.openCounts();
        int conn = open("ZEPHRA1");
        List<Integer> contexts = List.of(context(), context());
        List<Integer> buffers = new ArrayList<>();
        for (int i = 0; i < 3; i++) {
            IntegerBuffer buffer = new IntegerBuffer();
            assertEquals(Codes.SUCCESS, NetJNI.ZPDSAllocBuf(64, buffer));
            buffers.add(buffer.intValue());
        }
        OpenCounts open = World.openCounts();
        assertEquals(before.connections() + 1, open.connections());
        assertEquals(before.contexts() + 2, open.contexts());
        assertEquals(before.buffers() + 3, open.buffers());
        assertEquals(before.filters(), open.filters());
        assertTrue(!open.none());

        assertEquals(Codes.SUCCESS, ClxJNI.ZPCCloseConn(conn));
        for (int c : contexts) assertEquals(Codes.SUCCESS, ClxJNI.ZPDSFreeContext(0, c));
        World.reset();
        assertEquals(open.buffers(), World.openCounts().buffers(), "a reset frees no buffer the workstation holds");
        for (int b : buffers) assertEquals(Codes.SUCCESS, NetJNI.ZPDSFreeBuf(b));
        assertEquals(before, World.openCounts());
        assertTrue(World.openCounts().none(), World.openCounts()::toString);
    }
}
