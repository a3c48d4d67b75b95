/**
 * Connections and authentication: {@link com.tarvex.service.jkrp.clx.ClxJNI} opens, classifies and
 * closes connections, reads requester and connection information, logs in to file servers and
 * directories, and makes the directory contexts the natives of
 * {@link com.tarvex.service.session.net.NetJNI} work on. Each native returns a completion code
 * that {@link com.tarvex.zephra.Codes} names.
 */
package com.tarvex.service.jkrp.clx;
