/**
 * The simulated Zephra world the library runs over where no real client is installed:
 * {@link com.tarvex.zephra.sim.World} resets it, loads a world file, fails the next call of a
 * client function with a code and counts the calls made, so a program's tests meet the answers a
 * server gives.
 */
package com.tarvex.zephra.sim;
