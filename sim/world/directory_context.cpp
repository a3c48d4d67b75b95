// Directory contexts and their keys, directory login and logout, object passwords, and
// authentication state, over the simulated tree of arbor.h. The workstation holds one
// directory identity, shared by every context, as the requester holds its credentials.
#include <algorithm>
#include <string>

#include "arbor.h"
#include "conn_connections.h"
#include "dir_buffers.h"
#include "dir_context.h"
#include "dispatch.h"
#include "network.h"

namespace zpsim::world {
namespace {

// Longest string value of a context key, and of a name the library hands back.
constexpr size_t kMaxNameUnits = 256;
// Units the caller provides for a string key's value, and for whoami and the server DN.
constexpr size_t kResultUnits = 257;

uint32_t* integerKey(DirectoryContext& c, uint32_t key) {
    switch (key) {
    case ZP_DCK_FLAGS: return &c.flags;
    case ZP_DCK_CONFIDENCE: return &c.confidence;
    case ZP_DCK_TRANSPORT_TYPE: return &c.transportType;
    case ZP_DCK_REFERENCE_TYPE: return &c.referenceType;
    case ZP_DCK_LAST_CONNECTION: return &c.lastConnection;
    case ZP_DCK_INFO_FLAGS: return &c.infoFlags;
    case ZP_DCK_CACHE_DEPTH: return &c.cacheDepth;
    default: return nullptr;
    }
}

std::u16string* stringKey(DirectoryContext& c, uint32_t key) {
    switch (key) {
    case ZP_DCK_NAME_CONTEXT: return &c.nameContext;
    case ZP_DCK_TREE_NAME: return &c.treeName;
    default: return nullptr;
    }
}

// Writes all capacity units: the text cut to fit, its terminator, zeros.
void writeName(zpunicode* dest, size_t capacity, const std::u16string& text) {
    size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), n, dest);
    std::fill(dest + n, dest + capacity, zpunicode{0});
}

// The context, which must name the tree of this directory.
ZPRESULT inTree(ZPCONTEXT handle, DirectoryContext*& context) {
    context = arbor().context(handle);
    if (context == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (!arbor().isTree(context->treeName)) return ZP_ERR_DS_TREE_NOT_FOUND;
    return 0;
}

// The object of that name, as the context resolves it.
ZPRESULT object(ZPCONTEXT handle, const zpunicode* name, ArborObject*& found) {
    DirectoryContext* context = nullptr;
    if (ZPRESULT rc = inTree(handle, context)) return rc;
    found = name ? arbor().resolve(name, *context) : nullptr;
    return found ? 0 : ZP_ERR_DS_NO_SUCH_ENTRY;
}

bool matches(const ArborObject& object, const char* password) { return passwordMatches(object.password, password); }

// The file server of an open connection and its Server object.
ZPRESULT serverOf(ZPCONN conn, ArborObject*& server) {
    Connection* c = network().byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    server = arbor().serverObject(c->server);
    return server ? 0 : ZP_ERR_DS_NO_SUCH_ENTRY;
}

}  // namespace

// Contexts and keys -----------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSCreateContextHandle, (ZPCONTEXT * context)) {
    if (context == nullptr) return ZP_ERR_INVALID_PARAMETER;
    *context = arbor().newContext().handle;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSDuplicateContextHandle, (ZPCONTEXT source, ZPCONTEXT* duplicate)) {
    DirectoryContext* c = arbor().context(source);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (duplicate == nullptr) return ZP_ERR_INVALID_PARAMETER;
    DirectoryContext copy = *c;
    copy.handle = arbor().nextContext++;
    arbor().contexts.push_back(copy);
    *duplicate = copy.handle;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSFreeContext, (ZPCONTEXT context)) {
    auto& all = arbor().contexts;
    auto it = std::find_if(all.begin(), all.end(), [&](const DirectoryContext& c) { return c.handle == context; });
    if (context == 0 || it == all.end()) return ZP_ERR_DS_BAD_CONTEXT;
    all.erase(it);
    return 0;
}

// value: a uint32_t for integer keys, ZP_DS_CONTEXT_VALUE_UNITS units for string keys.
ZPSIM_WORLD(ZPRESULT, ZPDSGetContext, (ZPCONTEXT context, uint32_t key, void* value)) {
    DirectoryContext* c = arbor().context(context);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (value == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (uint32_t* integer = integerKey(*c, key)) {
        *static_cast<uint32_t*>(value) = *integer;
        return 0;
    }
    if (std::u16string* text = stringKey(*c, key)) {
        writeName(static_cast<zpunicode*>(value), ZP_DS_CONTEXT_VALUE_UNITS, *text);
        return 0;
    }
    return ZP_ERR_DS_INVALID_CONTEXT_KEY;
}

// value: a uint32_t for integer keys, a string of at most kMaxNameUnits units for string keys.
ZPSIM_WORLD(ZPRESULT, ZPDSSetContext, (ZPCONTEXT context, uint32_t key, void* value)) {
    DirectoryContext* c = arbor().context(context);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (value == nullptr) return ZP_ERR_INVALID_PARAMETER;
    if (uint32_t* integer = integerKey(*c, key)) {
        *integer = *static_cast<const uint32_t*>(value);
        return 0;
    }
    if (std::u16string* text = stringKey(*c, key)) {
        const auto* units = static_cast<const zpunicode*>(value);
        const zpunicode* end = std::find(units, units + kMaxNameUnits + 1, zpunicode{0});
        if (end == units + kMaxNameUnits + 1) return ZP_ERR_DS_INVALID_NAME;
        text->assign(units, end);
        return 0;
    }
    return ZP_ERR_DS_INVALID_CONTEXT_KEY;
}

// Login, logout, passwords ----------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSLogin,
            (ZPCONTEXT context, uint32_t, const zpunicode* objectName, const char* password, uint32_t)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = object(context, objectName, o)) return rc;
    if (o->baseClass != u"User" || !matches(*o, password)) return ZP_ERR_DS_FAILED_AUTHENTICATION;
    arbor().identity = o->id;
    return 0;
}

// Logging out also ends the directory authentication of every connection.
ZPSIM_WORLD(ZPRESULT, ZPDSLogout, (ZPCONTEXT context)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    arbor().identity.reset();
    for (auto& c : network().connections) c.directoryIdentity.reset();
    return 0;
}

// objectName: kResultUnits units.
ZPSIM_WORLD(ZPRESULT, ZPDSWhoami, (ZPCONTEXT context, zpunicode* objectName)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (objectName == nullptr) return ZP_ERR_INVALID_PARAMETER;
    ArborObject* self = arbor().identity ? arbor().find(*arbor().identity) : nullptr;
    if (self == nullptr) return ZP_ERR_DS_NOT_AUTHENTICATED;
    writeName(objectName, kResultUnits, self->name);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSChangeObjectPassword,
            (ZPCONTEXT context, uint32_t, const zpunicode* objectName, const char* oldPassword,
             const char* newPassword)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = object(context, objectName, o)) return rc;
    if (!matches(*o, oldPassword) || newPassword == nullptr) return ZP_ERR_DS_FAILED_AUTHENTICATION;
    o->password = newPassword;
    return 0;
}

// Gives the object new keys under the password; only a logged-in workstation may.
ZPSIM_WORLD(ZPRESULT, ZPDSGenerateObjectKeyPair,
            (ZPCONTEXT context, const zpunicode* objectName, const char* password, uint32_t)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = object(context, objectName, o)) return rc;
    if (!arbor().identity) return ZP_ERR_DS_NOT_AUTHENTICATED;
    if (password == nullptr) return ZP_ERR_DS_FAILED_AUTHENTICATION;
    o->password = password;
    o->hasKeyPair = true;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSVerifyObjectPassword,
            (ZPCONTEXT context, uint32_t, const zpunicode* objectName, const char* password)) {
    ArborObject* o = nullptr;
    if (ZPRESULT rc = object(context, objectName, o)) return rc;
    return matches(*o, password) ? 0 : ZP_ERR_DS_FAILED_AUTHENTICATION;
}

// Authentication state ----------------------------------------------------------------------------

ZPSIM_WORLD(ZPRESULT, ZPDSCanDSAuthenticate, (ZPCONTEXT context)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    return arbor().identity ? 0 : ZP_ERR_DS_NOT_AUTHENTICATED;
}

// Authenticates the connection as the workstation's identity; its server must be in the tree.
ZPSIM_WORLD(ZPRESULT, ZPDSAuthenticateConn, (ZPCONTEXT context, ZPCONN conn)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (!arbor().identity) return ZP_ERR_DS_NOT_AUTHENTICATED;
    Connection* c = network().byHandle(conn);
    if (c == nullptr) return ZP_ERR_INVALID_CONNECTION;
    FileServer* server = network().serverOf(*c);
    if (server == nullptr || !arbor().isTree(widen(server->tree))) return ZP_ERR_DS_TREE_NOT_FOUND;
    c->directoryIdentity = arbor().identity;
    return 0;
}

// serverDN: kResultUnits units.
ZPSIM_WORLD(ZPRESULT, ZPDSGetServerDN, (ZPCONTEXT context, ZPCONN conn, zpunicode* serverDN)) {
    if (arbor().context(context) == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    if (serverDN == nullptr) return ZP_ERR_INVALID_PARAMETER;
    ArborObject* server = nullptr;
    if (ZPRESULT rc = serverOf(conn, server)) return rc;
    writeName(serverDN, kResultUnits, server->name);
    return 0;
}

// The agent's build, version and flags; the reserved outs are not written.
ZPSIM_WORLD(ZPRESULT, ZPDSGetDSVerInfo,
            (ZPCONN conn, uint32_t* value1, uint32_t* value2, void*, uint32_t* value3, void*)) {
    ArborObject* server = nullptr;
    if (ZPRESULT rc = serverOf(conn, server)) return rc;
    if (value1) *value1 = server->agentBuild;
    if (value2) *value2 = server->agentVersion;
    if (value3) *value3 = server->agentFlags;
    return 0;
}

}  // namespace zpsim::world
