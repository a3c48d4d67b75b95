#include "arbor.h"

#include "dispatch.h"
#include "network.h"

namespace zpsim::world {

namespace {

char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

struct Component {
    std::u16string_view type;  // empty in a typeless component
    std::u16string_view value;
};

std::vector<Component> components(std::u16string_view name) {
    std::vector<Component> out;
    while (!name.empty()) {
        size_t dot = name.find(u'.');
        std::u16string_view part = name.substr(0, dot);
        size_t equals = part.find(u'=');
        if (equals == std::u16string_view::npos) out.push_back({{}, part});
        else out.push_back({part.substr(0, equals), part.substr(equals + 1)});
        if (dot == std::u16string_view::npos) break;
        name.remove_prefix(dot + 1);
    }
    return out;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    auto ca = components(a), cb = components(b);
    if (ca.empty() || ca.size() != cb.size()) return false;
    for (size_t i = 0; i < ca.size(); ++i) {
        if (!sameText(ca[i].value, cb[i].value)) return false;
        if (!ca[i].type.empty() && !cb[i].type.empty() && !sameText(ca[i].type, cb[i].type)) return false;
    }
    return true;
}

Arbor defaultArbor() {
    Arbor a;
    a.treeName = u"ZEPHRA_TREE";
    a.add({0, u"O=Zephra", u"Organization", std::nullopt, false, {}, 0, 0, 0});
    a.add({0, u"OU=Staff.O=Zephra", u"Organizational Unit", std::nullopt, false, {}, 0, 0, 0});
    a.add({0, u"CN=Admin.O=Zephra", u"User", std::nullopt, true, {}, 0, 0, 0});
    a.add({0, u"CN=Alice.OU=Staff.O=Zephra", u"User", std::nullopt, false, {}, 0, 0, 0});
    for (uint32_t i = 1; i <= 3; ++i) {
        std::string server = "ZEPHRA" + std::to_string(i);
        a.add({0, u"CN=" + widen(server) + u".O=Zephra", u"Server", std::nullopt, true, server, 10550 + i, 8, 1});
    }
    return a;
}

Arbor& state() {
    static Arbor a;
    return a;
}

[[maybe_unused]] const bool arborReset = (onReset([] { state() = defaultArbor(); }), true);

}  // namespace

std::u16string widen(std::string_view text) {
    std::u16string out;
    for (unsigned char c : text) out.push_back(static_cast<char16_t>(c));
    return out;
}

std::string narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

bool sameText(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

ArborObject* Arbor::find(std::u16string_view name) {
    for (auto& o : objects)
        if (sameName(o.name, name)) return &o;
    return nullptr;
}

ArborObject* Arbor::find(uint32_t id) {
    for (auto& o : objects)
        if (o.id == id) return &o;
    return nullptr;
}

ArborObject* Arbor::resolve(std::u16string_view name, const DirectoryContext& context) {
    if (name.empty()) return nullptr;
    if (!context.nameContext.empty()) {
        std::u16string below(name);
        below += u'.';
        below += context.nameContext;
        if (ArborObject* o = find(below)) return o;
    }
    return find(name);
}

ArborObject* Arbor::serverObject(const std::string& server) {
    for (auto& o : objects)
        if (!o.hostServer.empty() && upper(o.hostServer) == upper(server)) return &o;
    return nullptr;
}

ArborObject& Arbor::add(ArborObject object) {
    object.id = nextId++;
    objects.push_back(std::move(object));
    return objects.back();
}

DirectoryContext* Arbor::context(ZPCONTEXT handle) {
    for (auto& c : contexts)
        if (handle != 0 && c.handle == handle) return &c;
    return nullptr;
}

DirectoryContext& Arbor::newContext() {
    DirectoryContext c;
    c.handle = nextContext++;
    c.nameContext = widen(network().requester.defaultNameContext);
    c.treeName = widen(network().requester.preferredTree);
    contexts.push_back(std::move(c));
    return contexts.back();
}

bool Arbor::isTree(std::u16string_view name) const { return sameText(name, treeName); }

Arbor& arbor() { return state(); }

}  // namespace zpsim::world
