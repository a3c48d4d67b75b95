package jkrptest;

import com.tarvex.service.session.net.NetAsn1ID;

/** Definition objects and ids that the schema natives meet in the wild. */
public final class SchemaObjects {
    private SchemaObjects() {
    }

    /** An id whose getData gives the bytes as they are, whatever their number. */
    public static final class RawId extends NetAsn1ID {
        private final byte[] raw;

        public RawId(byte[] raw) {
            super(raw);
            this.raw = raw;
        }

        @Override
        public byte[] getData() {
            return raw;
        }
    }

    /** An attribute definition without getUpperLimit. */
    public static final class NoUpperLimit {
        public int getFlags() {
            return 1;
        }

        public int getSyntaxID() {
            return 3;
        }

        public int getLowerLimit() {
            return 0;
        }

        public NetAsn1ID getAsn1ID() {
            return new NetAsn1ID(new byte[32]);
        }
    }

    /** A class definition whose id is null. */
    public static final class NoId {
        public int getFlags() {
            return 1;
        }

        public NetAsn1ID getAsn1ID() {
            return null;
        }
    }
}
