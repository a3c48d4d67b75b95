package com.tarvex.service.session.net;

/** The handle of a continued directory operation: -1 starts one, and is left when it is complete. */
public class NetIterationHandle {
    public int handle = -1;

    public NetIterationHandle() {
    }

    public NetIterationHandle(int handle) {
        this.handle = handle;
    }

    public int getHandle() {
        return handle;
    }

    public boolean isComplete() {
        return handle == -1;
    }
}
