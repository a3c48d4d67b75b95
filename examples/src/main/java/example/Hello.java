package example;

import com.tarvex.zephra.Codes;
import com.tarvex.zephra.ObjectType;
import com.tarvex.zephra.client.Connection;
import com.tarvex.zephra.client.DirectoryContext;
import com.tarvex.zephra.client.ZephraException;
import java.nio.charset.StandardCharsets;

public class Hello {
    public static void main(String[] args) {
        try (Connection conn = Connection.open("ZEPHRA1"); DirectoryContext dir = DirectoryContext.create()) {
            conn.login("SUPERVISOR", "");
            conn.scanObjects("*", ObjectType.USER).forEach(user -> System.out.println("user " + user.name()));
            try {
                conn.readProperty("GUEST", ObjectType.USER, "IDENTIFICATION");
            } catch (ZephraException e) {
                if (e.code() != Codes.NO_SUCH_PROPERTY) throw e;
                conn.createProperty("GUEST", ObjectType.USER, "IDENTIFICATION", 0, 0x31);
                conn.writeProperty("GUEST", ObjectType.USER, "IDENTIFICATION", "Guest account".getBytes(StandardCharsets.US_ASCII));
            }
            byte[] id = conn.readProperty("GUEST", ObjectType.USER, "IDENTIFICATION");
            System.out.println("GUEST is " + new String(id, StandardCharsets.US_ASCII).trim());
            dir.list("O=Zephra").forEach(entry -> System.out.println("below O=Zephra: " + entry.getEntryDN()));
            dir.readAttributes("CN=Alice.OU=Staff.O=Zephra").forEach(a -> System.out.println(a.getName() + " " + a.getValues().length));
        }
    }
}
