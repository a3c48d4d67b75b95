/**
 * The Arbor directory: {@link com.tarvex.service.session.net.NetJNI} allocates and fills request
 * buffers, reads, lists, searches and changes objects, reads the schema, partitions and replicas,
 * and walks iterators; its {@code JDS} natives read whole replies into
 * {@link com.tarvex.service.session.net.NetAttrRecord}s and
 * {@link com.tarvex.service.session.net.NetEntryInfo}s. {@link com.tarvex.service.session.net.NetMemory}
 * holds native memory blocks. A continued operation keeps its place in a
 * {@link com.tarvex.service.session.net.NetIterationHandle} or an in/out holder, -1 once it is
 * complete.
 */
package com.tarvex.service.session.net;
