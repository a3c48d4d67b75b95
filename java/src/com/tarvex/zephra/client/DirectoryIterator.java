package com.tarvex.zephra.client;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.session.net.NetIterationHandle;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;

/**
 * An iterator of the directory client over a listing, owned until {@link #close()}
 * ({@code ZPDSItrDestroy}): it keeps a position that {@link #typeDown} moves and {@link #next()}
 * reads on from. Made by {@link DirectoryContext#iterate(String)}; {@link #handle()} is the int
 * the iterator natives take.
 *
 * <pre>{@code
 * try (DirectoryIterator it = dir.iterate("O=Zephra")) {
 *     it.typeDown("CN", "M");
 *     it.next().stream().limit(2).forEach(o -> System.out.println(o.name()));
 * }
 * }</pre>
 */
public final class DirectoryIterator implements AutoCloseable {
    /** How many entries each {@code ZPDSItrGetNext} of a scan asks for. */
    public static final int BATCH = 16;

    private final DirectoryContext context;
    private final int handle;
    private boolean closed;

    private DirectoryIterator(DirectoryContext context, int handle) {
        this.context = context;
        this.handle = handle;
    }

    static DirectoryIterator list(DirectoryContext context, String object) {
        int[] iterator = new int[1];
        ZephraException.check("ZPDSItrCreateList",
                NetJNI.ZPDSItrCreateList(0, context.handle(), object, null, null, 0, 0, iterator));
        return new DirectoryIterator(context, iterator[0]);
    }

    /**
     * The iterator's int handle.
     *
     * @return the handle
     * @throws IllegalStateException when the iterator is destroyed
     */
    public int handle() {
        if (closed) {
            throw new IllegalStateException("the directory iterator is destroyed");
        }
        return handle;
    }

    /**
     * How many entries the iterator holds ({@code ZPDSItrCount}).
     *
     * @return the count
     * @throws ZephraException when the client fails
     */
    public int count() {
        int[] count = new int[1];
        ZephraException.check("ZPDSItrCount", NetJNI.ZPDSItrCount(handle(), 0, 0, 0, count));
        return count[0];
    }

    /**
     * Moves to the first entry whose naming value is not below a value, as a user types it
     * ({@code ZPDSItrTypeDown}).
     *
     * @param attribute the naming attribute, such as {@code "CN"}
     * @param value the value typed
     * @throws ZephraException when the client fails
     */
    public void typeDown(String attribute, String value) {
        ZephraException.check("ZPDSItrTypeDown", NetJNI.ZPDSItrTypeDown(handle(), attribute, value, 0));
    }

    /**
     * The entries from the position on, which moves past each batch read: {@code ZPDSItrGetNext}
     * for {@value #BATCH} entries at a time into a reply buffer the scan owns, continued while the
     * iteration handle says so, until {@link Codes#DS_END_OF_ITERATION} (or a reply without entries
     * that does not continue); each entry read out of
     * the buffer by {@code ZPDSGetObjectName}. The buffer is freed when the scan ends, fails or is
     * closed.
     *
     * @return the scan; its buffer is made when the first item is wanted
     */
    public Scan<DirectoryObject> next() {
        int iterator = handle();
        int ctx = context.handle();
        return new Scan<>() {
            private DirectoryBuffer reply;
            private final NetIterationHandle iteration = new NetIterationHandle();
            private int left;

            @Override
            protected DirectoryObject fetch() {
                while (left == 0) {
                    if (reply == null) {
                        reply = DirectoryBuffer.allocate(DirectoryContext.REPLY_SIZE);
                    }
                    int code = NetJNI.ZPDSItrGetNext(iterator, BATCH, 0, iteration, reply.handle());
                    if (code == Codes.DS_END_OF_ITERATION) {
                        return null;
                    }
                    ZephraException.check("ZPDSItrGetNext", code);
                    IntegerBuffer count = new IntegerBuffer();
                    ZephraException.check("ZPDSGetObjectCount", NetJNI.ZPDSGetObjectCount(0, ctx, reply.handle(), count));
                    left = count.intValue();
                    if (left == 0 && iteration.isComplete()) {
                        return null;
                    }
                }
                left--;
                return DirectoryContext.readObject(ctx, reply.handle());
            }

            @Override
            protected void release() {
                if (reply != null) {
                    reply.close();
                }
            }
        };
    }

    /**
     * Destroys the iterator ({@code ZPDSItrDestroy}); a second close does nothing.
     *
     * @throws ZephraException when the client fails; the iterator counts as destroyed all the same
     */
    @Override
    public void close() {
        if (!closed) {
            closed = true;
            ZephraException.check("ZPDSItrDestroy", NetJNI.ZPDSItrDestroy(handle));
        }
    }
}
