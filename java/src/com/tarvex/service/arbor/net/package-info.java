/**
 * Directory attribute values as Java objects: one class for each of the 28 syntaxes, all of them
 * {@link com.tarvex.service.arbor.net.NetAttributeValue}s, with
 * {@link com.tarvex.service.arbor.net.NetAttributeValueFactory} to make the class of a syntax and
 * {@link com.tarvex.service.arbor.net.AttrReplyReader} to read them out of reply bytes. The
 * {@code JDS} natives of {@link com.tarvex.service.session.net.NetJNI} give and take them.
 */
package com.tarvex.service.arbor.net;
