package com.tarvex.service.file.zp;

/** The job numbers of a queue from a position on, as ZPGetQueueJobList2 fills them. */
public class QueueJobList {
    public static final int CAPACITY = 250;

    private int totalQueueJobs;
    private int replyQueueJobNumbers;
    private int[] jobNumberList = new int[CAPACITY];

    public int getTotalQueueJobs() {
        return totalQueueJobs;
    }

    public void setTotalQueueJobs(int v) {
        totalQueueJobs = v;
    }

    /** How many job numbers the list holds. */
    public int getReplyQueueJobNumbers() {
        return replyQueueJobNumbers;
    }

    public void setReplyQueueJobNumbers(int v) {
        replyQueueJobNumbers = v;
    }

    /** The array itself: the natives read and fill its first 250 elements. */
    public int[] getJobNumberList() {
        return jobNumberList;
    }

    public void setJobNumberList(int[] v) {
        jobNumberList = v == null ? new int[CAPACITY] : v;
    }

    /** The job number at an index below getReplyQueueJobNumbers(). */
    public int jobNumber(int index) {
        return jobNumberList[index];
    }
}
