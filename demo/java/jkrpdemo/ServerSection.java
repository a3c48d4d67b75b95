package jkrpdemo;

import com.tarvex.service.file.zp.VolumeInfo;
import com.tarvex.service.file.zp.calls.NativeDeviceAccessor;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.cal.DeviceAccessJNI;
import com.tarvex.service.jkrp.cal.KRPExtension;
import com.tarvex.service.jkrp.cal.ServerVersionInfo;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.client.Connection;
import com.tarvex.zephra.client.Volume;
import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/** The preferred server: its volumes, semaphores, extensions and information; raw access to a temporary file. */
final class ServerSection {
    // The extension that answers a request with the request itself.
    private static final String ECHO = "ZEPHRA_ECHO";

    private ServerSection() {
    }

    static void run() {
        Connection connection = Discovery.openPreferred();
        if (connection == null) {
            return;
        }
        int conn = connection.handle();

        StringBuffer company = new StringBuffer();
        StringBuffer revision = new StringBuffer();
        CalJNI.ZPGetFileServerDescription(conn, company, revision, new StringBuffer(), new StringBuffer());
        ServerVersionInfo version = new ServerVersionInfo();
        JkrpDemo.step("its server", CalJNI.ZPGetFileServerVersionInfo(conn, version),
                revision + ", " + version.iConnectionsInUse + " of " + version.iMaximumConnections + " connections");

        List<Volume> volumes = Discovery.mountedVolumes(connection, "its mounted volumes");
        if (volumes != null && volumes.isEmpty()) {
            JkrpDemo.skip("no mounted volume on this server: volume information skipped");
        } else if (volumes != null) {
            int last = volumes.get(volumes.size() - 1).number();
            VolumeInfo data = new VolumeInfo();
            JkrpDemo.step("volume " + last + ", the last one", CalJNI.ZPGetVolumeInfoWithNumber(conn, last, data),
                    data.volName + ": " + data.availableBlocks + " of " + data.totalBlocks + " blocks free");
        }

        int[] semaphore = new int[1];
        int[] openCount = new int[1];
        JkrpDemo.step("open semaphore PRINTER_LOCK", CalJNI.ZPOpenSemaphore(conn, "PRINTER_LOCK", 1, semaphore, openCount),
                "open " + openCount[0] + " time(s)");
        JkrpDemo.step("wait on it", CalJNI.ZPWaitOnSemaphore(conn, semaphore[0], 0), "taken");
        int[] value = new int[1];
        JkrpDemo.step("its value", CalJNI.ZPExamineSemaphore(conn, semaphore[0], value, null), Integer.toString(value[0]));
        JkrpDemo.step("signal and close it", CalJNI.ZPSignalSemaphore(conn, semaphore[0])
                | CalJNI.ZPCloseSemaphore(conn, semaphore[0]), "closed");

        extensions(conn);
        JkrpDemo.act("close the connection", connection::close, "closed");

        openFileAccess();
    }

    // The extensions the server offers, and a request to the echo service when it is one of them.
    private static void extensions(int conn) {
        KRPExtension scan = new KRPExtension();
        StringBuilder names = new StringBuilder();
        boolean echoes = false;
        while (CalJNI.ZPScanKRPExtensions(conn, scan) == Codes.SUCCESS) {
            names.append(names.length() == 0 ? "" : ", ").append(scan.getExtensionName());
            echoes |= ECHO.equals(scan.getExtensionName());
        }
        JkrpDemo.step("its extensions", 0, names.length() == 0 ? "none" : names.toString());
        if (!echoes) {
            JkrpDemo.skip("no " + ECHO + " on this server: the request skipped");
            return;
        }
        KRPExtension echo = new KRPExtension(ECHO);
        JkrpDemo.step("extension " + ECHO, CalJNI.ZPGetKRPExtensionInfoByName(conn, echo), echo.toString());
        byte[][] reply = new byte[1][];
        JkrpDemo.step("send it \"hello\"", CalJNI.ZPKRPExtensionRequest(conn, echo.getExtensionID(),
                "hello".getBytes(StandardCharsets.US_ASCII), 64, reply),
                "\"" + new String(reply[0] == null ? new byte[0] : reply[0], StandardCharsets.US_ASCII) + "\"");
    }

    // The natives take the descriptor Java opened; on Linux it is found through /proc/self/fd.
    private static void openFileAccess() {
        Path file = null;
        try {
            file = Files.createTempFile("jkrp-demo", ".txt");
            try (RandomAccessFile raf = new RandomAccessFile(file.toFile(), "rw")) {
                int fd = descriptorOf(file);
                NativeDeviceAccessor accessor = new NativeDeviceAccessor(fd);
                byte[] text = "Zephra".getBytes(StandardCharsets.US_ASCII);
                JkrpDemo.step("write \"Zephra\" to a temporary file", accessor._writeBytes(0, text.length, text), "written");
                JkrpDemo.step("grow it to 16 bytes", DeviceAccessJNI.JDASetLength(fd, 16), "position kept");
                int[] length = new int[1];
                int[] position = new int[1];
                accessor._getLength(length);
                JkrpDemo.step("its length and position", accessor._getFilePos(position),
                        length[0] + " bytes, at " + position[0]);
                byte[][] read = new byte[1][];
                DeviceAccessJNI.JDASetPosition(fd, 0, 0);
                JkrpDemo.step("read it back", DeviceAccessJNI.JDARead(fd, 64, read), read[0].length + " bytes");
            }
        } catch (IOException e) {
            JkrpDemo.step("temporary file", -1, e.toString());
        } finally {
            if (file != null) {
                file.toFile().delete();
            }
        }
    }

    private static int descriptorOf(Path file) throws IOException {
        Path target = file.toRealPath();
        try (var entries = Files.list(Path.of("/proc/self/fd"))) {
            for (Path entry : (Iterable<Path>) entries::iterator) {
                try {
                    if (Files.readSymbolicLink(entry).equals(target)) {
                        return Integer.parseInt(entry.getFileName().toString());
                    }
                } catch (IOException ignored) {
                    // a descriptor closed meanwhile
                }
            }
        }
        throw new IOException("no descriptor for " + file);
    }
}
