// Items kept in the order added, with an index from each item's key to its place: adding and
// removing cost a look-up, and the items never move. A copy indexes its own items.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>

namespace zpsim::world {

template <typename T, typename Key, Key T::*Field, template <typename...> class Map>
class IndexedList {
public:
    using List = std::list<T>;
    using Index = Map<Key, typename List::iterator>;

    IndexedList() = default;
    IndexedList(const IndexedList& other) : items_(other.items_) { index(); }
    IndexedList(IndexedList&&) noexcept = default;
    IndexedList& operator=(const IndexedList& other) {
        if (this != &other) {
            items_ = other.items_;
            index();
        }
        return *this;
    }
    IndexedList& operator=(IndexedList&&) noexcept = default;

    typename List::iterator begin() { return items_.begin(); }
    typename List::iterator end() { return items_.end(); }
    typename List::const_iterator begin() const { return items_.begin(); }
    typename List::const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    T& front() { return items_.front(); }
    void reserve(size_t n) {
        if constexpr (requires(Index & i) { i.reserve(n); }) byKey_.reserve(n);
    }

    T* find(const Key& key) {
        auto it = byKey_.find(key);
        return it == byKey_.end() ? nullptr : &*it->second;
    }
    const T* find(const Key& key) const {
        auto it = byKey_.find(key);
        return it == byKey_.end() ? nullptr : &*it->second;
    }
    // Adds the item after the others (its key one the list does not hold yet).
    T& push_back(T item) {
        items_.push_back(std::move(item));
        auto at = std::prev(items_.end());
        byKey_[(*at).*Field] = at;
        return *at;
    }
    bool erase(const Key& key) {
        auto it = byKey_.find(key);
        if (it == byKey_.end()) return false;
        items_.erase(it->second);
        byKey_.erase(it);
        return true;
    }

private:
    void index() {
        byKey_.clear();
        reserve(items_.size());
        for (auto it = items_.begin(); it != items_.end(); ++it) byKey_[(*it).*Field] = it;
    }

    List items_;
    Index byKey_;
};

}  // namespace zpsim::world
