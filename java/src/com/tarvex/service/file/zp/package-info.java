/**
 * The records the file-system, volume, salvage and queue natives of
 * {@link com.tarvex.service.jkrp.cal.CalJNI} read and fill: name-space entries, trustees and their
 * scan pages, volumes and their restrictions, deleted files, queue jobs and job lists.
 */
package com.tarvex.service.file.zp;
