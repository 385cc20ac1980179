#pragma once
// SceneEvent: an event whose listeners can be written in a scene file (a button's click, a panel's
// ready event) as well as added by code. Raising calls the bindings from the file first, in file order,
// then the code listeners in the order they were added.
//
// In a file: "onClick": [{"target": {"ref": "levelManager"}, "component": "LevelManager",
//                         "method": "StartLevel"}]
// with an optional "arg" (a number, flag, text or {"ref": "<id>"}) for one-argument methods, or "args": [a,
// b] for two-argument methods.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Registry.h"
#include "platform/serialize/Archive.h"

namespace engine {

class SceneEvent {
public:
    // An argument as written: a plain value, or a reference that is read again at every call so a
    // destroyed object arrives as null.
    struct Arg {
        MethodArg value;
        bool isObject = false;
        Ref<Object> object;
        MethodArg Get() const { return isObject ? MethodArg(object.Get()) : value; }
    };
    struct Binding {
        Ref<Component> target;
        Ref<GameObject> targetObject;
        std::string method;
        std::vector<Arg> args; // none, one or two
        std::function<void(Component&, const MethodArg&)> call;
        std::function<void(Component&, const MethodArg&, const MethodArg&)> call2;
    };

    Event<>::Token AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
    template <class T> void AddListener(T* obj, void (T::*m)()) { listeners_.Add(obj, m); }
    void RemoveListener(Event<>::Token t) { listeners_.Remove(t); }
    template <class T> void RemoveListener(T* obj, void (T::*m)()) { listeners_.Remove(obj, m); }
    void RemoveAllListeners() { listeners_.Clear(); }
    // The listeners added by code (the bindings from the file not counted).
    size_t ListenerCount() const { return listeners_.Count(); }
    // Adds a binding by method name in code, as a scene file would.
    void AddBinding(Component* target, const std::string& method, MethodArg arg = {});

    void Invoke();

    // Read from a scene file: an array of bindings, resolved once every object of the file exists.
    void ReadContent(Archive& ar, const ContentValue& j, const std::string& field);

private:
    std::vector<Binding> bindings_;
    Event<> listeners_;
};

} // namespace engine
