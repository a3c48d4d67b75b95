package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAsn1ID;
import com.tarvex.service.session.net.NetAttributeDefinition;
import com.tarvex.service.session.net.NetIterationHandle;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetObjectInfo;
import com.tarvex.service.session.net.NetSyntaxDefinition;

/** Directory names, the schema, partitions and an iterator over a listing. */
final class SchemaSection {
    private SchemaSection() {
    }

    static void run() {
        int[] unused = new int[1];
        int[] context = new int[1];
        if (JkrpDemo.step("create a directory context", ClxJNI.ZPDSCreateContextHandle(unused, context),
                "context " + context[0]) != 0) {
            return;
        }
        int ctx = context[0];

        StringBuffer canonical = new StringBuffer();
        JkrpDemo.step("canonical form of Alice", NetJNI.ZPDSCanonicalizeName(0, ctx, "Alice", canonical),
                canonical.toString());
        StringBuffer abbreviated = new StringBuffer();
        JkrpDemo.step("abbreviated CN=Admin.O=Zephra",
                NetJNI.ZPDSAbbreviateName(0, ctx, "CN=Admin.O=Zephra", abbreviated), abbreviated.toString());

        NetAttributeDefinition badge = new NetAttributeDefinition(0x03, 8, 1, 999999,
                new NetAsn1ID(new byte[] {0x06, 0x0A, 0x60, (byte) 0x86, 0x48, 0x01, 0x01, 0x7F}));
        JkrpDemo.step("define attribute Badge Number", NetJNI.ZPDSDefineAttr(0, ctx, "Badge Number", badge),
                "defined");
        IntegerBuffer syntax = new IntegerBuffer();
        JkrpDemo.step("its syntax id", NetJNI.ZPDSGetSyntaxID(0, ctx, "Badge Number", syntax),
                Integer.toString(syntax.getValue()));

        IntegerBuffer buffer = new IntegerBuffer();
        if (JkrpDemo.step("allocate a reply buffer", NetJNI.ZPDSAllocBuf(4096, buffer), "buffer " + buffer.getValue())
                != 0) {
            return;
        }
        int reply = buffer.getValue();
        IntegerBuffer iteration = new IntegerBuffer(-1);
        IntegerBuffer count = new IntegerBuffer();
        if (JkrpDemo.step("read the syntaxes", NetJNI.ZPDSReadSyntaxes(0, ctx, 1, 1, 0, iteration, reply), "read")
                == 0 && NetJNI.ZPDSGetSyntaxCount(0, ctx, reply, count) == 0) {
            StringBuffer name = new StringBuffer();
            NetSyntaxDefinition def = new NetSyntaxDefinition();
            for (int i = 0; i <= 8; i++) {
                name.setLength(0);
                NetJNI.ZPDSGetSyntaxDef(0, ctx, reply, name, def);
            }
            JkrpDemo.step("syntax 8 of " + count.getValue(), 0, name.toString());
        }

        if (JkrpDemo.step("partitions ZEPHRA1 holds", NetJNI.ZPDSListPartitions(0, ctx, iteration, "ZEPHRA1", reply),
                "listed") == 0) {
            StringBuffer server = new StringBuffer();
            NetJNI.ZPDSGetObjectCount(0, ctx, reply, count);
            NetJNI.ZPDSGetServerName(0, ctx, reply, server, count);
            StringBuffer roots = new StringBuffer();
            for (int i = 0; i < count.getValue(); i++) {
                StringBuffer root = new StringBuffer();
                IntegerBuffer type = new IntegerBuffer();
                NetJNI.ZPDSGetPartitionInfo(0, ctx, reply, root, type);
                roots.append(i == 0 ? "" : ", ").append(root).append(" (type ").append(type.getValue()).append(')');
            }
            JkrpDemo.step("  on " + server, 0, roots.toString());
        }

        int[] iterator = new int[1];
        if (JkrpDemo.step("iterator over O=Zephra",
                NetJNI.ZPDSItrCreateList(0, ctx, "O=Zephra", null, null, 0, 0, iterator),
                "iterator " + iterator[0]) == 0) {
            int[] entries = new int[1];
            JkrpDemo.step("entries it holds", NetJNI.ZPDSItrCount(iterator[0], 0, 0, 0, entries),
                    Integer.toString(entries[0]));
            int[] position = new int[1];
            NetJNI.ZPDSItrTypeDown(iterator[0], "CN", "ZEPHRA2", 0);
            JkrpDemo.step("type down to ZEPHRA2", NetJNI.ZPDSItrGetPosition(iterator[0], position, 0),
                    "position " + position[0]);
            NetIterationHandle handle = new NetIterationHandle();
            if (JkrpDemo.step("next two entries", NetJNI.ZPDSItrGetNext(iterator[0], 2, 0, handle, reply), "fetched")
                    == 0 && NetJNI.ZPDSGetObjectCount(0, ctx, reply, count) == 0) {
                StringBuffer names = new StringBuffer();
                for (int i = 0; i < count.getValue(); i++) {
                    StringBuffer name = new StringBuffer();
                    NetJNI.ZPDSGetObjectName(0, ctx, reply, name, new IntegerBuffer(), new NetObjectInfo());
                    names.append(i == 0 ? "" : ", ").append(name);
                }
                JkrpDemo.step("  they are", 0, names.toString());
            }
            JkrpDemo.step("destroy the iterator", NetJNI.ZPDSItrDestroy(iterator[0]), "destroyed");
        }
        JkrpDemo.step("free the reply buffer", NetJNI.ZPDSFreeBuf(reply), "freed");
        JkrpDemo.step("free the context", ClxJNI.ZPDSFreeContext(0, ctx), "freed");
    }
}
