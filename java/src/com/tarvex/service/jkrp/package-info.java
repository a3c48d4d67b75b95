/**
 * Loading the native library: {@link com.tarvex.service.jkrp.NativeLibrary}, which every class
 * with natives calls first, and {@link com.tarvex.service.jkrp.APINotPresentException}, thrown by
 * a native whose optional client function is missing.
 */
package com.tarvex.service.jkrp;
