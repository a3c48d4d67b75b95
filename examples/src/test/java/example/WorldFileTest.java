package example;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.World;
import com.tarvex.zephra.sim.junit.WorldFile;
import java.io.IOException;
import java.net.URISyntaxException;
import java.net.URL;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.stream.Stream;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;

/**
 * A world file of the application's own, a resource in target/test-classes, used by several
 * tests; and the built-in world file read out of the jkrp-world jar.
 */
@WorldFile("lab.toml")
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class WorldFileTest {
    private static int open(String server) {
        return ClxJNI.ZPCOpenConnByName(0, server, 0, 0, new IntegerBuffer());
    }

    private static Path labFile() throws URISyntaxException {
        URL url = WorldFileTest.class.getResource("lab.toml");
        assertTrue(url != null && url.getProtocol().equals("file"), () -> "lab.toml is not in a folder: " + url);
        return Path.of(url.toURI());
    }

    // The extension's copies of world files out of jars, in the temporary folder (the build's
    // own target folder, by the pom).
    private static long copies() throws IOException {
        try (Stream<Path> files = Files.list(Path.of(System.getProperty("java.io.tmpdir")))) {
            return files.filter(f -> f.getFileName().toString().matches("world.*\\.toml")).count();
        }
    }

    @Test
    @Order(1)
    void theApplicationsWorld() {
        assertEquals(Codes.SUCCESS, open("LAB1"));
        assertEquals(Codes.NO_SUCH_SERVER, open("ZEPHRA1"));
    }

    @Test
    @Order(2)
    void theSameWorldFileAgainAndItIsStillWhereItLies() throws URISyntaxException {
        assertTrue(Files.isRegularFile(labFile()), "the world file was deleted");
        assertEquals(Codes.SUCCESS, open("LAB1"));
    }

    @Test
    @Order(3)
    @WorldFile(World.DEFAULT_WORLD_RESOURCE)
    void aWorldFileInsideAJarIsReadFromACopyThatIsRemoved() throws IOException, URISyntaxException {
        URL url = World.class.getResource(World.DEFAULT_WORLD_RESOURCE);
        assertEquals("jar", url.getProtocol(), url::toString);
        assertEquals(Codes.SUCCESS, open("ZEPHRA1"));
        assertEquals(0, copies(), "the copy of the jar's world file is left behind");
        assertTrue(Files.isRegularFile(labFile()));
    }
}
