package com.tarvex.zephra.sim.junit;

import com.tarvex.zephra.sim.World;
import java.lang.annotation.Documented;
import java.lang.annotation.ElementType;
import java.lang.annotation.Inherited;
import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;
import java.lang.annotation.Target;
import org.junit.jupiter.api.extension.ExtendWith;
import org.junit.jupiter.api.parallel.ResourceLock;

/**
 * Runs a test class, or one test method, in the world a world file describes instead of the
 * built-in one; on a method it overrides the class's. It brings {@link WorldExtension} with it,
 * and declares the world as a shared resource ({@code @ResourceLock(World.RESOURCE)}) for
 * JUnit's parallel execution.
 *
 * <pre>{@code
 * @WorldFile("lab.toml")                   // a resource beside the test class, or a file path
 * class LabTest {
 *     @Test void labHasOneServer() { ... }
 *
 *     @Test @WorldFile("empty.toml") void nothingToFind() { ... }
 * }
 * }</pre>
 */
@Documented
@Inherited
@Retention(RetentionPolicy.RUNTIME)
@Target({ElementType.TYPE, ElementType.METHOD})
@ExtendWith(WorldExtension.class)
@ResourceLock(World.RESOURCE)
public @interface WorldFile {
    /**
     * The world file: first looked up as a class-path resource of the test class (relative to
     * its package, or absolute with a leading {@code /}), else taken as a file path.
     *
     * @return the resource name or path of the world file
     */
    String value();
}
