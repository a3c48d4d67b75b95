package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.World;
import org.junit.jupiter.api.Test;

/**
 * Run with ZPSIM_WORLD_FILE naming a bad world file (tests/sim/worlds/wrong-type.toml): the JVM
 * goes on, and the program learns why through Java exceptions.
 */
class EnvironmentWorldFileCheck {
    @Test
    void theWorldClassThrowsTheFilesOneLineMessage() {
        ExceptionInInitializerError e = assertThrows(ExceptionInInitializerError.class, World::reset);
        assertTrue(e.getCause() instanceof IllegalStateException, e::toString);
        String line = e.getCause().getMessage();
        assertTrue(line.endsWith("wrong-type.toml:7: server[0].volume[0].total_blocks: expected an integer, got a string"),
                line);
    }

    @Test
    void everyNativeRefusesNamingTheClientsCode() {
        IllegalStateException e = assertThrows(IllegalStateException.class,
                () -> ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, new IntegerBuffer()));
        assertTrue(e.getMessage().contains("gave " + Codes.BAD_WORLD_FILE + ": "), e.getMessage());
        assertTrue(e.getMessage().contains("wrong-type.toml:7: server[0].volume[0].total_blocks: expected an integer"),
                e.getMessage());
        assertEquals(-31997, Codes.BAD_WORLD_FILE);
    }
}
