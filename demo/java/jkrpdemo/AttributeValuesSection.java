package jkrpdemo;

import com.tarvex.service.arbor.net.NetAttributeValue;
import com.tarvex.service.session.net.NetAttrRecord;
import com.tarvex.service.session.net.NetAttrRecordEnumerator;
import com.tarvex.service.session.net.NetJNI;
import com.tarvex.service.session.net.NetMemory;

/** Directory attribute values as Java objects, and native memory. */
final class AttributeValuesSection {
    private AttributeValuesSection() {
    }

    static void run(int context, String objectName) {
        Object[] result = new Object[1];
        int code = NetJNI.JDSReadObjectAttributes(0, context, NetAttrRecordEnumerator.cache(), objectName, 1, 0,
                4096, result);
        NetAttrRecord[] records = code == 0 ? (NetAttrRecord[]) result[0] : new NetAttrRecord[0];
        JkrpDemo.step("read all attributes of " + objectName, code, records.length + " attributes in one call");
        for (NetAttrRecord record : records) {
            for (NetAttributeValue value : record.getValues()) {
                JkrpDemo.step("  " + record.getName(), 0, value.toString());
            }
        }

        NetMemory memory = new NetMemory(new byte[] {1, 2, 3, 4});
        JkrpDemo.step("allocate native memory", 0, memory.getSize() + " bytes");
        byte[] back = memory.getByteArray();
        JkrpDemo.step("read it back and free it", 0, java.util.Arrays.toString(back) + ", valid " + memory.isValid());
    }
}
