package jkrpdemo;

import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetMemory;
import com.tarvex.zephra.client.DirectoryContext;
import com.tarvex.zephra.client.DirectoryObject;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;

/** Directory attribute values as Java objects, and native memory. */
final class AttributeValuesSection {
    private AttributeValuesSection() {
    }

    static void run() {
        DirectoryContext context = JkrpDemo.call("create a directory context", DirectoryContext::create, c -> "created");
        if (context != null) {
            Discovery.Tree tree = Discovery.tree(context, "attribute values skipped");
            if (tree != null) {
                values(context, tree);
            }
            JkrpDemo.act("free the context", context::close, "freed");
        }
        memory();
    }

    // Every attribute of the object with the most of them, read in one call.
    private static void values(DirectoryContext context, Discovery.Tree tree) {
        DirectoryObject object = tree.entries().get(0);
        for (DirectoryObject e : tree.entries()) {
            if (e.attributeNames().size() > object.attributeNames().size()) {
                object = e;
            }
        }
        String name = object.name();
        List<NetAttrRecord> records = JkrpDemo.call("read every attribute of " + name, () -> context.readAttributes(name),
                r -> r.size() + " attributes in one call");
        if (records == null) {
            return;
        }
        int found = object.attributeNames().size();
        JkrpDemo.check("as many as the search found", records.size() == found, records.size() + " of " + found);
        Set<String> syntaxes = new TreeSet<>();
        // The records come last attribute first.
        for (int i = records.size() - 1; i >= 0; i--) {
            for (NetAttributeValue value : records.get(i).getValues()) {
                syntaxes.add(value.getClass().getSimpleName());
                JkrpDemo.step("  " + records.get(i).getName(), 0, value.toString());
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
