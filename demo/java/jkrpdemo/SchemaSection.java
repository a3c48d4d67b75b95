package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.session.net.NetAsn1ID;
import com.tarvex.service.session.net.NetAttributeDefinition;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetSyntaxDefinition;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.InfoType;
import com.tarvex.zephra.Syntax;
import com.tarvex.zephra.client.DirectoryBuffer;
import com.tarvex.zephra.client.DirectoryContext;
import com.tarvex.zephra.client.DirectoryIterator;
import com.tarvex.zephra.client.DirectoryObject;
import com.tarvex.zephra.client.Scan;
import java.util.List;

/** Directory names, the schema, partitions and an iterator over a listing. */
final class SchemaSection {
    private SchemaSection() {
    }

    static void run() {
        DirectoryContext context = JkrpDemo.call("create a directory context", DirectoryContext::create, c -> "created");
        if (context == null) {
            return;
        }
        int ctx = context.handle();

        NetAttributeDefinition badge = new NetAttributeDefinition(0x03, Syntax.INTEGER, 1, 999999,
                new NetAsn1ID(new byte[] {0x06, 0x0A, 0x60, (byte) 0x86, 0x48, 0x01, 0x01, 0x7F}));
        JkrpDemo.step("define attribute Badge Number", NetJNI.ZPDSDefineAttr(0, ctx, "Badge Number", badge),
                "defined");
        IntegerBuffer syntax = new IntegerBuffer();
        JkrpDemo.step("its syntax id", NetJNI.ZPDSGetSyntaxID(0, ctx, "Badge Number", syntax),
                Integer.toString(syntax.getValue()));

        DirectoryBuffer buffer = JkrpDemo.call("allocate a reply buffer", () -> DirectoryBuffer.allocate(4096), b -> "allocated");
        if (buffer != null) {
            int reply = buffer.handle();
            syntaxes(ctx, reply);
            Discovery.Tree tree = Discovery.tree(context, "names, partitions and the iterator skipped");
            if (tree != null) {
                names(ctx, tree);
                partitions(context, reply);
                iterator(context, tree);
            }
            JkrpDemo.act("free the reply buffer", buffer::close, "freed");
        }
        JkrpDemo.act("free the context", context::close, "freed");
    }

    private static void syntaxes(int ctx, int reply) {
        IntegerBuffer iteration = new IntegerBuffer(-1);
        IntegerBuffer count = new IntegerBuffer();
        if (JkrpDemo.step("read the syntaxes", NetJNI.ZPDSReadSyntaxes(0, ctx, InfoType.ATTRIBUTE_VALUES, 1, 0,
                iteration, reply), "read") == Codes.SUCCESS
                && NetJNI.ZPDSGetSyntaxCount(0, ctx, reply, count) == Codes.SUCCESS) {
            StringBuffer name = new StringBuffer();
            NetSyntaxDefinition def = new NetSyntaxDefinition();
            for (int i = 0; i <= Syntax.INTEGER && i < count.getValue(); i++) {
                name.setLength(0);
                NetJNI.ZPDSGetSyntaxDef(0, ctx, reply, name, def);
            }
            JkrpDemo.step("syntax " + Syntax.INTEGER + " of " + count.getValue(), 0, name.toString());
        }
    }

    // An object's name abbreviated against the name context, and made whole again.
    private static void names(int ctx, Discovery.Tree tree) {
        DirectoryObject user = tree.firstOfClass("User");
        String object = user != null ? user.name() : tree.entries().get(tree.entries().size() - 1).name();
        StringBuffer abbreviated = new StringBuffer();
        if (JkrpDemo.step("abbreviated " + object, NetJNI.ZPDSAbbreviateName(0, ctx, object, abbreviated),
                abbreviated.toString()) == Codes.SUCCESS) {
            StringBuffer canonical = new StringBuffer();
            int code = NetJNI.ZPDSCanonicalizeName(0, ctx, abbreviated.toString(), canonical);
            if (JkrpDemo.step("canonical form of " + abbreviated, code, canonical.toString()) == Codes.SUCCESS) {
                JkrpDemo.check("the name it came from", canonical.toString().equalsIgnoreCase(object),
                        canonical.toString());
            }
        }
    }

    private static void partitions(DirectoryContext context, int reply) {
        int ctx = context.handle();
        String server = Discovery.preferredServer();
        if (Discovery.preferredServerObject(context) == null) {
            JkrpDemo.skip("no Server object for " + server + " in the directory: partitions skipped");
            return;
        }
        IntegerBuffer iteration = new IntegerBuffer(-1);
        if (JkrpDemo.step("partitions " + server + " holds", NetJNI.ZPDSListPartitions(0, ctx, iteration, server,
                reply), "listed") == Codes.SUCCESS) {
            IntegerBuffer count = new IntegerBuffer();
            StringBuffer name = new StringBuffer();
            NetJNI.ZPDSGetObjectCount(0, ctx, reply, count);
            NetJNI.ZPDSGetServerName(0, ctx, reply, name, count);
            StringBuffer roots = new StringBuffer();
            for (int i = 0; i < count.getValue(); i++) {
                StringBuffer root = new StringBuffer();
                IntegerBuffer type = new IntegerBuffer();
                NetJNI.ZPDSGetPartitionInfo(0, ctx, reply, root, type);
                roots.append(i == 0 ? "" : ", ").append(root).append(" (type ").append(type.getValue()).append(')');
            }
            JkrpDemo.step("  on " + name, 0, roots.length() == 0 ? "none" : roots.toString());
        }
    }

    // An iterator over the top's listing, typed down to one of its entries.
    private static void iterator(DirectoryContext context, Discovery.Tree tree) {
        List<DirectoryObject> children = tree.childrenOf(tree.top());
        DirectoryIterator iterator = JkrpDemo.call("iterator over " + tree.top(), () -> context.iterate(tree.top()),
                it -> "created");
        if (iterator == null) {
            return;
        }
        JkrpDemo.call("entries it holds", iterator::count, String::valueOf);
        if (children.isEmpty()) {
            JkrpDemo.skip("nothing below " + tree.top() + ": typing down skipped");
        } else {
            String[] part = Discovery.firstPart(children.get(children.size() / 2).name());
            int[] position = new int[1];
            iterator.typeDown(part[0], part[1]);
            JkrpDemo.step("type down to " + part[1], NetJNI.ZPDSItrGetPosition(iterator.handle(), position, 0),
                    "position " + position[0]);
            JkrpDemo.call("next two entries", () -> {
                try (Scan<DirectoryObject> next = iterator.next()) {
                    return next.stream().limit(2).map(DirectoryObject::name).toList();
                }
            }, names -> String.join(", ", names));
        }
        JkrpDemo.act("destroy the iterator", iterator::close, "destroyed");
    }
}
