package jkrptest;

import com.tarvex.service.jkrp.NativeLibrary;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Prints what loading the library gives: "loaded from WHERE" or the failure's message. With
 * {@code --hold FILE} the VM then stays alive (holding what it loaded) until FILE exists, for at
 * most a minute.
 */
public final class LoadCheck {
    private LoadCheck() {
    }

    public static void main(String[] args) throws InterruptedException {
        try {
            boolean slp = com.tarvex.service.jkrp.cal.CalJNI.areSLPCallsAvailable();
            System.out.println((slp ? "loaded from " : "false from ") + NativeLibrary.loadedFrom());
        } catch (UnsatisfiedLinkError e) {
            System.out.println(e.getMessage());
        }
        System.out.flush();
        if (args.length == 2 && args[0].equals("--hold")) {
            Path release = Path.of(args[1]);
            for (int i = 0; i < 6000 && !Files.exists(release); i++) {
                Thread.sleep(10);
            }
        }
    }
}
