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
 * Runs a test class, or one test method, with {@link WorldExtension} and declares the world as
 * the shared resource it is ({@code @ResourceLock(World.RESOURCE)}), so that JUnit's parallel
 * execution runs what this marks one at a time and the rest beside it.
 *
 * <pre>{@code
 * @WithWorld
 * class ConnectionTest { ... }
 * }</pre>
 */
@Documented
@Inherited
@Retention(RetentionPolicy.RUNTIME)
@Target({ElementType.TYPE, ElementType.METHOD})
@ExtendWith(WorldExtension.class)
@ResourceLock(World.RESOURCE)
public @interface WithWorld {
}
