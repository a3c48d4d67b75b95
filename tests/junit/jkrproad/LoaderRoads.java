package jkrproad;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.service.session.net.NetEntryInfoEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.zephra.InfoType;
import com.tarvex.zephra.sim.World;

/**
 * What one class loader does with the library, loaded through that loader (ClassLoaderLoopRoadTest):
 * the world, a connection and the bindery, and the bulk reads through both enumerator caches and
 * both struct natives.
 */
public final class LoaderRoads {
    private LoaderRoads() {
    }

    private static void check(boolean ok, String what) {
        if (!ok) throw new IllegalStateException(what);
    }

    /** Runs every road once; throws when one fails. */
    public static void run() {
        World.reset();
        World.record(true);
        IntegerBuffer conn = new IntegerBuffer();
        check(ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, conn) == 0, "open");
        check(ClxJNI.ZPLoginToFileServer(conn.intValue(), "SUPERVISOR", 1, "") == 0, "login");
        check(CalJNI.ZPGetObjectID(conn.intValue(), "SUPERVISOR", 1, new IntegerBuffer()) == 0, "bindery");
        check(ClxJNI.ZPCCloseConn(conn.intValue()) == 0, "close");
        check(World.calls("ZPCOpenConnByName").size() == 1, "recorded");
        int[] context = new int[1];
        check(ClxJNI.ZPDSCreateContextHandle(new int[1], context) == 0, "context");
        for (int attrCache : new int[] {NetAttrRecordEnumerator.cache(), NetJNI.JDSGetAttrRecordStruct()}) {
            Object[] result = new Object[1];
            check(NetJNI.JDSReadObjectAttributes(0, context[0], attrCache, "CN=Samples.O=Zephra",
                    InfoType.ATTRIBUTE_VALUES, 0, 512, result) == 0, "read attributes");
            check(((NetAttrRecord[]) result[0]).length > 0, "attributes");
        }
        for (int entryCache : new int[] {NetEntryInfoEnumerator.cache(), NetJNI.JDSGetEntryInfoStruct()}) {
            Object[] result = new Object[1];
            check(NetJNI.JDSListObjectEntries(0, context[0], entryCache, "O=Zephra", 4096, result) == 0, "list");
            check(((NetEntryInfo[]) result[0]).length > 0, "entries");
        }
        check(ClxJNI.ZPDSFreeContext(0, context[0]) == 0, "free context");
        World.record(false);
    }
}
