package com.tarvex.service.file.zp;

/** The job numbers of a queue from a position on, as ZPGetQueueJobList2 fills them. */
public class QueueJobList {
    /** The capacity. */
    public static final int CAPACITY = 250;

    private int totalQueueJobs;
    private int replyQueueJobNumbers;
    private int[] jobNumberList = new int[CAPACITY];

    /**
     * The total queue jobs.
     *
     * @return the total queue jobs
     */
    public int getTotalQueueJobs() {
        return totalQueueJobs;
    }

    /**
     * Sets the total queue jobs.
     *
     * @param totalQueueJobs the total queue jobs
     */
    public void setTotalQueueJobs(int totalQueueJobs) {
        this.totalQueueJobs = totalQueueJobs;
    }

    /**
     * How many job numbers the list holds.
     *
     * @return the number of job numbers in the list
     */
    public int getReplyQueueJobNumbers() {
        return replyQueueJobNumbers;
    }

    /**
     * Sets the reply queue job numbers.
     *
     * @param replyQueueJobNumbers the reply queue job numbers
     */
    public void setReplyQueueJobNumbers(int replyQueueJobNumbers) {
        this.replyQueueJobNumbers = replyQueueJobNumbers;
    }

    /**
     * The array itself: the natives read and fill its first 250 elements.
     *
     * @return the list's own array, not a copy
     */
    public int[] getJobNumberList() {
        return jobNumberList;
    }

    /**
     * Sets the job number list.
     *
     * @param jobNumberList the job number list
     */
    public void setJobNumberList(int[] jobNumberList) {
        this.jobNumberList = jobNumberList == null ? new int[CAPACITY] : jobNumberList;
    }

    /**
     * The job number at an index below getReplyQueueJobNumbers().
     *
     * @param index the index, from 0
     * @return the job number
     */
    public int jobNumber(int index) {
        return jobNumberList[index];
    }
}
