package jkrptest;

/** Prints what loading the library gives: "loaded" or the failure's message. */
public final class LoadCheck {
    private LoadCheck() {
    }

    public static void main(String[] args) {
        try {
            System.out.println(com.tarvex.service.jkrp.cal.CalJNI.areSLPCallsAvailable() ? "loaded" : "false");
        } catch (UnsatisfiedLinkError e) {
            System.out.println(e.getMessage());
        }
    }
}
