package com.tarvex.service.file.zp;

import java.util.Arrays;

/**
 * A job of a server's job queue, as the queue natives read and fill it. The time fields and the
 * client record area are the server's bytes, unchanged; 16-bit fields come back as 0 to 65535
 * and go to the server as their low 16 bits. Byte setters copy what they keep: the natives
 * reuse one array for all of them.
 */
public class QueueJob {
    /** The time_size. */
    public static final int TIME_SIZE = 6;
    /** The file_name_size. */
    public static final int FILE_NAME_SIZE = 14;
    /** The client_record_area_size. */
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

    /** An empty record; the natives fill its fields. */
    public QueueJob() {
    }

    /**
     * A job of the type with its description; any server, as soon as possible.
     *
     * @param jobType the job type
     * @param jobDescription the description
     */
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

    /**
     * The client station.
     *
     * @return the client station
     */
    public int getClientStation() {
        return clientStation;
    }

    /**
     * Sets the client station.
     *
     * @param v the client station
     */
    public void setClientStation(int v) {
        clientStation = v;
    }

    /**
     * The client task.
     *
     * @return the client task
     */
    public int getClientTask() {
        return clientTask;
    }

    /**
     * Sets the client task.
     *
     * @param v the client task
     */
    public void setClientTask(int v) {
        clientTask = v;
    }

    /**
     * The client ID.
     *
     * @return the client ID
     */
    public int getClientID() {
        return clientID;
    }

    /**
     * Sets the client ID.
     *
     * @param v the client ID
     */
    public void setClientID(int v) {
        clientID = v;
    }

    /**
     * The target server ID.
     *
     * @return the target server ID
     */
    public int getTargetServerID() {
        return targetServerID;
    }

    /**
     * Sets the target server ID.
     *
     * @param v the target server ID
     */
    public void setTargetServerID(int v) {
        targetServerID = v;
    }

    /**
     * The target execution time bytes.
     *
     * @return the target execution time bytes
     */
    public byte[] getTargetExecutionTimeBytes() {
        return targetExecutionTime.clone();
    }

    /**
     * Sets the target execution time.
     *
     * @param v the target execution time
     */
    public void setTargetExecutionTime(byte[] v) {
        targetExecutionTime = field(v, TIME_SIZE);
    }

    /**
     * The job entry time bytes.
     *
     * @return the job entry time bytes
     */
    public byte[] getJobEntryTimeBytes() {
        return jobEntryTime.clone();
    }

    /**
     * Sets the job entry time.
     *
     * @param v the job entry time
     */
    public void setJobEntryTime(byte[] v) {
        jobEntryTime = field(v, TIME_SIZE);
    }

    /**
     * The job number.
     *
     * @return the job number
     */
    public int getJobNumber() {
        return jobNumber;
    }

    /**
     * Sets the job number.
     *
     * @param v the job number
     */
    public void setJobNumber(int v) {
        jobNumber = v;
    }

    /**
     * The job type.
     *
     * @return the job type
     */
    public int getJobType() {
        return jobType;
    }

    /**
     * Sets the job type.
     *
     * @param v the job type
     */
    public void setJobType(int v) {
        jobType = v;
    }

    /**
     * The job position.
     *
     * @return the job position
     */
    public int getJobPosition() {
        return jobPosition;
    }

    /**
     * Sets the job position.
     *
     * @param v the job position
     */
    public void setJobPosition(int v) {
        jobPosition = v;
    }

    /**
     * The job control flags.
     *
     * @return the job control flags
     */
    public int getJobControlFlags() {
        return jobControlFlags;
    }

    /**
     * Sets the job control flags.
     *
     * @param v the job control flags
     */
    public void setJobControlFlags(int v) {
        jobControlFlags = v;
    }

    /**
     * The job file name.
     *
     * @return the job file name
     */
    public byte[] getJobFileName() {
        return jobFileName.clone();
    }

    /**
     * Sets the job file name.
     *
     * @param v the job file name
     */
    public void setJobFileName(byte[] v) {
        jobFileName = field(v, FILE_NAME_SIZE);
    }

    /**
     * The job file handle.
     *
     * @return the job file handle
     */
    public int getJobFileHandle() {
        return jobFileHandle;
    }

    /**
     * Sets the job file handle.
     *
     * @param v the job file handle
     */
    public void setJobFileHandle(int v) {
        jobFileHandle = v;
    }

    /**
     * The servicing server station.
     *
     * @return the servicing server station
     */
    public int getServicingServerStation() {
        return servicingServerStation;
    }

    /**
     * Sets the servicing server station.
     *
     * @param v the servicing server station
     */
    public void setServicingServerStation(int v) {
        servicingServerStation = v;
    }

    /**
     * The servicing server task.
     *
     * @return the servicing server task
     */
    public int getServicingServerTask() {
        return servicingServerTask;
    }

    /**
     * Sets the servicing server task.
     *
     * @param v the servicing server task
     */
    public void setServicingServerTask(int v) {
        servicingServerTask = v;
    }

    /**
     * The servicing server ID.
     *
     * @return the servicing server ID
     */
    public int getServicingServerID() {
        return servicingServerID;
    }

    /**
     * Sets the servicing server ID.
     *
     * @param v the servicing server ID
     */
    public void setServicingServerID(int v) {
        servicingServerID = v;
    }

    /**
     * The job description.
     *
     * @return the job description
     */
    public String getJobDescription() {
        return jobDescription;
    }

    /**
     * Sets the job description.
     *
     * @param v the job description
     */
    public void setJobDescription(String v) {
        jobDescription = v == null ? "" : v;
    }

    /**
     * The client record area.
     *
     * @return the client record area
     */
    public byte[] getClientRecordArea() {
        return clientRecordArea.clone();
    }

    /**
     * Sets the client record area.
     *
     * @param v the client record area
     */
    public void setClientRecordArea(byte[] v) {
        clientRecordArea = field(v, CLIENT_RECORD_AREA_SIZE);
    }

    @Override
    public String toString() {
        return "job " + jobNumber + " type " + jobType + " at " + jobPosition + " \"" + jobDescription + "\"";
    }
}
