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
import java.util.concurrent.locks.ReentrantLock;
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
 * <p>The world is one per process, a shared resource named {@value World#RESOURCE}. With JUnit's
 * parallel execution on, the tests this extension runs are serialised: each holds the world from
 * before its reset until after its own, so two of them never run at once (other tests still run
 * beside them). {@link WorldFile} and {@link WithWorld} also declare
 * {@code @ResourceLock(World.RESOURCE)}, so that JUnit itself schedules the classes they mark
 * one at a time; a test class that touches the world outside its tests (in {@code @BeforeAll},
 * say) declares that lock itself.
 *
 * <p>A world file that is a resource in a folder (such as {@code target/test-classes}) is read
 * where it lies and left there; one inside a jar is read from a temporary copy, which is deleted
 * once the world is loaded.
 */
public final class WorldExtension implements BeforeEachCallback, AfterEachCallback, AfterAllCallback {
    // The world, held by the thread of one test from beforeEach to afterEach.
    private static final ReentrantLock WORLD = new ReentrantLock(true);

    /** Made by JUnit. */
    public WorldExtension() {
    }

    @Override
    public void beforeEach(ExtensionContext context) {
        WORLD.lock();
        try {
            Optional<WorldFile> file = annotation(context.getElement())
                    .or(() -> context.getTestClass().flatMap(c -> annotation(Optional.of(c))));
            if (file.isPresent()) {
                WorldSource source = resolve(context.getRequiredTestClass(), file.get().value());
                try {
                    World.load(source.path().toString());
                } finally {
                    if (source.temporary()) deleteCopy(source.path());
                }
            } else {
                World.loadDefault();
            }
            World.reset();
        } catch (RuntimeException | Error e) {
            WORLD.unlock();
            throw e;
        }
    }

    @Override
    public void afterEach(ExtensionContext context) {
        if (!WORLD.isHeldByCurrentThread()) return;  // beforeEach failed and let go already
        try {
            World.record(false);
            World.reset();
        } finally {
            WORLD.unlock();
        }
    }

    @Override
    public void afterAll(ExtensionContext context) {
        WORLD.lock();
        try {
            World.loadDefault();
        } finally {
            WORLD.unlock();
        }
    }

    private static Optional<WorldFile> annotation(Optional<? extends AnnotatedElement> element) {
        return element.map(e -> e.getAnnotation(WorldFile.class));
    }

    // The file to load, and whether this extension made it (and so deletes it).
    private record WorldSource(Path path, boolean temporary) {
    }

    // A resource in a folder is read where it lies; one inside a jar is copied to a file first.
    private static WorldSource resolve(Class<?> testClass, String name) {
        URL url = testClass.getResource(name);
        if (url == null) return new WorldSource(Path.of(name), false);
        try {
            if (url.getProtocol().equals("file")) return new WorldSource(Path.of(url.toURI()), false);
            Path copy = Files.createTempFile("world", ".toml");
            try (InputStream in = url.openStream()) {
                Files.copy(in, copy, StandardCopyOption.REPLACE_EXISTING);
            } catch (IOException | RuntimeException e) {
                Files.deleteIfExists(copy);
                throw e;
            }
            return new WorldSource(copy, true);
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
