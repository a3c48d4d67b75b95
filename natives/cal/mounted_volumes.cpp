// The list of a server's mounted volumes, built from raw KRP requests (function 22,
// subfunction 52) in three layers: one request decoded into a reply list, a paging loop that
// fills a caller's list from as many requests as it takes, and the native that hands up to 15
// volumes to Java with the value its next call starts from.
#include <algorithm>

#include "cal.h"
#include "native.h"
#include "svc_volumes.h"

using namespace jkrp;
using namespace jkrp::cal;

namespace {

constexpr size_t kReplySlots = 64;
constexpr size_t kPerCall = 15;
constexpr size_t kNameSize = 20;  // 19 bytes of name and a zero byte

struct MountedVolume {
    uint32_t number = 0;
    char name[kNameSize] = {};
};

struct VolumePage {
    uint32_t count = 0;  // items decoded
    uint32_t next = 0;   // 0: no more volumes
    MountedVolume items[kReplySlots];
};

uint32_t readLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void writeLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// One request. Items are decoded only as far as they lie wholly inside the 530 reply bytes
// and fit the 64 slots, whatever count the server gives; names are cut to 19 bytes.
jint requestVolumes(ZPCONN conn, uint32_t start, uint32_t flags, uint32_t nameSpace, VolumePage& page) {
    uint8_t request[sizeof(ZPMountedVolumeListRequest)] = {0, 13, ZP_KRP_MOUNTED_VOLUMES_SUBFUNCTION};
    writeLE32(request + 3, start);
    writeLE32(request + 7, flags);
    writeLE32(request + 11, nameSpace);
    uint8_t head[sizeof(ZPMountedVolumeListReply)] = {};
    uint8_t items[ZP_MOUNTED_VOLUMES_ITEMS_SIZE] = {};
    ZPFragment requestFragment{request, sizeof request};
    ZPFragment replyFragments[2] = {{head, sizeof head}, {items, sizeof items}};
    jint rc = ZPKRPRequest(conn, ZP_KRP_MOUNTED_VOLUMES_FUNCTION, 1, &requestFragment, 2, replyFragments);
    if (rc != 0) return rc;
    uint32_t told = readLE32(head);
    page.next = readLE32(head + 4);
    page.count = 0;
    size_t at = 0;
    while (page.count < told && page.count < kReplySlots) {
        MountedVolume& v = page.items[page.count];
        if ((flags & ZP_MOUNTED_VOLUMES_WITH_NAMES) != 0) {
            if (at + 5 > sizeof items) break;
            size_t length = items[at + 4];
            if (at + 5 + length > sizeof items) break;
            v.number = readLE32(items + at);
            size_t kept = std::min(length, kNameSize - 1);
            std::memcpy(v.name, items + at + 5, kept);
            v.name[kept] = 0;
            at += 5 + length;
        } else {
            if (at + 4 > sizeof items) break;
            v.number = readLE32(items + at);
            v.name[0] = 0;
            at += 4;
        }
        ++page.count;
    }
    return 0;
}

// Fills up to `max` entries from `start` on. start becomes where the next call goes on: the
// number after the last volume given when the list filled up, else 0 at the end.
jint pageVolumes(ZPCONN conn, uint32_t flags, uint32_t nameSpace, uint32_t& start, size_t max, size_t& count,
                 MountedVolume* list) {
    uint32_t s = start;
    size_t copied = 0;
    VolumePage page;
    for (;;) {
        uint32_t asked = s;
        if (jint rc = requestVolumes(conn, s, flags, nameSpace, page)) return rc;
        s = page.next;
        for (size_t i = 0; i < page.count; ++i) {
            if (copied == max) {
                start = list[copied - 1].number + 1;
                count = copied;
                return 0;
            }
            list[copied] = page.items[i];
            ++copied;
        }
        // A next value that does not move forward ends the list rather than asking again.
        if (copied == max && s > asked) {
            start = s;
            count = copied;
            return 0;
        }
        if (s == 0 || s <= asked) {
            start = 0;
            count = copied;
            return 0;
        }
    }
}

}  // namespace

JKRP_NATIVE(jint, CalJNI, ZPScanMountedVolumes)(JNIEnv* env, jclass, jint conn, jint start, jobjectArray numbers,
                                                jobjectArray names, jintArray next) {
    CLIENT_GATE_OR_RETURN(env);
    MountedVolume list[kPerCall];
    uint32_t from = static_cast<uint32_t>(start);
    size_t count = 0;
    if (jint rc = pageVolumes(static_cast<ZPCONN>(conn), ZP_MOUNTED_VOLUMES_WITH_NAMES, 0, from, kPerCall, count, list))
        return rc;
    LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (!stringClass) return kJavaFailure;
    LocalRef<jobjectArray> nameArray(env, env->NewObjectArray(static_cast<jsize>(count), stringClass.get(), nullptr));
    if (!nameArray) return kJavaFailure;
    LocalRef<jintArray> numberArray(env, env->NewIntArray(static_cast<jsize>(count)));
    if (!numberArray) return kJavaFailure;
    for (size_t i = count; i-- > 0;) {
        jstring name = nullptr;
        if (jint rc = newStringFromLocal<kNameSize>(env, &name, list[i].name)) return rc;
        LocalRef<jstring> owned(env, name);
        env->SetObjectArrayElement(nameArray.get(), static_cast<jsize>(i), owned.get());
        jint number = static_cast<jint>(list[i].number);
        env->SetIntArrayRegion(numberArray.get(), static_cast<jsize>(i), 1, &number);
    }
    return Outputs(env)
        .setFirstObject(names, nameArray.get())
        .setFirstObject(numbers, numberArray.get())
        .setFirstInt(next, static_cast<jint>(from))
        .result();
}
