/**
 * A typed API over the natives for the common roads: {@link com.tarvex.zephra.client.Connection}
 * (open, log in, the bindery, volumes, name-space entries, queue jobs) and
 * {@link com.tarvex.zephra.client.DirectoryContext} (the Arbor directory's reads, listings,
 * searches and iterators), both {@link java.lang.AutoCloseable}, as are the
 * {@link com.tarvex.zephra.client.DirectoryBuffer}s and
 * {@link com.tarvex.zephra.client.DirectoryIterator}s they hand out. A failure throws the unchecked
 * {@link com.tarvex.zephra.client.ZephraException}, which carries the completion code, its name in
 * {@link com.tarvex.zephra.Codes} and the client function. Scans are
 * {@link com.tarvex.zephra.client.Scan}s: walked once, as an {@code Iterable} or a {@code Stream},
 * ending on the scan's own end code and closing what they opened.
 *
 * <pre>{@code
 * try (Connection conn = Connection.open("ZEPHRA1")) {
 *     conn.login("SUPERVISOR", "");
 *     for (BinderyObject user : conn.scanObjects("*", ObjectType.USER)) {
 *         System.out.println(user.name());
 *     }
 * } catch (ZephraException e) {
 *     System.err.println(e.getMessage());  // ZPLoginToFileServer: NO_SUCH_OBJECT (0x89D0): ...
 * }
 * }</pre>
 *
 * <p>Each method makes one call of a native where it can and names it; the natives stay beside
 * this package, and {@code handle()} gives the int they take. Nothing here is loaded by a program
 * that calls the natives alone.
 */
package com.tarvex.zephra.client;
