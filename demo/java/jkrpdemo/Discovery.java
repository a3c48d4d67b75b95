package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.java.lang.ObjectBuffer;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetObjectInfo;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ContextKey;
import com.tarvex.zephra.InfoType;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.SearchScope;
import java.util.ArrayList;
import java.util.List;

/**
 * What a section shows, found through the natives: the preferred server, its users and volumes,
 * and the objects of the directory below the top of the tree. Nothing here names a server, user,
 * volume or object of a particular world.
 */
final class Discovery {
    /** A bindery object found by a scan. */
    record BinderyEntry(String name, int id) {
    }

    /** The mounted volumes of a server, and how many came in each reply. */
    record Volumes(int[] numbers, String[] names, String pages) {
        boolean isEmpty() {
            return numbers.length == 0;
        }
    }

    /** A directory object found by a search. */
    record DirectoryEntry(String name, String baseClass, int attributes, int subordinates) {
        /** The object's name less its first part, or "" at the top. */
        String parent() {
            int dot = name.indexOf('.');
            return dot < 0 ? "" : name.substring(dot + 1);
        }
    }

    /** The top of the tree and the objects below it, the top first. */
    record Tree(String top, List<DirectoryEntry> entries) {
        List<DirectoryEntry> childrenOf(String container) {
            List<DirectoryEntry> children = new ArrayList<>();
            for (DirectoryEntry e : entries) {
                if (e.parent().equalsIgnoreCase(container)) {
                    children.add(e);
                }
            }
            return children;
        }

        /** The first object of that base class, or null. */
        DirectoryEntry firstOfClass(String baseClass) {
            for (DirectoryEntry e : entries) {
                if (e.baseClass().equalsIgnoreCase(baseClass)) {
                    return e;
                }
            }
            return null;
        }
    }

    static final String SUPERVISOR = "SUPERVISOR";
    // The read level (low nibble of an access level) of the supervisor.
    private static final int SUPERVISOR_LEVEL = 3;

    // Replies of a volume scan followed at most: more than 256 volume numbers would need.
    private static final int MAX_VOLUME_REPLIES = 64;

    // Replies of one search followed at most; a world larger than that is shown in part.
    private static final int MAX_SEARCH_REPLIES = 16;

    private Discovery() {
    }

    /** The requester's preferred server (the world's first server unless it names another), or null. */
    static String preferredServer() {
        StringBuffer name = new StringBuffer();
        if (ClxJNI.ZPCGetPrefServerName(name) != Codes.SUCCESS || name.length() == 0) {
            return null;
        }
        return name.toString();
    }

    /**
     * A connection to the preferred server, opened as a step of the walk; -1 when the world has
     * no server (the section is then skipped) or the open failed (a failed step).
     */
    static int openPreferred() {
        String server = preferredServer();
        if (server == null) {
            JkrpDemo.skip("no preferred server in this world: section skipped");
            return -1;
        }
        IntegerBuffer handle = new IntegerBuffer();
        if (JkrpDemo.step("connect to the preferred server",
                ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle), server) != Codes.SUCCESS) {
            return -1;
        }
        return handle.intValue();
    }

    /**
     * Logs the connection in as the bindery's supervisor (no world file sets a password), as a
     * step; false, said as a skip of what the caller names, when the server has no SUPERVISOR.
     */
    static boolean loginAsSupervisor(int conn, String skipped) {
        int code = ClxJNI.ZPLoginToFileServer(conn, SUPERVISOR, ObjectType.USER, "");
        if (code == Codes.NO_SUCH_OBJECT) {
            JkrpDemo.skip("no SUPERVISOR on this server: " + skipped);
            return false;
        }
        if (JkrpDemo.step("log in as SUPERVISOR", code, "logged in") != Codes.SUCCESS) {
            return false;
        }
        IntegerBuffer level = new IntegerBuffer();
        IntegerBuffer id = new IntegerBuffer();
        if (JkrpDemo.step("its bindery access level", CalJNI.ZPGetBinderyAccessLevel(conn, level, id),
                String.format("0x%02X, object %X", level.intValue(), id.intValue())) != Codes.SUCCESS) {
            return false;
        }
        if ((level.intValue() & 0x0F) < SUPERVISOR_LEVEL) {
            JkrpDemo.skip("SUPERVISOR is not the supervisor on this server: " + skipped);
            return false;
        }
        return true;
    }

    /** The bindery objects of a type the connection may see, in ID order. */
    static List<BinderyEntry> scanBindery(int conn, int type) {
        List<BinderyEntry> found = new ArrayList<>();
        IntegerBuffer id = new IntegerBuffer(-1);
        StringBuffer name = new StringBuffer();
        while (CalJNI.ZPScanObject(conn, "*", type, id, name, null, null, null, null) == Codes.SUCCESS) {
            found.add(new BinderyEntry(name.toString(), id.intValue()));
            name.setLength(0);
        }
        return found;
    }

    /** The users of the connection's server. */
    static List<BinderyEntry> users(int conn) {
        return scanBindery(conn, ObjectType.USER);
    }

    /** The mounted volumes of the connection's server, reply by reply; null when a scan failed. */
    static Volumes mountedVolumes(int conn, String what) {
        List<Integer> numbers = new ArrayList<>();
        List<String> names = new ArrayList<>();
        StringBuilder pages = new StringBuilder();
        int start = 0;
        int code;
        int replies = 0;
        do {
            int[][] pageNumbers = new int[1][];
            String[][] pageNames = new String[1][];
            int[] next = new int[1];
            code = CalJNI.ZPScanMountedVolumes(conn, start, pageNumbers, pageNames, next);
            if (code != Codes.SUCCESS) {
                break;
            }
            for (int i = 0; i < pageNumbers[0].length; i++) {
                numbers.add(pageNumbers[0][i]);
                names.add(pageNames[0][i]);
            }
            pages.append(pages.length() == 0 ? "" : " + ").append(pageNumbers[0].length);
            start = next[0];
        } while (start != 0 && ++replies < MAX_VOLUME_REPLIES);
        if (JkrpDemo.step(what, code, numbers.size() + " (" + pages + ")") != Codes.SUCCESS) {
            return null;
        }
        return new Volumes(numbers.stream().mapToInt(Integer::intValue).toArray(), names.toArray(new String[0]),
                pages.toString());
    }

    /** The Server object of the preferred server, or null. */
    static String preferredServerObject(int context) {
        String server = preferredServer();
        if (server == null) {
            return null;
        }
        IntegerBuffer handle = new IntegerBuffer();
        if (ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle) != Codes.SUCCESS) {
            return null;
        }
        StringBuffer dn = new StringBuffer();
        int code = NetJNI.ZPDSGetServerDN(0, context, handle.intValue(), dn);
        ClxJNI.ZPCCloseConn(handle.intValue());
        return code == Codes.SUCCESS && dn.length() > 0 ? dn.toString() : null;
    }

    /**
     * An object of the directory to start from: the context's name context, else the Server
     * object of the preferred server; null when there is neither.
     */
    static String startingPoint(int context) {
        ObjectBuffer nameContext = new ObjectBuffer();
        if (ClxJNI.ZPDSGetContext(0, context, ContextKey.NAME_CONTEXT, nameContext) == Codes.SUCCESS
                && nameContext.getValue() instanceof String name && !name.isEmpty()) {
            return name;
        }
        return preferredServerObject(context);
    }

    /**
     * The top of the tree above the starting point and every object below it, found by a search
     * of the subtree into the reply buffer; null when the world has no directory to start from,
     * said as a skip of what the caller names.
     */
    static Tree tree(int context, int reply, String skipped) {
        String start = startingPoint(context);
        if (start == null) {
            String server = preferredServer();
            JkrpDemo.skip((server == null ? "no name context and no preferred server"
                    : "no name context, and no Server object of " + server + " in the directory") + ": " + skipped);
            return null;
        }
        StringBuffer top = new StringBuffer();
        if (JkrpDemo.step("the top of the tree above " + start, NetJNI.ZPDSGetPartitionRoot(0, context, start, top),
                top.toString()) != Codes.SUCCESS) {
            return null;
        }
        List<DirectoryEntry> entries = new ArrayList<>();
        IntegerBuffer iteration = new IntegerBuffer(-1);
        int searchedInAll = 0;
        int code = Codes.SUCCESS;
        for (int replies = 0; replies < MAX_SEARCH_REPLIES; replies++) {
            IntegerBuffer searched = new IntegerBuffer();
            code = NetJNI.ZPDSSearch(0, context, top.toString(), SearchScope.SUBTREE, 0, 0, InfoType.ATTRIBUTE_NAMES,
                    1, 0, iteration, 0, searched, reply);
            if (code != Codes.SUCCESS) {
                break;
            }
            searchedInAll += searched.intValue();
            IntegerBuffer count = new IntegerBuffer();
            NetJNI.ZPDSGetObjectCount(0, context, reply, count);
            for (int i = 0; i < count.intValue(); i++) {
                StringBuffer name = new StringBuffer();
                IntegerBuffer attributes = new IntegerBuffer();
                NetObjectInfo info = new NetObjectInfo();
                if (NetJNI.ZPDSGetObjectName(0, context, reply, name, attributes, info) != Codes.SUCCESS) {
                    break;
                }
                entries.add(new DirectoryEntry(name.toString(), String.valueOf(info.getBaseClass()),
                        attributes.intValue(), info.getSubordinateCount()));
                for (int a = 0; a < attributes.intValue(); a++) {
                    NetJNI.ZPDSGetAttrName(0, context, reply, new StringBuffer(), new IntegerBuffer(), new IntegerBuffer());
                }
            }
            if (iteration.intValue() == -1) {
                break;
            }
        }
        if (JkrpDemo.step("search the subtree of " + top, code,
                entries.size() + " objects found, " + searchedInAll + " searched") != Codes.SUCCESS) {
            return null;
        }
        if (entries.isEmpty()) {
            JkrpDemo.skip("nothing found below " + top + ": " + skipped);
            return null;
        }
        return new Tree(top.toString(), entries);
    }

    /** The naming attribute and value of an object's first part: "CN=Alice.O=Zephra" gives CN and Alice. */
    static String[] firstPart(String name) {
        int dot = name.indexOf('.');
        String part = dot < 0 ? name : name.substring(0, dot);
        int equals = part.indexOf('=');
        return equals < 0 ? new String[] {"CN", part} : new String[] {part.substring(0, equals), part.substring(equals + 1)};
    }
}
