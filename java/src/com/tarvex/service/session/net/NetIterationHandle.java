package com.tarvex.service.session.net;

/** The handle of a continued directory operation: -1 starts one, and is left when it is complete. */
public class NetIterationHandle {
    /** The handle. */
    public int handle = -1;

    /** An empty record; the natives fill its fields. */
    public NetIterationHandle() {
    }

    /**
     * A record holding the iteration handle.
     *
     * @param handle the iteration handle, -1 to start
     */
    public NetIterationHandle(int handle) {
        this.handle = handle;
    }

    /**
     * The handle.
     *
     * @return the handle
     */
    public int getHandle() {
        return handle;
    }

    /**
     * Whether complete.
     *
     * @return whether complete
     */
    public boolean isComplete() {
        return handle == -1;
    }
}
