package jkrproad;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.VolumeInfo;
import com.tarvex.service.file.zp.VolumeStats;
import com.tarvex.service.file.zp.calls.NativeDeviceAccessor;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.cal.DeviceAccessJNI;
import com.tarvex.service.jkrp.cal.KRPExtension;
import com.tarvex.service.jkrp.cal.ServerVersionInfo;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.sim.World;
import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** Volumes, server information, semaphores, extensions and open-file access, as an application uses them. */
class ServerRoadTest {

    @TempDir
    Path temporary;

    @BeforeEach
    void defaultWorld() {
        World.reset();
    }

    private static int open(String server) {
        IntegerBuffer handle = new IntegerBuffer();
        assertEquals(0, ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle), "open " + server);
        return handle.intValue();
    }

    @Test
    void volumesByNameAndNumberWithTheirInformation() {
        int conn = open("ZEPHRA2");
        String[] name = new String[1];
        assertEquals(0, CalJNI.ZPGetVolumeName(conn, 1, name));
        assertEquals("DATA", name[0]);
        int[] number = {-1};
        assertEquals(0, CalJNI.ZPGetVolumeNumber(conn, "vol17", number));
        assertEquals(17, number[0]);
        assertEquals(Codes.NO_SUCH_VOLUME, CalJNI.ZPGetVolumeNumber(conn, "ARCHIVE", number), "not mounted");
        assertEquals(17, number[0], "nothing written");

        VolumeInfo info = new VolumeInfo();
        assertEquals(0, CalJNI.ZPGetVolumeInfoWithNumber(conn, 0, info));
        assertEquals("SYS", info.volName);
        assertTrue(info.availableBlocks > 0 && info.availableBlocks <= info.totalBlocks, info.availableBlocks + "");
        VolumeStats stats = new VolumeStats();
        assertEquals(0, CalJNI.ZPGetVolumeStats(conn, 0, stats));
        assertEquals("SYS", stats.volumeName);
        assertEquals(0, stats.volumeNumber);
        assertTrue(stats.availableBlocks <= stats.totalBlocks);
    }

    @Test
    void theMountedVolumesOfZephra2ComeFifteenAtATime() {
        int conn = open("ZEPHRA2");
        List<Integer> pages = new ArrayList<>();
        List<String> names = new ArrayList<>();
        int start = 0;
        do {
            int[][] numbers = new int[1][];
            String[][] page = new String[1][];
            int[] next = {-1};
            assertEquals(0, CalJNI.ZPScanMountedVolumes(conn, start, numbers, page, next));
            pages.add(numbers[0].length);
            for (int i = 0; i < numbers[0].length; i++) {
                names.add(page[0][i]);
                assertEquals(names.size() - 1, numbers[0][i], "numbers in order");
            }
            start = next[0];
        } while (start != 0 && pages.size() < 10);
        assertEquals(List.of(15, 15, 10), pages);
        assertEquals(List.of("SYS", "DATA", "VOL02"), names.subList(0, 3));
        assertEquals("VOL39", names.get(39));
    }

    @Test
    void theServerDescribesItself() {
        int conn = open("ZEPHRA3");
        StringBuffer company = new StringBuffer();
        StringBuffer revision = new StringBuffer();
        StringBuffer date = new StringBuffer();
        StringBuffer copyright = new StringBuffer();
        assertEquals(0, CalJNI.ZPGetFileServerDescription(conn, company, revision, date, copyright));
        assertEquals("Tarvex Zephra Systems", company.toString());
        assertEquals("Zephra File Server 5.00 on ZEPHRA3", revision.toString());
        ServerVersionInfo version = new ServerVersionInfo();
        assertEquals(0, CalJNI.ZPGetFileServerVersionInfo(conn, version));
        assertEquals(5, version.iFileVersion);
        assertEquals(1, version.iConnectionsInUse, "this connection");

        World.failNext("ZPGetFileServerVersionInfo", Codes.INVALID_CONNECTION);
        ServerVersionInfo untouched = new ServerVersionInfo();
        assertEquals(Codes.INVALID_CONNECTION, CalJNI.ZPGetFileServerVersionInfo(conn, untouched));
        assertEquals(0, untouched.iFileVersion, "nothing written");
    }

    @Test
    void aSemaphoreTakenUntilItTimesOutThenSignalled() {
        int conn = open("ZEPHRA1");
        int[] handle = {0};
        int[] openCount = {0};
        assertEquals(0, CalJNI.ZPOpenSemaphore(conn, "PRINTER_LOCK", 1, handle, openCount));
        assertEquals(1, openCount[0]);
        assertEquals(0, CalJNI.ZPWaitOnSemaphore(conn, handle[0], 0));
        assertEquals(Codes.SEMAPHORE_TIMEOUT, CalJNI.ZPWaitOnSemaphore(conn, handle[0], 10));
        int[] value = {-9};
        assertEquals(0, CalJNI.ZPExamineSemaphore(conn, handle[0], value, null));
        assertEquals(0, value[0]);
        assertEquals(0, CalJNI.ZPSignalSemaphore(conn, handle[0]));
        assertEquals(0, CalJNI.ZPExamineSemaphore(conn, handle[0], value, openCount));
        assertEquals(1, value[0]);
        assertEquals(0, CalJNI.ZPCloseSemaphore(conn, handle[0]));
        value[0] = -9;
        assertEquals(Codes.NO_SUCH_SEMAPHORE, CalJNI.ZPExamineSemaphore(conn, handle[0], value, null));
        assertEquals(-9, value[0], "nothing written");
    }

    @Test
    void theEchoExtensionFoundByNameAndByScanRepliesWithTheRequest() {
        int conn = open("ZEPHRA1");
        KRPExtension echo = new KRPExtension("ZEPHRA_ECHO");
        assertEquals(0, CalJNI.ZPGetKRPExtensionInfoByName(conn, echo));
        assertEquals(0x101, echo.getExtensionID());
        assertEquals(1, echo.getMajorVersion());
        byte[] request = "ping\0\u00ff".getBytes(StandardCharsets.ISO_8859_1);
        byte[][] reply = new byte[1][];
        assertEquals(0, CalJNI.ZPKRPExtensionRequest(conn, echo.getExtensionID(), request, 64, reply));
        assertArrayEquals(request, reply[0]);

        KRPExtension scan = new KRPExtension();
        List<String> names = new ArrayList<>();
        int code;
        while ((code = CalJNI.ZPScanKRPExtensions(conn, scan)) == 0 && names.size() < 10) {
            names.add(scan.getExtensionName());
        }
        assertEquals(Codes.NO_MORE_KRP_EXTENSIONS, code);
        assertEquals(List.of("ZEPHRA_ECHO", "BACKUP_AGENT", "LOAD_MONITOR"), names);
    }

    // The natives take the operating-system descriptor of a file Java opened; on Linux it is
    // found through /proc/self/fd, with no access to the JDK's private fields.
    private static int descriptorOf(Path file) throws IOException {
        Path target = file.toRealPath();
        try (var entries = Files.list(Path.of("/proc/self/fd"))) {
            for (Path entry : (Iterable<Path>) entries::iterator) {
                try {
                    if (Files.readSymbolicLink(entry).equals(target)) {
                        return Integer.parseInt(entry.getFileName().toString());
                    }
                } catch (IOException closedMeanwhile) {
                    // the directory's own descriptor, gone once listed
                }
            }
        }
        throw new IOException("no descriptor for " + file);
    }

    @Test
    void anOpenFileThroughBothClasses() throws IOException {
        Path file = Files.writeString(temporary.resolve("data.txt"), "0123456789");
        RandomAccessFile raf = new RandomAccessFile(file.toFile(), "rw");
        int fd = descriptorOf(file);
        NativeDeviceAccessor accessor = new NativeDeviceAccessor(fd);

        byte[] buffer = "##########".getBytes(StandardCharsets.US_ASCII);
        int[] count = {-1};
        assertEquals(0, accessor._readBytes(2, 4, buffer, count));
        assertEquals(4, count[0]);
        assertEquals("##0123####", new String(buffer, StandardCharsets.US_ASCII));
        assertEquals(4, raf.getFilePointer(), "Java sees the position the natives moved");
        assertEquals(0, DeviceAccessJNI.JDAWrite(fd, "abc".getBytes(StandardCharsets.US_ASCII)));
        assertEquals("0123abc789", Files.readString(file));

        assertEquals(0, DeviceAccessJNI.JDASetPosition(fd, 2, -2));
        byte[][] tail = new byte[1][];
        assertEquals(0, DeviceAccessJNI.JDARead(fd, 100, tail));
        assertEquals("89", new String(tail[0], StandardCharsets.US_ASCII), "fewer than asked at the end");
        assertEquals(-1, DeviceAccessJNI.JDASetPosition(fd, 0, -1), "before the start");

        assertEquals(0, accessor._setFileLength(16));
        int[] length = {-1};
        int[] position = {-1};
        assertEquals(0, DeviceAccessJNI.JDAGetLength(fd, length));
        assertEquals(0, accessor._getFilePos(position));
        assertEquals(16, length[0]);
        assertEquals(10, position[0], "growing keeps the position");
        assertEquals(16, raf.length());
        assertEquals(0, accessor._flushFile());

        assertEquals(-1, accessor._readBytes(8, 4, buffer, count), "past the array's end");
        assertEquals(10, raf.getFilePointer(), "refused before any read");

        // The descriptor belongs to the RandomAccessFile, so it is closed there: after JDAClose,
        // Java would still hold a number the system may give to the next file any thread opens.
        raf.close();
    }

    @Test
    void aClosedConnectionGetsNoVolumeName() {
        int conn = open("ZEPHRA1");
        assertEquals(0, ClxJNI.ZPCCloseConn(conn));
        String[] name = {"unchanged"};
        assertEquals(Codes.INVALID_CONNECTION, CalJNI.ZPGetVolumeName(conn, 0, name));
        assertEquals("unchanged", name[0]);
    }
}
