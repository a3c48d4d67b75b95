// The attribute records JDSReadObjectAttributes makes in Java (AttrReplyReader) against those
// of the native record readers: every syntax, awkward strings, shared names, the info types,
// every cut of a reply at every address skew, and the replies the Java reader leaves to the
// native readers.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "jkrpWire.h"
#include "values_fixture.h"

namespace {

using valtest::Replies;

constexpr const char* kReader = "com/tarvex/service/arbor/net/AttrReplyReader";
constexpr const char* kRecord = "com/tarvex/service/session/net/NetAttrRecord";

// Reply bytes whose alignment is counted from an address skew: data starts `skew` bytes past a
// 4-byte boundary, as the reader aligns by address.
class Bytes {
public:
    explicit Bytes(size_t skew) : skew_(skew) {}
    Bytes& u8(uint8_t v) { return raw(&v, 1); }
    Bytes& u16(uint16_t v) { return raw(&v, 2); }
    Bytes& u32(uint32_t v) { return raw(&v, 4); }
    Bytes& align() {
        while ((skew_ + bytes.size()) % 4 != 0) bytes.push_back(0xEE);
        return *this;
    }
    Bytes& str(const std::u16string& s) {
        u32(static_cast<uint32_t>(2 * s.size() + 2));
        raw(s.data(), 2 * s.size());
        return u16(0);
    }
    Bytes& block(const std::vector<uint8_t>& b) {
        u32(static_cast<uint32_t>(b.size()));
        return raw(b.data(), b.size());
    }
    Bytes& raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    size_t skew_;
};

// One value of the syntax, its fields in wire order, with values no other field shares.
void value(Bytes& w, uint32_t syntax) {
    w.align();
    switch (syntax) {
    case 0: w.u32(0).str(u"Old").align().u32(99).block({0xDE, 0xAD, 0x01}); break;
    case 6:
    case 18: w.u32(0).u32(3).align().str(u"first").align().str(u"").align().str(u"third"); break;
    case 7: w.u32(1).u8(0x80); break;
    case 9: w.block({0, 1, 0xFF}); break;
    case 11: w.u32(0).str(u"+44 9876").align().u32(9).block({0xA5}); break;
    case 12: w.u32(0).u32(9).block({0xC0, 0xA8, 0, 7, 1}); break;
    case 13: w.u32(0).u32(3).align().block({1}).align().block({2, 3}).align().block({}); break;
    case 14: w.u32(0).u32(2).str(u"admin@zephra.example"); break;
    case 15: w.u32(0).u32(1).str(u"SYS").align().str(u"PUBLIC/R"); break;
    case 16:
        w.u32(0)
            .str(u"CN=ZEPHRA1")
            .align()
            .u32(1)
            .u32(3)
            .u32(2)
            .align()
            .u32(9)
            .block({10, 0, 0, 1})
            .align()
            .u32(1)
            .block({0xC0});
        break;
    case 17: w.u32(0).str(u"[Entry Rights]").align().str(u"CN=Alice").align().u32(31); break;
    case 19: w.u32(0).u32(0x80000001u).u16(3).u16(0xFFFF); break;
    case 21: w.u32(0); break;
    case 23: w.u32(0).u32(42).str(u"CN=ZEPHRA2"); break;
    case 25: w.u32(0).u32(4).u32(60).str(u"CN=Typed"); break;
    case 26: w.u32(0).u32(250).str(u"CN=Holder"); break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 20: w.str(u"Text \u0416 " + std::u16string(1, static_cast<char16_t>(u'A' + syntax))); break;
    default: w.u32(0).u32(0x7F000000u + syntax); break;  // the 32-bit syntaxes
    }
}

// The head of an attribute record of info type 1.
void head(Bytes& w, uint32_t syntax, const std::u16string& name, uint32_t values) {
    w.align().u32(syntax).str(name).align().u32(values);
}

struct Case {
    const char* what;
    jint infoType;
    uint32_t count;
    void (*body)(Bytes&);
    bool javaReads = true;  // false: the Java reader leaves the whole reply to the native readers
};

const Case kCases[] = {
    {"one record of each of the 28 syntaxes", 1, 28,
     [](Bytes& w) {
         for (uint32_t s = 0; s < 28; ++s) {
             head(w, s, u"Sample " + std::u16string(1, static_cast<char16_t>(u'a' + s)), 1);
             value(w, s);
         }
     }},
    {"several values, names met again, an unknown syntax", 1, 4,
     [](Bytes& w) {
         head(w, 8, u"CN", 3);
         value(w, 8), value(w, 22), value(w, 8);
         head(w, 99, u"Future", 2);  // values of an unknown syntax read no bytes
         head(w, 3, u"CN", 2);
         value(w, 3), value(w, 3);
         head(w, 16, u"Replica", 2);
         value(w, 16), value(w, 16);
     }},
    {"strings of odd, short and empty counts, an unpaired surrogate", 1, 5,
     [](Bytes& w) {
         w.align().u32(2).u32(5).raw(u"ab", 4).u8(0x63).align().u32(1);  // a name of 5 bytes: one unit
         w.align().u32(1).u8(0x41);                                      // a value of 1 byte: no unit
         head(w, 2, std::u16string(1, static_cast<char16_t>(0xD800)) + u"z", 1);
         w.align().str(std::u16string(1, static_cast<char16_t>(0xDFFF)));
         head(w, 2, u"", 0);
         head(w, 1, u"dn", 1);
         w.align().u32(0);                                 // a value of 0 bytes
         w.align().u32(3).u32(1).u8(0x51).align().u32(1);  // a name of 1 byte
         value(w, 3);
     }},
    {"names only", 0, 3, [](Bytes& w) { w.align().str(u"Surname").align().str(u"CN").align().str(u"Surname"); }},
    {"records that read nothing", 2, 3, [](Bytes&) {}},
    {"a stream value carrying bytes: reported by the native reader, which reads on", 1, 2,
     [](Bytes& w) {
         head(w, 21, u"Stream", 1);
         w.align().u32(4).u32(0x11111111);
         head(w, 8, u"After", 1);
         value(w, 8);
     },
     false},
};

std::vector<std::string> diagnostics;
void capture(const char* expression, const char* unit, int line) {
    diagnostics.push_back(std::string(unit) + ":" + std::to_string(line) + ": " + expression);
}

void setJavaRoad(bool on) {
    JNIEnv* env = jt::env();
    jclass reader = env->FindClass(kReader);
    env->SetStaticBooleanField(reader, env->GetStaticFieldID(reader, "enabled", "Z"), on ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(reader);
}

struct Outcome {
    jint rc;
    std::string exception;
    std::vector<std::string> diagnostics;
    std::vector<std::string> records;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "rc " << o.rc << " " << o.exception;
    for (const auto& d : o.diagnostics) out << "\n  diagnostic " << d;
    for (const auto& r : o.records) out << "\n  " << r;
    return out;
}

class ReplyReader : public valtest::ValuesTest {
protected:
    // Each element's text; "null" for an element left unset.
    static std::vector<std::string> texts(jobjectArray array) {
        std::vector<std::string> out;
        JNIEnv* env = jt::env();
        for (jsize i = 0; array != nullptr && i < env->GetArrayLength(array); ++i) {
            jobject o = env->GetObjectArrayElement(array, i);
            out.push_back(o != nullptr ? jt::toString(o) : "null");
            env->DeleteLocalRef(o);
        }
        return out;
    }
    void TearDown() override {
        setJavaRoad(true);
        jkrp::setWireDiagnosticHandler(nullptr);
        ValuesTest::TearDown();
    }

    // The native over two replies: a whole first one, then `second`; `ends`, when given, receives
    // what the Java reader gave back for each reply it was handed (-1: left to the native readers).
    Outcome read(bool javaRoad, jint infoType, size_t skew, const std::vector<uint8_t>& first,
                 const std::vector<uint8_t>& second, std::vector<jint>* ends = nullptr) {
        jt::LocalFrame frame;
        setJavaRoad(javaRoad);
        diagnostics.clear();
        Replies replies;
        replies.skew = skew;
        valtest::Wire a, b;
        a.raw(first.data(), first.size());
        b.raw(second.data(), second.size());
        replies.add(a).add(b);
        jobjectArray result = jt::objects(1);
        jint rc;
        {
            jt::JniHooks hooks;
            rc = readAttributes(infoType, result);
            if (ends != nullptr) *ends = hooks.counts().intMethodResults;
        }
        Outcome o{rc, jt::takeException().className, diagnostics, texts(this->first(result))};
        EXPECT_EQ(replies.allocated, replies.freed);
        return o;
    }

    // AttrReplyReader itself over the reply at the skew: the position it gives back, and its records.
    static jint javaRead(const std::vector<uint8_t>& reply, jint infoType, size_t skew, uint32_t count,
                         std::vector<std::string>& records) {
        jt::LocalFrame frame;
        setJavaRoad(true);
        JNIEnv* env = jt::env();
        std::vector<uint8_t> storage(reply.size() + 8);
        auto base = reinterpret_cast<uintptr_t>(storage.data());
        uint8_t* data = storage.data() + ((skew - base) & 3);
        std::memcpy(data, reply.data(), reply.size());
        jclass reader = env->FindClass(kReader);
        jobjectArray out = env->NewObjectArray(static_cast<jsize>(count), env->FindClass(kRecord), nullptr);
        jobject r =
            env->NewObject(reader, env->GetMethodID(reader, "<init>", "(I[Ljava/lang/Object;)V"), infoType, out);
        jobject buffer = env->NewDirectByteBuffer(data, static_cast<jlong>(reply.size()));
        jint end = env->CallIntMethod(r, env->GetMethodID(reader, "read", "(Ljava/nio/ByteBuffer;IIII)I"), buffer,
                                      static_cast<jint>(skew), 4, static_cast<jint>(count), 0);
        EXPECT_FALSE(jt::takeException());
        records = texts(out);
        return end;
    }
};

std::vector<uint8_t> reply(size_t skew, uint32_t count, void (*body)(Bytes&)) {
    Bytes w(skew);
    w.u32(count);
    body(w);
    return w.bytes;
}

// Every cut of the second reply, from none of it to the whole, at each address skew: both roads
// give the same code, exception, diagnostics and records. The whole reply reads, on the Java
// road by the Java reader for both replies when it reads that kind; one byte less is a short read.
TEST_F(ReplyReader, BothRoadsGiveTheSameAtEveryCutAndSkew) {
    jkrp::setWireDiagnosticHandler(capture);
    for (const Case& c : kCases) {
        for (size_t skew = 0; skew < 4; ++skew) {
            SCOPED_TRACE(std::string(c.what) + ", skew " + std::to_string(skew));
            Bytes fine(skew);
            fine.u32(1);
            if (c.infoType == 1) head(fine, 8, u"Fine", 1), value(fine, 8);
            else if (c.infoType == 0) fine.align().str(u"Fine");
            std::vector<uint8_t> whole = reply(skew, c.count, c.body);
            for (size_t cut = 0; cut <= whole.size(); ++cut) {
                std::vector<uint8_t> second(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
                std::vector<jint> javaEnds, nativeEnds;
                Outcome java = read(true, c.infoType, skew, fine.bytes, second, &javaEnds);
                Outcome native = read(false, c.infoType, skew, fine.bytes, second, &nativeEnds);
                ASSERT_EQ(java, native) << "cut at " << cut << " of " << whole.size();
                EXPECT_EQ(std::count(nativeEnds.begin(), nativeEnds.end(), -1),
                          static_cast<ptrdiff_t>(nativeEnds.size()));
                if (cut == whole.size()) {
                    EXPECT_EQ(java.rc, 0);
                    EXPECT_EQ(java.records.size(), c.count + 1);
                    // the last reply first; once it declines one, the native readers read the rest
                    std::vector<jint> ends{-1};
                    if (c.javaReads) ends = {static_cast<jint>(whole.size()), static_cast<jint>(fine.bytes.size())};
                    EXPECT_EQ(javaEnds, ends);
                } else if (cut + 1 == whole.size() && cut >= 4) {  // shorter: too short for its count
                    EXPECT_EQ(java.rc, valtest::kShortRead);
                    EXPECT_FALSE(java.diagnostics.empty());
                }
            }
        }
    }
}

// The Java reader reads every clean reply to its end itself, with the native readers' records;
// a reply with anything to report it leaves to them.
TEST_F(ReplyReader, TheJavaReaderReadsCleanRepliesToTheirEndAndLeavesTheRest) {
    jkrp::setWireDiagnosticHandler(capture);
    for (const Case& c : kCases) {
        for (size_t skew = 0; skew < 4; ++skew) {
            SCOPED_TRACE(std::string(c.what) + ", skew " + std::to_string(skew));
            std::vector<uint8_t> whole = reply(skew, c.count, c.body);
            std::vector<std::string> records;
            jint end = javaRead(whole, c.infoType, skew, c.count, records);
            if (!c.javaReads) {
                EXPECT_EQ(end, -1);
                continue;
            }
            EXPECT_EQ(end, static_cast<jint>(whole.size()));
            Outcome native = read(false, c.infoType, skew, reply(skew, 0, [](Bytes&) {}), whole);
            ASSERT_EQ(native.rc, 0);
            EXPECT_EQ(records, native.records);
            EXPECT_TRUE(native.diagnostics.empty());
            if (c.infoType == 2) continue;  // its records take no bytes
            // one byte short: the Java reader gives it up
            whole.pop_back();
            EXPECT_EQ(javaRead(whole, c.infoType, skew, c.count, records), -1);
        }
    }
}

}  // namespace

// The reader is handed buffers valid for one call: its package is sealed in the jar, so no class
// of the same name from a jar earlier on the class path can join it.
TEST(ReplyReaderPackage, IsSealedInItsJar) {
    JNIEnv* env = jt::env();
    jclass reader = env->FindClass(kReader);
    ASSERT_NE(reader, nullptr);
    jclass classClass = env->GetObjectClass(reader);
    jobject package =
        env->CallObjectMethod(reader, env->GetMethodID(classClass, "getPackage", "()Ljava/lang/Package;"));
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(package, nullptr);
    jclass packageClass = env->GetObjectClass(package);
    jboolean sealed = env->CallBooleanMethod(package, env->GetMethodID(packageClass, "isSealed", "()Z"));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(sealed, JNI_TRUE);
    for (jobject local :
         {static_cast<jobject>(packageClass), package, static_cast<jobject>(classClass), static_cast<jobject>(reader)})
        env->DeleteLocalRef(local);
}
