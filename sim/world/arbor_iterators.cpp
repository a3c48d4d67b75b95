// Iterators of the simulated directory over listings and searches.
#include "arbor_iterators.h"

#include <algorithm>
#include <string>

#include "arbor.h"
#include "arbor_buffers.h"
#include "arbor_names.h"
#include "arbor_wire.h"
#include "dir_context.h"
#include "dispatch.h"
#include "open_counts.h"

namespace zpsim::world {

namespace {

// Keeps directory iterators, each a list of object ids picked once from the tree, sorted by leaf
// name, with a position in it. Both creation calls go through create(), which collects the
// matches, and add(), which sorts, numbers and stores them. Later calls find the iterator by
// handle in the one shared state() and read or move its position; the calls that return entries
// then hand the chosen ids to fetch(). Objects added to the tree after creation do not appear, and
// those no longer found there are left out of replies.
Iterators& state() {
    static Iterators i;
    return i;
}

// Forgotten with the server's iterations, numbered on: a forgotten handle names no later iterator.
[[maybe_unused]] const bool iteratorsReset = (onReset([] {
                                                  // Saved first because a fresh Iterators starts
                                                  // numbering at 0x7001 again. If the next handle was
                                                  // 0x7004, it is still 0x7004 after the reset.
                                                  ZPDSITERATOR next = state().nextHandle;
                                                  state() = Iterators{};
                                                  state().nextHandle = next;
                                              }),
                                              true);

// A null class or pattern places no condition on the object. The class is compared with the
// object's base class, the pattern with its leaf value alone.
bool matches(const ArborObject& object, const zpunicode* className, const zpunicode* pattern) {
    if (className != nullptr && !sameText(object.baseClass, className)) return false;
    if (pattern == nullptr) return true;
    std::u16string_view p(pattern);
    std::u16string leaf = leafValue(object.name);
    // Only a final star is special. "AD*" becomes the prefix "AD", and "*" alone leaves an empty
    // prefix that fits every leaf.
    if (!p.empty() && p.back() == u'*') {
        p.remove_suffix(1);
        return leaf.size() >= p.size() && sameText(std::u16string_view(leaf).substr(0, p.size()), p);
    }
    return sameText(leaf, p);
}

// Changes a to z only; other characters keep their code and sort by it. Sorting and
// ZPDSItrTypeDown must fold alike, or the halving search would run over a list that is not ordered
// by its own test.
std::u16string folded(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

ZPDSITERATOR add(DirectoryIterator it) {
    Arbor& a = arbor();
    std::vector<std::pair<std::u16string, uint32_t>> keyed;
    keyed.reserve(it.entries.size());
    // The lookup needs no null test because create() has just taken these ids from the tree. Keys
    // are computed once here instead of at each comparison.
    for (uint32_t id : it.entries) keyed.emplace_back(folded(leafValue(a.find(id)->name)), id);
    // Stable, so entries with equal folded names keep the order in which create() passed them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < keyed.size(); ++i) it.entries[i] = keyed[i].second;
    it.handle = state().nextHandle++;
    state().live.push_back(std::move(it));
    return state().live.back().handle;
}

// Scope 0 the base alone, 1 its immediate subordinates, 2 every object below it.
ZPRESULT create(ZPCONTEXT context, const zpunicode* base, uint32_t scope, bool search, const zpunicode* className,
                const zpunicode* pattern, ZPDSITERATOR* iterator) {
    DirectoryContext* c = contextOf(context);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    ArborObject* root = base ? arbor().resolve(base, *c) : nullptr;
    if (root == nullptr) return ZP_ERR_DS_NO_SUCH_ENTRY;
    DirectoryIterator it;
    it.context = context;
    it.search = search;
    if (scope == 0) {
        if (matches(*root, className, pattern)) it.entries.push_back(root->id);
    } else {
        // Level by level down the children index: what lies below the base, no more.
        std::vector<ArborObject*> level = arbor().children(*root);
        // For scope 1 nothing is added to next, so the loop ends after one pass. Scope 2 goes on
        // until a level has no children.
        while (!level.empty()) {
            std::vector<ArborObject*> next;
            for (ArborObject* o : level) {
                if (matches(*o, className, pattern)) it.entries.push_back(o->id);
                if (scope == 2)
                    for (ArborObject* child : arbor().children(*o)) next.push_back(child);
            }
            level = std::move(next);
        }
        // Puts ids in ascending order before add() sorts by name, so equal names end up in id
        // order, not in order of depth.
        std::sort(it.entries.begin(), it.entries.end());
    }
    // Finding no match is no error: the iterator is created empty, and is then both at the first
    // entry and at the end.
    ZPDSITERATOR handle = add(std::move(it));
    if (iterator != nullptr) *iterator = handle;
    return 0;
}

// The entries as a listing reply of the context's entry information; the caller has moved
// the iterator's position.
ZPRESULT fetch(const DirectoryIterator& it, std::vector<uint32_t> ids, ZPITERATION* iterationHandle, ZPDSBUF reply) {
    // Looked up again on each fetch, since the context may have gone since the iterator was
    // created.
    DirectoryContext* c = contextOf(it.context);
    if (c == nullptr) return ZP_ERR_DS_BAD_CONTEXT;
    DirBuffer* out = liveBuffer(reply);
    if (out == nullptr) return ZP_ERR_DS_INVALID_BUFFER;
    // The flags are those in force at the fetch, so changing them on the context alters the
    // records of existing iterators.
    uint32_t flags = c->infoFlags;
    return putReply(*out, ReplyKind::List, 0, iterationHandle, [&] {
        std::vector<std::vector<uint8_t>> items;
        for (uint32_t id : ids)
            if (ArborObject* o = arbor().find(id)) {
                WireWriter w;
                writeEntryRecord(w, *o, flags);
                // Pads each record so that the next one starts aligned.
                w.align();
                items.push_back(std::move(w.bytes));
            }
        return items;
    });
}

// A fetch that continues a reply over several buffers moves the iterator only once.
bool continuing(const ZPITERATION* iterationHandle) { return iterationHandle != nullptr && *iterationHandle != -1; }

}  // namespace

// The result points into the live vector, so it holds only until an iterator is added or erased.
DirectoryIterator* Iterators::find(ZPDSITERATOR handle) {
    for (auto& i : live)
        if (i.handle == handle) return &i;
    return nullptr;
}

Iterators& iterators() { return state(); }

ZPSIM_WORLD(ZPRESULT, ZPDSItrCreateSearch,
            (ZPCONTEXT context, const zpunicode* baseObjectName, uint32_t value1, uint32_t, uint32_t, uint32_t,
             uint32_t, uint32_t, uint32_t, const zpunicode* firstName, const zpunicode* secondName, uint32_t, uint32_t,
             ZPDSITERATOR* iterator)) {
    // Checked here because create() would treat a scope of 3 or more like scope 1.
    if (value1 > 2) return ZP_ERR_DS_INVALID_FILTER;
    return create(context, baseObjectName, value1, true, firstName, secondName, iterator);
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrCreateList,
            (ZPCONTEXT context, const zpunicode* objectName, const zpunicode* className,
             const zpunicode* subordinateName, uint32_t, uint32_t, ZPDSITERATOR* iterator)) {
    return create(context, objectName, 1, false, className, subordinateName, iterator);
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrDestroy, (ZPDSITERATOR iterator)) {
    auto& live = state().live;
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    // The distance from the start of the vector turns the found pointer into the index to erase.
    live.erase(live.begin() + (it - live.data()));
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrClone, (ZPDSITERATOR iterator, ZPDSITERATOR* newIterator)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    // Copied before the push, which can move the vector's elements and leave the found pointer
    // dangling. The clone starts at the same position and then moves on its own.
    DirectoryIterator copy = *it;
    copy.handle = state().nextHandle++;
    state().live.push_back(std::move(copy));
    if (newIterator != nullptr) *newIterator = state().live.back().handle;
    return 0;
}

// The two tests answer in the low byte; an unknown iterator is at neither end.
ZPSIM_WORLD(ZPRESULT, ZPDSItrAtFirst, (ZPDSITERATOR iterator)) {
    DirectoryIterator* it = state().find(iterator);
    return it != nullptr && it->position == 0 ? 1 : 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrAtEOF, (ZPDSITERATOR iterator)) {
    DirectoryIterator* it = state().find(iterator);
    return it != nullptr && it->position >= it->entries.size() ? 1 : 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrGetInfo, (ZPDSITERATOR iterator, uint8_t* firstFlag, uint8_t* secondFlag)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    if (firstFlag != nullptr) *firstFlag = 1;
    if (secondFlag != nullptr) *secondFlag = it->search ? 1 : 0;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrGetPosition, (ZPDSITERATOR iterator, uint32_t* position, uint32_t)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    if (position != nullptr) *position = static_cast<uint32_t>(it->position);
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrSetPosition, (ZPDSITERATOR iterator, uint32_t position, uint32_t)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    // A position equal to the entry count is allowed and means the end: three entries accept 0 to
    // 3.
    if (position > it->entries.size()) return ZP_ERR_DS_END_OF_ITERATION;
    it->position = position;
    return 0;
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrSetPositionFromIterator, (ZPDSITERATOR iterator, ZPDSITERATOR source, uint32_t)) {
    DirectoryIterator* it = state().find(iterator);
    DirectoryIterator* from = state().find(source);
    if (it == nullptr || from == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    // The source may be longer than this iterator, so its position is cut to the end here: 7
    // becomes 3 in a list of three.
    it->position = std::min(from->position, it->entries.size());
    return 0;
}

// To the first entry whose naming value is not below the value given, as a user types it.
ZPSIM_WORLD(ZPRESULT, ZPDSItrTypeDown,
            (ZPDSITERATOR iterator, const zpunicode* attrName, const zpunicode* value, uint32_t, uint32_t)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    if (attrName == nullptr || value == nullptr) return ZP_ERR_DS_INVALID_NAME;
    std::u16string wanted = folded(value);
    // The entries are in name order: the first not below the value is found by halving.
    auto at = std::partition_point(it->entries.begin(), it->entries.end(), [&](uint32_t id) {
        ArborObject* o = arbor().find(id);
        return o != nullptr && folded(leafValue(o->name)) < wanted;
    });
    it->position = static_cast<size_t>(at - it->entries.begin());
    return 0;
}

// Moves by count (backwards when negative), stopping at either end.
ZPSIM_WORLD(ZPRESULT, ZPDSItrSkip, (ZPDSITERATOR iterator, int32_t count, uint32_t, int32_t* skipped)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    // Worked out in 64 bits so that neither a large position nor an extreme count can overflow the
    // sum.
    auto from = static_cast<int64_t>(it->position);
    int64_t to = std::clamp<int64_t>(from + count, 0, static_cast<int64_t>(it->entries.size()));
    it->position = static_cast<size_t>(to);
    if (skipped != nullptr) *skipped = static_cast<int32_t>(to - from);
    // A shortened move still counts: from position 3 of 5, a count of 4 stops at 5, reports 2
    // skipped and returns the end code.
    return to - from == count ? 0 : ZP_ERR_DS_END_OF_ITERATION;
}

// The next `count` entries from the position, which moves past them.
ZPSIM_WORLD(ZPRESULT, ZPDSItrGetNext,
            (ZPDSITERATOR iterator, uint32_t count, uint32_t, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    std::vector<uint32_t> ids;
    // A null handle or one of -1 starts a new reply. Otherwise ids stays empty and the position is
    // left alone, as the first call already moved it.
    if (!continuing(iterationHandle)) {
        // Tested for new replies only: once the last batch is taken the position is at the end,
        // yet the rest of that reply may still have to be fetched.
        if (it->position >= it->entries.size()) return ZP_ERR_DS_END_OF_ITERATION;
        size_t n = std::min<size_t>(count, it->entries.size() - it->position);
        ids.assign(it->entries.begin() + static_cast<std::ptrdiff_t>(it->position),
                   it->entries.begin() + static_cast<std::ptrdiff_t>(it->position + n));
        it->position += n;
    }
    return fetch(*it, std::move(ids), iterationHandle, reply);
}

// The `count` entries before the position, nearest first; the position moves back past them.
ZPSIM_WORLD(ZPRESULT, ZPDSItrGetPrev,
            (ZPDSITERATOR iterator, uint32_t count, uint32_t, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    std::vector<uint32_t> ids;
    if (!continuing(iterationHandle)) {
        if (it->position == 0) return ZP_ERR_DS_END_OF_ITERATION;
        size_t n = std::min<size_t>(count, it->position);
        // Steps back before reading, because the position names the entry after the one wanted.
        // From position 3, a count of 2 gives entries 2 and 1 and leaves the position at 1.
        for (size_t i = 0; i < n; ++i) ids.push_back(it->entries[--it->position]);
    }
    return fetch(*it, std::move(ids), iterationHandle, reply);
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrGetCurrent, (ZPDSITERATOR iterator, ZPITERATION* iterationHandle, ZPDSBUF reply)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    // Applies to continued replies too, which works because this call never moves the position.
    if (it->position >= it->entries.size()) return ZP_ERR_DS_END_OF_ITERATION;
    std::vector<uint32_t> ids;
    if (!continuing(iterationHandle)) ids.push_back(it->entries[it->position]);
    return fetch(*it, std::move(ids), iterationHandle, reply);
}

ZPSIM_WORLD(ZPRESULT, ZPDSItrCount, (ZPDSITERATOR iterator, uint32_t value1, uint32_t, uint32_t, uint32_t* count)) {
    DirectoryIterator* it = state().find(iterator);
    if (it == nullptr) return ZP_ERR_DS_INVALID_ITERATOR;
    size_t n = it->entries.size();
    // The limit caps the total and 0 lifts it; the current position plays no part.
    if (value1 != 0) n = std::min<size_t>(n, value1);
    if (count != nullptr) *count = static_cast<uint32_t>(n);
    return 0;
}

// Clones count as iterators of their own until each is destroyed or a reset clears them all.
size_t liveIteratorCount() { return state().live.size(); }

}  // namespace zpsim::world
