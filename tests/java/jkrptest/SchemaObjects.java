package jkrptest;

import com.tarvex.service.session.net.NetAsn1ID;
import com.tarvex.service.session.net.NetAttributeDefinition;
import com.tarvex.service.session.net.NetClassDefinition;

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

    /** An attribute definition that hands out the id object it was given. */
    public static final class AttrWithId extends NetAttributeDefinition {
        private final NetAsn1ID id;

        public AttrWithId(int flags, int syntax, int lower, int upper, NetAsn1ID id) {
            super(flags, syntax, lower, upper, new NetAsn1ID(new byte[0]));
            this.id = id;
        }

        @Override
        public NetAsn1ID getAsn1ID() {
            return id;
        }
    }

    /** A class definition that hands out the id object it was given. */
    public static final class ClassWithId extends NetClassDefinition {
        private final NetAsn1ID id;

        public ClassWithId(int flags, NetAsn1ID id) {
            super(flags, new NetAsn1ID(new byte[0]));
            this.id = id;
        }

        @Override
        public NetAsn1ID getAsn1ID() {
            return id;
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
