package example;

import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.zephra.sim.junit.WorldExtension;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;

/** The hello-world program run against the simulated world, its lines checked. */
@ExtendWith(WorldExtension.class)
class HelloTest {
    @Test
    void itWalksEveryRoadOfTheTypedApi() {
        PrintStream out = System.out;
        ByteArrayOutputStream printed = new ByteArrayOutputStream();
        System.setOut(new PrintStream(printed, true, StandardCharsets.UTF_8));
        try {
            Hello.main(new String[0]);
        } finally {
            System.setOut(out);
        }
        List<String> lines = printed.toString(StandardCharsets.UTF_8).lines().toList();
        for (String line : List.of("user SUPERVISOR", "user GUEST", "GUEST is Guest account",
                "below O=Zephra: CN=Admin.O=Zephra", "Surname 1", "Telephone Number 1")) {
            assertTrue(lines.contains(line), () -> line + " not in " + lines);
        }
    }
}
