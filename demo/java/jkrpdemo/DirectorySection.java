package jkrpdemo;

import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.zephra.client.DirectoryContext;
import com.tarvex.zephra.client.DirectoryObject;
import java.util.List;

/** The directory: a search of the tree, an object's attributes, a container listed. */
final class DirectorySection {
    private DirectorySection() {
    }

    static void run() {
        DirectoryContext context = JkrpDemo.call("a context for the directory", DirectoryContext::create, c -> "created");
        if (context == null) {
            return;
        }
        Discovery.Tree tree = Discovery.tree(context, "section skipped");
        if (tree != null) {
            walk(context, tree);
        }
        JkrpDemo.act("free the directory context", context::close, "freed");
    }

    private static void walk(DirectoryContext context, Discovery.Tree tree) {
        DirectoryObject top = tree.entries().get(0);
        JkrpDemo.step("the first found", 0,
                top.name() + " (" + top.baseClass() + ", " + top.subordinateCount() + " subordinates)");

        // A user if there is one, else the object with the most attributes.
        DirectoryObject object = tree.firstOfClass("User");
        if (object == null) {
            for (DirectoryObject e : tree.entries()) {
                if (object == null || e.attributeNames().size() > object.attributeNames().size()) {
                    object = e;
                }
            }
        }
        String name = object.name();
        List<NetAttrRecord> attributes = JkrpDemo.call("read the attributes of " + name,
                () -> context.readAttributes(name), a -> a.size() + " attributes");
        if (attributes != null) {
            // The records come last attribute first.
            for (int i = attributes.size() - 1; i >= 0; i--) {
                NetAttrRecord a = attributes.get(i);
                JkrpDemo.step("  attribute", 0, a.getName() + " (syntax " + a.getSyntaxId() + ", " + a.getValues().length
                        + " values)");
            }
        }

        List<NetEntryInfo> listing = JkrpDemo.call("list " + tree.top(), () -> context.list(tree.top()),
                entries -> entries.size() + " entries");
        if (listing != null && !listing.isEmpty()) {
            NetEntryInfo first = listing.get(0);
            JkrpDemo.step("  the first", 0, first.getEntryDN() + " (" + first.getBaseClass() + ")");
        }
    }
}
