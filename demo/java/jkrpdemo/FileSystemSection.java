package jkrpdemo;

import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.TrusteeScan;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.NameSpace;
import com.tarvex.zephra.client.BinderyObject;
import com.tarvex.zephra.client.Connection;
import com.tarvex.zephra.client.Scan;
import com.tarvex.zephra.client.Volume;
import com.tarvex.zephra.client.ZephraException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;

/**
 * The file system of the preferred server: a volume found by number, the first file below its
 * root in two name spaces, a scan of its directory, an extended attribute, trustees and rights.
 */
final class FileSystemSection {
    // Directories looked into while seeking a file.
    private static final int MAX_DIRECTORIES = 32;

    private FileSystemSection() {
    }

    static void run() {
        Connection conn = Discovery.openPreferred();
        if (conn == null) {
            return;
        }
        walk(conn);
        JkrpDemo.act("close it", conn::close, "closed");
    }

    private static void walk(Connection connection) {
        List<Volume> volumes = Discovery.mountedVolumes(connection, "its mounted volumes");
        if (volumes == null) {
            return;
        }
        if (volumes.isEmpty()) {
            JkrpDemo.skip("no mounted volume on this server: section skipped");
            return;
        }
        int conn = connection.handle();
        // The first volume with long names, else the first.
        Volume chosen = volumes.get(0);
        boolean longNames = false;
        for (Volume v : volumes) {
            if (carriesLongNames(conn, v.number())) {
                chosen = v;
                longNames = true;
                break;
            }
        }
        int number = chosen.number();
        boolean withLongNames = longNames;
        String name = JkrpDemo.call("volume " + number + " by number", () -> connection.volumeName(number),
                n -> n + (withLongNames ? ", with long names" : ", DOS names only"));
        if (name == null) {
            return;
        }
        int nameSpace = longNames ? NameSpace.LONG : NameSpace.DOS;

        String root = name + ":";
        Deque<String> directories = new ArrayDeque<>();
        directories.add(root);
        String file = null;
        String parent = null;
        List<String> listing = new ArrayList<>();
        // The first file, or with long names the first whose name DOS could not hold.
        boolean done = false;
        for (int seen = 0; seen < MAX_DIRECTORIES && !done && !directories.isEmpty(); seen++) {
            String directory = directories.poll();
            List<String> names = new ArrayList<>();
            String found = null;
            try (Scan<NSEntryInfo> entries = connection.scanEntries(below(directory, "*"), nameSpace)) {
                for (NSEntryInfo info : entries) {
                    names.add(info.entryName);
                    if (info.isDirectory()) {
                        directories.add(below(directory, info.entryName));
                    } else if (found == null && (file == null || !isDosName(info.entryName))) {
                        found = info.entryName;
                    }
                }
            } catch (ZephraException e) {
                JkrpDemo.step("scan " + below(directory, "*"), e.code(), "");
            }
            if (found != null) {
                file = below(directory, found);
                parent = directory;
                listing = names;
                done = !longNames || !isDosName(found);
            }
        }
        if (file == null) {
            JkrpDemo.skip("no file on " + root + ": the entry steps skipped");
            return;
        }
        JkrpDemo.step("scan " + below(parent, "*"), 0, String.join(", ", listing));

        String path = file;
        JkrpDemo.call(longNames ? "a file in the long name space" : "a file in DOS",
                () -> connection.entryInfo(path, nameSpace, nameSpace), info -> info.entryName + ", " + info.dataStreamSize + " bytes");
        if (longNames) {
            JkrpDemo.call("the same file in DOS", () -> connection.entryInfo(path, NameSpace.LONG, NameSpace.DOS),
                    info -> info.entryName);
        }

        int block = CalJNI.allocEAHandle();
        byte[] note = "reviewed".getBytes(StandardCharsets.US_ASCII);
        int[] written = new int[1];
        if (JkrpDemo.step("open an extended attribute of it", CalJNI.ZPOpenEA(conn, 0, file, "Status", nameSpace, block),
                "Status") == Codes.SUCCESS) {
            JkrpDemo.step("write it", CalJNI.ZPWriteEA(block, note.length, note, 0, note.length, written),
                    written[0] + " bytes");
            CalJNI.ZPCloseEA(block);
            int find = CalJNI.allocEAFFStruct();
            StringBuffer eaName = new StringBuffer();
            JkrpDemo.step("its name, enumerated", CalJNI.ZPFindFirstEA(conn, 0, file, nameSpace, find, block, eaName),
                    eaName.toString());
            CalJNI.freePtr(find);
        }
        CalJNI.freePtr(block);

        TrusteeScan trustees = new TrusteeScan();
        int code = CalJNI.ZPScanForTrustees(conn, 0, parent, nameSpace, trustees);
        JkrpDemo.step("trustees of " + parent, code == Codes.NO_MORE_TRUSTEES ? Codes.SUCCESS : code,
                code == Codes.NO_MORE_TRUSTEES ? "none"
                        : trustees.entryCount + " (first object " + Integer.toHexString(trustees.objectIds[0]) + ")");

        if (!Discovery.loginAsSupervisor(connection, "effective rights skipped")) {
            return;
        }
        List<BinderyObject> users = Discovery.users(connection);
        connection.logout();
        // A user other than the supervisor shows rights that trustees and masks give.
        BinderyObject user = users.get(0);
        for (BinderyObject u : users) {
            if (!u.name().equals(Discovery.SUPERVISOR)) {
                user = u;
                break;
            }
        }
        int[] rights = new int[1];
        JkrpDemo.step(user.name() + "'s rights on the file",
                CalJNI.ZPGetObjectEffectiveRights(conn, user.id(), 0, file, nameSpace, rights),
                String.format("0x%X", rights[0]));
    }

    private static boolean carriesLongNames(int conn, int volume) {
        int[][] loaded = new int[1][];
        if (CalJNI.ZPGetNSLoadedList(conn, volume, loaded) != Codes.SUCCESS || loaded[0] == null) {
            return false;
        }
        for (int ns : loaded[0]) {
            if (ns == NameSpace.LONG) {
                return true;
            }
        }
        return false;
    }

    // An upper-case 8.3 name.
    private static boolean isDosName(String name) {
        return name.matches("[A-Z0-9_~$!#&-]{1,8}(\\.[A-Z0-9_~$!#&-]{1,3})?");
    }

    // A name below a directory; a volume's root is "VOL:".
    private static String below(String directory, String name) {
        return directory.endsWith(":") ? directory + name : directory + "\\" + name;
    }
}
