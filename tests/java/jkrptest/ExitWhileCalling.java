package jkrptest;

import com.tarvex.service.jkrp.clx.ClxJNI;
import java.util.concurrent.atomic.AtomicLong;

/**
 * Starts THREADS threads that call a native in a loop, one that calls back into Java (a
 * StringBuffer's append), where the VM holds a thread while it exits; once each has called it,
 * prints the wall-clock milliseconds and calls System.exit while they go on.
 */
public final class ExitWhileCalling {
    private ExitWhileCalling() {
    }

    public static void main(String[] args) throws InterruptedException {
        int threads = Integer.parseInt(args[0]);
        AtomicLong[] calls = new AtomicLong[threads];
        ClxJNI.ZPCSetPrefServerName("ZEPHRA1");  // the library is loaded before the count starts
        for (int t = 0; t < threads; t++) {
            AtomicLong count = new AtomicLong();
            calls[t] = count;
            Thread caller = new Thread(() -> {
                try {
                    for (;;) {
                        ClxJNI.ZPCGetPrefServerName(new StringBuffer());
                        count.incrementAndGet();
                    }
                } catch (IllegalStateException detached) {
                    // the library detached under the exit
                }
            });
            caller.setDaemon(true);
            caller.start();
        }
        for (AtomicLong count : calls) {
            while (count.get() < 100) {
                Thread.sleep(1);
            }
        }
        System.out.println(System.currentTimeMillis());
        System.out.flush();
        System.exit(0);
    }
}
