// The directory shapes that both directory families share, the NetJNI natives and the
// directory-context natives of ClxJNI: name buffers and their sizes, the context an int names,
// the entry-information flags, and the check of the Strings the client needs.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "dir_context.h"
#include "frame.h"

namespace jkrp {

// Context key ZP_DCK_INFO_FLAGS asking for every entry-information item (bits 0x1 to 0x20000).
inline constexpr uint32_t kAllEntryInformation = 0x3FFFF;

// The context an int argument names.
inline ZPCONTEXT contextOf(jint context) { return static_cast<ZPCONTEXT>(context); }

// A Java String copied into a Units-unit Unicode buffer, cut to Units - 1 units. A null String
// gives an empty name; get() is then null for the natives that pass absent names as null.
template <size_t Units>
class DirName {
public:
    DirName(JNIEnv* env, jstring string) : null_(string == nullptr), text_(env, string) {}
    bool isNull() const { return null_; }
    zpunicode* get() { return text_.get(); }
    operator zpunicode*() { return text_.get(); }
    // Null for a null String, for optional names.
    zpunicode* orNull() { return null_ ? nullptr : text_.get(); }

private:
    bool null_;
    UnicodeText<2 * Units> text_;
};
using ObjectName = DirName<ZP_DS_NAME_UNITS>;
using SchemaName = DirName<ZP_DS_SCHEMA_NAME_UNITS>;
using RelativeName = DirName<ZP_DS_RELATIVE_NAME_UNITS>;
using LongName = DirName<ZP_DS_LONG_NAME_UNITS>;

// Strings the client needs: a null one throws NullPointerException "String argument", -1.
inline jint requireStrings(JNIEnv* env, std::initializer_list<jstring> strings) {
    for (jstring s : strings)
        if (s == nullptr) return throwNullArgument(env, "String argument");
    return 0;
}

}  // namespace jkrp
