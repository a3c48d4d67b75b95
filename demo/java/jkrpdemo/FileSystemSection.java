package jkrpdemo;

import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.TrusteeScan;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.EntryInfo;
import com.tarvex.zephra.NameSpace;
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
    // Files, directories, hidden and system entries alike.
    private static final int ALL_ENTRIES = 0xFB;
    // Directories looked into while seeking a file.
    private static final int MAX_DIRECTORIES = 32;

    private FileSystemSection() {
    }

    static void run() {
        int conn = Discovery.openPreferred();
        if (conn == -1) {
            return;
        }
        walk(conn);
        JkrpDemo.step("close it", ClxJNI.ZPCCloseConn(conn), "closed");
    }

    private static void walk(int conn) {
        Discovery.Volumes volumes = Discovery.mountedVolumes(conn, "its mounted volumes");
        if (volumes == null) {
            return;
        }
        if (volumes.isEmpty()) {
            JkrpDemo.skip("no mounted volume on this server: section skipped");
            return;
        }
        // The first volume with long names, else the first.
        int chosen = 0;
        boolean longNames = false;
        for (int i = 0; i < volumes.numbers().length && !longNames; i++) {
            if (carriesLongNames(conn, volumes.numbers()[i])) {
                chosen = i;
                longNames = true;
            }
        }
        String[] name = new String[1];
        if (JkrpDemo.step("volume " + volumes.numbers()[chosen] + " by number",
                CalJNI.ZPGetVolumeName(conn, volumes.numbers()[chosen], name),
                name[0] + (longNames ? ", with long names" : ", DOS names only")) != Codes.SUCCESS) {
            return;
        }
        int nameSpace = longNames ? NameSpace.LONG : NameSpace.DOS;

        String root = name[0] + ":";
        Deque<String> directories = new ArrayDeque<>();
        directories.add(root);
        String file = null;
        String parent = null;
        List<String> listing = new ArrayList<>();
        NSEntryInfo info = new NSEntryInfo();
        // The first file, or with long names the first whose name DOS could not hold.
        boolean done = false;
        for (int seen = 0; seen < MAX_DIRECTORIES && !done && !directories.isEmpty(); seen++) {
            String directory = directories.poll();
            List<String> names = new ArrayList<>();
            int[] volume = {0};
            int[] dirNumber = {0};
            int[] sequence = {-1};
            String found = null;
            while (CalJNI.ZPScanNSEntryInfo(conn, 0, nameSpace, ALL_ENTRIES, volume, dirNumber, sequence,
                    below(directory, "*"), EntryInfo.ALL, info) == Codes.SUCCESS) {
                names.add(info.entryName);
                if (info.isDirectory()) {
                    directories.add(below(directory, info.entryName));
                } else if (found == null && (file == null || !isDosName(info.entryName))) {
                    found = info.entryName;
                }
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

        JkrpDemo.step(longNames ? "a file in the long name space" : "a file in DOS",
                CalJNI.ZPGetNSEntryInfo(conn, 0, file, nameSpace, nameSpace, ALL_ENTRIES, EntryInfo.ALL, info),
                info.entryName + ", " + info.dataStreamSize + " bytes");
        if (longNames) {
            JkrpDemo.step("the same file in DOS", CalJNI.ZPGetNSEntryInfo(conn, 0, file, NameSpace.LONG, NameSpace.DOS,
                    ALL_ENTRIES, EntryInfo.ALL, info), info.entryName);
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

        if (!Discovery.loginAsSupervisor(conn, "effective rights skipped")) {
            return;
        }
        List<Discovery.BinderyEntry> users = Discovery.users(conn);
        ClxJNI.ZPLogoutFromFileServer(conn);
        // A user other than the supervisor shows rights that trustees and masks give.
        Discovery.BinderyEntry user = users.get(0);
        for (Discovery.BinderyEntry u : users) {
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
