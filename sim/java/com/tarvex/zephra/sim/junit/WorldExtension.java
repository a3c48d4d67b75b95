package com.tarvex.zephra.sim.junit;

import com.tarvex.zephra.sim.World;
import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.lang.reflect.AnnotatedElement;
import java.net.URISyntaxException;
import java.net.URL;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Optional;
import org.junit.jupiter.api.extension.AfterAllCallback;
import org.junit.jupiter.api.extension.AfterEachCallback;
import org.junit.jupiter.api.extension.BeforeEachCallback;
import org.junit.jupiter.api.extension.ExtensionContext;

/**
 * The simulated world around each test: before it, the world is reset (to the built-in world, or
 * to the {@link WorldFile} of the method or class); after it, every failure the test scripted
 * with {@link World#failNext} and every call it recorded are dropped and recording is off, so
 * no test sees another's scripts. After the class the built-in world is back.
 *
 * <pre>{@code
 * @ExtendWith(WorldExtension.class)
 * class ConnectionTest {
 *     @Test void serverDown() {
 *         World.failNext("ZPCOpenConnByName", Codes.NO_SUCH_SERVER);   // for this test only
 *         ...
 *     }
 * }
 * }</pre>
 *
 * <p>The world is one per process: tests that use it must not run in parallel.
 */
public final class WorldExtension implements BeforeEachCallback, AfterEachCallback, AfterAllCallback {
    /** Made by JUnit. */
    public WorldExtension() {
    }

    @Override
    public void beforeEach(ExtensionContext context) {
        Optional<WorldFile> file = annotation(context.getElement())
                .or(() -> context.getTestClass().flatMap(c -> annotation(Optional.of(c))));
        if (file.isPresent()) {
            Path path = resolve(context.getRequiredTestClass(), file.get().value());
            try {
                World.load(path.toString());
            } finally {
                if (!path.toString().equals(file.get().value())) deleteCopy(path);
            }
        } else {
            World.loadDefault();
        }
        World.reset();
    }

    @Override
    public void afterEach(ExtensionContext context) {
        World.record(false);
        World.reset();
    }

    @Override
    public void afterAll(ExtensionContext context) {
        World.loadDefault();
    }

    private static Optional<WorldFile> annotation(Optional<? extends AnnotatedElement> element) {
        return element.map(e -> e.getAnnotation(WorldFile.class));
    }

    // A resource in a folder is read where it lies; one inside a jar is copied to a file first.
    private static Path resolve(Class<?> testClass, String name) {
        URL url = testClass.getResource(name);
        if (url == null) return Path.of(name);
        try {
            if (url.getProtocol().equals("file")) return Path.of(url.toURI());
            Path copy = Files.createTempFile("world", ".toml");
            try (InputStream in = url.openStream()) {
                Files.copy(in, copy, StandardCopyOption.REPLACE_EXISTING);
            }
            return copy;
        } catch (IOException e) {
            throw new UncheckedIOException("cannot read the world file " + url, e);
        } catch (URISyntaxException e) {
            throw new IllegalArgumentException("cannot read the world file " + url, e);
        }
    }

    private static void deleteCopy(Path copy) {
        try {
            Files.deleteIfExists(copy);
        } catch (IOException e) {
            throw new UncheckedIOException("cannot remove " + copy, e);
        }
    }
}
