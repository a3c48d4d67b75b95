package com.tarvex.zephra.sim;

/**
 * What the world holds open for its clients at one moment ({@link World#openCounts()}). A call
 * that fails leaves every count as it was.
 *
 * @param connections connection handles
 * @param files file handles of entries and queue jobs
 * @param semaphores semaphore handles
 * @param enumerations bindery name enumerations
 * @param directoryHandles directory handles, permanent and temporary
 * @param attributeHandles open extended attributes and attribute name finds
 * @param mounts volumes mounted less volumes dismounted since the reset
 * @param contexts directory contexts
 * @param buffers directory buffers
 * @param filters search filter cursors
 * @param iterations directory replies to be continued
 * @param iterators directory iterators
 */
public record OpenCounts(long connections, long files, long semaphores, long enumerations, long directoryHandles,
        long attributeHandles, long mounts, long contexts, long buffers, long filters, long iterations,
        long iterators) {
    static final int FIELDS = 12;

    OpenCounts(long[] c) {
        this(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    }

    /**
     * Whether nothing is open: every count is 0.
     *
     * @return true when no count is above 0
     */
    public boolean none() {
        return connections == 0 && files == 0 && semaphores == 0 && enumerations == 0 && directoryHandles == 0
                && attributeHandles == 0 && mounts == 0 && contexts == 0 && buffers == 0 && filters == 0
                && iterations == 0 && iterators == 0;
    }
}
