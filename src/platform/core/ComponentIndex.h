#pragma once
// ComponentIndex: one runtime's index of components by type (Runtime::Listed<T>). Small on purpose: the
// component headers that keep a Listing include this, not the runtime.
#include <algorithm>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Runtime;

class ComponentIndex {
public:
    // Lists `c` under T once; Delist takes it out again. Listed<T>() is in the order of listing.
    template <class T> void Enlist(T* c);
    template <class T> void Delist(T* c);
    template <class T> const std::vector<T*>& Listed() { return ListOf<T>(); }
    void Clear() { lists_.clear(); }

private:
    struct List {
        virtual ~List() = default;
    };
    template <class T> struct Of final : List { std::vector<T*> items; };
    template <class T> std::vector<T*>& ListOf();
    std::vector<std::pair<std::type_index, std::unique_ptr<List>>> lists_;
};

// The index of `rt`, and that of the current runtime (null without one); defined beside the runtime.
ComponentIndex& IndexOf(Runtime& rt);
ComponentIndex* CurrentIndex();

template <class T> std::vector<T*>& ComponentIndex::ListOf() {
    const std::type_index type(typeid(T));
    for (auto& [t, list] : lists_)
        if (t == type) return static_cast<Of<T>*>(list.get())->items;
    auto list = std::make_unique<Of<T>>();
    std::vector<T*>& items = list->items;
    lists_.emplace_back(type, std::move(list));
    return items;
}

template <class T> void ComponentIndex::Enlist(T* c) {
    auto& list = ListOf<T>();
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

template <class T> void ComponentIndex::Delist(T* c) {
    auto& list = ListOf<T>();
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
}

} // namespace engine
