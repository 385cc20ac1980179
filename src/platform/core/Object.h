#pragma once
// Object: the base of everything the runtime owns and game code refers to (game objects, components).
// Ref<T>: the weak reference game code holds. It tests false once its target has been destroyed, so "an
// object that has been destroyed counts as absent wherever a reference is tested" holds by construction.
//
// Destruction is queued: Destroy() marks the object and the runtime destroys it at the end of the frame
// (see docs/runtime.md). Until then the object is still alive and its references test true.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every reference to it; `alive` is cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, never reused.
    int64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    bool IsAlive() const { return token_->alive; }

    virtual const std::string& GetName() const = 0;

    // Queue the object for destruction at the end of the frame (t seconds later when t > 0).
    static void Destroy(Object* obj, float t = 0.0f);

protected:
    // Called by the runtime when the object really goes away.
    void MarkDead() { token_->alive = false; }

private:
    friend class Runtime;
    int64_t id_;
    std::shared_ptr<LifeToken> token_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->Token();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // Null once the target has been destroyed.
    T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

} // namespace engine
