#include "platform/serialize/Archive.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"

namespace engine {

std::string ReadContext::Where(const std::string& field) const {
    std::string s = file;
    if (!object.empty()) s += ": object " + object;
    if (!component.empty()) s += ", component " + component;
    if (!field.empty()) s += ", field '" + Clip(field, 120) + "'";
    return s;
}

void Archive::Fail(const std::string& field, const std::string& what) const {
    throw ContentError(ctx_.Where(field) + ": " + what);
}

const char* Archive::TypeOf(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

void Archive::CheckNoUnknownKeys(std::initializer_list<const char*> allowed) const {
    if (!node_.is_object()) return;
    for (auto it = node_.begin(); it != node_.end(); ++it) {
        if (consumed_.count(it.key())) continue;
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) Fail(Join(it.key()), "unknown field");
    }
}

void Archive::ReadRefTarget(const nlohmann::json& j, const std::string& field, std::function<bool(Object*)> assign,
                            const char* wanted) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        Fail(field, "expected a reference {\"ref\": \"<id>\"} or null");
    std::string id = j["ref"].get<std::string>();
    std::string where = ctx_.Where(field);
    ReadContext* ctx = &ctx_;
    std::string wantedName = wanted;
    ctx_.fixups.push_back([ctx, id, where, assign = std::move(assign), wantedName]() {
        Object* o = ctx->resolve ? ctx->resolve(id) : nullptr;
        if (!o) throw ContentError(where + ": dangling reference: no object or component with id '" + id + "'");
        if (!assign(o))
            throw ContentError(where + ": '" + id + "' has no component of the referenced type (" + wantedName + ")");
    });
}

void LayerMask::ReadContent(Archive& ar, const nlohmann::json& j, const std::string& field) {
    if (j.is_number_integer()) {
        // A bit mask; written signed (-1 every layer) or as the unsigned 32-bit pattern.
        long long x = j.get<long long>();
        if (x < std::numeric_limits<int>::min() || x > static_cast<long long>(std::numeric_limits<unsigned>::max()))
            ar.Fail(field, "layer mask " + std::to_string(x) + " does not fit in 32 bits");
        value = static_cast<int>(static_cast<unsigned>(x));
        return;
    }
    if (!j.is_array()) ar.Fail(field, "expected a list of layer names or numbers, or an integer bit mask");
    int mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        std::string at = field + "[" + std::to_string(i) + "]";
        int layer = -1;
        if (e.is_number_integer()) {
            long long n = e.get<long long>();
            if (n < 0 || n >= Layers::Count) ar.Fail(at, "layer " + std::to_string(n) + " is outside 0..31");
            layer = static_cast<int>(n);
        } else if (e.is_string()) {
            layer = Layers::NameToLayer(e.get<std::string>());
            if (layer < 0)
                ar.Fail(at, "unknown layer '" + e.get<std::string>() + "' (layers are declared in build.json)");
        } else {
            ar.Fail(at, "expected a layer name or number");
        }
        mask |= static_cast<int>(1u << layer);
    }
    value = mask;
}

glm::quat QuatFromEuler(const glm::vec3& degrees) { return Transform::FromEuler(degrees); }

} // namespace engine
