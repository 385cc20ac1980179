#pragma once
// Event<Args...>: an ordered multicast list of listeners, raised in the order they were added.
//
// Removal: a listener added as a function is removed by the token Add returned; one added as
// (object, member function) is removed by the same pair, as a C# delegate would be. Raising works on the
// list as it was when Raise began: listeners added during a raise are first called by the next raise,
// and listeners removed during a raise are still called by this one if they had not been reached - the
// C# semantics the game's scripts are written against. Member listeners on runtime objects hold a weak
// reference: once the object is destroyed the listener is skipped and dropped instead of called.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

template <class... Args> class Event {
public:
    using Token = long;

    Token Add(std::function<void(Args...)> fn) {
        Entry e;
        e.token = ++nextToken_;
        e.fn = std::move(fn);
        Mutable().push_back(std::move(e));
        return nextToken_;
    }

    template <class T> Token Add(T* obj, void (T::*m)(Args...)) {
        Entry e;
        e.token = ++nextToken_;
        e.obj = obj;
        static_assert(sizeof(m) <= sizeof(e.member), "member pointer too large");
        std::memcpy(e.member, &m, sizeof(m));
        e.memberSize = sizeof(m);
        if constexpr (std::is_base_of_v<Object, T>) e.life = static_cast<const Object*>(obj)->Token();
        e.fn = [obj, m](Args... a) { (obj->*m)(a...); };
        Mutable().push_back(std::move(e));
        return nextToken_;
    }

    void Remove(Token token) {
        auto& v = Mutable();
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if (it->token == token) {
                v.erase(std::next(it).base());
                return;
            }
    }

    // Removes the last listener added with this object and member function, if any.
    template <class T> void Remove(T* obj, void (T::*m)(Args...)) {
        auto& v = Mutable();
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if (it->obj == obj && it->memberSize == sizeof(m) &&
                std::memcmp(it->member, &m, sizeof(m)) == 0) {
                v.erase(std::next(it).base());
                return;
            }
    }

    void Clear() { list_.reset(); }
    bool HasListeners() const { return list_ && !list_->empty(); }
    size_t Count() const { return list_ ? list_->size() : 0; }

    // Calls every listener; does nothing when there are none.
    void Raise(Args... args) {
        if (!HasListeners()) return;
        std::shared_ptr<std::vector<Entry>> snapshot = list_; // keeps this raise's list alive and unchanged
        bool dead = false;
        for (const Entry& e : *snapshot) {
            if (e.life && !e.life->alive) {
                dead = true;
                continue;
            }
            e.fn(args...);
        }
        if (dead && list_) {
            auto& v = Mutable();
            v.erase(
                std::remove_if(v.begin(), v.end(), [](const Entry& e) { return e.life && !e.life->alive; }),
                v.end());
        }
    }

private:
    struct Entry {
        Token token = 0;
        const void* obj = nullptr;
        alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};
        size_t memberSize = 0;
        std::shared_ptr<LifeToken> life;
        std::function<void(Args...)> fn;
    };
    // Copy-on-write while a raise holds the list, so the raise keeps walking the list it started with.
    std::vector<Entry>& Mutable() {
        if (!list_)
            list_ = std::make_shared<std::vector<Entry>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<Entry>>(*list_);
        return *list_;
    }
    std::shared_ptr<std::vector<Entry>> list_;
    Token nextToken_ = 0;
};

} // namespace engine
