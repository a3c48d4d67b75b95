package com.tarvex.service.file.zp;

import java.util.Arrays;

/**
 * A job of a server's job queue, as the queue natives read and fill it. The time fields and the
 * client record area are the server's bytes, unchanged; 16-bit fields come back as 0 to 65535
 * and go to the server as their low 16 bits. Byte setters copy what they keep: the natives
 * reuse one array for all of them.
 */
public class QueueJob {
    public static final int TIME_SIZE = 6;
    public static final int FILE_NAME_SIZE = 14;
    public static final int CLIENT_RECORD_AREA_SIZE = 152;

    private int clientStation;
    private int clientTask;
    private int clientID;
    private int targetServerID = -1;
    private byte[] targetExecutionTime = filled(TIME_SIZE, (byte) 0xFF);
    private byte[] jobEntryTime = new byte[TIME_SIZE];
    private int jobNumber;
    private int jobType;
    private int jobPosition;
    private int jobControlFlags;
    private byte[] jobFileName = new byte[FILE_NAME_SIZE];
    private int jobFileHandle;
    private int servicingServerStation;
    private int servicingServerTask;
    private int servicingServerID;
    private String jobDescription = "";
    private byte[] clientRecordArea = new byte[CLIENT_RECORD_AREA_SIZE];

    public QueueJob() {
    }

    /** A job of the type with its description; any server, as soon as possible. */
    public QueueJob(int jobType, String jobDescription) {
        this.jobType = jobType;
        setJobDescription(jobDescription);
    }

    private static byte[] filled(int size, byte value) {
        byte[] b = new byte[size];
        Arrays.fill(b, value);
        return b;
    }

    // The first `size` bytes of the array, zero-filled when it is shorter.
    private static byte[] field(byte[] value, int size) {
        return value == null ? new byte[size] : Arrays.copyOf(value, size);
    }

    public int getClientStation() {
        return clientStation;
    }

    public void setClientStation(int v) {
        clientStation = v;
    }

    public int getClientTask() {
        return clientTask;
    }

    public void setClientTask(int v) {
        clientTask = v;
    }

    public int getClientID() {
        return clientID;
    }

    public void setClientID(int v) {
        clientID = v;
    }

    public int getTargetServerID() {
        return targetServerID;
    }

    public void setTargetServerID(int v) {
        targetServerID = v;
    }

    public byte[] getTargetExecutionTimeBytes() {
        return targetExecutionTime.clone();
    }

    public void setTargetExecutionTime(byte[] v) {
        targetExecutionTime = field(v, TIME_SIZE);
    }

    public byte[] getJobEntryTimeBytes() {
        return jobEntryTime.clone();
    }

    public void setJobEntryTime(byte[] v) {
        jobEntryTime = field(v, TIME_SIZE);
    }

    public int getJobNumber() {
        return jobNumber;
    }

    public void setJobNumber(int v) {
        jobNumber = v;
    }

    public int getJobType() {
        return jobType;
    }

    public void setJobType(int v) {
        jobType = v;
    }

    public int getJobPosition() {
        return jobPosition;
    }

    public void setJobPosition(int v) {
        jobPosition = v;
    }

    public int getJobControlFlags() {
        return jobControlFlags;
    }

    public void setJobControlFlags(int v) {
        jobControlFlags = v;
    }

    public byte[] getJobFileName() {
        return jobFileName.clone();
    }

    public void setJobFileName(byte[] v) {
        jobFileName = field(v, FILE_NAME_SIZE);
    }

    public int getJobFileHandle() {
        return jobFileHandle;
    }

    public void setJobFileHandle(int v) {
        jobFileHandle = v;
    }

    public int getServicingServerStation() {
        return servicingServerStation;
    }

    public void setServicingServerStation(int v) {
        servicingServerStation = v;
    }

    public int getServicingServerTask() {
        return servicingServerTask;
    }

    public void setServicingServerTask(int v) {
        servicingServerTask = v;
    }

    public int getServicingServerID() {
        return servicingServerID;
    }

    public void setServicingServerID(int v) {
        servicingServerID = v;
    }

    public String getJobDescription() {
        return jobDescription;
    }

    public void setJobDescription(String v) {
        jobDescription = v == null ? "" : v;
    }

    public byte[] getClientRecordArea() {
        return clientRecordArea.clone();
    }

    public void setClientRecordArea(byte[] v) {
        clientRecordArea = field(v, CLIENT_RECORD_AREA_SIZE);
    }

    @Override
    public String toString() {
        return "job " + jobNumber + " type " + jobType + " at " + jobPosition + " \"" + jobDescription + "\"";
    }
}
