package jkrpdemo;

import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.SearchScope;
import com.tarvex.zephra.client.BinderyObject;
import com.tarvex.zephra.client.Connection;
import com.tarvex.zephra.client.DirectoryContext;
import com.tarvex.zephra.client.DirectoryObject;
import com.tarvex.zephra.client.Scan;
import com.tarvex.zephra.client.Volume;
import com.tarvex.zephra.client.ZephraException;
import java.util.ArrayList;
import java.util.List;

/**
 * What a section shows, found through the typed API: the preferred server, its users and
 * volumes, and the objects of the directory below the top of the tree. Nothing here names a
 * server, user, volume or object of a particular world.
 */
final class Discovery {
    /** The top of the tree and the objects below it, the top first. */
    record Tree(String top, List<DirectoryObject> entries) {
        List<DirectoryObject> childrenOf(String container) {
            List<DirectoryObject> children = new ArrayList<>();
            for (DirectoryObject e : entries) {
                if (parent(e.name()).equalsIgnoreCase(container)) {
                    children.add(e);
                }
            }
            return children;
        }

        /** The first object of that base class, or null. */
        DirectoryObject firstOfClass(String baseClass) {
            for (DirectoryObject e : entries) {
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

    // Objects of one search followed at most; a world larger than that is shown in part.
    private static final int MAX_SEARCH_OBJECTS = 4096;

    private Discovery() {
    }

    /** The requester's preferred server (the world's first server unless it names another), or null. */
    static String preferredServer() {
        try {
            return Connection.preferredServer();
        } catch (ZephraException e) {
            return null;
        }
    }

    /**
     * A connection to the preferred server, opened as a step of the walk; null when the world has
     * no server (the section is then skipped) or the open failed (a failed step).
     */
    static Connection openPreferred() {
        String server = preferredServer();
        if (server == null) {
            JkrpDemo.skip("no preferred server in this world: section skipped");
            return null;
        }
        return JkrpDemo.call("connect to the preferred server", () -> Connection.open(server), conn -> server);
    }

    /**
     * Logs the connection in as the bindery's supervisor (no world file sets a password), as a
     * step; false, said as a skip of what the caller names, when the server has no SUPERVISOR.
     */
    static boolean loginAsSupervisor(Connection conn, String skipped) {
        try {
            conn.login(SUPERVISOR, "");
        } catch (ZephraException e) {
            if (e.code() == Codes.NO_SUCH_OBJECT) {
                JkrpDemo.skip("no SUPERVISOR on this server: " + skipped);
                return false;
            }
            JkrpDemo.step("log in as SUPERVISOR", e.code(), "");
            return false;
        }
        JkrpDemo.step("log in as SUPERVISOR", Codes.SUCCESS, "logged in");
        Integer level = JkrpDemo.call("its bindery access level", conn::binderyAccessLevel,
                l -> String.format("0x%02X", l));
        if (level == null) {
            return false;
        }
        if ((level & 0x0F) < SUPERVISOR_LEVEL) {
            JkrpDemo.skip("SUPERVISOR is not the supervisor on this server: " + skipped);
            return false;
        }
        return true;
    }

    /** The users of the connection's server the connection may see, in ID order. */
    static List<BinderyObject> users(Connection conn) {
        return conn.scanObjects("*", ObjectType.USER).stream().toList();
    }

    /** The mounted volumes of the connection's server, as a step; null when the scan failed. */
    static List<Volume> mountedVolumes(Connection conn, String what) {
        return JkrpDemo.call(what, () -> conn.scanVolumes().stream().toList(), v -> Integer.toString(v.size()));
    }

    /** The Server object of the preferred server, or null. */
    static String preferredServerObject(DirectoryContext context) {
        String server = preferredServer();
        if (server == null) {
            return null;
        }
        try (Connection conn = Connection.open(server)) {
            String dn = context.serverObject(conn);
            return dn.isEmpty() ? null : dn;
        } catch (ZephraException e) {
            return null;
        }
    }

    /**
     * An object of the directory to start from: the context's name context, else the Server
     * object of the preferred server; null when there is neither.
     */
    static String startingPoint(DirectoryContext context) {
        try {
            String name = context.nameContext();
            if (!name.isEmpty()) {
                return name;
            }
        } catch (ZephraException e) {
            // no name context: the Server object then
        }
        return preferredServerObject(context);
    }

    /**
     * The top of the tree above the starting point and every object below it, found by a search
     * of the subtree; null when the world has no directory to start from, said as a skip of what
     * the caller names.
     */
    static Tree tree(DirectoryContext context, String skipped) {
        String start = startingPoint(context);
        if (start == null) {
            JkrpDemo.skip("no directory in this world: " + skipped);
            return null;
        }
        String top = JkrpDemo.call("the top of the tree above " + start, () -> context.partitionRoot(start), t -> t);
        if (top == null) {
            return null;
        }
        List<DirectoryObject> entries = JkrpDemo.call("search the subtree of " + top, () -> {
            try (Scan<DirectoryObject> search = context.search(top, SearchScope.SUBTREE)) {
                return search.stream().limit(MAX_SEARCH_OBJECTS).toList();
            }
        }, found -> found.size() + " objects found");
        if (entries == null) {
            return null;
        }
        if (entries.isEmpty()) {
            JkrpDemo.skip("nothing found below " + top + ": " + skipped);
            return null;
        }
        return new Tree(top, entries);
    }

    /** The object's name less its first part, or "" at the top. */
    static String parent(String name) {
        int dot = name.indexOf('.');
        return dot < 0 ? "" : name.substring(dot + 1);
    }

    /** The naming attribute and value of an object's first part: "CN=Alice.O=Zephra" gives CN and Alice. */
    static String[] firstPart(String name) {
        int dot = name.indexOf('.');
        String part = dot < 0 ? name : name.substring(0, dot);
        int equals = part.indexOf('=');
        return equals < 0 ? new String[] {"CN", part} : new String[] {part.substring(0, equals), part.substring(equals + 1)};
    }
}
