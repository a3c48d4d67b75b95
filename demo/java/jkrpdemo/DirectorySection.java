package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetIterationHandle;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.InfoType;

/** The directory: a search of the tree, an object's attributes out of a reply, a container listed. */
final class DirectorySection {
    private DirectorySection() {
    }

    static void run() {
        int[] unused = new int[1];
        int[] created = new int[1];
        if (JkrpDemo.step("a context for the directory", ClxJNI.ZPDSCreateContextHandle(unused, created),
                "created") != Codes.SUCCESS) {
            return;
        }
        int context = created[0];
        IntegerBuffer handle = new IntegerBuffer();
        if (JkrpDemo.step("a reply buffer of 4096 bytes", NetJNI.ZPDSAllocBuf(4096, handle), "allocated")
                == Codes.SUCCESS) {
            int reply = handle.intValue();
            Discovery.Tree tree = Discovery.tree(context, reply, "section skipped");
            if (tree != null) {
                walk(context, reply, tree);
            }
            JkrpDemo.step("free the reply buffer", NetJNI.ZPDSFreeBuf(reply), "freed");
        }
        JkrpDemo.step("free the directory context", ClxJNI.ZPDSFreeContext(0, context), "freed");
    }

    private static void walk(int context, int reply, Discovery.Tree tree) {
        Discovery.DirectoryEntry top = tree.entries().get(0);
        JkrpDemo.step("the first found", 0,
                top.name() + " (" + top.baseClass() + ", " + top.subordinates() + " subordinates)");

        // A user if there is one, else the object with the most attributes.
        Discovery.DirectoryEntry object = tree.firstOfClass("User");
        if (object == null) {
            for (Discovery.DirectoryEntry e : tree.entries()) {
                if (object == null || e.attributes() > object.attributes()) {
                    object = e;
                }
            }
        }
        IntegerBuffer iteration = new IntegerBuffer(-1);
        if (JkrpDemo.step("read the attributes of " + object.name(), NetJNI.ZPDSRead(0, context, object.name(),
                InfoType.ATTRIBUTE_VALUES, 1, 0, iteration, reply), "one reply") == Codes.SUCCESS) {
            IntegerBuffer count = new IntegerBuffer();
            NetJNI.ZPDSGetAttrCount(0, context, reply, count);
            for (int i = 0; i < count.intValue(); i++) {
                StringBuffer name = new StringBuffer();
                IntegerBuffer values = new IntegerBuffer();
                IntegerBuffer syntax = new IntegerBuffer();
                if (JkrpDemo.step("  attribute", NetJNI.ZPDSGetAttrName(0, context, reply, name, values, syntax),
                        name + " (syntax " + syntax.intValue() + ", " + values.intValue() + " values)")
                        != Codes.SUCCESS) {
                    break;
                }
                for (int v = 0; v < values.intValue(); v++) {
                    IntegerBuffer size = new IntegerBuffer();
                    NetJNI.ZPDSComputeAttrValSize(0, context, reply, syntax.intValue(), size);
                    NetJNI.ZPDSGetAttrVal(0, context, reply, syntax.intValue(), null);
                }
            }
        }

        NetIterationHandle listing = new NetIterationHandle();
        byte[] bytes = new byte[1024];
        JkrpDemo.step("list " + tree.top() + " into a byte array", NetJNI.ZPDSList(0, context, tree.top(), listing,
                bytes), (bytes[0] & 0xFF) + " entries, " + (listing.isComplete() ? "complete" : "to be continued"));
    }
}
