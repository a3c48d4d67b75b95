package com.tarvex.zephra.client;

/**
 * A mounted volume of a server.
 *
 * @param number the volume's number
 * @param name the volume's name
 */
public record Volume(int number, String name) {
}
