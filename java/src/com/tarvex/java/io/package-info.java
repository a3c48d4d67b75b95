/**
 * Reading little-endian data: {@link com.tarvex.java.io.EndianInputStream} over a byte array,
 * such as the reply a directory listing copies into Java, with natives that decode its UTF-16
 * strings.
 */
package com.tarvex.java.io;
