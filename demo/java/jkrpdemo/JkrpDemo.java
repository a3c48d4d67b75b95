package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.java.lang.ObjectBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.jkrp.clx.Version;

/** A short walk through the embedded Zephra world with the connection and directory natives. */
public final class JkrpDemo {
    private JkrpDemo() {
    }

    // One line of the walk: what was done and its result, or the code when it failed.
    static int step(String what, int code, String result) {
        System.out.printf("  %-38s %s%n", what, code == 0 ? result : String.format("code %d (0x%X)", code, code));
        return code;
    }

    public static void main(String[] args) {
        Version requester = new Version();
        step("requester version", ClxJNI.ZPCGetRequesterVersion(requester),
                requester.getMajor() + "." + requester.getMinor() + "." + requester.getRevision());

        IntegerBuffer handle = new IntegerBuffer();
        if (step("open a connection to ZEPHRA1", ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle),
                "handle " + handle.intValue()) != 0) {
            return;
        }
        int conn = handle.intValue();
        StringBuffer server = new StringBuffer();
        step("its server name", ClxJNI.ZPCGetConnInfoString(conn, 0, 7, server), server.toString());
        Version version = new Version();
        step("its server version", ClxJNI.ZPCGetConnInfoVersion(conn, 0, 12, version),
                version.getMajor() + "." + version.getMinor() + "." + version.getRevision());
        IntegerBuffer open = new IntegerBuffer();
        step("open connections", ClxJNI.ZPCGetNumConns(null, open, null, null), Integer.toString(open.intValue()));
        step("close it", ClxJNI.ZPCCloseConn(conn), "closed");

        int[] unused = new int[1];
        int[] context = new int[1];
        if (step("create a directory context", ClxJNI.ZPDSCreateContextHandle(unused, context),
                "context " + context[0]) != 0) {
            return;
        }
        ObjectBuffer nameContext = new ObjectBuffer();
        step("its name context (key 3)", ClxJNI.ZPDSGetContext(0, context[0], 3, nameContext),
                String.valueOf(nameContext.getValue()));
        ObjectBuffer tree = new ObjectBuffer();
        step("its tree (key 11)", ClxJNI.ZPDSGetContext(0, context[0], 11, tree), String.valueOf(tree.getValue()));
        step("free it", ClxJNI.ZPDSFreeContext(0, context[0]), "freed");
        DirectorySection.run();
        SchemaSection.run();
    }
}
