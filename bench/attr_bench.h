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

// The syntax id that stands for the realistic object below in the benchmarks' interfaces.
constexpr int32_t kObjectShape = -1;

// A read reply of `records` attributes of a user object: ten attributes with names of their
// own over nine syntaxes, one to four values each, repeated in turn; the values change with the
// record's number.
inline std::vector<uint8_t> objectReply(uint32_t records) {
    Wire w;
    w.u32(records);
    auto u16 = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    auto counted = [](Wire& out, const Wire& body) {  // a value: its length, then its bytes
        out.align().u32(static_cast<uint32_t>(body.bytes.size())).raw(body.bytes.data(), body.bytes.size());
    };
    for (uint32_t i = 0; i < records; ++i) {
        std::string n = std::to_string(i);
        auto attribute = [&](const char16_t* name, uint32_t syntax, uint32_t values) {
            w.align().u32(syntax).str(name).align().u32(values);
        };
        switch (i % 10) {
        case 0:
            attribute(u"Object Class", ZP_SYNTAX_CLASS_NAME, 4);
            for (const char16_t* c : {u"User", u"Organizational Person", u"Person", u"Top"}) w.align().str(c);
            break;
        case 1:
            attribute(u"CN", ZP_SYNTAX_CASE_IGNORE_STRING, 1);
            w.align().str(u16("user" + n));
            break;
        case 2:
            attribute(u"Surname", ZP_SYNTAX_CASE_IGNORE_STRING, 1);
            w.align().str(u16("Surname " + n));
            break;
        case 3:
            attribute(u"Telephone Number", ZP_SYNTAX_TELEPHONE_NUMBER, 1);
            w.align().str(u16("+44 20 7946 " + n));
            break;
        case 4:
            attribute(u"Login Grace Limit", ZP_SYNTAX_INTEGER, 1);
            counted(w, Wire().u32(i % 7));
            break;
        case 5: {
            attribute(u"Login Disabled", ZP_SYNTAX_BOOLEAN, 1);
            uint8_t flag = i % 2;
            counted(w, Wire().raw(&flag, 1));
            break;
        }
        case 6:
            attribute(u"Login Time", ZP_SYNTAX_TIME, 1);
            counted(w, Wire().u32(1700000000u + i));
            break;
        case 7:
            attribute(u"Group Membership", ZP_SYNTAX_DISTINGUISHED_NAME, 2);
            w.align().str(u"CN=Staff.O=Zephra").align().str(u16("CN=Group " + n + ".O=Zephra"));
            break;
        case 8: {
            attribute(u"Network Address", ZP_SYNTAX_NET_ADDRESS, 1);
            uint8_t address[12] = {
                0, 0, 0, 0, 0, 1, 0x0A, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i), 0x04, 0x51};
            counted(w, Wire().u32(9).u32(12).raw(address, 12));
            break;
        }
        default:
            attribute(u"Email Address", ZP_SYNTAX_EMAIL_ADDRESS, 1);
            counted(w, Wire().u32(0).str(u16("user" + n + "@zephra.example")));
            break;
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
