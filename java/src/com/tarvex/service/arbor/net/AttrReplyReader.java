package com.tarvex.service.arbor.net;

import com.tarvex.service.session.net.NetAttrRecord;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.HashMap;

/**
 * The attribute records of one directory read, made in Java from the reply bytes: the bulk read
 * native hands each reply buffer over once and stores what this makes. The records, their values,
 * classes and order are those the native record readers make from the same bytes.
 *
 * <p>Only a reply the native readers read without a diagnostic is read here. At the first check
 * that fails (a count, length or field beyond the reply, a stream value that carries bytes)
 * {@link #read} gives -1, and the native reads the whole reply again itself, so that its
 * diagnostics and its code stay what they were. Every read is bounded by the buffer's limit.
 *
 * <p>One reader serves one native call; it keeps the String of each of the first 64 distinct
 * attribute names and gives it to every record of that name, as the native readers do.
 */
final class AttrReplyReader {
    private static final int SYNTAX_COUNT = 28;
    private static final int SHARED_NAMES = 64;
    private static final long UINT = 0xFFFFFFFFL;

    /** Off: every reply is left to the native readers (tests compare the two). */
    private static boolean enabled = true;

    private final int infoType;
    private final Object[] out;
    private final HashMap<String, String> names = new HashMap<>();

    private ByteBuffer in;
    private int limit;
    private int skew;
    private int p;
    private boolean failed;

    /** Called by the native: records of the info type, stored into out. */
    private AttrReplyReader(int infoType, Object[] out) {
        this.infoType = infoType;
        this.out = out;
    }

    /**
     * Reads count records of one reply from position on, storing them into out in reverse from
     * index stored (the reply's last record at stored). skew: the address of byte 0 modulo 4,
     * since values are aligned by address. The buffer is valid only during the call.
     *
     * @return the position after the last record, or -1 when the native readers must read the reply
     */
    private int read(ByteBuffer reply, int skew, int position, int count, int stored) {
        if (!enabled) {
            return -1;
        }
        in = reply.order(ByteOrder.LITTLE_ENDIAN);
        limit = reply.limit();
        this.skew = skew;
        p = position;
        failed = false;
        try {
            for (int i = 0; i < count; i++) {
                NetAttrRecord record = record();
                if (record == null || failed) {
                    return -1;
                }
                out[stored + count - 1 - i] = record;
            }
            return p;
        } catch (RuntimeException e) {
            return -1;  // the native readers say what is wrong with the reply
        } finally {
            in = null;
        }
    }

    private NetAttrRecord record() {
        if (infoType != 0 && infoType != 1) {
            return new NetAttrRecord();
        }
        int start = p;
        align();
        int syntaxId = infoType == 1 ? u32() : 0;
        String name = name();
        if (failed) {
            return null;
        }
        if (infoType == 0) {
            return new NetAttrRecord(name, 0, null);
        }
        align();
        long count = u32() & UINT;
        boolean known = syntaxId >= 0 && syntaxId < SYNTAX_COUNT;
        // Known values take at least 4 bytes each; unknown ones none, but at most one per byte of
        // the record's room.
        if (failed || (known ? count > room() / 4 : count > (start < limit ? limit - start : 0))) {
            return null;
        }
        NetAttributeValue[] values = new NetAttributeValue[(int) count];
        for (int v = 0; v < values.length; v++) {
            align();
            values[v] = known ? value(syntaxId) : new NetAttributeValue();
            if (failed) {
                return null;
            }
        }
        return new NetAttrRecord(name, syntaxId, values);
    }

    private String name() {
        String text = string();
        if (text == null) {
            return null;
        }
        String shared = names.get(text);
        if (shared != null) {
            return shared;
        }
        if (names.size() < SHARED_NAMES) {
            names.put(text, text);
        }
        return text;
    }

    /** One value of a known syntax, its fields read in their wire order. */
    private NetAttributeValue value(int syntaxId) {
        align();
        switch (syntaxId) {
            case 0: {
                u32();
                String attributeName = string();
                align();
                int id = u32();
                return new NetUnknown(attributeName, id, block());
            }
            case 1:
                return new NetDistinguishedName(string());
            case 2:
                return new NetCaseExactString(string());
            case 3:
                return new NetCaseIgnoreString(string());
            case 4:
                return new NetPrintableString(string());
            case 5:
                return new NetNumericString(string());
            case 6:
                u32();
                return new NetCaseIgnoreList(strings());
            case 7:
                u32();
                return new NetBoolean(u8() != 0);
            case 8:
                u32();
                return new NetInteger(u32());
            case 9:
                return new NetOctetString(block());
            case 10:
                return new NetTelephoneNumber(string());
            case 11: {
                u32();
                String telephoneNumber = string();
                align();
                int bitCount = u32();
                return new NetFAXNumber(telephoneNumber, bitCount, block());
            }
            case 12: {
                u32();
                int type = u32();
                return new NetNetAddress(type, block());
            }
            case 13:
                u32();
                return new NetOctetList(blocks());
            case 14: {
                u32();
                int type = u32();
                return new NetEMailAddress(type, string());
            }
            case 15: {
                u32();
                int nameSpaceType = u32();
                String volumeName = string();
                align();
                return new NetPath(nameSpaceType, volumeName, string());
            }
            case 16: {
                u32();
                String serverName = string();
                align();
                int replicaType = u32();
                int replicaNumber = u32();
                return new NetReplicaPointer(serverName, replicaType, replicaNumber, addresses());
            }
            case 17: {
                u32();
                String protectedAttrName = string();
                align();
                String subjectName = string();
                align();
                return new NetObjectACL(protectedAttrName, subjectName, u32());
            }
            case 18:
                u32();
                return new NetPostalAddress(strings());
            case 19: {
                u32();
                long wholeSeconds = u32() & UINT;
                int replicaNumber = u16();
                return new NetTimestamp(wholeSeconds, replicaNumber, u16());
            }
            case 20:
                return new NetClassName(string());
            case 21:
                // A stream value that carries bytes is reported by the native reader.
                if (u32() != 0) {
                    failed = true;
                }
                return new NetStream();
            case 22:
                u32();
                return new NetCounter(u32());
            case 23: {
                u32();
                int remoteId = u32();
                return new NetBackLink(remoteId, string());
            }
            case 24:
                u32();
                return new NetTime(u32());
            case 25: {
                u32();
                int level = u32();
                int interval = u32();
                return new NetTypedName(string(), level, interval);
            }
            case 26: {
                u32();
                int amount = u32();
                return new NetHold(string(), amount);
            }
            default:
                u32();
                return new NetInterval(u32());
        }
    }

    private String[] strings() {
        int count = count(4);
        if (count < 0) {
            return null;
        }
        String[] items = new String[count];
        for (int i = 0; i < count && !failed; i++) {
            align();
            items[i] = string();
        }
        return items;
    }

    private byte[][] blocks() {
        int count = count(4);
        if (count < 0) {
            return null;
        }
        byte[][] items = new byte[count][];
        for (int i = 0; i < count && !failed; i++) {
            align();
            items[i] = block();
        }
        return items;
    }

    private NetNetAddress[] addresses() {
        int count = count(8);
        if (count < 0) {
            return null;
        }
        NetNetAddress[] items = new NetNetAddress[count];
        for (int i = 0; i < count && !failed; i++) {
            align();
            int type = u32();
            items[i] = new NetNetAddress(type, block());
        }
        return items;
    }

    /** A list's count, when the room holds that many items of itemSize bytes; else -1. */
    private int count(int itemSize) {
        long count = u32() & UINT;
        if (failed || count > room() / itemSize) {
            failed = true;
            return -1;
        }
        return (int) count;
    }

    /** A counted UTF-16 string with its terminator: length / 2 - 1 units, all length bytes consumed. */
    private String string() {
        long length = u32() & UINT;
        if (failed || length > room()) {
            failed = true;
            return null;
        }
        int start = p;
        p += (int) length;
        int units = length >= 2 ? (int) (length / 2 - 1) : 0;
        char[] chars = new char[units];
        for (int i = 0; i < units; i++) {
            chars[i] = in.getChar(start + 2 * i);
        }
        return new String(chars);
    }

    private byte[] block() {
        long size = u32() & UINT;
        if (failed || size > room()) {
            failed = true;
            return null;
        }
        byte[] bytes = new byte[(int) size];
        in.get(p, bytes);
        p += bytes.length;
        return bytes;
    }

    private long room() {
        return p < limit ? limit - p : 0;
    }

    private void align() {
        p += (4 - ((skew + p) & 3)) & 3;
    }

    private int u32() {
        if (room() < 4) {
            return fail();
        }
        int v = in.getInt(p);
        p += 4;
        return v;
    }

    private int u16() {
        if (room() < 2) {
            return fail();
        }
        int v = in.getShort(p) & 0xFFFF;
        p += 2;
        return v;
    }

    private int u8() {
        if (room() < 1) {
            return fail();
        }
        return in.get(p++);
    }

    private int fail() {
        failed = true;
        p = Math.max(p, limit);
        return 0;
    }
}
