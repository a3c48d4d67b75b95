package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.World;
import com.tarvex.zephra.sim.junit.WithWorld;
import com.tarvex.zephra.sim.junit.WorldExtension;
import org.junit.jupiter.api.Nested;
import org.junit.jupiter.api.RepeatedTest;
import org.junit.jupiter.api.extension.ExtendWith;
import org.junit.jupiter.api.parallel.Execution;
import org.junit.jupiter.api.parallel.ExecutionMode;

/**
 * Run with JUnit's parallel execution on: tests that share the one world, each scripting it and
 * counting its own calls, by the plain extension and by the annotation that declares the lock.
 */
@Execution(ExecutionMode.CONCURRENT)
class WorldParallelRoadTest {
    private static final int OPENS = 40;

    // Scripts a failure, then counts every open this test made; another test's reset or
    // recording change in between would show.
    static void opensAndCountsItsOwnCalls() throws InterruptedException {
        World.record(true);
        World.failNext("ZPCOpenConnByName", Codes.NO_SUCH_SERVER);
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(Codes.NO_SUCH_SERVER, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
        for (int i = 1; i < OPENS; i++) {
            assertEquals(Codes.SUCCESS, ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle));
            assertEquals(Codes.SUCCESS, ClxJNI.ZPCCloseConn(handle.intValue()));
            if (i % 10 == 0) Thread.sleep(1);
        }
        assertEquals(OPENS, World.callCount("ZPCOpenConnByName"));
    }

    @Nested
    @Execution(ExecutionMode.CONCURRENT)
    @ExtendWith(WorldExtension.class)
    class ByTheExtension {
        @RepeatedTest(6)
        void each() throws InterruptedException {
            opensAndCountsItsOwnCalls();
        }
    }

    @Nested
    @Execution(ExecutionMode.CONCURRENT)
    @WithWorld
    class ByTheAnnotation {
        @RepeatedTest(6)
        void each() throws InterruptedException {
            opensAndCountsItsOwnCalls();
        }
    }
}
