package jkrpdemo;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.TrusteeScan;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;

/** The file system of ZEPHRA1: entries in two name spaces, a scan, an attribute, trustees. */
final class FileSystemSection {
    private static final int DOS = 0;
    private static final int LONG = 4;
    private static final int ALL = 0xFB;

    private FileSystemSection() {
    }

    static void run() {
        IntegerBuffer handle = new IntegerBuffer();
        if (JkrpDemo.step("open a connection to ZEPHRA1", ClxJNI.ZPCOpenConnByName(0, "ZEPHRA1", 0, 0, handle),
                "handle " + handle.intValue()) != 0) {
            return;
        }
        int conn = handle.intValue();
        String report = "SYS:Project Documents\\Annual Report 2025.txt";
        NSEntryInfo info = new NSEntryInfo();
        JkrpDemo.step("a file in the long name space", CalJNI.ZPGetNSEntryInfo(conn, 0, report, LONG, LONG, ALL,
                0xFFF, info), info.entryName + ", " + info.dataStreamSize + " bytes");
        JkrpDemo.step("the same file in DOS", CalJNI.ZPGetNSEntryInfo(conn, 0, report, LONG, DOS, ALL, 0xFFF, info),
                info.entryName);

        int[] volume = {0};
        int[] directory = {0};
        int[] sequence = {-1};
        StringBuilder names = new StringBuilder();
        while (CalJNI.ZPScanNSEntryInfo(conn, 0, LONG, ALL, volume, directory, sequence, "SYS:Project Documents\\*",
                0xFFF, info) == 0) {
            names.append(names.length() == 0 ? "" : ", ").append(info.entryName);
        }
        JkrpDemo.step("scan SYS:Project Documents\\*", 0, names.toString());

        int block = CalJNI.allocEAHandle();
        byte[] note = "reviewed".getBytes(java.nio.charset.StandardCharsets.US_ASCII);
        int[] written = new int[1];
        CalJNI.ZPOpenEA(conn, 0, report, "Status", LONG, block);
        JkrpDemo.step("write an extended attribute", CalJNI.ZPWriteEA(block, note.length, note, 0, note.length,
                written), written[0] + " bytes");
        CalJNI.ZPCloseEA(block);
        int find = CalJNI.allocEAFFStruct();
        StringBuffer eaName = new StringBuffer();
        JkrpDemo.step("its name, enumerated", CalJNI.ZPFindFirstEA(conn, 0, report, LONG, find, block, eaName),
                eaName.toString());
        CalJNI.freePtr(find);
        CalJNI.freePtr(block);

        TrusteeScan trustees = new TrusteeScan();
        JkrpDemo.step("trustees of Project Documents", CalJNI.ZPScanForTrustees(conn, 0, "SYS:Project Documents",
                LONG, trustees), trustees.entryCount + " (object " + trustees.objectIds[0] + ")");
        int[] rights = new int[1];
        JkrpDemo.step("GUEST's rights on the report", CalJNI.ZPGetObjectEffectiveRights(conn, 2, 0, report, LONG,
                rights), String.format("0x%X", rights[0]));
        JkrpDemo.step("close it", ClxJNI.ZPCCloseConn(conn), "closed");
    }
}
