package jkrpdemo;

import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.jkrp.clx.ClxJNI;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetMemory;
import java.util.Arrays;

/** Directory attribute values as Java objects, and native memory. */
final class AttributeValuesSection {
    private static final String OBJECT = "CN=Samples.O=Zephra";

    private AttributeValuesSection() {
    }

    static void run() {
        int[] unused = new int[1];
        int[] context = new int[1];
        if (JkrpDemo.step("create a directory context", ClxJNI.ZPDSCreateContextHandle(unused, context),
                "context " + context[0]) != 0) {
            return;
        }
        Object[] result = new Object[1];
        int code = NetJNI.JDSReadObjectAttributes(0, context[0], NetAttrRecordEnumerator.cache(), OBJECT, 1, 0,
                1024, result);
        NetAttrRecord[] records = code == 0 ? (NetAttrRecord[]) result[0] : new NetAttrRecord[0];
        JkrpDemo.step("read every attribute of " + OBJECT, code, records.length + " attributes in one call");
        JkrpDemo.check("values of all 28 syntaxes", records.length == 29, records.length - 1 + " sample attributes");
        for (int i = records.length - 1; i >= 0; i--) {
            for (NetAttributeValue value : records[i].getValues()) {
                JkrpDemo.step("  " + records[i].getName(), 0, value.toString());
            }
        }
        JkrpDemo.step("free the context", ClxJNI.ZPDSFreeContext(0, context[0]), "freed");

        NetMemory memory = new NetMemory(new byte[] {1, 2, 3, 4});
        JkrpDemo.step("allocate native memory", 0, memory.getSize() + " bytes, valid " + memory.isValid());
        byte[] back = memory.getByteArray();
        JkrpDemo.check("read it back, which frees it", Arrays.equals(back, new byte[] {1, 2, 3, 4}) && !memory.isValid(),
                Arrays.toString(back) + ", valid " + memory.isValid());
    }
}
