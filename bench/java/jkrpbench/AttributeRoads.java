package jkrpbench;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.arbor.net.NetBoolean;
import com.tarvex.service.arbor.net.NetCaseIgnoreString;
import com.tarvex.service.arbor.net.NetClassName;
import com.tarvex.service.arbor.net.NetDistinguishedName;
import com.tarvex.service.arbor.net.NetEMailAddress;
import com.tarvex.service.arbor.net.NetInteger;
import com.tarvex.service.arbor.net.NetNetAddress;
import com.tarvex.service.arbor.net.NetTelephoneNumber;
import com.tarvex.service.arbor.net.NetTime;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetMemory;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Map;

/**
 * One prepared read reply turned into NetAttrRecord[] four ways: the bulk native, a minimal
 * hand-written native builder, a Java loop over the per-item natives, and a pure-Java parse of
 * the reply bytes. A reply holds records of one syntax with one value each (Integer, String), or
 * the attributes of a user object (OBJECT: ten names, nine syntaxes, one to four values), which
 * only the bulk native and the pure-Java parse read. Every road gives the records in the order
 * the bulk read does: the reply's last record first.
 */
final class AttributeRoads {
    static final int INTEGER = 8;
    static final int CASE_IGNORE_STRING = 3;
    /** Not a syntax: the user object of attr_bench.h. */
    static final int OBJECT = -1;

    private static final String OBJECT_NAME = "CN=Admin.O=Zephra";
    private static final int CONTEXT = 1;
    private static final int REPLY_SIZE = 65536;

    private final int records;
    private final int shape;
    private final byte[] reply;
    private final int cache = NetAttrRecordEnumerator.cache();
    private final Object[] result = new Object[1];

    /** Stubs the client with a reply of `records` values of the syntax. */
    AttributeRoads(int records, int syntaxId) {
        this.records = records;
        this.shape = syntaxId;
        this.reply = Floor.stubAttributeReply(records, syntaxId);
    }

    NetAttrRecord[] bulk() {
        check(NetJNI.JDSReadObjectAttributes(0, CONTEXT, cache, OBJECT_NAME, 1, 0, REPLY_SIZE, result),
                "JDSReadObjectAttributes");
        NetAttrRecord[] out = (NetAttrRecord[]) result[0];
        result[0] = null;
        return out;
    }

    NetAttrRecord[] handBuilt() {
        return Floor.handBuiltAttributes();
    }

    /** The read as Java code writes it with the per-item natives, value areas in NetMemory blocks. */
    NetAttrRecord[] perItem() {
        IntegerBuffer buffer = new IntegerBuffer();
        check(NetJNI.ZPDSAllocBuf(REPLY_SIZE, buffer), "ZPDSAllocBuf");
        int reply = buffer.getValue();
        try {
            IntegerBuffer iteration = new IntegerBuffer(-1);
            check(NetJNI.ZPDSRead(0, CONTEXT, OBJECT_NAME, 1, 1, 0, iteration, reply), "ZPDSRead");
            if (iteration.getValue() != -1) {
                throw new IllegalStateException("the reply came in more than one buffer");
            }
            IntegerBuffer count = new IntegerBuffer(), valueCount = new IntegerBuffer();
            IntegerBuffer syntax = new IntegerBuffer(), size = new IntegerBuffer();
            StringBuffer name = new StringBuffer();
            check(NetJNI.ZPDSGetAttrCount(0, CONTEXT, reply, count), "ZPDSGetAttrCount");
            NetAttrRecord[] out = new NetAttrRecord[count.getValue()];
            for (int i = 0; i < out.length; i++) {
                name.setLength(0);
                check(NetJNI.ZPDSGetAttrName(0, CONTEXT, reply, name, valueCount, syntax), "ZPDSGetAttrName");
                int syntaxId = syntax.getValue();
                NetAttributeValue[] values = new NetAttributeValue[valueCount.getValue()];
                for (int v = 0; v < values.length; v++) {
                    check(NetJNI.ZPDSComputeAttrValSize(0, CONTEXT, reply, syntaxId, size), "ZPDSComputeAttrValSize");
                    NetMemory area = new NetMemory(size.getValue());
                    int rc = NetJNI.ZPDSGetAttrVal(0, CONTEXT, reply, syntaxId, area);
                    if (rc != 0) {
                        area.free();
                        check(rc, "ZPDSGetAttrVal");
                    }
                    values[v] = fromRecord(syntaxId, area.getByteArray());
                }
                out[out.length - 1 - i] = new NetAttrRecord(name.toString(), syntaxId, values);
            }
            return out;
        } finally {
            NetJNI.ZPDSFreeBuf(reply);
        }
    }

    /** A value from the client's in-memory record: a 32-bit int, or a zero-terminated string. */
    private static NetAttributeValue fromRecord(int syntaxId, byte[] record) {
        if (syntaxId == INTEGER) {
            return new NetInteger(ByteBuffer.wrap(record).order(ByteOrder.LITTLE_ENDIAN).getInt(0));
        }
        int end = 0;
        while (end + 1 < record.length && (record[end] | record[end + 1]) != 0) {
            end += 2;
        }
        return new NetCaseIgnoreString(new String(record, 0, end, StandardCharsets.UTF_16LE));
    }

    /** The reply bytes parsed in Java: little-endian, records and values on 4-byte boundaries. */
    NetAttrRecord[] pureJava() {
        ByteBuffer in = ByteBuffer.wrap(reply).order(ByteOrder.LITTLE_ENDIAN);
        NetAttrRecord[] out = new NetAttrRecord[in.getInt(0)];
        int p = 4;
        for (int i = 0; i < out.length; i++) {
            p = align(p);
            int syntaxId = in.getInt(p);
            int length = in.getInt(p + 4);
            String name = text(p + 8, length);
            p = align(p + 8 + length);
            NetAttributeValue[] values = new NetAttributeValue[in.getInt(p)];
            p += 4;
            for (int v = 0; v < values.length; v++) {
                p = align(p);
                length = in.getInt(p);
                p += 4;
                values[v] = value(in, syntaxId, p, length);
                p += length;
            }
            out[out.length - 1 - i] = new NetAttrRecord(name, syntaxId, values);
        }
        return out;
    }

    /** The value of `length` bytes at p (after its length) of one of the syntaxes the replies hold. */
    private NetAttributeValue value(ByteBuffer in, int syntaxId, int p, int length) {
        switch (syntaxId) {
            case INTEGER:
                return new NetInteger(in.getInt(p));
            case 24:
                return new NetTime(in.getInt(p));
            case 7:
                return new NetBoolean(reply[p] != 0);
            case CASE_IGNORE_STRING:
                return new NetCaseIgnoreString(text(p, length));
            case 1:
                return new NetDistinguishedName(text(p, length));
            case 10:
                return new NetTelephoneNumber(text(p, length));
            case 20:
                return new NetClassName(text(p, length));
            case 12:
                return new NetNetAddress(in.getInt(p), Arrays.copyOfRange(reply, p + 8, p + 8 + in.getInt(p + 4)));
            case 14:
                return new NetEMailAddress(in.getInt(p), text(p + 8, in.getInt(p + 4)));
            default:
                throw new IllegalStateException("no pure-Java reader for syntax " + syntaxId);
        }
    }

    private static int align(int p) {
        return (p + 3) & ~3;
    }

    /** A counted string of `length` bytes: length / 2 - 1 units, the last being the terminator. */
    private String text(int p, int length) {
        return new String(reply, p, Math.max(0, length / 2 - 1) * 2, StandardCharsets.UTF_16LE);
    }

    /** Throws unless every road gives the same records: names, syntax ids, values, order. */
    void requireSameResults() {
        NetAttrRecord[] expected = bulk();
        if (expected.length != records) {
            throw new IllegalStateException("the bulk read gave " + expected.length + " records, not " + records);
        }
        if (shape != OBJECT) {
            same("hand-built", expected, handBuilt());
            same("per-item", expected, perItem());
        }
        same("pure-Java", expected, pureJava());
    }

    private static void same(String road, NetAttrRecord[] expected, NetAttrRecord[] got) {
        if (got.length != expected.length) {
            throw new IllegalStateException(road + " gave " + got.length + " records, the bulk read " + expected.length);
        }
        for (int i = 0; i < got.length; i++) {
            NetAttrRecord e = expected[i], g = got[i];
            if (!e.getName().equals(g.getName()) || e.getSyntaxId() != g.getSyntaxId()
                    || !Arrays.equals(e.getValues(), g.getValues()) || !sameClasses(e.getValues(), g.getValues())) {
                throw new IllegalStateException(road + " differs at record " + i + ": " + g + " against " + e);
            }
        }
    }

    private static boolean sameClasses(NetAttributeValue[] a, NetAttributeValue[] b) {
        for (int i = 0; i < a.length; i++) {
            if (a[i].getClass() != b[i].getClass()) {
                return false;
            }
        }
        return true;
    }

    /**
     * The native heap and the handle table around bulk reads whose reply the client puts on the
     * heap: medians of what is left after a read, of the heap's growth up to the reply's release
     * (every record built), and of that growth beyond the reply's own heap block.
     */
    void measureMemory(Map<String, Double> out, String key) {
        Floor.replyOnHeap(true);
        try {
            // Enough reads that the JIT has compiled the Java reader: the compiler's own native
            // memory is not the read's.
            for (int w = 0; w < 60; w++) {
                bulk();
            }
            int runs = 9;
            double[] left = new double[runs], handles = new double[runs], peak = new double[runs];
            double[] beyond = new double[runs];
            for (int r = 0; r < runs; r++) {
                long heap = Floor.nativeHeapInUse();
                int live = Floor.liveHandles();
                bulk();
                left[r] = Floor.nativeHeapInUse() - heap;
                handles[r] = Floor.liveHandles() - live;
                peak[r] = Floor.heapAtRelease() - heap;
                beyond[r] = peak[r] - Floor.replyBlockBytes();
            }
            out.put("heapLeft." + key, Bench.median(left));
            out.put("handlesLeft." + key, Bench.median(handles));
            out.put("heapPeak." + key, Bench.median(peak));
            out.put("heapBeyondReply." + key, Bench.median(beyond));
            out.put("reply." + key, (double) Floor.replyBytes());
        } finally {
            Floor.replyOnHeap(false);
        }
    }

    private static void check(int rc, String what) {
        if (rc != 0) {
            throw new IllegalStateException(what + " returned " + rc);
        }
    }
}
