package com.tarvex.service.session.net;

import com.tarvex.service.jkrp.NativeLibrary;

/**
 * Natives for the Arbor directory.
 *
 * <p>Each native returns the completion code of the client call it makes ({@link
 * com.tarvex.zephra.Codes#SUCCESS} is 0; {@link com.tarvex.zephra.Codes#describe(int)} says what
 * any other means), or one of the bridge's own codes that its comment names. Outputs go into the
 * holders, records and arrays passed, and only after a 0 code unless the comment says otherwise. A
 * null required argument throws {@link NullPointerException}, an int that names no live native
 * object of the kind expected {@link IllegalArgumentException}, an array too short for what the
 * client may write {@link ArrayIndexOutOfBoundsException}; the native then returns at once, with
 * {@link com.tarvex.zephra.Codes#JAVA_FAILURE} (-1) where it returns a code. A holder or record
 * whose class lacks a method or field the native uses gives that code too, with the VM's {@link
 * NoSuchMethodError} or {@link NoSuchFieldError} pending. A native that calls the client while the
 * library is not attached to it (its initialisation failed, or the library was detached) throws
 * {@link IllegalStateException} and returns -1 (false or null where it returns no code). A native
 * that steps through a scan, a listing, an iteration or a reply names the code that ends it in its
 * "End code" paragraph. Each comment names the client functions the native calls: the names a test
 * double such as the simulated world's {@code World.failNext} takes.
 */
public final class NetJNI {
    static {
        NativeLibrary.load();
    }

    private NetJNI() {
    }

    // Buffers, request items and filters
    /**
     * Allocates a directory buffer of the given size; the holder receives its int handle.
     *
     * <p>Client calls: {@code ZPDSAllocBuf}, and {@code ZPDSFreeBuf} to give the buffer back when no int can
     * name it.
     *
     * @param size the size in bytes
     * @param buffer an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the buffer
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code buffer} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSAllocBuf(int size, Object buffer);

    /**
     * Frees a directory buffer; its int handle is dead afterwards.
     *
     * <p>Client call: {@code ZPDSFreeBuf}.
     *
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSFreeBuf(int buffer);

    /**
     * Prepares a request buffer for an operation.
     *
     * <p>Client call: {@code ZPDSInitBuf}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param operation the operation the buffer is for (the client's operation number)
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSInitBuf(int unused, int context, int operation, int buffer);

    /**
     * Puts an attribute name into a request buffer.
     *
     * <p>Client call: {@code ZPDSPutAttrName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param attrName the attribute name; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code attrName} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSPutAttrName(int unused, int context, int buffer, String attrName);

    /**
     * Puts an attribute value, held in a native memory block, into a request buffer.
     *
     * <p>Client call: {@code ZPDSPutAttrVal}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param syntaxId the syntax, one of {@link com.tarvex.zephra.Syntax}
     * @param value the value record: a native block, the int of a {@link NetMemory}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} or {@code value} names no live native object of its
     *     kind, or a native block is too small for what the client reads or writes in it
     */
    public static native int ZPDSPutAttrVal(int unused, int context, int buffer, int syntaxId, int value);

    /**
     * Puts a change (add, remove, clear an attribute or value) on an attribute into a modify request buffer.
     *
     * <p>Client call: {@code ZPDSPutChange}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param changeType the kind of change, passed to the client as it is
     * @param attrName the attribute name; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code attrName} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSPutChange(int unused, int context, int buffer, int changeType, String attrName);

    /**
     * Begins the next list of class items (super classes, containment, naming, mandatory, optional) in a class
     * definition buffer.
     *
     * <p>Client call: {@code ZPDSBeginClassItem}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSBeginClassItem(int unused, int context, int buffer);

    /**
     * Puts a class item name into the current list of a class definition buffer.
     *
     * <p>Client call: {@code ZPDSPutClassItem}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param itemName the item name; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code itemName} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSPutClassItem(int unused, int context, int buffer, String itemName);

    /**
     * Puts a class name into a request buffer, the way ZPDSPutClassItem puts a class item.
     *
     * <p>Client call: {@code ZPDSPutClassItem}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param className the class name; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code className} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSPutClassName(int unused, int context, int buffer, String className);

    /**
     * Puts a syntax name into a request buffer, the way ZPDSPutClassItem puts a class item.
     *
     * <p>Client call: {@code ZPDSPutClassItem}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param syntaxName the syntax name; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code syntaxName} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSPutSyntaxName(int unused, int context, int buffer, String syntaxName);

    /**
     * Allocates a search filter; the holder receives the int of its cursor.
     *
     * <p>Client call: {@code ZPDSAllocFilter}.
     *
     * @param cursor an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the cursor
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code cursor} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSAllocFilter(Object cursor);

    /**
     * Adds a token (an operator, an attribute name or a value held in native memory) at the filter cursor.
     *
     * <p>Client call: {@code ZPDSAddFilterToken}.
     *
     * @param cursor the filter cursor, an int from {@code ZPDSAllocFilter}
     * @param token the token, passed to the client as it is
     * @param value the token's value: a native block, the int of a {@link NetMemory} (0: none)
     * @param syntaxId the syntax, one of {@link com.tarvex.zephra.Syntax}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code cursor} or {@code value} names no live native object of its
     *     kind, or a native block is too small for what the client reads or writes in it
     */
    public static native int ZPDSAddFilterToken(int cursor, int token, int value, int syntaxId);

    /**
     * Puts the filter of a cursor into a search request buffer and frees the filter.
     *
     * <p>Client call: {@code ZPDSPutFilter}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param cursor the filter cursor, an int from {@code ZPDSAllocFilter}
     * @param freeValue the client's value-freeing argument, passed as it is
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} or {@code cursor} names no live native object of its
     *     kind
     */
    public static native int ZPDSPutFilter(int unused, int context, int buffer, int cursor, int freeValue);

    /**
     * The size in bytes of the next attribute value in a reply buffer.
     *
     * <p>Client call: {@code ZPDSComputeAttrValSize}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param syntaxId the syntax, one of {@link com.tarvex.zephra.Syntax}
     * @param size an integer holder ({@code setValue(int)}, such as {@link com.tarvex.java.lang.IntegerBuffer})
     *     that receives the size
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code size} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSComputeAttrValSize(int unused, int context, int buffer, int syntaxId, Object size);

    /**
     * The number of attributes in a reply buffer, or of the current object.
     *
     * <p>Client call: {@code ZPDSGetAttrCount}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param count an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the count
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code count} is null
     */
    public static native int ZPDSGetAttrCount(int unused, int context, int buffer, Object count);

    /**
     * Reads the next attribute value of a reply buffer into a new native memory block.
     *
     * <p>Client calls: {@code ZPDSComputeAttrValSize} to check the block, when there is one, then {@code
     * ZPDSGetAttrVal}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param syntaxId the syntax, one of {@link com.tarvex.zephra.Syntax}
     * @param value a {@link com.tarvex.service.session.net.NetMemory} block (read through {@code getHandle()}
     *     and {@code getSize()}) for the value, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} or {@code value} names no live native object of its
     *     kind, or a native block is too small for what the client reads or writes in it
     */
    public static native int ZPDSGetAttrVal(int unused, int context, int buffer, int syntaxId, Object value);

    /**
     * Ends a continued operation early and releases its iteration handle.
     *
     * <p>Client call: {@code ZPDSCloseIteration}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param iterationHandle the iteration handle of the operation to end
     * @param operation the operation the buffer is for (the client's operation number)
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     */
    public static native int ZPDSCloseIteration(int unused, int context, int iterationHandle, int operation);

    // Reading definitions and names out of buffers
    /**
     * The number of objects in a reply buffer.
     *
     * <p>Client call: {@code ZPDSGetObjectCount}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param count an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the count
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code count} is null
     */
    public static native int ZPDSGetObjectCount(int unused, int context, int buffer, Object count);

    /**
     * The next object of a reply buffer: its name, its attribute count and its entry information.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_BUFFER_EMPTY} for a read past the last object of the reply;
     * {@link #ZPDSGetObjectCount} says how many it holds.
     *
     * <p>Client call: {@code ZPDSGetObjectName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param name receives the name, appended
     * @param attrCount an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the attribute count
     * @param info a setter record (such as {@link NetObjectInfo}) given {@code setObjectFlags}, {@code
     *     setSubordinateCount}, {@code setModificationTime} and {@code setBaseClass} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} or {@code attrCount} or {@code info} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetObjectName(int unused, int context, int buffer, StringBuffer name,
            Object attrCount, Object info);

    /**
     * The next attribute of a reply buffer: its name, its value count and its syntax.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_BUFFER_EMPTY} for a read past the last attribute of the
     * reply; {@link #ZPDSGetAttrCount} says how many it holds (read each attribute's values before the next name).
     *
     * <p>Client call: {@code ZPDSGetAttrName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param name receives the name, appended
     * @param valueCount an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the value count, or null to skip it
     * @param syntaxId an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the syntax ID, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetAttrName(int unused, int context, int buffer, StringBuffer name,
            Object valueCount, Object syntaxId);

    /**
     * The next attribute definition of a reply buffer: its name and definition.
     *
     * <p>Client call: {@code ZPDSGetAttrDef}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param name receives the name, appended
     * @param def a setter record given {@code setFlags}, {@code setSyntaxID}, {@code setLowerLimit}, {@code
     *     setUpperLimit} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} or {@code def} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetAttrDef(int unused, int context, int buffer, StringBuffer name, Object def);

    /**
     * The number of class definitions in a reply buffer.
     *
     * <p>Client call: {@code ZPDSGetClassDefCount}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param count an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the count
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code count} is null
     */
    public static native int ZPDSGetClassDefCount(int unused, int context, int buffer, Object count);

    /**
     * The next class definition of a reply buffer: its name and definition.
     *
     * <p>Client call: {@code ZPDSGetClassDef}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param name receives the name, appended
     * @param def a setter record given {@code setFlags} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} or {@code def} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetClassDef(int unused, int context, int buffer, StringBuffer name, Object def);

    /**
     * The number of items in the current list of a class definition in a reply buffer.
     *
     * <p>Client call: {@code ZPDSGetClassItemCount}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param count an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the count
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code count} is null
     */
    public static native int ZPDSGetClassItemCount(int unused, int context, int buffer, Object count);

    /**
     * The next class item name of a reply buffer.
     *
     * <p>Client call: {@code ZPDSGetClassItem}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param name receives the name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetClassItem(int unused, int context, int buffer, StringBuffer name);

    /**
     * The number of syntax definitions in a reply buffer.
     *
     * <p>Client call: {@code ZPDSGetSyntaxCount}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param count an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the count
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code count} is null
     */
    public static native int ZPDSGetSyntaxCount(int unused, int context, int buffer, Object count);

    /**
     * The next syntax definition of a reply buffer: its name and definition.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_BUFFER_EMPTY} for a read past the last definition of the
     * reply; {@link #ZPDSGetSyntaxCount} says how many it holds.
     *
     * <p>Client call: {@code ZPDSGetSyntaxDef}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param name receives the name, appended
     * @param def a setter record given {@code setID}, {@code setFlags} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} or {@code def} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetSyntaxDef(int unused, int context, int buffer, StringBuffer name, Object def);

    /**
     * The next partition of a reply buffer: its root and the replica type.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_BUFFER_EMPTY} for a read past the last partition of the
     * reply; {@link #ZPDSGetServerName}, read after {@link #ZPDSGetObjectCount}, says how many it holds.
     *
     * <p>Client call: {@code ZPDSGetPartitionInfo}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param partitionRoot receives the partition root, appended
     * @param replicaType an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the replica type
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code partitionRoot} or {@code replicaType} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetPartitionInfo(int unused, int context, int buffer, StringBuffer partitionRoot,
            Object replicaType);

    /**
     * The server name of a partition-list reply buffer and its partition count.
     *
     * <p>Client call: {@code ZPDSGetServerName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param serverName receives the server name, appended
     * @param partitionCount an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the partition count
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code serverName} or {@code partitionCount} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetServerName(int unused, int context, int buffer, StringBuffer serverName,
            Object partitionCount);

    /**
     * The start and end addresses of the next partition's extended information in a reply buffer.
     *
     * <p>Client call: {@code ZPDSGetPartitionExtInfoPtr}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param start an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the start
     * @param end an integer holder ({@code setValue(int)}, such as {@link com.tarvex.java.lang.IntegerBuffer})
     *     that receives the end
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code start} or {@code end} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetPartitionExtInfoPtr(int unused, int context, int buffer, Object start,
            Object end);

    /**
     * One piece of a partition's extended information, between the addresses of ZPDSGetPartitionExtInfoPtr.
     *
     * <p>Client call: {@code ZPDSGetPartitionExtInfo}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param start the start: an address inside a reply buffer, as {@code ZPDSGetPartitionExtInfoPtr} gives it
     * @param end the end: an address inside a reply buffer, as {@code ZPDSGetPartitionExtInfoPtr} gives it
     * @param infoType the information type, one of {@link com.tarvex.zephra.InfoType}
     * @param unread not read; any value
     * @param result an object holder ({@code setValue(Object)}, such as {@link
     *     com.tarvex.java.lang.ObjectBuffer}) that receives the piece
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#UNHANDLED_CONTEXT_KEY}
     *     for a context key or partition information type the bridge does not handle
     * @throws NullPointerException if {@code result} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetPartitionExtInfo(int unused, int context, int start, int end, int infoType,
            int unread, Object result);

    /**
     * One piece of an object's DSI information, out of a native memory block read by ZPDSReadObjectDSIInfo.
     *
     * <p>Client call: {@code ZPDSGetDSIInfo}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param dsiInfo the {@link NetMemory} block that {@code ZPDSReadObjectDSIInfo} filled
     * @param infoFlag which piece of the DSI information to take
     * @param result a {@link NetMemory} block that receives the piece; it must hold the piece's size
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code dsiInfo} or {@code result} is null
     * @throws IllegalArgumentException if {@code dsiInfo} or {@code result} names no live native object of its
     *     kind, or a native block is too small for what the client reads or writes in it
     */
    public static native int ZPDSGetDSIInfo(int unused, int context, Object dsiInfo, int infoFlag, Object result);

    // Object operations
    /**
     * Opens a connection to a directory server by its distinguished name.
     *
     * <p>Client call: {@code ZPDSOpenConnToArborServer}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param serverName the server name; at most 256 characters of it reach the client
     * @param conn an integer holder ({@code setValue(int)}, such as {@link com.tarvex.java.lang.IntegerBuffer})
     *     that receives the connection
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code serverName} or {@code conn} is null
     */
    public static native int ZPDSOpenConnToArborServer(int unused, int context, String serverName, Object conn);

    /**
     * The distinguished name the context is logged in as.
     *
     * <p>Client call: {@code ZPDSWhoami}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param name receives the name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSWhoami(int unused, int context, StringBuffer name);

    /**
     * The distinguished name of the server of a connection.
     *
     * <p>Client call: {@code ZPDSGetServerDN}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param conn the connection handle
     * @param name receives the name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetServerDN(int unused, int context, int conn, StringBuffer name);

    /**
     * The network addresses of the server of a connection, into a reply buffer.
     *
     * <p>Client call: {@code ZPDSGetServerAddresses}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param conn the connection handle
     * @param count an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the count
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code count} is null
     * @throws IllegalArgumentException if {@code reply} names no live native object of its kind
     */
    public static native int ZPDSGetServerAddresses(int unused, int context, int conn, Object count, int reply);

    /**
     * The distinguished name of an object ID on a server.
     *
     * <p>Client call: {@code ZPDSMapIDToName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param conn the connection handle
     * @param objectId the object ID
     * @param name receives the name, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSMapIDToName(int unused, int context, int conn, int objectId, StringBuffer name);

    /**
     * The object ID of a distinguished name on a server.
     *
     * <p>Client call: {@code ZPDSMapNameToID}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param conn the connection handle
     * @param objectName the object name; at most 513 characters of it reach the client
     * @param objectId an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code objectId} is null
     */
    public static native int ZPDSMapNameToID(int unused, int context, int conn, String objectName, Object objectId);

    /**
     * The audit object ID of an object, with its connection.
     *
     * <p>Client call: {@code ZPDSAuditGetObjectID}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param first an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the first value the client gives
     * @param auditId an integer holder that receives the audit ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code first} or {@code auditId} is null
     */
    public static native int ZPDSAuditGetObjectID(int unused, int context, String objectName, Object first,
            Object auditId);

    /**
     * The root of the partition that holds an object.
     *
     * <p>Client call: {@code ZPDSGetPartitionRoot}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param partitionRoot receives the partition root, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code partitionRoot} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSGetPartitionRoot(int unused, int context, String objectName,
            StringBuffer partitionRoot);

    /**
     * Adds an object with the attributes of a request buffer.
     *
     * <p>Client call: {@code ZPDSAddObject}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param unread not read; any value
     * @param moreIterations the more-to-come flag: non-zero when more requests of the operation follow
     * @param request the request buffer of the attributes, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#NAME_TOO_LONG} for a
     *     directory name longer than 256 characters
     * @throws NullPointerException if {@code objectName} is null
     * @throws IllegalArgumentException if {@code request} names no live native object of its kind
     */
    public static native int ZPDSAddObject(int unused, int context, String objectName, int unread,
            int moreIterations, int request);

    /**
     * Modifies an object's attributes with the changes of a request buffer.
     *
     * <p>Client call: {@code ZPDSModifyObject}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 513 characters of it reach the client
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param moreIterations the more-to-come flag: non-zero when more requests of the operation follow
     * @param changes the request buffer of the changes, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code changes} names no live native object of its kind
     */
    public static native int ZPDSModifyObject(int unused, int context, String objectName, Object iterationHandle,
            int moreIterations, int changes);

    /**
     * Renames or moves an object to a new distinguished name.
     *
     * <p>Client call: {@code ZPDSModifyDN}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param newDN the new DN; at most 256 characters of it reach the client
     * @param deleteOldName non-zero to delete the old name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code newDN} is null
     */
    public static native int ZPDSModifyDN(int unused, int context, String objectName, String newDN,
            int deleteOldName);

    /**
     * Renames an object within its container.
     *
     * <p>Client call: {@code ZPDSModifyRDN}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param newRDN the new RDN; at most 256 characters of it reach the client
     * @param deleteOldName non-zero to delete the old name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code newRDN} is null
     */
    public static native int ZPDSModifyRDN(int unused, int context, String objectName, String newRDN,
            int deleteOldName);

    /**
     * Moves an object to another container, with a new relative name.
     *
     * <p>Client call: {@code ZPDSMoveObject}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param destParentName the dest parent name; at most 256 characters of it reach the client
     * @param destRDN the dest RDN; at most 128 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code destParentName} or {@code destRDN} is null
     */
    public static native int ZPDSMoveObject(int unused, int context, String objectName, String destParentName,
            String destRDN);

    /**
     * Removes an object.
     *
     * <p>Client call: {@code ZPDSRemoveObject}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} is null
     */
    public static native int ZPDSRemoveObject(int unused, int context, String objectName);

    /**
     * Backs up an object into a reply buffer, continued through the iteration handle.
     *
     * <p>Client call: {@code ZPDSBackupObject}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code reply} names no live native object of its kind
     */
    public static native int ZPDSBackupObject(int unused, int context, String objectName, Object iterationHandle,
            int reply);

    /**
     * Restores an object from backup data held in a native memory block.
     *
     * <p>Client call: {@code ZPDSRestoreObject}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param moreIterations the more-to-come flag: non-zero when more requests of the operation follow
     * @param size the size in bytes
     * @param data the data: a native block, the int of a {@link com.tarvex.service.session.net.NetMemory}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code data} names no live native object of its kind, or a native
     *     block is too small for what the client reads or writes in it
     */
    public static native int ZPDSRestoreObject(int unused, int context, String objectName, Object iterationHandle,
            int moreIterations, int size, int data);

    /**
     * Reads an object's attributes (names, or names and values) into a reply buffer, continued through the
     * iteration handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 in the iteration holder: the reply holds the
     * last part. A failed call leaves -1 there too, so look at the code first.
     *
     * <p>Client call: {@code ZPDSRead}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param infoType the information type, one of {@link com.tarvex.zephra.InfoType}
     * @param allAttrs 1 for every attribute, 0 for those named in the buffer
     * @param attrNames a directory buffer of attribute names, an int handle from {@code ZPDSAllocBuf}, or 0 for
     *     every attribute
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code attrNames} or {@code reply} names no live native object of its
     *     kind
     */
    public static native int ZPDSRead(int unused, int context, String objectName, int infoType, int allAttrs,
            int attrNames, Object iterationHandle, int reply);

    /**
     * An object's distinguished name and entry information.
     *
     * <p>Client call: {@code ZPDSReadObjectInfo}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param distinguishedName receives the distinguished name, appended, or null to skip it
     * @param info a setter record (such as {@link NetObjectInfo}) given {@code setObjectFlags}, {@code
     *     setSubordinateCount}, {@code setModificationTime} and {@code setBaseClass} on success, or null to
     *     skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSReadObjectInfo(int unused, int context, String objectName,
            StringBuffer distinguishedName, Object info);

    /**
     * An object's DSI information into a native memory block.
     *
     * <p>Client calls: {@code ZPDSGetContext} and {@code ZPDSSetContext} to ask for all entry information
     * through context key 12 for the call (put back after it), and {@code ZPDSReadObjectDSIInfo}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param info the {@link NetMemory} block that receives the DSI information, up to its size
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code info} is null
     * @throws IllegalArgumentException if {@code info} names no live native object of its kind
     */
    public static native int ZPDSReadObjectDSIInfo(int unused, int context, String objectName, Object info);

    /**
     * Compares an attribute value of a request buffer with an object's values.
     *
     * <p>Client call: {@code ZPDSCompare}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param matched an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives whether a value matched
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code matched} is null
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     */
    public static native int ZPDSCompare(int unused, int context, String objectName, int buffer, Object matched);

    /**
     * Lists the subordinates of an object into a Java reply array, continued through the iteration handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 stored in the {@code handle} field: the reply
     * holds the last entries. Each entry carries the pieces that context key 12 selects, with bit 0x800 (the base
     * class) cleared and 0x20000 (the dereferenced base class) set for the call. A new context's flags (0x281C)
     * name each entry by its distinguished name (bit 0x2000); set bit 0x1000 in place of 0x2000 for relative
     * names.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} for a reply buffer of the array's length, {@code ZPDSGetContext}
     * and {@code ZPDSSetContext} to change context key 12 for the call (put back after it), {@code ZPDSList},
     * then {@code ZPDSFreeBuf}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the array the reply is copied into, as much of it as the array holds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} or {@code reply} is null
     */
    public static native int ZPDSList(int unused, int context, String objectName, Object iterationHandle,
            byte[] reply);

    /**
     * Lists the container subordinates of an object into a Java reply array, continued through the iteration
     * handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 stored in the {@code handle} field: the reply
     * holds the last entries. Each entry carries the pieces that context key 12 selects, with bit 0x800 (the base
     * class) cleared and 0x20000 (the dereferenced base class) set for the call. A new context's flags (0x281C)
     * name each entry by its distinguished name (bit 0x2000); set bit 0x1000 in place of 0x2000 for relative
     * names.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} for a reply buffer of the array's length, {@code ZPDSGetContext}
     * and {@code ZPDSSetContext} to change context key 12 for the call (put back after it), {@code
     * ZPDSListContainers}, then {@code ZPDSFreeBuf}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the array the reply is copied into, as much of it as the array holds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} or {@code reply} is null
     */
    public static native int ZPDSListContainers(int unused, int context, String objectName, Object iterationHandle,
            byte[] reply);

    /**
     * Lists the subordinates of an object of a class and name into a Java reply array, continued through the
     * iteration handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 stored in the {@code handle} field: the reply
     * holds the last entries. Each entry carries the pieces that context key 12 selects, with bit 0x800 (the base
     * class) cleared and 0x20000 (the dereferenced base class) set for the call. A new context's flags (0x281C)
     * name each entry by its distinguished name (bit 0x2000); set bit 0x1000 in place of 0x2000 for relative
     * names.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} for a reply buffer of the array's length, {@code ZPDSGetContext}
     * and {@code ZPDSSetContext} to change context key 12 for the call (put back after it), {@code
     * ZPDSListByClassAndName}, then {@code ZPDSFreeBuf}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param className the class name, or null; at most 32 characters of it reach the client
     * @param subordinateName the subordinate name, or null; at most 256 characters of it reach the client
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the array the reply is copied into, as much of it as the array holds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} or {@code reply} is null
     */
    public static native int ZPDSListByClassAndName(int unused, int context, String objectName, String className,
            String subordinateName, Object iterationHandle, byte[] reply);

    /**
     * Lists the subordinates of an object changed since a time stamp into a Java reply array, continued through
     * the iteration handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 stored in the {@code handle} field: the reply
     * holds the last entries. Each entry carries the pieces that context key 12 selects, with bit 0x800 (the base
     * class) cleared and 0x20000 (the dereferenced base class) set for the call. A new context's flags (0x281C)
     * name each entry by its distinguished name (bit 0x2000); set bit 0x1000 in place of 0x2000 for relative
     * names.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} for a reply buffer of the array's length, {@code ZPDSGetContext}
     * and {@code ZPDSSetContext} to change context key 12 for the call (put back after it), {@code
     * ZPDSExtSyncList}, then {@code ZPDSFreeBuf}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param className the class name, or null; at most 32 characters of it reach the client
     * @param subordinateName the subordinate name, or null; at most 256 characters of it reach the client
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param timeStamp the time stamp: a native block, the int of a {@link
     *     com.tarvex.service.session.net.NetMemory} (0: none)
     * @param onlyContainers true to list containers only
     * @param reply the array the reply is copied into, as much of it as the array holds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code iterationHandle} or {@code reply} is null
     * @throws IllegalArgumentException if {@code timeStamp} names no live native object of its kind
     */
    public static native int ZPDSExtSyncList(int unused, int context, String objectName, String className,
            String subordinateName, Object iterationHandle, int timeStamp, boolean onlyContainers, byte[] reply);

    /**
     * Searches below an object with a filter and reads the matching objects into a reply buffer, continued
     * through the iteration handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 in the iteration holder: the reply holds the
     * last part. A failed call leaves -1 there too, so look at the code first.
     *
     * <p>Client call: {@code ZPDSSearch}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param baseObjectName the base object name; at most 256 characters of it reach the client
     * @param scope the scope, one of {@link com.tarvex.zephra.SearchScope}
     * @param searchAliases non-zero to follow aliases
     * @param filter the request buffer holding the filter, an int handle from {@code ZPDSAllocBuf}
     * @param infoType the information type, one of {@link com.tarvex.zephra.InfoType}
     * @param allAttrs 1 for every attribute, 0 for those named in the buffer
     * @param attrNames a directory buffer of attribute names, an int handle from {@code ZPDSAllocBuf}, or 0 for
     *     every attribute
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param countObjectsToSearch how many objects to search at most (the client's limit)
     * @param countObjectsSearched an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives how many objects were searched
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code baseObjectName} or {@code iterationHandle} or {@code
     *     countObjectsSearched} is null
     * @throws IllegalArgumentException if {@code filter} or {@code attrNames} or {@code reply} names no live
     *     native object of its kind
     */
    public static native int ZPDSSearch(int unused, int context, String baseObjectName, int scope,
            int searchAliases, int filter, int infoType, int allAttrs, int attrNames, Object iterationHandle,
            int countObjectsToSearch, Object countObjectsSearched, int reply);

    /**
     * The rights a subject has to an attribute of an object.
     *
     * <p>Client call: {@code ZPDSGetEffectiveRights}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param subjectName the subject name; at most 256 characters of it reach the client
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param attrName the attribute name; at most 32 characters of it reach the client
     * @param rights an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the rights
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code subjectName} or {@code objectName} or {@code attrName} or {@code
     *     rights} is null
     */
    public static native int ZPDSGetEffectiveRights(int unused, int context, String subjectName, String objectName,
            String attrName, Object rights);

    /**
     * The rights a subject has to each attribute of an object, into a reply buffer.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 in the iteration holder: the reply holds the
     * last part. A failed call leaves -1 there too, so look at the code first.
     *
     * <p>Client call: {@code ZPDSListAttrsEffectiveRights}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param subjectName the subject name; at most 256 characters of it reach the client
     * @param allAttrs 1 for every attribute, 0 for those named in the buffer
     * @param attrNames a directory buffer of attribute names, an int handle from {@code ZPDSAllocBuf}, or 0 for
     *     every attribute
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code subjectName} or {@code iterationHandle} is
     *     null
     * @throws IllegalArgumentException if {@code attrNames} or {@code reply} names no live native object of its
     *     kind
     */
    public static native int ZPDSListAttrsEffectiveRights(int unused, int context, String objectName,
            String subjectName, int allAttrs, int attrNames, Object iterationHandle, int reply);

    /**
     * Opens a stream attribute of an object as a file handle.
     *
     * <p>Client call: {@code ZPDSOpenStream}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param attrName the attribute name; at most 32 characters of it reach the client
     * @param flags the open flags, passed to the client as it is
     * @param file an integer holder ({@code setValue(int)}, such as {@link com.tarvex.java.lang.IntegerBuffer})
     *     that receives the file handle
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code attrName} or {@code file} is null
     */
    public static native int ZPDSOpenStream(int unused, int context, String objectName, String attrName,
            int flags, Object file);

    // Names, syntaxes and versions
    //
    // Directory natives take an unread int, then the context. Names are cut to their buffers
    // (abbreviations and resolved names 128 units, canonical and type-free names 256, attribute
    // names 32); results are appended to the StringBuffer given.

    /**
     * The name in its shortest form relative to the context.
     *
     * <p>Client call: {@code ZPDSAbbreviateName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param name the name
     * @param abbreviated receives the abbreviated, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} or {@code abbreviated} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSAbbreviateName(int unused, int context, String name, StringBuffer abbreviated);

    /**
     * The name in full, typeful form.
     *
     * <p>Client call: {@code ZPDSCanonicalizeName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param name the name
     * @param canonical receives the canonical, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} or {@code canonical} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSCanonicalizeName(int unused, int context, String name, StringBuffer canonical);

    /**
     * The name with every type prefix removed.
     *
     * <p>Client call: {@code ZPDSRemoveAllTypes}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param name the name
     * @param typeless receives the typeless, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code name} or {@code typeless} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSRemoveAllTypes(int unused, int context, String name, StringBuffer typeless);

    /**
     * The text with attribute-name abbreviations replaced by the names.
     *
     * <p>Client call: {@code ZPDSReplaceAttrNameAbbrev}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param text the text
     * @param replaced receives the replaced, appended
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code text} or {@code replaced} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int ZPDSReplaceAttrNameAbbrev(int unused, int context, String text, StringBuffer replaced);

    /**
     * A connection to a server holding the object, and the object's id there (either holder may be null).
     *
     * <p>Client call: {@code ZPDSResolveName}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name; at most 128 characters of it reach the client
     * @param connection an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the connection, or null to skip it
     * @param objectId an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the object ID, or null to skip it
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} is null
     */
    public static native int ZPDSResolveName(int unused, int context, String objectName, Object connection,
            Object objectId);

    /**
     * The syntax id of an attribute.
     *
     * <p>Client call: {@code ZPDSGetSyntaxID}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param attrName the attribute name; at most 32 characters of it reach the client
     * @param syntaxId an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the syntax ID
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code attrName} or {@code syntaxId} is null
     */
    public static native int ZPDSGetSyntaxID(int unused, int context, String attrName, Object syntaxId);

    /**
     * Syntax definitions into a reply buffer; the holder carries the iteration handle (-1 after a failure).
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 in the iteration holder: the reply holds the
     * last part. A failed call leaves -1 there too, so look at the code first.
     *
     * <p>Client call: {@code ZPDSReadSyntaxes}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param infoType the information type, one of {@link com.tarvex.zephra.InfoType}
     * @param allSyntaxes 1 for every syntax, 0 for those named in the buffer
     * @param syntaxNames a directory buffer of syntax names, an int handle from {@code ZPDSAllocBuf}
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code syntaxNames} or {@code reply} names no live native object of
     *     its kind
     */
    public static native int ZPDSReadSyntaxes(int unused, int context, int infoType, int allSyntaxes,
            int syntaxNames, Object iterationHandle, int reply);

    /**
     * The directory client's version bytes, whatever the client reports; always 0 unless a holder fails.
     *
     * <p>Client call: {@code ZPGetZPNetVersion}.
     *
     * @param major an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the major
     * @param minor an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the minor
     * @param revision an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the revision
     * @param fourth an integer holder ({@code setValue(int)}, such as {@link
     *     com.tarvex.java.lang.IntegerBuffer}) that receives the fourth
     * @return {@link com.tarvex.zephra.Codes#SUCCESS}, the four holders written, whatever the client reports
     * @throws NullPointerException if {@code major} or {@code minor} or {@code revision} or {@code fourth} is
     *     null
     */
    public static native int ZPGetZPNetVersion(Object major, Object minor, Object revision, Object fourth);

    /**
     * A file server's UTC time.
     *
     * <p>Client call: {@code ZPGetFileServerUTCTime}.
     *
     * @param connection the connection handle
     * @param time an integer holder ({@code setValue(int)}, such as {@link com.tarvex.java.lang.IntegerBuffer})
     *     that receives the time
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code time} is null
     */
    public static native int ZPGetFileServerUTCTime(int connection, Object time);

    // Partitions and replicas
    //
    // Names are cut to 256 units. The iteration holders (getValue/setValue) get the client's
    // handle after a 0 code and -1 after a failure.

    /**
     * Creates a partition with the attributes of a request buffer.
     *
     * <p>Client call: {@code ZPDSAddPartition}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param server the server; at most 256 characters of it reach the client
     * @param partitionRoot the partition root's distinguished name
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param moreIterations the more-to-come flag: non-zero when more requests of the operation follow
     * @param request the request buffer of the attributes, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code server} or {@code partitionRoot} or {@code iterationHandle} is
     *     null
     * @throws IllegalArgumentException if {@code request} names no live native object of its kind
     */
    public static native int ZPDSAddPartition(int unused, int context, String server, String partitionRoot,
            Object iterationHandle, int moreIterations, int request);

    /**
     * Removes a partition.
     *
     * <p>Client call: {@code ZPDSRemovePartition}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param partitionRoot the partition root; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code partitionRoot} is null
     */
    public static native int ZPDSRemovePartition(int unused, int context, String partitionRoot);

    /**
     * Splits a partition at a new partition root.
     *
     * <p>Client call: {@code ZPDSSplitPartition}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param newPartitionRoot the new partition root; at most 256 characters of it reach the client
     * @param flags the client's flags, passed as they are
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code newPartitionRoot} is null
     */
    public static native int ZPDSSplitPartition(int unused, int context, String newPartitionRoot, int flags);

    /**
     * Joins a subordinate partition to its parent.
     *
     * <p>Client call: {@code ZPDSJoinPartitions}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param subordinatePartition the subordinate partition; at most 256 characters of it reach the client
     * @param flags the client's flags, passed as they are
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code subordinatePartition} is null
     */
    public static native int ZPDSJoinPartitions(int unused, int context, String subordinatePartition, int flags);

    /**
     * Adds a replica of a partition on a server.
     *
     * <p>Client call: {@code ZPDSAddReplica}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param server the server; at most 256 characters of it reach the client
     * @param partitionRoot the partition root's distinguished name
     * @param replicaType the type of the new replica
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code server} or {@code partitionRoot} is null
     */
    public static native int ZPDSAddReplica(int unused, int context, String server, String partitionRoot,
            int replicaType);

    /**
     * Removes a replica of a partition from a server.
     *
     * <p>Client call: {@code ZPDSRemoveReplica}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param server the server; at most 256 characters of it reach the client
     * @param partitionRoot the partition root's distinguished name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code server} or {@code partitionRoot} is null
     */
    public static native int ZPDSRemoveReplica(int unused, int context, String server, String partitionRoot);

    /**
     * Changes the type of a replica on a server.
     *
     * <p>Client call: {@code ZPDSChangeReplicaType}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param replicaName the replica name
     * @param server the server; at most 256 characters of it reach the client
     * @param newReplicaType the new replica type
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code replicaName} or {@code server} is null
     */
    public static native int ZPDSChangeReplicaType(int unused, int context, String replicaName, String server,
            int newReplicaType);

    /**
     * The partitions a server holds, into a reply buffer.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 in the iteration holder: the reply holds the
     * last part. A failed call leaves -1 there too, so look at the code first.
     *
     * <p>Client call: {@code ZPDSListPartitions}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param server the server; at most 256 characters of it reach the client
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} or {@code server} is null
     * @throws IllegalArgumentException if {@code reply} names no live native object of its kind
     */
    public static native int ZPDSListPartitions(int unused, int context, Object iterationHandle, String server,
            int reply);

    /**
     * The partitions a server holds with the information the flags select, into a reply buffer.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 in the iteration holder: the reply holds the
     * last part. A failed call leaves -1 there too, so look at the code first.
     *
     * <p>Client call: {@code ZPDSListPartitionsExtInfo}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param iterationHandle an in/out holder of the iteration handle ({@code getValue} and {@code setValue},
     *     such as {@link com.tarvex.java.lang.IntegerBuffer}): -1 to start; -1 is stored back on failure
     * @param server the server; at most 256 characters of it reach the client
     * @param infoFlags the information flags
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} or {@code server} is null
     * @throws IllegalArgumentException if {@code reply} names no live native object of its kind
     */
    public static native int ZPDSListPartitionsExtInfo(int unused, int context, Object iterationHandle,
            String server, int infoFlags, int reply);

    /**
     * Makes a server's replica receive all updates of a partition.
     *
     * <p>Client call: {@code ZPDSPartitionReceiveAllUpdates}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param partitionRoot the partition root; at most 256 characters of it reach the client
     * @param server the server's distinguished name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code partitionRoot} or {@code server} is null
     */
    public static native int ZPDSPartitionReceiveAllUpdates(int unused, int context, String partitionRoot,
            String server);

    /**
     * Makes a server send all updates of a partition to its other replicas.
     *
     * <p>Client call: {@code ZPDSPartitionSendAllUpdates}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param partitionRoot the partition root; at most 256 characters of it reach the client
     * @param server the server's distinguished name
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code partitionRoot} or {@code server} is null
     */
    public static native int ZPDSPartitionSendAllUpdates(int unused, int context, String partitionRoot,
            String server);

    /**
     * Schedules the synchronisation of a partition on a server.
     *
     * <p>Client call: {@code ZPDSSyncPartition}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param server the server; at most 256 characters of it reach the client
     * @param partitionRoot the partition root's distinguished name
     * @param seconds the delay in seconds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code server} or {@code partitionRoot} is null
     */
    public static native int ZPDSSyncPartition(int unused, int context, String server, String partitionRoot,
            int seconds);

    /**
     * Synchronises a replica of a partition to another server.
     *
     * <p>Client call: {@code ZPDSSyncReplicaToServer}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param server the server; at most 256 characters of it reach the client
     * @param partitionRoot the partition root's distinguished name
     * @param destinationServer the distinguished name of the server to synchronise to
     * @param actionFlags the client's action flags, passed as they are
     * @param delaySeconds the delay in seconds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code server} or {@code partitionRoot} or {@code destinationServer} is
     *     null
     */
    public static native int ZPDSSyncReplicaToServer(int unused, int context, String server, String partitionRoot,
            String destinationServer, int actionFlags, int delaySeconds);

    /**
     * Aborts the partition operation in progress.
     *
     * <p>Client call: {@code ZPDSAbortPartitionOperation}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param partitionRoot the partition root; at most 256 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code partitionRoot} is null
     */
    public static native int ZPDSAbortPartitionOperation(int unused, int context, String partitionRoot);

    // Schema definitions
    //
    // Attribute and class names are cut to 32 units. Definitions are read from
    // NetAttributeDefinition / NetClassDefinition objects (any object with their getters). The
    // read natives exchange the iteration handle through the object's int field "handle" and
    // copy the reply into the byte array (up to its length).

    /**
     * Defines an attribute in the schema.
     *
     * <p>Client call: {@code ZPDSDefineAttr}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param attrName the attribute name; at most 32 characters of it reach the client
     * @param definition the definition, read through {@code getFlags()}, {@code getSyntaxID()}, {@code
     *     getLowerLimit()}, {@code getUpperLimit()} and {@code getAsn1ID()}, such as a {@link
     *     NetAttributeDefinition}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code attrName} or {@code definition} is null
     * @throws IllegalArgumentException if the ASN.1 id of the definition gives fewer than 32 bytes
     */
    public static native int ZPDSDefineAttr(int unused, int context, String attrName, Object definition);

    /**
     * Defines a class in the schema, with the class items of a request buffer.
     *
     * <p>Client call: {@code ZPDSDefineClass}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param className the class name; at most 32 characters of it reach the client
     * @param definition the definition, read through {@code getFlags()} and {@code getAsn1ID()}, such as a
     *     {@link NetClassDefinition}
     * @param classItems the request buffer of the class items, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code className} or {@code definition} is null
     * @throws IllegalArgumentException if the ASN.1 id of the definition gives fewer than 32 bytes, or {@code
     *     classItems} names no live directory buffer
     */
    public static native int ZPDSDefineClass(int unused, int context, String className, Object definition,
            int classItems);

    /**
     * Adds the optional attributes of a request buffer to a class definition.
     *
     * <p>Client call: {@code ZPDSModifyClassDef}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param className the class name; at most 32 characters of it reach the client
     * @param optionalAttrs the request buffer of the optional attributes, an int handle from {@code
     *     ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code className} is null
     * @throws IllegalArgumentException if {@code optionalAttrs} names no live native object of its kind
     */
    public static native int ZPDSModifyClassDef(int unused, int context, String className, int optionalAttrs);

    /**
     * Removes an attribute definition from the schema.
     *
     * <p>Client call: {@code ZPDSRemoveAttrDef}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param attrName the attribute name; at most 32 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code attrName} is null
     */
    public static native int ZPDSRemoveAttrDef(int unused, int context, String attrName);

    /**
     * Removes a class definition from the schema.
     *
     * <p>Client call: {@code ZPDSRemoveClassDef}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param className the class name; at most 32 characters of it reach the client
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code className} is null
     */
    public static native int ZPDSRemoveClassDef(int unused, int context, String className);

    /**
     * Reads attribute definitions into a Java reply array, continued through the iteration handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 stored in the {@code handle} field: the reply
     * holds the last definitions.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} for a reply buffer of the array's length, {@code ZPDSReadAttrDef},
     * then {@code ZPDSFreeBuf}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param infoType the information type, one of {@link com.tarvex.zephra.InfoType}
     * @param allAttrs 1 for every attribute, 0 for those named in the buffer
     * @param attrNames a directory buffer of attribute names, an int handle from {@code ZPDSAllocBuf}, or 0 for
     *     every attribute
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the array the reply is copied into, as much of it as the array holds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} or {@code reply} is null
     * @throws IllegalArgumentException if {@code attrNames} names no live native object of its kind
     */
    public static native int ZPDSReadAttrDef(int unused, int context, int infoType, int allAttrs, int attrNames,
            Object iterationHandle, byte[] reply);

    /**
     * Reads class definitions into a Java reply array, continued through the iteration handle.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#SUCCESS} with -1 stored in the {@code handle} field: the reply
     * holds the last definitions.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} for a reply buffer of the array's length, {@code ZPDSReadClassDef},
     * then {@code ZPDSFreeBuf}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param infoType the information type, one of {@link com.tarvex.zephra.InfoType}
     * @param allClasses 1 for every class, 0 for those named in the buffer
     * @param classNames a directory buffer of class names, an int handle from {@code ZPDSAllocBuf}
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the array the reply is copied into, as much of it as the array holds
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} or {@code reply} is null
     * @throws IllegalArgumentException if {@code classNames} names no live directory buffer
     */
    public static native int ZPDSReadClassDef(int unused, int context, int infoType, int allClasses,
            int classNames, Object iterationHandle, byte[] reply);

    // Iterators
    //
    // Present only where the installed directory library has the iterator functions; otherwise
    // every one throws APINotPresentException naming its function (and returns -1 or false).
    // Results go into element 0 of the array given.

    /**
     * Creates an iterator over the results of a search.
     *
     * <p>Client call: {@code ZPDSItrCreateSearch}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param baseObjectName the base object name, at most 256 characters
     * @param value1 the first of the seven values the client takes after the base name, passed as it is
     * @param value2 the second of the seven values the client takes after the base name, passed as it is
     * @param value3 the third of the seven values the client takes after the base name, passed as it is
     * @param value4 the fourth of the seven values the client takes after the base name, passed as it is
     * @param value5 the fifth of the seven values the client takes after the base name, passed as it is
     * @param value6 the sixth of the seven values the client takes after the base name, passed as it is
     * @param value7 the seventh of the seven values the client takes after the base name, passed as it is
     * @param firstName the first optional name, or null; at most 32 characters of it reach the client
     * @param secondName the second optional name, or null; at most 100 characters of it reach the client
     * @param value8 the first of the two values the client takes after the names, passed as it is
     * @param value9 the second of the two values the client takes after the names, passed as it is
     * @param iterator an array whose element 0 receives the new iterator, -1 when none was made; written also
     *     on failure
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code, or {@link
     *     com.tarvex.zephra.Codes#NAME_TOO_LONG} for a directory name longer than 256 characters
     * @throws NullPointerException if {@code baseObjectName} or {@code iterator} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrCreateSearch(int unused, int context, String baseObjectName, int value1,
            int value2, int value3, int value4, int value5, int value6, int value7, String firstName,
            String secondName, int value8, int value9, int[] iterator);

    /**
     * Creates an iterator over the subordinates of an object.
     *
     * <p>Client call: {@code ZPDSItrCreateList}.
     *
     * @param unused not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param objectName the object name, at most 256 characters
     * @param className the class name, or null; at most 32 characters of it reach the client
     * @param subordinateName the subordinate name, or null; at most 256 characters of it reach the client
     * @param value1 the first of the two values the client takes after the names, passed as it is
     * @param value2 the second of the two values the client takes after the names, passed as it is
     * @param iterator an array whose element 0 receives the new iterator, -1 when none was made; written also
     *     on failure
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code, or {@link
     *     com.tarvex.zephra.Codes#NAME_TOO_LONG} for a directory name longer than 256 characters
     * @throws NullPointerException if {@code objectName} or {@code iterator} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrCreateList(int unused, int context, String objectName, String className,
            String subordinateName, int value1, int value2, int[] iterator);

    /**
     * Destroys an iterator.
     *
     * <p>Client call: {@code ZPDSItrDestroy}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrDestroy(int iterator);

    /**
     * Clones an iterator at its position.
     *
     * <p>Client call: {@code ZPDSItrClone}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param newIterator an array whose element 0 receives the new iterator, -1 when none was made
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code newIterator} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrClone(int iterator, int[] newIterator);

    /**
     * Whether an iterator stands at its first entry.
     *
     * <p>Client call: {@code ZPDSItrAtFirst}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @return true when the low byte of the client's result is not 0
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native boolean ZPDSItrAtFirst(int iterator);

    /**
     * Whether an iterator stands past its last entry.
     *
     * <p>Client call: {@code ZPDSItrAtEOF}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @return true when the low byte of the client's result is not 0
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native boolean ZPDSItrAtEOF(int iterator);

    /**
     * Two flags of an iterator's state.
     *
     * <p>Client call: {@code ZPDSItrGetInfo}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param firstFlag an array whose element 0 receives the first flag
     * @param secondFlag an array whose element 0 receives the second flag
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code firstFlag} or {@code secondFlag} is null
     * @throws ArrayIndexOutOfBoundsException if an array is shorter than what the client reads or writes
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrGetInfo(int iterator, boolean[] firstFlag, boolean[] secondFlag);

    /**
     * An iterator's position.
     *
     * <p>Client call: {@code ZPDSItrGetPosition}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param position an array whose element 0 receives the position, whatever the code
     * @param value the client's third argument, passed as it is
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code position} is null
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrGetPosition(int iterator, int[] position, int value);

    /**
     * Moves an iterator to a position.
     *
     * <p>Client call: {@code ZPDSItrSetPosition}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param position the position, as {@code ZPDSItrGetPosition} gives it
     * @param value the client's third argument, passed as it is
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrSetPosition(int iterator, int position, int value);

    /**
     * Moves an iterator to the position of another.
     *
     * <p>Client call: {@code ZPDSItrSetPositionFromIterator}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param source the iterator whose position to take
     * @param value the client's third argument, passed as it is
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrSetPositionFromIterator(int iterator, int source, int value);

    /**
     * Moves an iterator to the first entry whose attribute value starts as given.
     *
     * <p>Client call: {@code ZPDSItrTypeDown}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param attrName the attribute name; at most 32 characters of it reach the client
     * @param value the start of the value to find; at most 256 characters of it reach the client
     * @param option the client's last argument, passed as it is
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code attrName} or {@code value} is null
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrTypeDown(int iterator, String attrName, String value, int option);

    /**
     * Skips entries forward (or back, for a negative count).
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_END_OF_ITERATION} when the skip met either end before the
     * count: {@code skipped[0]} says how many were skipped.
     *
     * <p>Client call: {@code ZPDSItrSkip}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param count how many entries to skip
     * @param value the client's third argument, passed as it is
     * @param skipped an array whose element 0 receives how many were skipped, whatever the code
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code skipped} is null
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrSkip(int iterator, int count, int value, int[] skipped);

    /**
     * Reads the next entries of an iterator into a reply buffer.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_END_OF_ITERATION} when the position is already past the last
     * entry; the read that reaches the last entry gives {@link com.tarvex.zephra.Codes#SUCCESS}, and {@link
     * #ZPDSItrAtEOF} then says true.
     *
     * <p>Client call: {@code ZPDSItrGetNext}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param count how many entries to read
     * @param value the client's third argument, passed as it is
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code reply} names no live native object of its kind
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrGetNext(int iterator, int count, int value, Object iterationHandle, int reply);

    /**
     * Reads the entries before an iterator's position into a reply buffer.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_END_OF_ITERATION} at the first position; the read that
     * reaches the first entry gives {@link com.tarvex.zephra.Codes#SUCCESS}.
     *
     * <p>Client call: {@code ZPDSItrGetPrev}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param count how many entries to read
     * @param value the client's third argument, passed as it is
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code reply} names no live native object of its kind
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrGetPrev(int iterator, int count, int value, Object iterationHandle, int reply);

    /**
     * Reads the entry at an iterator's position into a reply buffer.
     *
     * <p>End code: {@link com.tarvex.zephra.Codes#DS_END_OF_ITERATION} when the position is past the last entry.
     *
     * <p>Client call: {@code ZPDSItrGetCurrent}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param iterationHandle the iteration-handle record (a {@link
     *     com.tarvex.service.session.net.NetIterationHandle}): its {@code handle} field is read, -1 to start,
     *     and stored back whatever the code
     * @param reply the reply buffer, an int handle from {@code ZPDSAllocBuf}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code iterationHandle} is null
     * @throws IllegalArgumentException if {@code reply} names no live native object of its kind
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrGetCurrent(int iterator, Object iterationHandle, int reply);

    /**
     * Counts the entries of an iterator.
     *
     * <p>Client call: {@code ZPDSItrCount}.
     *
     * @param iterator the iterator, an int from one of the iterator creators
     * @param value1 the first of the three values the client takes, passed as it is
     * @param value2 the second of the three values the client takes, passed as it is
     * @param value3 the third of the three values the client takes, passed as it is
     * @param count an array whose element 0 receives the count (0 when none was given), whatever the code
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then, except as the parameters say), else the client's code
     * @throws NullPointerException if {@code count} is null
     * @throws com.tarvex.service.jkrp.APINotPresentException if the client has no such function
     */
    public static native int ZPDSItrCount(int iterator, int value1, int value2, int value3, int[] count);

    // Attribute values as Java objects
    /**
     * Reads an object's attributes, all replies of the continued read, into an array of {@link NetAttrRecord}s,
     * which comes out in reverse order of the replies.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} and {@code ZPDSRead} for each reply until the read is complete; the
     * reply buffers are freed with {@code ZPDSFreeBuf}.
     *
     * @param ignored not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param cache the cache of the attribute record classes, the int {@link NetAttrRecordEnumerator#cache()}
     *     gives
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param infoType the information type, one of {@link com.tarvex.zephra.InfoType}
     * @param attrNames a directory buffer of attribute names, an int handle from {@code ZPDSAllocBuf}, or 0 for
     *     every attribute
     * @param replySize the size in bytes of each reply buffer asked for; a reply that does not fit continues in
     *     further buffers
     * @param result an array whose element 0 receives a new {@code NetAttrRecord[]} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when every reply was read (an object
     *     without attributes, which the client answers with {@link com.tarvex.zephra.Codes#DS_NO_SUCH_ATTRIBUTE},
     *     gives an empty array), else the client's code; the array is stored only on success
     * @throws NullPointerException if {@code objectName} or {@code result} is null
     * @throws IllegalArgumentException if {@code cache} or {@code attrNames} names no live native object of its
     *     kind
     * @throws ArrayIndexOutOfBoundsException if {@code result} is empty
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSReadObjectAttributes(int ignored, int context, int cache, String objectName,
            int infoType, int attrNames, int replySize, Object[] result);

    /**
     * Lists an object's subordinates, all replies of the continued list, into an array of {@link
     * NetEntryInfo}s.
     *
     * <p>Each entry carries the pieces that context key 12 selects, which this native leaves as they are: with
     * a new context's flags (0x281C) its distinguished name ({@link NetEntryInfo#getEntryDN()}), not its
     * relative one.
     *
     * <p>Client calls: {@code ZPDSAllocBuf} and {@code ZPDSList} for each reply until the list is complete; the
     * reply buffers are freed with {@code ZPDSFreeBuf}.
     *
     * @param ignored not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param cache the cache of the entry record class, the int {@link NetEntryInfoEnumerator#cache()} gives
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param replySize the size in bytes of each reply buffer asked for; a reply that does not fit continues in
     *     further buffers
     * @param result an array whose element 0 receives a new {@code NetEntryInfo[]} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code objectName} or {@code result} is null
     * @throws ArrayIndexOutOfBoundsException if {@code result} is empty
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSListObjectEntries(int ignored, int context, int cache, String objectName,
            int replySize, Object[] result);

    /**
     * Reads an object's entry information and DSI information into a {@link NetEntryInfo}.
     *
     * <p>Client calls: {@code ZPDSGetContext} and {@code ZPDSSetContext} to ask for all entry information
     * through context key 12 for the call (put back after it), and {@code ZPDSReadObjectDSIInfo}.
     *
     * @param ignored not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param cache the cache of the entry record class, the int {@link NetEntryInfoEnumerator#cache()} gives
     * @param objectName the object name; at most 256 characters of it reach the client
     * @param areaSize the size in bytes of the area the DSI information is read into; not negative
     * @param result an array whose element 0 receives the new {@link NetEntryInfo} on success
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#SHORT_READ} for a
     *     directory reply shorter than its own counts say
     * @throws NullPointerException if {@code objectName} or {@code result} is null
     * @throws IllegalArgumentException if {@code cache} names no live native object of its kind
     * @throws ArrayIndexOutOfBoundsException if {@code result} is empty
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSReadObjectEntry(int ignored, int context, int cache, String objectName,
            int areaSize, Object[] result);

    /**
     * Reads the next attribute value of a reply buffer as a Java value object of its syntax.
     *
     * <p>Client calls: {@code ZPDSComputeAttrValSize}, then {@code ZPDSGetAttrVal}.
     *
     * @param ignored not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param syntaxId the syntax, one of {@link com.tarvex.zephra.Syntax}
     * @param result an array whose element 0 receives the value object on success, or null to skip the value
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code, or {@link com.tarvex.zephra.Codes#SHORT_READ} for a
     *     directory reply shorter than its own counts say
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind, or a native
     *     block is too small for what the client reads or writes in it
     * @throws ArrayIndexOutOfBoundsException if {@code result} is empty
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSGetAttributeValue(int ignored, int context, int buffer, int syntaxId,
            Object[] result);

    /**
     * Puts an attribute value, packed as bytes of its syntax, into a request buffer.
     *
     * <p>Client call: {@code ZPDSPutAttrVal}.
     *
     * @param ignored not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param syntaxId the syntax, one of {@link com.tarvex.zephra.Syntax}
     * @param value the value packed as bytes of its syntax, or null for no value
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} names no live native object of its kind
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSPutAttributeValue(int ignored, int context, int buffer, int syntaxId,
            byte[] value);

    /**
     * Adds a filter token whose value is packed as bytes of its syntax.
     *
     * <p>Client call: {@code ZPDSAddFilterToken}.
     *
     * @param cursor the filter cursor, an int from {@code ZPDSAllocFilter}
     * @param token the token, passed to the client as it is
     * @param value the token's value packed as bytes of its syntax
     * @param syntaxId the syntax, one of {@link com.tarvex.zephra.Syntax}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws NullPointerException if {@code value} is null
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSAddFilterToken(int cursor, int token, byte[] value, int syntaxId);

    /**
     * Puts the filter of a cursor into a search request buffer, freeing its values.
     *
     * <p>Client call: {@code ZPDSPutFilter}.
     *
     * @param ignored not read; any value
     * @param context the directory context handle (from {@code ZPDSCreateContextHandle})
     * @param buffer the directory buffer, an int handle from {@code ZPDSAllocBuf}
     * @param cursor the filter cursor, an int from {@code ZPDSAllocFilter}
     * @return the completion code: {@link com.tarvex.zephra.Codes#SUCCESS} when the call succeeded (outputs are
     *     written only then), else the client's code
     * @throws IllegalArgumentException if {@code buffer} or {@code cursor} names no live native object of its
     *     kind
     */
    public static native int JDSPutFilter(int ignored, int context, int buffer, int cursor);

    /**
     * Makes the process-wide cache of the attribute record classes, once.
     *
     * @return the int of the cache
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSGetAttrRecordStruct();

    /**
     * Makes the process-wide cache of the entry information record class, once.
     *
     * @return the int of the cache
     * @throws OutOfMemoryError if a Java string or array, or native memory, cannot be had
     */
    public static native int JDSGetEntryInfoStruct();
}
