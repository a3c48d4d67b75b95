package jkrptest;

import com.tarvex.service.jkrp.NativeLibrary;

/** Prints what loading the library gives: "loaded from WHERE" or the failure's message. */
public final class LoadCheck {
    private LoadCheck() {
    }

    public static void main(String[] args) {
        try {
            boolean slp = com.tarvex.service.jkrp.cal.CalJNI.areSLPCallsAvailable();
            System.out.println((slp ? "loaded from " : "false from ") + NativeLibrary.loadedFrom());
        } catch (UnsatisfiedLinkError e) {
            System.out.println(e.getMessage());
        }
    }
}
