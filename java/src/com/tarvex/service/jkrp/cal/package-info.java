/**
 * The bindery, file-system, server and queue natives: {@link com.tarvex.service.jkrp.cal.CalJNI}
 * (bindery objects, properties and sets; name-space entries, extended attributes, trustees,
 * volumes and salvage; semaphores, server extensions and server information; queues) and
 * {@link com.tarvex.service.jkrp.cal.DeviceAccessJNI} (open files), with the records they fill.
 * Each native returns a completion code that {@link com.tarvex.zephra.Codes} names; its javadoc
 * says which codes the bridge itself gives and, for a scan, the code that ends it.
 */
package com.tarvex.service.jkrp.cal;
