package com.tarvex.service.arbor.net;

/** The value class of each syntax id. */
public final class NetAttributeValueFactory {
    private static final Class<?>[] CLASSES = {
        NetUnknown.class, NetDistinguishedName.class, NetCaseExactString.class, NetCaseIgnoreString.class,
        NetPrintableString.class, NetNumericString.class, NetCaseIgnoreList.class, NetBoolean.class,
        NetInteger.class, NetOctetString.class, NetTelephoneNumber.class, NetFAXNumber.class,
        NetNetAddress.class, NetOctetList.class, NetEMailAddress.class, NetPath.class,
        NetReplicaPointer.class, NetObjectACL.class, NetPostalAddress.class, NetTimestamp.class,
        NetClassName.class, NetStream.class, NetCounter.class, NetBackLink.class,
        NetTime.class, NetTypedName.class, NetHold.class, NetInterval.class,
    };

    private NetAttributeValueFactory() {
    }

    /**
     * The class of values of the syntax; NetAttributeValue for an id outside 0 to 27.
     *
     * @param syntaxId the syntax id, one of {@link com.tarvex.zephra.Syntax}
     * @return the class the natives make for values of that syntax
     */
    public static Class<?> valueClass(int syntaxId) {
        return syntaxId >= 0 && syntaxId < CLASSES.length ? CLASSES[syntaxId] : NetAttributeValue.class;
    }
}
