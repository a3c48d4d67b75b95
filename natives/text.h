// Text conversion between Java strings and the client's local code page or Unicode.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>

#include "throws.h"
#include "zpdefs.h"

namespace jkrp {

enum class TextBackEnd { None, Standard, Tables };

// Attach and detach. initTextConversion returns 0 or the code that left it uninitialised.
jint initTextConversion();
void releaseTextConversion();
TextBackEnd textBackEnd();

// Converts count UTF-16 units into a zero-terminated local string of at most destSize bytes.
// 0, -1 when conversion is not initialised (also while or after the library detaches) or no
// scratch memory was left, or the client's code. At most destSize units of the source can reach
// the destination, so no more are shown to the client, cut at a whole character; only the first
// min(count, destSize + 1) units of chars are read.
jint toLocalText(char* dest, uint32_t destSize, const jchar* chars, jsize count);
// The same for paths and passwords.
jint toLocalPathText(char* dest, uint32_t destSize, const jchar* chars, jsize count);
// The same for a native: when no scratch memory was left, -1 with OutOfMemoryError pending.
jint toLocalText(JNIEnv* env, char* dest, uint32_t destSize, const jchar* chars, jsize count);
jint toLocalPathText(JNIEnv* env, char* dest, uint32_t destSize, const jchar* chars, jsize count);

// The same from units the caller owns, without a copy: `units` holds the first
// min(count, destSize + 1) units of the source and room for one more, and the conversion writes
// the terminator into it at the cut.
jint toLocalTextInPlace(char* dest, uint32_t destSize, jchar* units, jsize count);
jint toLocalPathTextInPlace(char* dest, uint32_t destSize, jchar* units, jsize count);

// How many of the first `count` UTF-16 units to keep when they are cut to at most `limit`:
// limit, or one less where the cut would split a surrogate pair.
size_t cutAtWholeCharacter(const jchar* units, size_t count, size_t limit);

// Makes a Java String of the zero-terminated local string, converting it in work (workUnits
// UTF-16 units). 0 and *result set; -1 when not initialised (as for toLocalText); the client's
// code; or -1 with OutOfMemoryError "JNI" pending and *result null when the String cannot be
// made.
jint newJavaStringFromLocal(JNIEnv* env, jstring* result, zpunicode* work, size_t workUnits, const char* local);

// Copies the string's UTF-16 units into dest (destSize bytes), cut to fit at a whole character
// with a 0 unit after them; a null string or a one-unit destination gives an empty string.
// Returns dest.
zpunicode* copyJavaStringToUnicode(JNIEnv* env, jstring string, zpunicode* dest, size_t destSize);

}  // namespace jkrp
