/**
 * JUnit 5 support for the simulated world: {@link com.tarvex.zephra.sim.junit.WorldExtension}
 * resets the world before each test (to the built-in world, or to the one a
 * {@link com.tarvex.zephra.sim.junit.WorldFile} names) and drops what the test scripted after it.
 */
package com.tarvex.zephra.sim.junit;
