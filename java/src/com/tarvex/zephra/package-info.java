/**
 * Names for the numbers the natives take and give: {@link com.tarvex.zephra.Codes}, every
 * completion code by name with {@link com.tarvex.zephra.Codes#describe(int)} for a log line, and
 * the classes of constants (object types, name spaces, information types and the like), made from
 * the same declarations the natives are compiled against.
 */
package com.tarvex.zephra;
