#pragma once
// Archive: how a component, a record or a data asset declares its fields once, by the names content
// files use. Reading checks every value: a wrong type, an unknown key (checked by the caller after
// Serialize) or a dangling reference is a ContentError naming the file, the object and the field.
//
//   void Serialize(Archive& ar) override {
//       Base::Serialize(ar);
//       ar.Field("fadeDuration", fadeDuration);
//       ar.Field("levelTemplate", levelTemplate); // Ref<>, asset pointer, vector, record, enum...
//   }
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/core/Resources.h"
#include "platform/core/Text.h"
#include "platform/serialize/ContentValue.h"
#include "platform/serialize/EnumValues.h"
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Component;
class Transform;

// Where a value is being read, for error messages: "content/Scenes/A.scene.json: object 'Door' (id door),
// component FadingPanel, field 'fadeDuration'".
struct ReadContext {
    std::string file;
    std::string object;
    std::string component;
    // Object and component ids of the file being read.
    std::function<Object*(const std::string& id)> resolve;
    // Reference fixups run once every object of the file exists.
    std::vector<std::function<void()>> fixups;
    std::string Where(const std::string& field) const;
    // The place inside the file: "object 'Door' (id door), component FadingPanel, field 'fadeDuration'".
    std::string Entry(const std::string& field) const;
    // The error for `field` of what is being read: names the file, then object, component and field.
    ContentError Error(const std::string& field, const std::string& what) const;
};

class Archive;
glm::quat QuatFromEuler(const glm::vec3& degrees);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsAssetPtr : std::false_type {};
template <class T> struct IsAssetPtr<std::shared_ptr<const T>> : std::true_type {};

class Archive {
public:
    Archive(ContentValue node, ReadContext& ctx, std::string path = "")
        : node_(node), ctx_(ctx), path_(std::move(path)) {}
    ReadContext& context() { return ctx_; }
    ContentValue node() const { return node_; }

    // Reads `name` into `value` when present; absent keys keep the value the constructor gave.
    template <class T> void Field(const char* name, T& value) {
        consumed_.insert(name);
        if (!node_.Has(name)) return;
        Read(node_[name], value, Join(name));
    }
    bool Has(const char* name) const { return node_.Has(name); }
    void Consume(const std::string& key) { consumed_.insert(key); }
    // Keys of the node that no Field() asked for, other than `allowed`.
    void CheckNoUnknownKeys(std::initializer_list<const char*> allowed = {}) const;

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;

    template <class T> void Read(const ContentValue& j, T& v, const std::string& field);

private:
    std::string Join(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }
    static const char* TypeOf(const ContentValue& j) { return j.KindName(); }
    // `wanted` names the referenced type in the error, by the name content files use for it.
    void ReadRefTarget(const ContentValue& j, const std::string& field, std::function<bool(Object*)> assign,
                       const std::type_info& wanted);

    ContentValue node_;
    ReadContext& ctx_;
    std::string path_;
    std::set<std::string> consumed_;
};

template <class T> T* RefCastFromObject(Object* o);

template <class T> void Archive::Read(const ContentValue& j, T& v, const std::string& field) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.IsBool()) Fail(field, std::string("expected true or false, got ") + TypeOf(j));
        v = j.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        if (!j.IsInteger()) Fail(field, std::string("expected an integer (enumeration), got ") + TypeOf(j));
        if constexpr (kEnumAnyValue<T>) {
            std::underlying_type_t<T> x{};
            Read(j, x, field);
            v = static_cast<T>(x);
        } else {
            if (j.IsUnsigned() && j.AsUnsigned() > static_cast<unsigned long long>(EnumScan<T>::high))
                Fail(field, "integer " + std::to_string(j.AsUnsigned()) + " is out of range");
            const long long x = j.AsInt();
            if (!IsEnumerator<T>(x))
                Fail(field, std::to_string(x) + " is not a value of the enumeration (" +
                                EnumeratorValues<T>() + ")");
            v = static_cast<T>(x);
        }
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.IsInteger()) Fail(field, std::string("expected an integer, got ") + TypeOf(j));
        if (j.IsUnsigned() &&
            j.AsUnsigned() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            Fail(field, "integer " + std::to_string(j.AsUnsigned()) + " is out of range");
        long long x = j.AsInt();
        if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
            x > static_cast<long long>(std::numeric_limits<T>::max()))
            Fail(field, "integer " + std::to_string(x) + " is out of range");
        v = static_cast<T>(x);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.IsNumber()) Fail(field, std::string("expected a number, got ") + TypeOf(j));
        const double d = j.AsDouble();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            Fail(field, "number " + Clip(j.Text(), 40) + " is out of range");
        v = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.IsString()) Fail(field, std::string("expected a string, got ") + TypeOf(j));
        v = j.AsString();
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        constexpr int n = T::length();
        if (!j.IsArray() || static_cast<int>(j.size()) != n)
            Fail(field, "expected an array of " + std::to_string(n) + " numbers");
        for (int i = 0; i < n; ++i) {
            if (!j[static_cast<size_t>(i)].IsNumber()) Fail(field, "expected numbers in the array");
            Read(j[static_cast<size_t>(i)], v[i], field + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // Written as Euler degrees [x, y, z].
        glm::vec3 e(0.0f);
        Read(j, e, field);
        v = QuatFromEuler(e);
    } else if constexpr (std::is_same_v<T, Rect>) {
        if (!j.IsObject()) Fail(field, "expected {\"x\", \"y\", \"width\", \"height\"}");
        Archive sub(j, ctx_, field);
        sub.Field("x", v.x);
        sub.Field("y", v.y);
        sub.Field("width", v.width);
        sub.Field("height", v.height);
        sub.CheckNoUnknownKeys();
    } else if constexpr (IsVector<T>::value) {
        if (!j.IsArray()) Fail(field, std::string("expected an array, got ") + TypeOf(j));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            Read(j[i], v[i], field + "[" + std::to_string(i) + "]");
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(v.Get())>;
        if (j.IsNull()) {
            v.Reset();
            return;
        }
        ReadRefTarget(
            j, field,
            [&v](Object* o) {
                Target* t = RefCastFromObject<Target>(o);
                if (!t) return false;
                v = Ref<Target>(t);
                return true;
            },
            typeid(Target));
    } else if constexpr (IsAssetPtr<T>::value) {
        using Asset = std::remove_const_t<typename T::element_type>;
        if (j.IsNull()) {
            v.reset();
            return;
        }
        if (!j.IsString()) Fail(field, std::string("expected a resource path string, got ") + TypeOf(j));
        std::string path = j.AsString();
        std::shared_ptr<const Asset> a;
        try {
            a = Resources::Load<Asset>(path);
        } catch (ContentError& e) {
            e.Within(ctx_.Where(field));
            throw;
        }
        if (!a) Fail(field, "no asset at resource path '" + Clip(path) + "'");
        v = std::move(a);
    } else if constexpr (requires { v.ReadContent(*this, j, field); }) {
        v.ReadContent(*this, j, field);
    } else if constexpr (HasSerialize<T>::value) {
        if (!j.IsObject()) Fail(field, std::string("expected an object, got ") + TypeOf(j));
        Archive sub(j, ctx_, field);
        v.Serialize(sub);
        sub.CheckNoUnknownKeys();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be read from content files");
    }
}

// A data asset of `type` read from `value`; `file` names it in errors, `resourcePath` becomes its name.
std::shared_ptr<void> ReadDataAsset(const DataAssetType& type, ContentValue value, const std::string& file,
                                    const std::string& resourcePath);
// The same for a known type (tests, tools), named after `file`.
template <class T> std::shared_ptr<T> ReadDataAsset(ContentValue value, const std::string& file) {
    return std::static_pointer_cast<T>(ReadDataAsset(*DataAssetTypeOf<T>(), value, file, file));
}

} // namespace engine

#include "platform/core/Component.h"

namespace engine {
template <class T> T* RefCastFromObject(Object* o) {
    if (auto* t = dynamic_cast<T*>(o)) return t;
    // A reference to an object stands for its first component of the wanted type, and vice versa.
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->GetComponent<T>();
    } else if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    }
    return nullptr;
}
} // namespace engine
