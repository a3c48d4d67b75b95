package jkrpdemo;

import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetMemory;
import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.InfoType;
import java.util.Arrays;
import java.util.Set;
import java.util.TreeSet;

/** Directory attribute values as Java objects, and native memory. */
final class AttributeValuesSection {
    private AttributeValuesSection() {
    }

    static void run() {
        int[] unused = new int[1];
        int[] context = new int[1];
        if (JkrpDemo.step("create a directory context", ClxJNI.ZPDSCreateContextHandle(unused, context),
                "created") == Codes.SUCCESS) {
            IntegerBuffer buffer = new IntegerBuffer();
            if (JkrpDemo.step("a reply buffer for the search", NetJNI.ZPDSAllocBuf(4096, buffer), "allocated")
                    == Codes.SUCCESS) {
                Discovery.Tree tree = Discovery.tree(context[0], buffer.intValue(), "attribute values skipped");
                NetJNI.ZPDSFreeBuf(buffer.intValue());
                if (tree != null) {
                    values(context[0], tree);
                }
            }
            JkrpDemo.step("free the context", ClxJNI.ZPDSFreeContext(0, context[0]), "freed");
        }
        memory();
    }

    // Every attribute of the object with the most of them, read in one call.
    private static void values(int context, Discovery.Tree tree) {
        Discovery.DirectoryEntry object = tree.entries().get(0);
        for (Discovery.DirectoryEntry e : tree.entries()) {
            if (e.attributes() > object.attributes()) {
                object = e;
            }
        }
        Object[] result = new Object[1];
        int code = NetJNI.JDSReadObjectAttributes(0, context, NetAttrRecordEnumerator.cache(), object.name(),
                InfoType.ATTRIBUTE_VALUES, 0, 1024, result);
        NetAttrRecord[] records = code == Codes.SUCCESS ? (NetAttrRecord[]) result[0] : new NetAttrRecord[0];
        JkrpDemo.step("read every attribute of " + object.name(), code, records.length + " attributes in one call");
        JkrpDemo.check("as many as the search found", records.length == object.attributes(),
                records.length + " of " + object.attributes());
        Set<String> syntaxes = new TreeSet<>();
        // The records come last attribute first.
        for (int i = records.length - 1; i >= 0; i--) {
            for (NetAttributeValue value : records[i].getValues()) {
                syntaxes.add(value.getClass().getSimpleName());
                JkrpDemo.step("  " + records[i].getName(), 0, value.toString());
            }
        }
        JkrpDemo.step("value classes among them", 0, Integer.toString(syntaxes.size()));
    }

    private static void memory() {
        NetMemory memory = new NetMemory(new byte[] {1, 2, 3, 4});
        JkrpDemo.step("allocate native memory", 0, memory.getSize() + " bytes, valid " + memory.isValid());
        byte[] back = memory.getByteArray();
        JkrpDemo.check("read it back, which frees it", Arrays.equals(back, new byte[] {1, 2, 3, 4}) && !memory.isValid(),
                Arrays.toString(back) + ", valid " + memory.isValid());
    }
}
