package jkrproad;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.tarvex.service.jkrp.NativeLibrary;
import org.junit.jupiter.api.Test;

/**
 * Run by CTest with java.library.path set (not a *Test: it needs a VM of its own): the client
 * NativeLibrary names is the one the property jkrp.expected.client says.
 */
class NativeLibraryClientCheck {
    @Test
    void theClientIsTheOneBesideTheBridge() {
        NativeLibrary.Client expected = NativeLibrary.Client.valueOf(System.getProperty("jkrp.expected.client"));
        assertEquals(expected, NativeLibrary.client());
        assertEquals("java.library.path", NativeLibrary.loadedFrom());
    }
}
