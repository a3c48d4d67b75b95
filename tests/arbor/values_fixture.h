// What the attribute value tests add to the directory fixture: reply bytes built item by item,
// reply buffers of the test's own (so every allocation and free is counted), scripted
// directory replies, and the caches the enumerator classes hand to the natives.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arbor_fixture.h"
#include "dir_buffers.h"
#include "dir_objects.h"
#include "jvm.h"
#include "zpsim.h"

namespace valtest {

constexpr jint kShortRead = -307;
constexpr const char* kValues = "com/tarvex/service/arbor/net/";
using jt::kAttrEnumerator;
using jt::kEntryEnumerator;

// Little-endian reply data; align() pads to a multiple of 4 from the first byte.
class Wire {
public:
    Wire& u8(uint8_t v) { return raw(&v, 1); }
    Wire& u16(uint16_t v) { return raw(&v, 2); }
    Wire& u32(uint32_t v) { return raw(&v, 4); }
    Wire& align() {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
        return *this;
    }
    // A counted string with its terminator (count 2n + 2).
    Wire& str(const std::u16string& s) {
        u32(static_cast<uint32_t>(2 * s.size() + 2));
        raw(s.data(), 2 * s.size());
        return u16(0);
    }
    Wire& block(const std::vector<uint8_t>& b) {
        u32(static_cast<uint32_t>(b.size()));
        return raw(b.data(), b.size());
    }
    Wire& raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    Wire& append(const Wire& other) { return raw(other.bytes.data(), other.bytes.size()); }
    std::vector<uint8_t> bytes;
};

// Reply buffers of the test's own behind ZPDSAllocBuf / ZPDSFreeBuf, and replies handed out in
// order by ZPDSRead and ZPDSList (the iteration handle stays live while replies remain).
class Replies {
public:
    struct Reply {
        std::vector<uint8_t> data;
        ZPRESULT code = 0;
    };

    Replies() {
        zpsim::always(ZPDSAllocBuf, [this](uint32_t size, ZPDSBUF* out) {
            if (allocated == failAllocationAfter) return ZPRESULT{-150};
            auto b = std::make_unique<Buffer>();
            b->storage.reset(new (std::align_val_t{16}) uint8_t[size + skew + 1]());
            b->capacity = size;
            b->head.data = b->storage.get() + skew;
            b->head.readPosition = b->head.data;
            *out = &b->head;
            live.insert(*out);
            owned.push_back(std::move(b));
            ++allocated;
            return 0;
        });
        zpsim::always(ZPDSFreeBuf, [this](ZPDSBUF b) {
            EXPECT_EQ(live.erase(b), 1u) << "a buffer freed twice or never allocated";
            ++freed;
            return 0;
        });
        zpsim::always(ZPDSRead, [this](ZPCONTEXT, const zpunicode*, uint32_t, uint32_t, ZPDSBUF, ZPITERATION* it,
                                       ZPDSBUF reply) { return next(it, reply); });
        zpsim::always(ZPDSList,
                      [this](ZPCONTEXT, const zpunicode*, ZPITERATION* it, ZPDSBUF reply) { return next(it, reply); });
    }

    Replies& add(const Wire& data, ZPRESULT code = 0) {
        queue.push_back({data.bytes, code});
        return *this;
    }
    // One reply: the record count, then the records.
    Replies& records(uint32_t count, const Wire& body, ZPRESULT code = 0) {
        Wire w;
        w.u32(count).append(body);
        return add(w, code);
    }

    int allocated = 0, freed = 0;
    int failAllocationAfter = -1;  // the allocation that fails with -150, counting from 0
    size_t skew = 0;               // the data of every buffer starts this many bytes past a 16-byte boundary
    std::deque<Reply> queue;

private:
    struct Aligned {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    struct Buffer {
        ZPDSBuffer head{};
        std::unique_ptr<uint8_t[], Aligned> storage;
        size_t capacity = 0;
    };

    ZPRESULT next(ZPITERATION* it, ZPDSBUF reply) {
        if (queue.empty()) return ZP_ERR_DS_BUFFER_EMPTY;
        Reply r = queue.front();
        queue.pop_front();
        auto* b = reinterpret_cast<Buffer*>(reply);
        EXPECT_LE(r.data.size(), b->capacity) << "a reply larger than its buffer";
        size_t n = std::min(r.data.size(), b->capacity);
        if (n > 0) std::memcpy(reply->data, r.data.data(), n);
        reply->dataLength = static_cast<uint32_t>(n);
        reply->readPosition = reply->data;
        *it = queue.empty() ? -1 : 1;
        return r.code;
    }

    std::set<ZPDSBUF> live;
    std::vector<std::unique_ptr<Buffer>> owned;
};

class ValuesTest : public arbortest::ArborTest {
protected:
    static jint staticInt(const char* cls, const char* field) {
        JNIEnv* env = jt::env();
        jclass c = env->FindClass(cls);
        jint v = env->GetStaticIntField(c, env->GetStaticFieldID(c, field, "I"));
        env->DeleteLocalRef(c);
        return v;
    }
    static jint attrCache() {
        jt::call<void>(kAttrEnumerator, "initialize");
        return staticInt(kAttrEnumerator, "sNetAttrRecord");
    }
    static jint entryCache() {
        jt::call<void>(kEntryEnumerator, "initialize");
        return staticInt(kEntryEnumerator, "sNetEntryInfo");
    }

    // JDSReadObjectAttributes over the scripted replies; the array stored, or null.
    static jint readAttributes(jint infoType, jobjectArray result, jint replySize = 4096) {
        return jt::call<jint>(jt::kNet, "JDSReadObjectAttributes", 0, 0x5001, attrCache(), jt::str("CN=Admin.O=Zephra"),
                              infoType, 0, replySize, result);
    }
    static jint listEntries(jobjectArray result, jint replySize = 4096) {
        return jt::call<jint>(jt::kNet, "JDSListObjectEntries", 0, 0x5001, entryCache(), jt::str("O=Zephra"), replySize,
                              result);
    }
    static jobjectArray first(jobjectArray result) {
        return static_cast<jobjectArray>(jt::env()->GetObjectArrayElement(result, 0));
    }
    static std::vector<std::string> texts(jobjectArray array) {
        std::vector<std::string> out;
        if (array == nullptr) return out;
        JNIEnv* env = jt::env();
        for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
            jobject o = env->GetObjectArrayElement(array, i);
            out.push_back(jt::toString(o));
            env->DeleteLocalRef(o);
        }
        return out;
    }
};

}  // namespace valtest
