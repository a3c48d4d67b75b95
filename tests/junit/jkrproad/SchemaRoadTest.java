package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.io.EndianInputStream;
import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAsn1ID;
import com.tarvex.service.session.net.NetAttributeDefinition;
import com.tarvex.service.session.net.NetClassDefinition;
import com.tarvex.service.session.net.NetIterationHandle;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetObjectInfo;
import com.tarvex.service.session.net.NetSyntaxDefinition;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.Syntax;
import com.tarvex.zephra.sim.World;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The directory's schema, its partitions and an iterator over a listing. */
class SchemaRoadTest {
    private static final int OP_DEFINE_CLASS = 14;
    private static final int OP_READ_CLASS_DEF = 15;
    private static final NetAsn1ID BADGE_ID =
            new NetAsn1ID(new byte[] {0x06, 0x0A, 0x60, (byte) 0x86, 0x48, 0x01, 0x01, 0x7F});

    private int context;
    private int reply;

    @BeforeEach
    void contextAndReplyBuffer() {
        World.reset();
        int[] unused = new int[1];
        int[] created = new int[1];
        assertEquals(0, ClxJNI.ZPDSCreateContextHandle(unused, created));
        context = created[0];
        reply = buffer(0);
    }

    @AfterEach
    void freeReplyAndContext() {
        assertEquals(0, NetJNI.ZPDSFreeBuf(reply));
        assertEquals(0, ClxJNI.ZPDSFreeContext(0, context));
    }

    private int buffer(int operation) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSAllocBuf(4096, handle));
        if (operation != 0) {
            assertEquals(0, NetJNI.ZPDSInitBuf(0, context, operation, handle.intValue()));
        }
        return handle.intValue();
    }

    private List<String> objectNames() {
        IntegerBuffer count = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSGetObjectCount(0, context, reply, count));
        List<String> names = new ArrayList<>();
        for (int i = 0; i < count.intValue(); i++) {
            StringBuffer name = new StringBuffer();
            assertEquals(0, NetJNI.ZPDSGetObjectName(0, context, reply, name, new IntegerBuffer(), new NetObjectInfo()));
            names.add(name.toString());
        }
        return names;
    }

    @Test
    void anAttributeAndAClassDefinedReadBackAndRemoved() {
        NetAttributeDefinition badge = new NetAttributeDefinition(0x1, Syntax.INTEGER, 1, 999999, BADGE_ID);
        assertEquals(0, NetJNI.ZPDSDefineAttr(0, context, "Badge Number", badge));
        IntegerBuffer syntax = new IntegerBuffer(-1);
        assertEquals(0, NetJNI.ZPDSGetSyntaxID(0, context, "Badge Number", syntax));
        assertEquals(Syntax.INTEGER, syntax.intValue());

        // Super classes, containment, naming, mandatory and optional attributes, in that order.
        int items = buffer(OP_DEFINE_CLASS);
        String[][] lists = {{"Top"}, {"Organizational Unit"}, {"CN"}, {"CN"}, {"Badge Number"}};
        for (String[] list : lists) {
            assertEquals(0, NetJNI.ZPDSBeginClassItem(0, context, items));
            for (String item : list) {
                assertEquals(0, NetJNI.ZPDSPutClassItem(0, context, items, item));
            }
        }
        assertEquals(0, NetJNI.ZPDSDefineClass(0, context, "Badge Holder", new NetClassDefinition(0x2, BADGE_ID), items));
        assertEquals(0, NetJNI.ZPDSFreeBuf(items));

        int names = buffer(OP_READ_CLASS_DEF);
        assertEquals(0, NetJNI.ZPDSPutClassName(0, context, names, "Badge Holder"));
        byte[] definitions = new byte[1024];
        NetIterationHandle iteration = new NetIterationHandle();
        assertEquals(0, NetJNI.ZPDSReadClassDef(0, context, 3, 0, names, iteration, definitions));
        assertEquals(0, NetJNI.ZPDSFreeBuf(names));
        assertTrue(iteration.isComplete());
        EndianInputStream in = new EndianInputStream(definitions);
        assertEquals(1, in.readLoHiInt());
        assertEquals("Badge Holder", Replies.string(in));
        assertEquals(0x2, in.readLoHiInt(), "class flags");
        assertEquals(32, in.readLoHiInt(), "id length");
        int[] id = new int[32];
        for (int i = 0; i < id.length; i++) {
            id[i] = in.read();
        }
        assertEquals(0x7F, id[7]);
        for (String[] list : lists) {
            Replies.align(in);
            assertEquals(list.length, in.readLoHiInt());
            for (String item : list) {
                assertEquals(item, Replies.string(in));
            }
        }

        assertEquals(Codes.DS_NO_ACCESS, NetJNI.ZPDSRemoveAttrDef(0, context, "Badge Number"), "the class still names it");
        assertEquals(0, NetJNI.ZPDSRemoveClassDef(0, context, "Badge Holder"));
        assertEquals(0, NetJNI.ZPDSRemoveAttrDef(0, context, "Badge Number"));
        assertEquals(Codes.DS_NO_SUCH_ATTRIBUTE, NetJNI.ZPDSGetSyntaxID(0, context, "Badge Number", syntax));
    }

    @Test
    void theSyntaxesOneByOne() {
        IntegerBuffer iteration = new IntegerBuffer(-1);
        assertEquals(0, NetJNI.ZPDSReadSyntaxes(0, context, 1, 1, 0, iteration, reply));
        assertEquals(-1, iteration.intValue(), "complete in one buffer");
        IntegerBuffer count = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSGetSyntaxCount(0, context, reply, count));
        assertEquals(28, count.intValue());
        List<String> names = new ArrayList<>();
        NetSyntaxDefinition definition = new NetSyntaxDefinition();
        for (int i = 0; i < count.intValue(); i++) {
            StringBuffer name = new StringBuffer();
            assertEquals(0, NetJNI.ZPDSGetSyntaxDef(0, context, reply, name, definition));
            names.add(name.toString());
        }
        assertEquals("Integer", names.get(Syntax.INTEGER));
        assertEquals(27, definition.getID(), "the last one read");
    }

    @Test
    void thePartitionsAServerHolds() {
        IntegerBuffer iteration = new IntegerBuffer(-1);
        assertEquals(0, NetJNI.ZPDSListPartitions(0, context, iteration, "ZEPHRA1", reply));
        IntegerBuffer count = new IntegerBuffer();
        assertEquals(0, NetJNI.ZPDSGetObjectCount(0, context, reply, count));
        assertEquals(1, count.intValue(), "one server");
        StringBuffer server = new StringBuffer();
        assertEquals(0, NetJNI.ZPDSGetServerName(0, context, reply, server, count));
        assertEquals("CN=ZEPHRA1.O=Zephra", server.toString());
        List<String> held = new ArrayList<>();
        for (int i = 0; i < count.intValue(); i++) {
            StringBuffer root = new StringBuffer();
            IntegerBuffer type = new IntegerBuffer(-1);
            assertEquals(0, NetJNI.ZPDSGetPartitionInfo(0, context, reply, root, type));
            held.add(root + " " + type.intValue());
        }
        assertEquals(List.of("O=Zephra 0", "OU=Staff.O=Zephra 2"), held);

        World.failNext("ZPDSListPartitions", -601);
        iteration.setValue(77);
        assertEquals(-601, NetJNI.ZPDSListPartitions(0, context, iteration, "ZEPHRA1", reply));
        assertEquals(-1, iteration.intValue(), "a failure leaves -1");
    }

    @Test
    void anIteratorWalksAListing() {
        int[] iterator = {0};
        assertEquals(0, NetJNI.ZPDSItrCreateList(0, context, "O=Zephra", null, null, 0, 0, iterator));
        int[] entries = {-1};
        assertEquals(0, NetJNI.ZPDSItrCount(iterator[0], 0, 0, 0, entries));
        assertEquals(6, entries[0]);
        assertTrue(NetJNI.ZPDSItrAtFirst(iterator[0]));

        assertEquals(0, NetJNI.ZPDSItrTypeDown(iterator[0], "CN", "zephra2", 0));
        int[] position = {-1};
        assertEquals(0, NetJNI.ZPDSItrGetPosition(iterator[0], position, 0));
        assertEquals(4, position[0]);
        assertEquals(0, NetJNI.ZPDSItrGetNext(iterator[0], 2, 0, new NetIterationHandle(), reply));
        assertEquals(List.of("CN=ZEPHRA2.O=Zephra", "CN=ZEPHRA3.O=Zephra"), objectNames());
        assertTrue(NetJNI.ZPDSItrAtEOF(iterator[0]));

        assertEquals(0, NetJNI.ZPDSItrSetPosition(iterator[0], 0, 0));
        assertEquals(0, NetJNI.ZPDSItrGetNext(iterator[0], 3, 0, new NetIterationHandle(), reply));
        assertEquals(List.of("CN=Admin.O=Zephra", "CN=Samples.O=Zephra", "OU=Staff.O=Zephra"), objectNames());
        assertEquals(0, NetJNI.ZPDSItrDestroy(iterator[0]));
    }
}
