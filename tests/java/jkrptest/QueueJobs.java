package jkrptest;

import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** Queue jobs and job lists that record how the natives use them. */
public final class QueueJobs {
    private QueueJobs() {
    }

    /** Logs every getter and setter call in order; keeps the arrays byte setters were given. */
    public static class Recording extends QueueJob {
        public final StringBuilder calls = new StringBuilder();
        public final List<byte[]> arraysGiven = new ArrayList<>();   // the objects themselves
        public final List<byte[]> bytesAtCall = new ArrayList<>();   // their contents at the call

        private int log(String name, int value) {
            calls.append(name).append(' ');
            return value;
        }

        private <T> T log(String name, T value) {
            calls.append(name).append(' ');
            return value;
        }

        private byte[] given(String name, byte[] value) {
            log(name, 0);
            arraysGiven.add(value);
            bytesAtCall.add(value.clone());
            return value;
        }

        /** Forgets the calls made so far (the ones that filled the job). */
        public void forget() {
            calls.setLength(0);
            arraysGiven.clear();
            bytesAtCall.clear();
        }

        public String calls() {
            return calls.toString().trim();
        }

        /** The array the byte setter at that index of the byte-setter calls got. */
        public byte[] arrayGiven(int index) {
            return arraysGiven.get(index);
        }

        public byte[] bytesAtCall(int index) {
            return bytesAtCall.get(index);
        }

        public boolean sameArrayGivenToAll() {
            return arraysGiven.stream().allMatch(a -> a == arraysGiven.get(0));
        }

        @Override public int getClientStation() { return log("getClientStation", super.getClientStation()); }
        @Override public int getClientTask() { return log("getClientTask", super.getClientTask()); }
        @Override public int getClientID() { return log("getClientID", super.getClientID()); }
        @Override public int getTargetServerID() { return log("getTargetServerID", super.getTargetServerID()); }
        @Override public byte[] getTargetExecutionTimeBytes() {
            return log("getTargetExecutionTimeBytes", super.getTargetExecutionTimeBytes());
        }
        @Override public byte[] getJobEntryTimeBytes() { return log("getJobEntryTimeBytes", super.getJobEntryTimeBytes()); }
        @Override public int getJobNumber() { return log("getJobNumber", super.getJobNumber()); }
        @Override public int getJobType() { return log("getJobType", super.getJobType()); }
        @Override public int getJobPosition() { return log("getJobPosition", super.getJobPosition()); }
        @Override public int getJobControlFlags() { return log("getJobControlFlags", super.getJobControlFlags()); }
        @Override public byte[] getJobFileName() { return log("getJobFileName", super.getJobFileName()); }
        @Override public int getJobFileHandle() { return log("getJobFileHandle", super.getJobFileHandle()); }
        @Override public int getServicingServerStation() {
            return log("getServicingServerStation", super.getServicingServerStation());
        }
        @Override public int getServicingServerTask() {
            return log("getServicingServerTask", super.getServicingServerTask());
        }
        @Override public int getServicingServerID() { return log("getServicingServerID", super.getServicingServerID()); }
        @Override public String getJobDescription() { return log("getJobDescription", super.getJobDescription()); }
        @Override public byte[] getClientRecordArea() { return log("getClientRecordArea", super.getClientRecordArea()); }

        @Override public void setClientStation(int v) { super.setClientStation(log("setClientStation", v)); }
        @Override public void setClientTask(int v) { super.setClientTask(log("setClientTask", v)); }
        @Override public void setClientID(int v) { super.setClientID(log("setClientID", v)); }
        @Override public void setTargetServerID(int v) { super.setTargetServerID(log("setTargetServerID", v)); }
        @Override public void setTargetExecutionTime(byte[] v) {
            super.setTargetExecutionTime(given("setTargetExecutionTime", v));
        }
        @Override public void setJobEntryTime(byte[] v) { super.setJobEntryTime(given("setJobEntryTime", v)); }
        @Override public void setJobNumber(int v) { super.setJobNumber(log("setJobNumber", v)); }
        @Override public void setJobType(int v) { super.setJobType(log("setJobType", v)); }
        @Override public void setJobPosition(int v) { super.setJobPosition(log("setJobPosition", v)); }
        @Override public void setJobControlFlags(int v) { super.setJobControlFlags(log("setJobControlFlags", v)); }
        @Override public void setJobFileName(byte[] v) { super.setJobFileName(given("setJobFileName", v)); }
        @Override public void setJobFileHandle(int v) { super.setJobFileHandle(log("setJobFileHandle", v)); }
        @Override public void setServicingServerStation(int v) {
            super.setServicingServerStation(log("setServicingServerStation", v));
        }
        @Override public void setServicingServerTask(int v) {
            super.setServicingServerTask(log("setServicingServerTask", v));
        }
        @Override public void setServicingServerID(int v) { super.setServicingServerID(log("setServicingServerID", v)); }
        @Override public void setJobDescription(String v) { super.setJobDescription(log("setJobDescription", v)); }
        @Override public void setClientRecordArea(byte[] v) {
            super.setClientRecordArea(given("setClientRecordArea", v));
        }
    }

    /** A job whose file name getter returns fewer bytes than the field holds. */
    public static class ShortFileName extends QueueJob {
        @Override public byte[] getJobFileName() {
            return new byte[3];
        }
    }

    /** A job whose description getter returns null. */
    public static class NullDescription extends QueueJob {
        @Override public String getJobDescription() {
            return null;
        }
    }

    /** Setters up to the job number only: setJobType is missing. */
    public static final class SettersUntilJobType {
        public final StringBuilder calls = new StringBuilder();

        private void log(String name) {
            calls.append(name).append(' ');
        }

        public void setClientTask(int v) { log("setClientTask"); }
        public void setClientStation(int v) { log("setClientStation"); }
        public void setClientID(int v) { log("setClientID"); }
        public void setTargetServerID(int v) { log("setTargetServerID"); }
        public void setJobEntryTime(byte[] v) { log("setJobEntryTime"); }
        public void setTargetExecutionTime(byte[] v) { log("setTargetExecutionTime"); }
        public void setJobNumber(int v) { log("setJobNumber"); }

        @Override
        public String toString() {
            return calls.toString().trim();
        }
    }

    /** A job list whose array is the one given. */
    public static QueueJobList listWith(int total, int count, int[] numbers) {
        QueueJobList list = new QueueJobList();
        list.setTotalQueueJobs(total);
        list.setReplyQueueJobNumbers(count);
        list.setJobNumberList(numbers);
        return list;
    }

    /** The first n elements of a job list's array. */
    public static String firstNumbers(QueueJobList list, int n) {
        return Arrays.toString(Arrays.copyOf(list.getJobNumberList(), n));
    }
}
