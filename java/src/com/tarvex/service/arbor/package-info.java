/**
 * Values of the Arbor directory that are not attribute values of their own: a network address and
 * a time stamp.
 */
package com.tarvex.service.arbor;
