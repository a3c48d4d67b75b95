package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetIterationHandle;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetObjectInfo;

/** The directory: read an object's attributes out of a reply, list a container, search a subtree. */
final class DirectorySection {
    private DirectorySection() {
    }

    static void run() {
        int[] unused = new int[1];
        int[] created = new int[1];
        if (JkrpDemo.step("a context for the directory", ClxJNI.ZPDSCreateContextHandle(unused, created),
                "context " + created[0]) != 0) {
            return;
        }
        int context = created[0];
        IntegerBuffer handle = new IntegerBuffer();
        JkrpDemo.step("a reply buffer of 4096 bytes", NetJNI.ZPDSAllocBuf(4096, handle), "allocated");
        int reply = handle.intValue();

        IntegerBuffer iteration = new IntegerBuffer(-1);
        JkrpDemo.step("read Alice's attributes", NetJNI.ZPDSRead(0, context, "CN=Alice", 1, 1, 0, iteration, reply),
                "one reply");
        IntegerBuffer count = new IntegerBuffer();
        NetJNI.ZPDSGetAttrCount(0, context, reply, count);
        for (int i = 0; i < count.intValue(); i++) {
            StringBuffer name = new StringBuffer();
            IntegerBuffer values = new IntegerBuffer();
            IntegerBuffer syntax = new IntegerBuffer();
            JkrpDemo.step("  attribute", NetJNI.ZPDSGetAttrName(0, context, reply, name, values, syntax),
                    name + " (syntax " + syntax.intValue() + ", " + values.intValue() + " values)");
            for (int v = 0; v < values.intValue(); v++) {
                IntegerBuffer size = new IntegerBuffer();
                NetJNI.ZPDSComputeAttrValSize(0, context, reply, syntax.intValue(), size);
                NetJNI.ZPDSGetAttrVal(0, context, reply, syntax.intValue(), null);
            }
        }

        NetIterationHandle listing = new NetIterationHandle();
        byte[] bytes = new byte[1024];
        JkrpDemo.step("list O=Zephra into a byte array", NetJNI.ZPDSList(0, context, "O=Zephra", listing, bytes),
                (bytes[0] & 0xFF) + " entries, " + (listing.isComplete() ? "complete" : "to be continued"));

        IntegerBuffer searched = new IntegerBuffer();
        iteration.setValue(-1);
        JkrpDemo.step("search the whole tree", NetJNI.ZPDSSearch(0, context, "O=Zephra", 2, 0, 0, 0, 1, 0, iteration,
                0, searched, reply), searched.intValue() + " objects searched");
        IntegerBuffer found = new IntegerBuffer();
        NetJNI.ZPDSGetObjectCount(0, context, reply, found);
        StringBuffer first = new StringBuffer();
        NetObjectInfo info = new NetObjectInfo();
        JkrpDemo.step("the first of " + found.intValue() + " found",
                NetJNI.ZPDSGetObjectName(0, context, reply, first, new IntegerBuffer(), info),
                first + " (" + info.getBaseClass() + ", " + info.getSubordinateCount() + " subordinates)");

        JkrpDemo.step("free the reply buffer", NetJNI.ZPDSFreeBuf(reply), "freed");
        JkrpDemo.step("free the directory context", ClxJNI.ZPDSFreeContext(0, context), "freed");
    }
}
