package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAsn1ID;
import com.tarvex.service.session.net.NetAttributeDefinition;
import com.tarvex.service.session.net.NetJNI;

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

        int[] iterator = new int[1];
        if (JkrpDemo.step("iterator over O=Zephra",
                NetJNI.ZPDSItrCreateList(0, ctx, "O=Zephra", null, null, 0, 0, iterator),
                "iterator " + iterator[0]) == 0) {
            int[] count = new int[1];
            JkrpDemo.step("entries it holds", NetJNI.ZPDSItrCount(iterator[0], 0, 0, 0, count),
                    Integer.toString(count[0]));
            int[] position = new int[1];
            NetJNI.ZPDSItrTypeDown(iterator[0], "CN", "ZEPHRA2", 0);
            JkrpDemo.step("type down to ZEPHRA2", NetJNI.ZPDSItrGetPosition(iterator[0], position, 0),
                    "position " + position[0]);
            JkrpDemo.step("destroy the iterator", NetJNI.ZPDSItrDestroy(iterator[0]), "destroyed");
        }
        JkrpDemo.step("free the context", ClxJNI.ZPDSFreeContext(0, ctx), "freed");
    }
}
