package com.tarvex.zephra.client;

import com.tarvex.java.lang.IntegerBuffer;
import com.tarvex.java.lang.ObjectBuffer;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetEntryInfo;
import com.tarvex.service.session.net.NetEntryInfoEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetObjectInfo;
import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ContextKey;
import com.tarvex.zephra.InfoType;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;

/**
 * A directory context: the settings the Arbor directory's calls run under (name context, tree),
 * its login, and the reads, listings and searches made through it. Each method makes one call of
 * a native unless it says otherwise; a code other than {@link Codes#SUCCESS} throws a
 * {@link ZephraException} naming the client function.
 *
 * <pre>{@code
 * try (DirectoryContext dir = DirectoryContext.create()) {
 *     for (NetAttrRecord a : dir.readAttributes("CN=Samples.O=Zephra")) {
 *         System.out.println(a.getName());
 *     }
 * }
 * }</pre>
 *
 * <p>The context is freed by {@link #close()}; a freed context's methods throw
 * {@link IllegalStateException}. {@link #handle()} is the int the natives take.
 */
public final class DirectoryContext implements AutoCloseable {
    /** The size of each reply buffer the reads, listings and searches ask for. */
    public static final int REPLY_SIZE = 8192;
    // The operation a search's iteration is closed as.
    private static final int SEARCH_OPERATION = 6;

    private final int handle;
    private boolean closed;

    private DirectoryContext(int handle) {
        this.handle = handle;
    }

    /**
     * A new context with the requester's defaults ({@code ZPDSCreateContextHandle}).
     *
     * @return the context
     * @throws ZephraException when the client cannot make one
     */
    public static DirectoryContext create() {
        int[] unused = new int[1];
        int[] context = new int[1];
        ZephraException.check("ZPDSCreateContextHandle", ClxJNI.ZPDSCreateContextHandle(unused, context));
        return new DirectoryContext(context[0]);
    }

    /**
     * The context handle the natives take.
     *
     * @return the handle
     * @throws IllegalStateException when the context is freed
     */
    public int handle() {
        if (closed) {
            throw new IllegalStateException("the directory context is freed");
        }
        return handle;
    }

    /**
     * The name context: where names that are not complete are taken to be ({@code
     * ZPDSGetContext}, {@link ContextKey#NAME_CONTEXT}).
     *
     * @return the name context, "" for the root
     * @throws ZephraException when the client fails
     */
    public String nameContext() {
        return stringSetting(ContextKey.NAME_CONTEXT);
    }

    /**
     * Sets the name context ({@code ZPDSSetContext}, {@link ContextKey#NAME_CONTEXT}).
     *
     * @param name the new name context
     * @throws ZephraException when the client refuses it
     * @throws NullPointerException if {@code name} is null
     */
    public void setNameContext(String name) {
        Objects.requireNonNull(name, "name");
        ZephraException.check("ZPDSSetContext", ClxJNI.ZPDSSetContext(0, handle(), ContextKey.NAME_CONTEXT, name));
    }

    /**
     * The tree the context works in ({@code ZPDSGetContext}, {@link ContextKey#TREE_NAME}).
     *
     * @return the tree's name, "" for none
     * @throws ZephraException when the client fails
     */
    public String treeName() {
        return stringSetting(ContextKey.TREE_NAME);
    }

    private String stringSetting(int key) {
        ObjectBuffer value = new ObjectBuffer();
        ZephraException.check("ZPDSGetContext", ClxJNI.ZPDSGetContext(0, handle(), key, value));
        return value.getValue() == null ? "" : value.getValue().toString();
    }

    /**
     * Logs in to the directory as an object ({@code ZPDSLogin}, options 0).
     *
     * @param name the object's name
     * @param password its password
     * @throws ZephraException when the directory refuses
     */
    public void login(String name, String password) {
        ZephraException.check("ZPDSLogin", ClxJNI.ZPDSLogin(0, handle(), 0, name, password, 0));
    }

    /**
     * Logs out of the directory ({@code ZPDSLogout}).
     *
     * @throws ZephraException when the client fails
     */
    public void logout() {
        ZephraException.check("ZPDSLogout", ClxJNI.ZPDSLogout(0, handle()));
    }

    /**
     * The Server object of the server a connection is to ({@code ZPDSGetServerDN}).
     *
     * @param conn the connection
     * @return the Server object's name
     * @throws ZephraException when the client fails
     */
    public String serverObject(Connection conn) {
        StringBuffer name = new StringBuffer();
        ZephraException.check("ZPDSGetServerDN", NetJNI.ZPDSGetServerDN(0, handle(), conn.handle(), name));
        return name.toString();
    }

    /**
     * The root of the partition that holds an object ({@code ZPDSGetPartitionRoot}).
     *
     * @param object the object's name
     * @return the partition root's name
     * @throws ZephraException when the client fails
     */
    public String partitionRoot(String object) {
        StringBuffer root = new StringBuffer();
        ZephraException.check("ZPDSGetPartitionRoot", NetJNI.ZPDSGetPartitionRoot(0, handle(), object, root));
        return root.toString();
    }

    /**
     * Every attribute of an object with its values, read in one call that continues the read
     * until its end ({@code JDSReadObjectAttributes}). The records come in the order the call
     * gives them, the reverse of the directory's: look attributes up by name.
     *
     * @param object the object's name
     * @return the attributes, each with its values
     * @throws ZephraException when the read fails, such as {@link Codes#DS_NO_SUCH_ENTRY}
     */
    public List<NetAttrRecord> readAttributes(String object) {
        Object[] result = new Object[1];
        ZephraException.check("JDSReadObjectAttributes", NetJNI.JDSReadObjectAttributes(0, handle(),
                NetAttrRecordEnumerator.cache(), object, InfoType.ATTRIBUTE_VALUES, 0, REPLY_SIZE, result));
        return Arrays.asList((NetAttrRecord[]) result[0]);
    }

    /**
     * The objects immediately below an object, every reply of the list read in one call
     * ({@code JDSListObjectEntries}). Each entry holds the fields the directory's reply carries;
     * its name is the full one, {@link NetEntryInfo#getEntryDN()}, such as
     * {@code "CN=Admin.O=Zephra"}, not a name relative to the container.
     *
     * @param object the container's name
     * @return the entries below it
     * @throws ZephraException when the list fails
     */
    public List<NetEntryInfo> list(String object) {
        Object[] result = new Object[1];
        ZephraException.check("JDSListObjectEntries", NetJNI.JDSListObjectEntries(0, handle(),
                NetEntryInfoEnumerator.cache(), object, REPLY_SIZE, result));
        return Arrays.asList((NetEntryInfo[]) result[0]);
    }

    /**
     * The objects a search below a base object finds, with the names of their attributes: one
     * {@code ZPDSSearch} a reply into a reply buffer the scan owns, continued until the iteration
     * handle says the search is complete, each object read out of it by {@code ZPDSGetObjectName}
     * and its attribute names by {@code ZPDSGetAttrName}. A scan closed before its end closes the
     * server's iteration ({@code ZPDSCloseIteration}) and frees the buffer.
     *
     * @param base the base object's name
     * @param scope one of {@link com.tarvex.zephra.SearchScope}
     * @return the scan; its buffer is made when the first item is wanted
     * @throws NullPointerException if {@code base} is null
     */
    public Scan<DirectoryObject> search(String base, int scope) {
        return search(base, scope, REPLY_SIZE);
    }

    /**
     * The objects a search below a base object finds, read through a reply buffer of a size: as
     * {@link #search(String, int)}, a small buffer costing only more replies.
     *
     * @param base the base object's name
     * @param scope one of {@link com.tarvex.zephra.SearchScope}
     * @param replySize the size in bytes of the reply buffer
     * @return the scan; its buffer is made when the first item is wanted
     * @throws NullPointerException if {@code base} is null
     */
    public Scan<DirectoryObject> search(String base, int scope, int replySize) {
        Objects.requireNonNull(base, "base");
        int context = handle();
        return new Scan<>() {
            private DirectoryBuffer reply;
            private final IntegerBuffer iteration = new IntegerBuffer(-1);
            private int left;
            private boolean complete;

            @Override
            protected DirectoryObject fetch() {
                while (left == 0) {
                    if (complete) {
                        return null;
                    }
                    if (reply == null) {
                        reply = DirectoryBuffer.allocate(replySize);
                    }
                    IntegerBuffer searched = new IntegerBuffer();
                    ZephraException.check("ZPDSSearch", NetJNI.ZPDSSearch(0, context, base, scope, 0, 0,
                            InfoType.ATTRIBUTE_NAMES, 1, 0, iteration, 0, searched, reply.handle()));
                    complete = iteration.intValue() == -1;
                    IntegerBuffer count = new IntegerBuffer();
                    ZephraException.check("ZPDSGetObjectCount", NetJNI.ZPDSGetObjectCount(0, context, reply.handle(), count));
                    left = count.intValue();
                }
                left--;
                return readObject(context, reply.handle());
            }

            @Override
            protected void release() {
                try {
                    if (!complete && iteration.intValue() != -1) {
                        NetJNI.ZPDSCloseIteration(0, context, iteration.intValue(), SEARCH_OPERATION);
                    }
                } finally {
                    if (reply != null) {
                        reply.close();
                    }
                }
            }
        };
    }

    /** The next object of a reply buffer and the names of its attributes, read out of it. */
    static DirectoryObject readObject(int context, int reply) {
        StringBuffer name = new StringBuffer();
        IntegerBuffer attributes = new IntegerBuffer();
        NetObjectInfo info = new NetObjectInfo();
        ZephraException.check("ZPDSGetObjectName", NetJNI.ZPDSGetObjectName(0, context, reply, name, attributes, info));
        List<String> names = new ArrayList<>();
        for (int i = 0; i < attributes.intValue(); i++) {
            StringBuffer attribute = new StringBuffer();
            ZephraException.check("ZPDSGetAttrName", NetJNI.ZPDSGetAttrName(0, context, reply, attribute, null, null));
            names.add(attribute.toString());
        }
        return new DirectoryObject(name.toString(), String.valueOf(info.getBaseClass()), info.getObjectFlags(),
                info.getSubordinateCount(), info.getModificationTime(), names);
    }

    /**
     * An iterator over the objects immediately below an object, in name order
     * ({@code ZPDSItrCreateList}).
     *
     * @param object the container's name
     * @return the iterator, at its first entry
     * @throws ZephraException when the client cannot make it
     * @throws com.tarvex.service.jkrp.APINotPresentException when the client has no iterator
     *     functions
     */
    public DirectoryIterator iterate(String object) {
        return DirectoryIterator.list(this, object);
    }

    /**
     * Frees the context ({@code ZPDSFreeContext}); a second close does nothing.
     *
     * @throws ZephraException when the client fails; the context counts as freed all the same
     */
    @Override
    public void close() {
        if (!closed) {
            closed = true;
            ZephraException.check("ZPDSFreeContext", ClxJNI.ZPDSFreeContext(0, handle));
        }
    }

    @Override
    public String toString() {
        return "DirectoryContext " + handle + (closed ? " (freed)" : "");
    }
}
