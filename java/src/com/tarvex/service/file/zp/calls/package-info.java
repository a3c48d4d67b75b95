/**
 * Raw access to a file Java opened: {@link com.tarvex.service.file.zp.calls.NativeDeviceAccessor}
 * reads, writes, positions, sizes, flushes and closes it through its operating-system handle.
 */
package com.tarvex.service.file.zp.calls;
