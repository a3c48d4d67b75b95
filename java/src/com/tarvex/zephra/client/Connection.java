package com.tarvex.zephra.client;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.service.file.zp.NSEntryInfo;
import com.tarvex.service.file.zp.QueueJob;
import com.tarvex.service.file.zp.QueueJobList;
import com.tarvex.service.jkrp.cal.CalJNI;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.jkrp.clx.TransportAddress;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ConnInfo;
import com.tarvex.zephra.EntryInfo;
import com.tarvex.zephra.ObjectType;
import java.io.ByteArrayOutputStream;
import java.util.ArrayDeque;
import java.util.Arrays;
import java.util.Deque;
import java.util.Objects;

/**
 * A connection to a file server, and the bindery, volumes, name-space entries and queues reached
 * through it. Each method makes one call of a native unless it says otherwise; a code other than
 * {@link Codes#SUCCESS} throws a {@link ZephraException} naming the client function.
 *
 * <pre>{@code
 * try (Connection conn = Connection.open("ZEPHRA1")) {
 *     conn.login("SUPERVISOR", "");
 *     conn.scanObjects("*", ObjectType.USER).forEach(user -> System.out.println(user.name()));
 * }
 * }</pre>
 *
 * <p>The connection is closed by {@link #close()}; a closed connection's methods throw
 * {@link IllegalStateException}. The natives stay available beside it: {@link #handle()} is the
 * int they take.
 */
public final class Connection implements AutoCloseable {
    /** The size of one property value segment. */
    public static final int SEGMENT_SIZE = 128;
    /** Search attributes that match files, directories, hidden and system entries alike. */
    public static final int ALL_ENTRIES = 0xFB;

    private final int handle;
    private boolean closed;

    private Connection(int handle) {
        this.handle = handle;
    }

    /**
     * Opens a connection to a server by its name ({@code ZPCOpenConnByName}).
     *
     * @param server the server's name
     * @return the open connection
     * @throws ZephraException when the client cannot open it, such as {@link Codes#NO_SUCH_SERVER}
     * @throws NullPointerException if {@code server} is null
     */
    public static Connection open(String server) {
        IntegerBuffer handle = new IntegerBuffer();
        ZephraException.check("ZPCOpenConnByName", ClxJNI.ZPCOpenConnByName(0, server, 0, 0, handle));
        return new Connection(handle.intValue());
    }

    /**
     * Opens a connection to a server by its transport address ({@code ZPCOpenConnByAddress}).
     *
     * @param address the server's address
     * @return the open connection
     * @throws ZephraException when the client cannot open it
     * @throws NullPointerException if {@code address} or its address bytes are null
     */
    public static Connection open(TransportAddress address) {
        IntegerBuffer handle = new IntegerBuffer();
        ZephraException.check("ZPCOpenConnByAddress", ClxJNI.ZPCOpenConnByAddress(0, address, handle));
        return new Connection(handle.intValue());
    }

    /**
     * The name of the requester's preferred server ({@code ZPCGetPrefServerName}).
     *
     * @return the name, or null when the requester has none
     * @throws ZephraException when the client cannot say
     */
    public static String preferredServer() {
        StringBuffer name = new StringBuffer();
        ZephraException.check("ZPCGetPrefServerName", ClxJNI.ZPCGetPrefServerName(name));
        return name.length() == 0 ? null : name.toString();
    }

    /**
     * The connection handle the natives take.
     *
     * @return the handle
     * @throws IllegalStateException when the connection is closed
     */
    public int handle() {
        if (closed) {
            throw new IllegalStateException("the connection is closed");
        }
        return handle;
    }

    /**
     * The server's name as the connection knows it ({@code ZPCGetConnInfoString}).
     *
     * @return the name
     * @throws ZephraException when the client cannot say
     */
    public String serverName() {
        StringBuffer name = new StringBuffer();
        ZephraException.check("ZPCGetConnInfoString", ClxJNI.ZPCGetConnInfoString(handle(), 0, ConnInfo.SERVER_NAME, name));
        return name.toString();
    }

    /**
     * Logs in as a user ({@code ZPLoginToFileServer}).
     *
     * @param user the user's name
     * @param password the password ("" when none is set)
     * @throws ZephraException when the server refuses, such as {@link Codes#NO_SUCH_OBJECT} for an
     *     unknown user
     */
    public void login(String user, String password) {
        login(user, ObjectType.USER, password);
    }

    /**
     * Logs in as a bindery object of a type ({@code ZPLoginToFileServer}).
     *
     * @param name the object's name
     * @param type its type, one of {@link ObjectType}
     * @param password the password ("" when none is set)
     * @throws ZephraException when the server refuses
     */
    public void login(String name, int type, String password) {
        ZephraException.check("ZPLoginToFileServer", ClxJNI.ZPLoginToFileServer(handle(), name, type, password));
    }

    /**
     * Logs out, keeping the connection open ({@code ZPLogoutFromFileServer}).
     *
     * @throws ZephraException when the client fails
     */
    public void logout() {
        ZephraException.check("ZPLogoutFromFileServer", ClxJNI.ZPLogoutFromFileServer(handle()));
    }

    /**
     * The access level of the connection's login in the bindery ({@code ZPGetBinderyAccessLevel}).
     *
     * @return the level byte: the read level in the low nibble (3 for the supervisor), the write
     *     level above
     * @throws ZephraException when the client fails
     */
    public int binderyAccessLevel() {
        IntegerBuffer level = new IntegerBuffer();
        ZephraException.check("ZPGetBinderyAccessLevel", CalJNI.ZPGetBinderyAccessLevel(handle(), level, null));
        return level.intValue();
    }

    // --- the bindery ------------------------------------------------------------------------

    /**
     * The bindery objects whose name matches a pattern, in ID order ({@code ZPScanObject} once an
     * object, until {@link Codes#NO_MORE_BINDERY_ENTRIES}).
     *
     * @param pattern the name pattern ({@code *} and {@code ?} match)
     * @param type the type, one of {@link ObjectType} ({@link ObjectType#WILD} for any)
     * @return the scan, started at its first item
     * @throws NullPointerException if {@code pattern} is null
     */
    public Scan<BinderyObject> scanObjects(String pattern, int type) {
        Objects.requireNonNull(pattern, "pattern");
        int conn = handle();
        return new Scan<>() {
            private final IntegerBuffer id = new IntegerBuffer(-1);

            @Override
            protected BinderyObject fetch() {
                StringBuffer name = new StringBuffer();
                IntegerBuffer foundType = new IntegerBuffer();
                IntegerBuffer flags = new IntegerBuffer();
                IntegerBuffer security = new IntegerBuffer();
                IntegerBuffer properties = new IntegerBuffer();
                int code = CalJNI.ZPScanObject(conn, pattern, type, id, name, foundType, flags, security, properties);
                if (code == Codes.NO_MORE_BINDERY_ENTRIES) {
                    return null;
                }
                ZephraException.check("ZPScanObject", code);
                return new BinderyObject(name.toString(), id.intValue(), foundType.intValue(), flags.intValue(),
                        security.intValue(), properties.intValue() != 0);
            }
        };
    }

    /**
     * The ID of a bindery object ({@code ZPGetObjectID}).
     *
     * @param name the object's name
     * @param type its type, one of {@link ObjectType}
     * @return the ID
     * @throws ZephraException when there is no such object ({@link Codes#NO_SUCH_OBJECT})
     */
    public int objectId(String name, int type) {
        IntegerBuffer id = new IntegerBuffer();
        ZephraException.check("ZPGetObjectID", CalJNI.ZPGetObjectID(handle(), name, type, id));
        return id.intValue();
    }

    /**
     * Creates a bindery object ({@code ZPCreateObject}).
     *
     * @param name the object's name
     * @param type its type, one of {@link ObjectType}
     * @param flags 0 for a static object, 1 for a dynamic one
     * @param security its security byte, such as 0x31 (anyone reads, the object and the
     *     supervisor write)
     * @throws ZephraException when the server refuses, such as {@link Codes#OBJECT_EXISTS}
     */
    public void createObject(String name, int type, int flags, int security) {
        ZephraException.check("ZPCreateObject", CalJNI.ZPCreateObject(handle(), name, type, flags, security));
    }

    /**
     * Deletes a bindery object ({@code ZPDeleteObject}).
     *
     * @param name the object's name
     * @param type its type, one of {@link ObjectType}
     * @throws ZephraException when the server refuses
     */
    public void deleteObject(String name, int type) {
        ZephraException.check("ZPDeleteObject", CalJNI.ZPDeleteObject(handle(), name, type));
    }

    /**
     * The properties of an object whose name matches a pattern ({@code ZPScanProperty} once a
     * property, until {@link Codes#NO_MORE_BINDERY_ENTRIES}).
     *
     * @param object the object's name
     * @param type its type, one of {@link ObjectType}
     * @param pattern the property name pattern ({@code *} and {@code ?} match)
     * @return the scan, started at its first item
     * @throws NullPointerException if {@code object} or {@code pattern} is null
     */
    public Scan<Property> scanProperties(String object, int type, String pattern) {
        Objects.requireNonNull(object, "object");
        Objects.requireNonNull(pattern, "pattern");
        int conn = handle();
        return new Scan<>() {
            private final IntegerBuffer iteration = new IntegerBuffer(-1);

            @Override
            protected Property fetch() {
                StringBuffer name = new StringBuffer();
                IntegerBuffer flags = new IntegerBuffer();
                IntegerBuffer security = new IntegerBuffer();
                IntegerBuffer hasValue = new IntegerBuffer();
                IntegerBuffer more = new IntegerBuffer();
                int code = CalJNI.ZPScanProperty(conn, object, type, pattern, iteration, name, flags, security,
                        hasValue, more);
                if (code == Codes.NO_MORE_BINDERY_ENTRIES) {
                    return null;
                }
                ZephraException.check("ZPScanProperty", code);
                return new Property(name.toString(), flags.intValue(), security.intValue(), hasValue.intValue() != 0);
            }
        };
    }

    /**
     * Creates a property of an object ({@code ZPCreateProperty}).
     *
     * @param object the object's name
     * @param type its type, one of {@link ObjectType}
     * @param property the property's name
     * @param flags its flags: 0 a static item, {@link Property#SET} a set
     * @param security its security byte
     * @throws ZephraException when the server refuses
     */
    public void createProperty(String object, int type, String property, int flags, int security) {
        ZephraException.check("ZPCreateProperty", CalJNI.ZPCreateProperty(handle(), object, type, property, flags, security));
    }

    /**
     * The segments of a property's value, each {@value #SEGMENT_SIZE} bytes, from the first
     * ({@code ZPReadPropertyValue} once a segment, until the server says no more follow, or
     * {@link Codes#NO_SUCH_SEGMENT}).
     *
     * @param object the object's name
     * @param type its type, one of {@link ObjectType}
     * @param property the property's name
     * @return the scan, started at its first segment
     * @throws NullPointerException if {@code object} or {@code property} is null
     */
    public Scan<byte[]> scanPropertyValue(String object, int type, String property) {
        Objects.requireNonNull(object, "object");
        Objects.requireNonNull(property, "property");
        int conn = handle();
        return new Scan<>() {
            private int segment = 1;
            private boolean last;

            @Override
            protected byte[] fetch() {
                if (last) {
                    return null;
                }
                byte[] data = new byte[SEGMENT_SIZE];
                IntegerBuffer more = new IntegerBuffer();
                int code = CalJNI.ZPReadPropertyValue(conn, object, type, property, segment, data, more, null);
                if (code == Codes.NO_SUCH_SEGMENT && segment > 1) {
                    return null;
                }
                ZephraException.check("ZPReadPropertyValue", code);
                segment++;
                last = more.intValue() == 0;
                return data;
            }
        };
    }

    /**
     * A property's whole value, its segments one after another (one {@code ZPReadPropertyValue}
     * a segment).
     *
     * @param object the object's name
     * @param type its type, one of {@link ObjectType}
     * @param property the property's name
     * @return the value, a whole number of segments
     * @throws ZephraException when the read fails, such as {@link Codes#NO_SUCH_PROPERTY}
     */
    public byte[] readProperty(String object, int type, String property) {
        ByteArrayOutputStream value = new ByteArrayOutputStream();
        try (Scan<byte[]> segments = scanPropertyValue(object, type, property)) {
            segments.forEach(value::writeBytes);
        }
        return value.toByteArray();
    }

    /**
     * Writes a property's value, segment by segment, the last padded with zeros (one {@code
     * ZPWritePropertyValue} a segment; an empty value writes one segment of zeros).
     *
     * @param object the object's name
     * @param type its type, one of {@link ObjectType}
     * @param property the property's name
     * @param value the value
     * @throws ZephraException when a write fails
     */
    public void writeProperty(String object, int type, String property, byte[] value) {
        int segments = Math.max(1, (value.length + SEGMENT_SIZE - 1) / SEGMENT_SIZE);
        for (int i = 0; i < segments; i++) {
            byte[] segment = Arrays.copyOfRange(value, i * SEGMENT_SIZE, (i + 1) * SEGMENT_SIZE);
            ZephraException.check("ZPWritePropertyValue", CalJNI.ZPWritePropertyValue(handle(), object, type, property,
                    i + 1, segment, i + 1 < segments));
        }
    }

    /**
     * Adds a member to a set property ({@code ZPAddObjectToSet}).
     *
     * @param object the object's name
     * @param type its type, one of {@link ObjectType}
     * @param property the set property's name
     * @param member the member's name
     * @param memberType the member's type
     * @throws ZephraException when the server refuses, such as {@link Codes#ALREADY_IN_SET}
     */
    public void addToSet(String object, int type, String property, String member, int memberType) {
        ZephraException.check("ZPAddObjectToSet",
                CalJNI.ZPAddObjectToSet(handle(), object, type, property, member, memberType));
    }

    /**
     * Whether a set property holds a member ({@code ZPIsObjectInSet}).
     *
     * @param object the object's name
     * @param type its type, one of {@link ObjectType}
     * @param property the set property's name
     * @param member the member's name
     * @param memberType the member's type
     * @return true when it does, false for {@link Codes#NOT_IN_SET}
     * @throws ZephraException for any other code
     */
    public boolean isInSet(String object, int type, String property, String member, int memberType) {
        int code = CalJNI.ZPIsObjectInSet(handle(), object, type, property, member, memberType);
        if (code == Codes.NOT_IN_SET) {
            return false;
        }
        ZephraException.check("ZPIsObjectInSet", code);
        return true;
    }

    // --- volumes and name-space entries -------------------------------------------------------

    /**
     * The server's mounted volumes, in number order ({@code ZPScanMountedVolumes} once a reply,
     * until a reply names no next volume, or none past the one it started from).
     *
     * @return the scan, started at its first item
     */
    public Scan<Volume> scanVolumes() {
        int conn = handle();
        return new Scan<>() {
            private final Deque<Volume> page = new ArrayDeque<>();
            private int start;
            private boolean last;

            @Override
            protected Volume fetch() {
                while (page.isEmpty() && !last) {
                    int[][] numbers = new int[1][];
                    String[][] names = new String[1][];
                    int[] next = new int[1];
                    ZephraException.check("ZPScanMountedVolumes", CalJNI.ZPScanMountedVolumes(conn, start, numbers, names, next));
                    for (int i = 0; i < numbers[0].length; i++) {
                        page.add(new Volume(numbers[0][i], names[0][i]));
                    }
                    // A reply that names no next volume, or none past its start, is the last.
                    last = next[0] == 0 || Integer.compareUnsigned(next[0], start) <= 0;
                    start = next[0];
                }
                return page.poll();
            }
        };
    }

    /**
     * The name of a volume by its number ({@code ZPGetVolumeName}).
     *
     * @param number the volume's number
     * @return the name, "" for a number without a mounted volume
     * @throws ZephraException when the client fails
     */
    public String volumeName(int number) {
        String[] name = new String[1];
        ZephraException.check("ZPGetVolumeName", CalJNI.ZPGetVolumeName(handle(), number, name));
        return name[0] == null ? "" : name[0];
    }

    /**
     * The entries of a directory whose names match a pattern, every kind of entry, with all their
     * information ({@code ZPScanNSEntryInfo} once an entry, until {@link Codes#NO_MORE_ENTRIES}).
     *
     * @param path the directory, a separator and the pattern, such as {@code "SYS:PUBLIC\\*"} or
     *     {@code "SYS:*"}
     * @param nameSpace the name space of the path and the names, one of {@link com.tarvex.zephra.NameSpace}
     * @return the scan, started at its first item
     * @throws NullPointerException if {@code path} is null
     */
    public Scan<NSEntryInfo> scanEntries(String path, int nameSpace) {
        return scanEntries(path, nameSpace, ALL_ENTRIES, EntryInfo.ALL);
    }

    /**
     * The entries of a directory whose names match a pattern ({@code ZPScanNSEntryInfo} once an
     * entry, until {@link Codes#NO_MORE_ENTRIES}).
     *
     * @param path the directory, a separator and the pattern
     * @param nameSpace the name space, one of {@link com.tarvex.zephra.NameSpace}
     * @param searchAttributes which kinds of entries match, such as {@link #ALL_ENTRIES}
     * @param infoMask which information to give, one of {@link EntryInfo} or several OR-ed
     * @return the scan, started at its first item
     * @throws NullPointerException if {@code path} is null
     */
    public Scan<NSEntryInfo> scanEntries(String path, int nameSpace, int searchAttributes, int infoMask) {
        Objects.requireNonNull(path, "path");
        int conn = handle();
        return new Scan<>() {
            private final int[] volume = new int[1];
            private final int[] directory = new int[1];
            private final int[] sequence = {-1};

            @Override
            protected NSEntryInfo fetch() {
                NSEntryInfo info = new NSEntryInfo();
                int code = CalJNI.ZPScanNSEntryInfo(conn, 0, nameSpace, searchAttributes, volume, directory, sequence,
                        path, infoMask, info);
                if (code == Codes.NO_MORE_ENTRIES) {
                    return null;
                }
                ZephraException.check("ZPScanNSEntryInfo", code);
                return info;
            }
        };
    }

    /**
     * The information of one entry, every kind of entry matching ({@code ZPGetNSEntryInfo}).
     *
     * @param path the entry's path, such as {@code "SYS:PUBLIC\\README.TXT"}
     * @param nameSpace the name space of the path, one of {@link com.tarvex.zephra.NameSpace}
     * @param resultNameSpace the name space the entry's name is given in
     * @return the entry's information
     * @throws ZephraException when there is no such entry
     */
    public NSEntryInfo entryInfo(String path, int nameSpace, int resultNameSpace) {
        NSEntryInfo info = new NSEntryInfo();
        ZephraException.check("ZPGetNSEntryInfo", CalJNI.ZPGetNSEntryInfo(handle(), 0, path, nameSpace, resultNameSpace,
                ALL_ENTRIES, EntryInfo.ALL, info));
        return info;
    }

    // --- queues -------------------------------------------------------------------------------

    /**
     * The jobs of a queue in queue order: the job numbers a reply at a time ({@code
     * ZPGetQueueJobList2}, until a reply holds none), each job read by {@code ZPReadQueueJobEntry2};
     * a job finished between the two ({@link Codes#NO_SUCH_QUEUE_JOB}) is left out.
     *
     * @param queueId the queue's object ID
     * @return the scan, started at its first item
     */
    public Scan<QueueJob> scanQueueJobs(int queueId) {
        int conn = handle();
        return new Scan<>() {
            private final Deque<Integer> numbers = new ArrayDeque<>();
            private int position = 1;
            private boolean last;

            @Override
            protected QueueJob fetch() {
                while (true) {
                    while (numbers.isEmpty() && !last) {
                        QueueJobList list = new QueueJobList();
                        ZephraException.check("ZPGetQueueJobList2", CalJNI.ZPGetQueueJobList2(conn, queueId, position, list));
                        int count = Math.min(list.getReplyQueueJobNumbers(), QueueJobList.CAPACITY);
                        for (int i = 0; i < count; i++) {
                            numbers.add(list.jobNumber(i));
                        }
                        position += count;
                        last = count == 0 || position > list.getTotalQueueJobs();
                    }
                    if (numbers.isEmpty()) {
                        return null;
                    }
                    QueueJob job = new QueueJob();
                    int code = CalJNI.ZPReadQueueJobEntry2(conn, queueId, numbers.poll(), job);
                    if (code != Codes.NO_SUCH_QUEUE_JOB) {
                        ZephraException.check("ZPReadQueueJobEntry2", code);
                        return job;
                    }
                }
            }
        };
    }

    /**
     * Closes the connection ({@code ZPCCloseConn}); a second close does nothing.
     *
     * @throws ZephraException when the client fails; the connection counts as closed all the same
     */
    @Override
    public void close() {
        if (!closed) {
            closed = true;
            ZephraException.check("ZPCCloseConn", ClxJNI.ZPCCloseConn(handle));
        }
    }

    @Override
    public String toString() {
        return "Connection " + handle + (closed ? " (closed)" : "");
    }
}
