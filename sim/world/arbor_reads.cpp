// Reads and lists of the simulated directory: ZPDSRead (attribute records), ZPDSList (entry
// records of the children) and ZPDSReadObjectDSIInfo (one entry record), in the reply layouts of
// arbor_wire.h. A reply that does not fit its buffer continues in the next call.
#include <algorithm>
#include <cstring>

#include "arbor.h"
#include "arbor_buffers.h"
#include "conn_connections.h"
#include "dir_context.h"
#include "dir_objects.h"
#include "dispatch.h"

namespace zpsim::world {

namespace {

// The context and the object a name resolves to under it.
ZPRESULT objectOf(ZPCONTEXT context, const zpunicode* name, ArborObject*& object, DirectoryContext*& ctx) {
    ctx = arbor().context(context);
    if (ctx == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (name == nullptr) return ZP_ERR_INVALID_PARAMETER;
    object = arbor().resolve(name, *ctx);
    return object ? 0 : ZP_ERR_DS_NO_SUCH_ENTRY;
}

}  // namespace

// attrNames: a buffer of attribute names (ZP_DS_OP_READ) when allAttrs is 0. An object with
// none of the attributes named answers ZP_ERR_DS_NO_SUCH_ATTRIBUTE.
ZPSIM_WORLD(ZPRESULT, ZPDSRead,
            (ZPCONTEXT context, const zpunicode* objectName, uint32_t infoType, uint32_t allAttrs, ZPDSBUF attrNames,
             ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    ArborObject* object = nullptr;
    DirectoryContext* ctx = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, object, ctx)) return rc;
    DirBuffer* out = liveBuffer(reply);
    if (out == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    if (infoType > ZP_DS_INFO_ATTRIBUTE_VALUES) return ZP_ERR_DS_INVALID_INFO_TYPE;
    std::vector<std::u16string> names;
    if (allAttrs == 0) {
        DirBuffer* in = liveBuffer(attrNames);
        if (in == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
        for (const RequestItem& item : in->items)
            if (item.kind == RequestItem::Kind::AttrName) names.push_back(item.name);
    }
    const std::vector<std::u16string>* selected = allAttrs == 0 ? &names : nullptr;
    if (*iterationHandle == -1 && attributeRecords(*object, infoType, selected).empty())
        return ZP_ERR_DS_NO_SUCH_ATTRIBUTE;
    return putReply(*out, ReplyKind::Read, infoType, iterationHandle,
                    [object, infoType, names, selected] { return attributeRecords(*object, infoType, selected ? &names : nullptr); });
}

// The entry records of the object's children, with the items the context's key 12 selects.
ZPSIM_WORLD(ZPRESULT, ZPDSList,
            (ZPCONTEXT context, const zpunicode* objectName, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    ArborObject* object = nullptr;
    DirectoryContext* ctx = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, object, ctx)) return rc;
    DirBuffer* out = liveBuffer(reply);
    if (out == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    uint32_t flags = ctx->infoFlags;
    uint32_t parentId = object->id;
    return putReply(*out, ReplyKind::List, 0, iterationHandle, [flags, parentId] {
        std::vector<std::vector<uint8_t>> records;
        ArborObject* parent = arbor().find(parentId);
        if (parent == nullptr) return records;
        for (ArborObject* child : arbor().children(*parent)) {
            WireWriter w;
            writeEntryRecord(w, *child, flags);
            w.align();  // the next record starts on a boundary
            records.push_back(std::move(w.bytes));
        }
        return records;
    });
}

// One entry record into info (all size bytes written); an area too small for it is
// ZP_ERR_DS_BUFFER_FULL.
ZPSIM_WORLD(ZPRESULT, ZPDSReadObjectDSIInfo, (ZPCONTEXT context, const zpunicode* objectName, uint32_t size, void* info)) {
    ArborObject* object = nullptr;
    DirectoryContext* ctx = nullptr;
    if (ZPRESULT rc = objectOf(context, objectName, object, ctx)) return rc;
    if (info == nullptr && size > 0) return ZP_ERR_INVALID_PARAMETER;
    WireWriter w;
    writeEntryRecord(w, *object, ctx->infoFlags);
    if (w.size() > size) return ZP_ERR_DS_BUFFER_FULL;
    if (size > 0) {
        std::memset(info, 0, size);
        std::memcpy(info, w.bytes.data(), w.size());
    }
    return 0;
}

}  // namespace zpsim::world
