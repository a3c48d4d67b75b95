package com.tarvex.zephra.client;

import java.util.Iterator;
import java.util.NoSuchElementException;
import java.util.Spliterator;
import java.util.Spliterators;
import java.util.stream.Stream;
import java.util.stream.StreamSupport;

/**
 * One pass of a scan of the client: the items it gives one by one, as an {@link Iterable} (once)
 * or a {@link Stream}. The pass ends on the scan's own end code, which is not a failure; any other
 * code throws a {@link ZephraException} from {@code hasNext()} or {@code next()}. What a scan
 * opened (a reply buffer, an iteration of the server) is closed when it ends or fails, and by
 * {@link #close()} when the caller stops before the end: use it in try-with-resources then, or
 * close the stream.
 *
 * <pre>{@code
 * try (Scan<BinderyObject> users = conn.scanObjects("*", ObjectType.USER)) {
 *     for (BinderyObject user : users) {
 *         System.out.println(user.name());
 *     }
 * }
 * }</pre>
 *
 * @param <T> the items
 */
public abstract class Scan<T> implements Iterable<T>, AutoCloseable {
    private T next;
    private boolean ended;
    private boolean started;
    private boolean closed;

    /** A scan not yet started: nothing is asked of the client before the first item is wanted. */
    protected Scan() {
    }

    /**
     * The next item, from one or more calls of the client.
     *
     * @return the item, or null when the scan has reached its end code
     * @throws ZephraException for any code but success and the end code
     */
    protected abstract T fetch();

    /** Gives back what the scan opened; called once, at the end, on a failure or on close. */
    protected void release() {
    }

    /**
     * The items, in the order the client gives them; a scan is walked once.
     *
     * @return an iterator over the items
     * @throws IllegalStateException when the scan was walked or closed already
     */
    @Override
    public Iterator<T> iterator() {
        if (started || closed) {
            throw new IllegalStateException("a scan is walked once");
        }
        started = true;
        return new Iterator<T>() {
            @Override
            public boolean hasNext() {
                return advance();
            }

            @Override
            public T next() {
                if (!advance()) {
                    throw new NoSuchElementException();
                }
                T item = next;
                next = null;
                return item;
            }
        };
    }

    /**
     * The items as a sequential stream; closing the stream closes the scan.
     *
     * @return a stream over the items
     * @throws IllegalStateException when the scan was walked or closed already
     */
    public Stream<T> stream() {
        Spliterator<T> items = Spliterators.spliteratorUnknownSize(iterator(), Spliterator.ORDERED | Spliterator.NONNULL);
        return StreamSupport.stream(items, false).onClose(this::close);
    }

    private boolean advance() {
        if (next != null) {
            return true;
        }
        if (ended || closed) {
            return false;
        }
        try {
            next = fetch();
        } catch (RuntimeException | Error e) {
            close();
            throw e;
        }
        if (next == null) {
            ended = true;
            close();
            return false;
        }
        return true;
    }

    /** Ends the scan before its end, giving back what it opened; a second close does nothing. */
    @Override
    public void close() {
        if (!closed) {
            closed = true;
            next = null;
            release();
        }
    }
}
