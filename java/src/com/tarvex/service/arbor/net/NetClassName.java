package com.tarvex.service.arbor.net;

/** A value of the Class Name syntax (20). */
public class NetClassName extends NetStringValue {
    public NetClassName() {
    }

    public NetClassName(String value) {
        super(value);
    }

    @Override
    public int syntax() {
        return 20;
    }
}
