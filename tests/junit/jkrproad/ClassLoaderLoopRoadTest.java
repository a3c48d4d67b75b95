package jkrproad;

import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.tarvex.service.jkrp.NativeLibrary;
import com.tarvex.zephra.sim.World;
import java.lang.ref.WeakReference;
import java.lang.reflect.InvocationTargetException;
import java.net.URISyntaxException;
import java.net.URL;
import java.net.URLClassLoader;
import org.junit.jupiter.api.Test;

/**
 * Class loaders that each load the library and the world, use every road, and are dropped, as
 * application servers, per-test loaders and hot reloads do: each loader is collected, and the
 * next one loads the library again.
 */
class ClassLoaderLoopRoadTest {
    private static final int LOADERS = 4;
    private static final long COLLECT_MILLIS = 20_000;

    private static URL jarOf(Class<?> c) throws URISyntaxException {
        return c.getProtectionDomain().getCodeSource().getLocation();
    }

    // Loads the roads through a new loader and runs them; the loader is only weakly held after.
    private static WeakReference<ClassLoader> runInNewLoader(URL[] jars) throws Exception {
        URLClassLoader loader = new URLClassLoader(jars, ClassLoader.getPlatformClassLoader());
        Class<?> roads = Class.forName("jkrproad.LoaderRoads", true, loader);
        if (roads.getClassLoader() != loader) fail("the roads came from another loader");
        try {
            roads.getMethod("run").invoke(null);
        } catch (InvocationTargetException e) {
            throw new AssertionError("a road failed in a new loader", e.getCause());
        }
        loader.close();
        return new WeakReference<>(loader);
    }

    @Test
    void everyLoaderIsCollectedAndTheNextLoadsTheLibraryAgain() throws Exception {
        URL[] jars = {jarOf(NativeLibrary.class), jarOf(World.class), jarOf(LoaderRoads.class)};
        for (int i = 0; i < LOADERS; i++) {
            WeakReference<ClassLoader> loader = runInNewLoader(jars);
            long deadline = System.currentTimeMillis() + COLLECT_MILLIS;
            while (loader.get() != null && System.currentTimeMillis() < deadline) {
                System.gc();
                Thread.sleep(20);
            }
            assertTrue(loader.get() == null, "loader " + i + " is still reachable");
        }
    }
}
