/*
 * Holds the shared parts of reading content: error positions, the check for unknown fields,
 * references, layer masks and the reading of a whole data asset. References are checked for form
 * at once but resolved later, through functions queued in the context's fixups, because a target
 * may not exist yet while its user is being read. ReadDataAsset shows the order: read the fields,
 * reject leftover keys, run the fixups, then set the name.
 */
#include "platform/serialize/Archive.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"

namespace engine {

// Empty parts are left out along with their comma, giving for example "object Door, field
// 'speed'", or an empty string when nothing is known.
std::string ReadContext::Entry(const std::string& field) const {
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : ", ") + part; };
    if (!object.empty()) add("object " + object);
    if (!component.empty()) add("component " + component);
    if (!field.empty()) add("field '" + Clip(field, 120) + "'");
    return s;
}

std::string ReadContext::Where(const std::string& field) const {
    std::string inside = Entry(field);
    return inside.empty() ? file : file + ": " + inside;
}

// The file goes to ContentError as a separate argument, so it is left out of the text here, unlike
// in Where.
ContentError ReadContext::Error(const std::string& field, const std::string& what) const {
    std::string inside = Entry(field);
    return ContentError(file, inside.empty() ? what : inside + ": " + what);
}

// Always throws; callers count on not continuing after it.
void Archive::Fail(const std::string& field, const std::string& what) const {
    throw ctx_.Error(field, what);
}

// Has to run after the fields have been read, since every key not yet marked as consumed or listed
// in `allowed` is an error.
void Archive::CheckNoUnknownKeys(std::initializer_list<const char*> allowed) const {
    for (const auto& [key, value] : node_.Members()) {
        if (consumed_.count(key)) continue;
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || key == a;
        if (!ok) Fail(Join(key), "unknown field");
    }
}

void Archive::ReadRefTarget(const ContentValue& j, const std::string& field,
                            std::function<bool(Object*)> assign, const std::type_info& wanted) {
    if (!j.Has("ref") || !j["ref"].IsString() || j.size() != 1)
        Fail(field, "expected a reference {\"ref\": \"<id>\"} or null");
    std::string id = j["ref"].AsString();
    // The position is turned into text now, because the context may describe another object by the
    // time the fixup runs. The fixup keeps a pointer to the context, not to this archive, so the
    // context must outlive it.
    std::string entry = ctx_.Entry(field);
    ReadContext* ctx = &ctx_;
    const TypeInfo* registered = Registry::Instance().Find(wanted);
    std::string wantedName = registered ? registered->name : ReadableTypeName(wanted);
    ctx_.fixups.push_back([ctx, id, entry, assign = std::move(assign), wantedName]() {
        Object* o = ctx->resolve ? ctx->resolve(id) : nullptr;
        if (!o)
            throw ContentError(ctx->file,
                               entry + ": dangling reference: no object or component with id '" + id + "'");
        // The id was found, but assign refused the object, which is reported as a wrong type and
        // not as a dangling reference.
        if (!assign(o))
            throw ContentError(ctx->file, entry + ": '" + id + "' has no component of the referenced type (" +
                                              wantedName + ")");
    });
}

void LayerMask::ReadContent(Archive& ar, const ContentValue& j, const std::string& field) {
    if (j.IsInteger()) {
        // A bit mask; written signed (-1 every layer) or as the unsigned 32-bit pattern.
        long long x = j.AsInt();
        if (x < std::numeric_limits<int>::min() ||
            x > static_cast<long long>(std::numeric_limits<unsigned>::max()))
            ar.Fail(field, "layer mask " + std::to_string(x) + " does not fit in 32 bits");
        // Going through unsigned gives both spellings the same bits: -1 and 4294967295 both end as
        // -1, with all 32 set.
        value = static_cast<int>(static_cast<unsigned>(x));
        return;
    }
    if (!j.IsArray()) ar.Fail(field, "expected a list of layer names or numbers, or an integer bit mask");
    // The list [0, 3] gives 1 | 8 = 9. An empty list gives 0, and a repeated layer changes
    // nothing.
    int mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const ContentValue e = j[i];
        std::string at = field + "[" + std::to_string(i) + "]";
        int layer = -1;
        if (e.IsInteger()) {
            long long n = e.AsInt();
            if (n < 0 || n >= Layers::Count) ar.Fail(at, "layer " + std::to_string(n) + " is outside 0..31");
            layer = static_cast<int>(n);
        } else if (e.IsString()) {
            layer = Layers::NameToLayer(e.AsString());
            if (layer < 0)
                ar.Fail(at, "unknown layer '" + e.AsString() + "' (layers are declared in build.json)");
        } else {
            ar.Fail(at, "expected a layer name or number");
        }
        // The shift is unsigned so that layer 31 reaches the top bit without signed overflow.
        mask |= static_cast<int>(1u << layer);
    }
    // Stored only after every entry passed, so a failing list leaves the old value in place.
    value = mask;
}

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    return Transform::FromEuler(degrees);
}

std::shared_ptr<void> ReadDataAsset(const DataAssetType& type, ContentValue value, const std::string& file,
                                    const std::string& resourcePath) {
    std::shared_ptr<void> asset = type.make();
    ReadContext ctx;
    ctx.file = file;
    Archive ar(value, ctx);
    type.serialize(asset.get(), ar);
    ar.CheckNoUnknownKeys();
    // Runs while ctx and the asset are both still alive, as the queued functions may point into
    // them. A fixup must not queue another, since that would change the list during the loop.
    for (auto& f : ctx.fixups)
        f();
    type.setName(asset.get(), resourcePath);
    return asset;
}

} // namespace engine
