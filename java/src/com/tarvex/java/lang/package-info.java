/**
 * The holders the natives write their outputs into: {@link com.tarvex.java.lang.IntegerBuffer}
 * for an int (also read by the natives whose holder is in/out, such as a scan position) and
 * {@link com.tarvex.java.lang.ObjectBuffer} for an object.
 */
package com.tarvex.java.lang;
