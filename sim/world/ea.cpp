// Extended attributes of the simulated file system. A handle block holds a tag and the id of an
// open attribute; a find block a tag and the id of an enumeration. A value is written in pieces
// of one announced total and replaces the old value when the last piece arrives; reads continue
// from where the last one stopped. Both return ZP_EA_MORE_DATA while the value goes on.
#include <algorithm>
#include <cstring>

#include "conn_connections.h"
#include "dispatch.h"
#include "filesystem.h"
#include "svc_ea.h"
#include "svc_entries.h"

namespace zpsim::world {
namespace {

// The tag is the first thing in a block's data, so a find block passed where a handle belongs
// fails the check in idIn. On a little-endian machine the bytes lie in memory as the quoted
// letters: 0x53, 0x45, 0x41, 0x48 here.
constexpr uint32_t kHandleTag = 0x48414553;  // "SEAH"
constexpr uint32_t kFindTag = 0x46414553;    // "SEAF"
constexpr uint32_t kValueLimit = 1u << 20;

// Clears the block first, so stamping tag 0 and id 0 leaves a closed block that idIn no longer
// accepts.
template <class Block>
void stamp(Block* block, uint32_t tag, uint32_t id) {
    std::memset(block->data, 0, sizeof block->data);
    std::memcpy(block->data, &tag, 4);
    std::memcpy(block->data + 4, &id, 4);
}

// Gives 0 for a block with another tag. Callers look that up like a real id, so id 0 must not be
// handed out.
template <class Block>
uint32_t idIn(const Block* block, uint32_t tag) {
    uint32_t t = 0, id = 0;
    std::memcpy(&t, block->data, 4);
    std::memcpy(&id, block->data + 4, 4);
    return t == tag ? id : 0;
}

OpenAttribute* openOf(const ZPEAHandleBlock* block) {
    if (block == nullptr) return nullptr;
    auto it = fileSystem().openAttributes.find(idIn(block, kHandleTag));
    return it == fileSystem().openAttributes.end() ? nullptr : &it->second;
}

// Compares through sameName, so case does not matter. The pointer holds until an attribute is
// added to the entry.
ExtendedAttribute* attributeOf(FsEntry& entry, const std::string& name) {
    for (auto& a : entry.attributesEa)
        if (sameName(a.name, name)) return &a;
    return nullptr;
}

// Stores the entry by server, volume and number instead of by pointer, so each later read or write
// looks it up again and notices when it is gone. The attribute itself need not exist yet.
void open(ZPEAHandleBlock* block, const std::string& server, uint32_t volume, uint32_t entry, const std::string& name) {
    uint32_t id = fileSystem().nextAttributeId++;
    OpenAttribute a;
    a.server = server;
    a.volume = volume;
    a.entry = entry;
    a.name = name;
    fileSystem().openAttributes[id] = std::move(a);
    stamp(block, kHandleTag, id);
}

// Cuts the name to ZP_EA_NAME_SIZE - 1 bytes so that a zero byte ends it.
void writeName(char* out, const std::string& name) {
    std::memset(out, 0, ZP_EA_NAME_SIZE);
    std::memcpy(out, name.data(), std::min(name.size(), ZP_EA_NAME_SIZE - 1));
}

}  // namespace

ZPSIM_WORLD(ZPRESULT, ZPOpenEA,
            (ZPCONN conn, ZPDIRHANDLE dirHandle, const char* path, const char* name, uint8_t nameSpace,
             ZPEAHandleBlock* handle)) {
    if (handle == nullptr || name == nullptr || name[0] == 0) return ZP_ERR_INVALID_PARAMETER;
    Resolved r = resolve(conn, dirHandle, path, nameSpace);
    if (r.code != 0) return r.code;
    open(handle, fileSystem().serverOf(conn), r.volume->number, r.entry->number, name);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPCloseEA, (ZPEAHandleBlock * handle)) {
    if (openOf(handle) == nullptr) return ZP_ERR_BAD_EA_HANDLE;
    // The id has to be read from the block before the stamp below clears it. A write still
    // unfinished is dropped with its pending bytes.
    fileSystem().openAttributes.erase(idIn(handle, kHandleTag));
    stamp(handle, 0, 0);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPReadEA,
            (ZPEAHandleBlock * handle, uint32_t size, uint8_t* buffer, uint32_t* totalSize, uint32_t* amountRead)) {
    OpenAttribute* a = openOf(handle);
    if (a == nullptr) return ZP_ERR_BAD_EA_HANDLE;
    if (buffer == nullptr || totalSize == nullptr || amountRead == nullptr) return ZP_ERR_INVALID_PARAMETER;
    FsEntry* e = fileSystem().entryOf(a->server, a->volume, a->entry);
    if (e == nullptr) return ZP_ERR_NO_SUCH_ENTRY;
    ExtendedAttribute* value = attributeOf(*e, a->name);
    if (value == nullptr) return ZP_ERR_NO_SUCH_EA;
    auto total = static_cast<uint32_t>(value->value.size());
    // A write may have put a shorter value in place since the last read; the clamp keeps total -
    // from from wrapping below zero. A value of 10 bytes read 4 at a time gives n = 4, 4 and 2,
    // then 0 with result 0.
    uint32_t from = std::min(a->readPosition, total);
    uint32_t n = std::min(size, total - from);
    std::memset(buffer, 0, size);
    std::memcpy(buffer, value->value.data() + from, n);
    a->readPosition = from + n;
    *totalSize = total;
    *amountRead = n;
    return a->readPosition < total ? ZP_EA_MORE_DATA : 0;
}

ZPSIM_WORLD(ZPRESULT, ZPWriteEA,
            (ZPEAHandleBlock * handle, uint32_t totalSize, uint32_t size, const uint8_t* buffer,
             uint32_t* amountWritten)) {
    OpenAttribute* a = openOf(handle);
    if (a == nullptr) return ZP_ERR_BAD_EA_HANDLE;
    if ((buffer == nullptr && size != 0) || amountWritten == nullptr) return ZP_ERR_INVALID_PARAMETER;
    FsEntry* e = fileSystem().entryOf(a->server, a->volume, a->entry);
    if (e == nullptr) return ZP_ERR_NO_SUCH_ENTRY;
    // totalSize counts on the first piece; later pieces are measured against pendingTotal.
    if (!a->writing) {
        if (totalSize > kValueLimit) return ZP_ERR_EA_LIMIT;
        a->writing = true;
        a->pendingTotal = totalSize;
        a->pending.clear();
    }
    // With 10 bytes announced and 6 pending, a piece of 5 is refused and the 6 stay, while a piece
    // of 4 completes the value. A total of 0 without data stores an empty value at once.
    if (a->pending.size() + size > a->pendingTotal) return ZP_ERR_EA_WRITE_OVERRUN;
    a->pending.insert(a->pending.end(), buffer, buffer + size);
    *amountWritten = size;
    if (a->pending.size() < a->pendingTotal) return ZP_EA_MORE_DATA;
    // Readers see the old value up to this point, since the pieces gather in the handle and not in
    // the entry.
    if (ExtendedAttribute* old = attributeOf(*e, a->name)) old->value = std::move(a->pending);
    else e->attributesEa.push_back({a->name, std::move(a->pending)});
    // A moved-from container has no promised content, so it is emptied before the next write
    // through this handle.
    a->pending.clear();
    a->writing = false;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPFindFirstEA,
            (ZPCONN conn, const ZPEntryIndex* index, ZPEAFindBlock* find, ZPEAHandleBlock* handle, char* name)) {
    if (index == nullptr || find == nullptr || handle == nullptr || name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    // The entry is named in one name space, loaded on its volume: the DOS number first, its
    // number in that name space second.
    if (index->sourceNameSpace != index->destinationNameSpace) return ZP_ERR_INVALID_PARAMETER;
    Indexed x = indexedEntry(conn, index, true);
    if (x.code != 0) return x.code;
    Volume* v = x.volume;
    FsEntry* e = x.entry;
    if (e->attributesEa.empty()) return ZP_ERR_NO_MORE_EAS;
    std::string server = fileSystem().serverOf(conn);
    uint32_t id = fileSystem().nextAttributeId++;
    // The 1 is the index ZPFindNextEA goes on from; the attribute at index 0 is returned by this
    // call.
    fileSystem().attributeFinds[id] = AttributeFind{server, v->number, e->number, 1};
    stamp(find, kFindTag, id);
    open(handle, server, v->number, e->number, e->attributesEa.front().name);
    writeName(name, e->attributesEa.front().name);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPFindNextEA, (ZPEAFindBlock * find, ZPEAHandleBlock* handle, char* name)) {
    if (find == nullptr || handle == nullptr || name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    auto it = fileSystem().attributeFinds.find(idIn(find, kFindTag));
    if (it == fileSystem().attributeFinds.end()) return ZP_ERR_BAD_EA_HANDLE;
    AttributeFind& f = it->second;
    FsEntry* e = fileSystem().entryOf(f.server, f.volume, f.entry);
    // An entry deleted during the enumeration ends it like a list that has run out.
    if (e == nullptr || f.next >= e->attributesEa.size()) return ZP_ERR_NO_MORE_EAS;
    const std::string& next = e->attributesEa[f.next++].name;
    // The block still holds the handle from the step before. It is closed first because open
    // writes a new id over it, after which the old one could not be reached.
    if (openOf(handle) != nullptr) fileSystem().openAttributes.erase(idIn(handle, kHandleTag));
    open(handle, f.server, f.volume, f.entry, next);
    writeName(name, next);
    return 0;
}

}  // namespace zpsim::world
