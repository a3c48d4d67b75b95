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
     * @param clientStation the client station
     */
    public void setClientStation(int clientStation) {
        this.clientStation = clientStation;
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
     * @param clientTask the client task
     */
    public void setClientTask(int clientTask) {
        this.clientTask = clientTask;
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
     * @param clientID the client ID
     */
    public void setClientID(int clientID) {
        this.clientID = clientID;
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
     * @param targetServerID the target server ID
     */
    public void setTargetServerID(int targetServerID) {
        this.targetServerID = targetServerID;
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
     * @param targetExecutionTime the target execution time
     */
    public void setTargetExecutionTime(byte[] targetExecutionTime) {
        this.targetExecutionTime = field(targetExecutionTime, TIME_SIZE);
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
     * @param jobEntryTime the job entry time
     */
    public void setJobEntryTime(byte[] jobEntryTime) {
        this.jobEntryTime = field(jobEntryTime, TIME_SIZE);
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
     * @param jobNumber the job number
     */
    public void setJobNumber(int jobNumber) {
        this.jobNumber = jobNumber;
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
     * @param jobType the job type
     */
    public void setJobType(int jobType) {
        this.jobType = jobType;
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
     * @param jobPosition the job position
     */
    public void setJobPosition(int jobPosition) {
        this.jobPosition = jobPosition;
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
     * @param jobControlFlags the job control flags
     */
    public void setJobControlFlags(int jobControlFlags) {
        this.jobControlFlags = jobControlFlags;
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
     * @param jobFileName the job file name
     */
    public void setJobFileName(byte[] jobFileName) {
        this.jobFileName = field(jobFileName, FILE_NAME_SIZE);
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
     * @param jobFileHandle the job file handle
     */
    public void setJobFileHandle(int jobFileHandle) {
        this.jobFileHandle = jobFileHandle;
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
     * @param servicingServerStation the servicing server station
     */
    public void setServicingServerStation(int servicingServerStation) {
        this.servicingServerStation = servicingServerStation;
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
     * @param servicingServerTask the servicing server task
     */
    public void setServicingServerTask(int servicingServerTask) {
        this.servicingServerTask = servicingServerTask;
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
     * @param servicingServerID the servicing server ID
     */
    public void setServicingServerID(int servicingServerID) {
        this.servicingServerID = servicingServerID;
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
     * @param jobDescription the job description
     */
    public void setJobDescription(String jobDescription) {
        this.jobDescription = jobDescription == null ? "" : jobDescription;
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
     * @param clientRecordArea the client record area
     */
    public void setClientRecordArea(byte[] clientRecordArea) {
        this.clientRecordArea = field(clientRecordArea, CLIENT_RECORD_AREA_SIZE);
    }

    @Override
    public String toString() {
        return "job " + jobNumber + " type " + jobType + " at " + jobPosition + " \"" + jobDescription + "\"";
    }
}
