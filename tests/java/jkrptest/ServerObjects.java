package jkrptest;

import com.tarvex.service.jkrp.cal.CalJNI;
import java.util.Arrays;

/** Test objects for the volume, semaphore, extension and server natives. */
public final class ServerObjects {
    private ServerObjects() {
    }

    /** An extension object that records every getter and setter call, in order. */
    public static final class RecordingExtension {
        public final StringBuilder calls = new StringBuilder();
        public String name;
        public int id;

        public RecordingExtension(String name, int id) {
            this.name = name;
            this.id = id;
        }

        public String getExtensionName() {
            calls.append("getExtensionName;");
            return name;
        }

        public int getExtensionID() {
            calls.append("getExtensionID;");
            return id;
        }

        public void setExtensionID(int v) {
            calls.append("setExtensionID=").append(v).append(';');
            id = v;
        }

        public void setExtensionName(String v) {
            calls.append("setExtensionName=").append(v).append(';');
            name = v;
        }

        public void setMajorVersion(int v) {
            calls.append("setMajorVersion=").append(v).append(';');
        }

        public void setMinorVersion(int v) {
            calls.append("setMinorVersion=").append(v).append(';');
        }

        public void setRevision(int v) {
            calls.append("setRevision=").append(v).append(';');
        }

        public void setQueryData(byte[] v) {
            calls.append("setQueryData=").append(Arrays.toString(v)).append(';');
        }

        @Override
        public String toString() {
            return calls.toString();
        }
    }

    /** The name a scan gave the extension object. */
    public static String nameOf(com.tarvex.service.jkrp.cal.KRPExtension extension) {
        return extension.getExtensionName();
    }

    /** A volume information object without availableBlocks. */
    public static final class PartialVolumeInfo {
        public String volName;
        public int totalBlocks = -1;
        public int sectorsPerBlock = -1;
        public int totalDirEntries = -1;
    }

    /** A restriction element whose class hides objectId with a field of its own. */
    public static final class ShadowingRestriction extends com.tarvex.service.file.zp.VolumeRestriction {
        public int objectId = -7;

        public int ownObjectId() {
            return objectId;
        }

        public int inheritedObjectId() {
            return super.objectId;
        }
    }

    /**
     * Two Java threads on one semaphore: a second thread waits (up to timeout ms) on its own
     * handle while this one watches the value fall to -1 through examine, then signals. Returns
     * "wait=<code> seen=<value while waiting> after=<value afterwards>".
     */
    public static String waitAndSignal(int conn, String name, int timeout) throws InterruptedException {
        int[] waiter = new int[1];
        int[] signaller = new int[1];
        if (CalJNI.ZPOpenSemaphore(conn, name, 0, waiter, null) != 0
                || CalJNI.ZPOpenSemaphore(conn, name, 0, signaller, null) != 0) {
            return "open failed";
        }
        int[] result = {Integer.MIN_VALUE};
        Thread t = new Thread(() -> result[0] = CalJNI.ZPWaitOnSemaphore(conn, waiter[0], timeout));
        t.start();
        int[] value = new int[1];
        long deadline = System.nanoTime() + 10_000_000_000L;
        do {
            if (CalJNI.ZPExamineSemaphore(conn, signaller[0], value, null) != 0) {
                return "examine failed";
            }
            Thread.sleep(1);
        } while (value[0] != -1 && System.nanoTime() < deadline);
        int seen = value[0];
        int signal = CalJNI.ZPSignalSemaphore(conn, signaller[0]);
        t.join();
        CalJNI.ZPExamineSemaphore(conn, signaller[0], value, null);
        CalJNI.ZPCloseSemaphore(conn, waiter[0]);
        CalJNI.ZPCloseSemaphore(conn, signaller[0]);
        return "wait=" + result[0] + " seen=" + seen + " signal=" + signal + " after=" + value[0];
    }
}
