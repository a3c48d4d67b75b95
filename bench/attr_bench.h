// What the attribute benchmarks share: read replies as the client lays them out, and the Java
// classes and field IDs of the records they become.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dir_values.h"

namespace attrbench {

// Little-endian reply bytes.
struct Wire {
    std::vector<uint8_t> bytes;
    Wire& u32(uint32_t v) { return raw(&v, 4); }
    Wire& raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    Wire& align() {
        while (bytes.size() % 4) bytes.push_back(0);
        return *this;
    }
    Wire& str(const std::u16string& s) {
        u32(static_cast<uint32_t>(2 * s.size() + 2));
        raw(s.c_str(), 2 * s.size() + 2);
        return *this;
    }
};

// A read reply of `records` attributes of the syntax, one value each: Integer values i, or
// Case Ignore String values "Staff member i".
inline std::vector<uint8_t> readReply(uint32_t records, uint32_t syntax) {
    Wire w;
    w.u32(records);
    for (uint32_t i = 0; i < records; ++i) {
        w.align().u32(syntax);
        if (syntax == ZP_SYNTAX_INTEGER) {
            w.str(u"Login Grace Limit").align().u32(1).align().u32(4).u32(i);
        } else {
            std::string digits = std::to_string(i);
            std::u16string value = u"Staff member " + std::u16string(digits.begin(), digits.end());
            w.str(u"Description").align().u32(1).align().str(value);
        }
    }
    return w.bytes;
}

// Global references to the record and value classes and their field IDs, looked up once.
struct AttrClasses {
    jclass record, value, integer, string;
    jfieldID name, syntaxId, values, integerValue, stringValue;

    explicit AttrClasses(JNIEnv* env) {
        auto global = [env](const char* n) {
            jclass local = env->FindClass(n);
            auto g = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
            return g;
        };
        record = global("com/tarvex/service/session/net/NetAttrRecord");
        value = global("com/tarvex/service/arbor/net/NetAttributeValue");
        integer = global("com/tarvex/service/arbor/net/NetInteger");
        string = global("com/tarvex/service/arbor/net/NetCaseIgnoreString");
        name = env->GetFieldID(record, "name", "Ljava/lang/String;");
        syntaxId = env->GetFieldID(record, "syntaxId", "I");
        values = env->GetFieldID(record, "values", "[Lcom/tarvex/service/arbor/net/NetAttributeValue;");
        integerValue = env->GetFieldID(integer, "value", "I");
        stringValue = env->GetFieldID(string, "value", "Ljava/lang/String;");
    }
};

}  // namespace attrbench
