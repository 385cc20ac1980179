#include "platform/serialize/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/CoreTypes.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/Prefab.h"

namespace engine {
namespace {

nlohmann::json ParseFile(const std::string& fullPath) {
    return ReadJsonFile(fullPath);
}

constexpr int kMaxObjectDepth = 256;

[[noreturn]] void TooDeep(const std::string& file) {
    throw ContentError(file, "objects nested too deeply (templates including each other?)");
}

// How many objects an object description makes, its templates expanded; each template is counted once per
// load. Counting stops a little past the bound, so a template that places the next ten times, seven deep,
// costs seven small walks and no objects.
class ObjectCount {
public:
    std::size_t Of(const nlohmann::json& o, const std::string& file, int depth) {
        if (depth > kMaxObjectDepth) TooDeep(file);
        std::size_t n = 1;
        if (const Prefab* p = TemplateOf(o)) n = OfTemplate(*p, depth + 1);
        if (o.is_object())
            if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
                for (const auto& c : *ch)
                    n = Add(n, Of(c, file, depth + 1));
        return n;
    }
    // The templates along the heaviest path below `o`, outermost first: where a count comes from.
    std::string Chain(const nlohmann::json& o) {
        std::string chain;
        const nlohmann::json* at = &o;
        for (int guard = 0; at && guard < kMaxObjectDepth; ++guard) {
            if (const Prefab* p = TemplateOf(*at)) {
                chain += (chain.empty() ? "" : " > ") + Clip((*at)["template"].get<std::string>(), 60);
                // The template's root comes next, then the heaviest of the entry's own children.
                const nlohmann::json* root = &JsonOf(p->root());
                if (Of(*root, p->file(), 0) >= Heaviest(*at).second) {
                    at = root;
                    continue;
                }
            }
            at = Heaviest(*at).first;
        }
        return chain;
    }

private:
    static std::size_t Add(std::size_t a, std::size_t b) { return std::min(a + b, kMaxObjectsPerLoad + 1); }
    // The template an entry places, or null when it places none or one that cannot be read (the read itself
    // reports that, with its place).
    const Prefab* TemplateOf(const nlohmann::json& o) {
        if (!o.is_object()) return nullptr;
        auto t = o.find("template");
        if (t == o.end() || !t->is_string()) return nullptr;
        const std::string& path = t->get_ref<const std::string&>();
        if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
        std::shared_ptr<const Prefab> prefab;
        try {
            prefab = Resources::Load<Prefab>(path);
        } catch (const ContentError&) {
        }
        return templates_.emplace(path, std::move(prefab)).first->second.get();
    }
    std::size_t OfTemplate(const Prefab& p, int depth) {
        if (auto it = sizes_.find(&p); it != sizes_.end()) return it->second;
        const std::size_t n = Of(JsonOf(p.root()), p.file(), depth);
        sizes_.emplace(&p, n);
        return n;
    }
    std::pair<const nlohmann::json*, std::size_t> Heaviest(const nlohmann::json& o) {
        std::pair<const nlohmann::json*, std::size_t> best{nullptr, 0};
        if (!o.is_object()) return best;
        if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
            for (const auto& c : *ch)
                if (std::size_t n = Of(c, "", 0); n > best.second) best = {&c, n};
        return best;
    }

    std::map<const Prefab*, std::size_t> sizes_;
    std::map<std::string, std::shared_ptr<const Prefab>> templates_; // by path; null for one that cannot load
};

// Refuses a load that would make more than kMaxObjectsPerLoad objects, before it makes any: `entries` are
// the file's top-level object descriptions.
void CheckObjectCount(const std::vector<const nlohmann::json*>& entries, const std::string& file,
                      bool isTemplate) {
    ObjectCount count;
    std::size_t total = 0;
    std::size_t heaviest = 0, heaviestSize = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t n = count.Of(*entries[i], file, 0);
        total = std::min(total + n, kMaxObjectsPerLoad + 1);
        if (n > heaviestSize) heaviest = i, heaviestSize = n;
    }
    if (total <= kMaxObjectsPerLoad) return;
    std::string where = isTemplate ? "the template" : "objects[" + std::to_string(heaviest) + "]";
    const std::string chain = count.Chain(*entries[heaviest]);
    if (!chain.empty()) where += " (templates " + chain + ")";
    throw ContentError(file, where + ": the load would create more than " +
                                 std::to_string(kMaxObjectsPerLoad) +
                                 " objects, the most one scene load or template may make");
}

// One read of a file: its id scope and its pending reference fixups.
struct Reader {
    Runtime& rt;
    Scene& scene;
    ReadContext ctx;
    std::map<std::string, Object*> ids;
    std::vector<GameObject*>& created; // every object of the load, in creation order (templates included)
    int depth = 0;

    Reader(Runtime& r, Scene& s, std::string file, std::vector<GameObject*>& made)
        : rt(r), scene(s), created(made) {
        ctx.file = std::move(file);
        ctx.resolve = [this](const std::string& id) -> Object* {
            auto it = ids.find(id);
            return it == ids.end() ? nullptr : it->second;
        };
    }

    std::string Describe(const nlohmann::json& o, const std::string& fallback) const {
        std::string name =
            o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : fallback;
        std::string s = "'" + Clip(name) + "'";
        if (o.contains("id") && o["id"].is_string()) s += " (id " + Clip(o["id"].get<std::string>()) + ")";
        return s;
    }

    // An id must be non-empty and new to this Reader. emplace does not overwrite, so its bool
    // result reveals a duplicate.
    void AddId(const std::string& id, Object* obj, const std::string& field) {
        if (id.empty()) throw ctx.Error(field, "empty id");
        if (!ids.emplace(id, obj).second) throw ctx.Error(field, "id '" + Clip(id) + "' is used twice");
    }

    static void Link(Transform* child, Transform* parent) { SceneFile::LinkUnchecked(child, parent); }

    void ReadTransform(const nlohmann::json& j, Transform* t) {
        ctx.component = "Transform";
        Archive ar(ValueOf(j), ctx, "transform");
        ReadPose(*t, ar);
        ar.CheckNoUnknownKeys();
        ctx.component.clear();
    }

    void ReadComponents(const nlohmann::json& list, GameObject* go) {
        if (!list.is_array()) throw ctx.Error("components", "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& cj = list[i];
            std::string field = "components[" + std::to_string(i) + "]";
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                throw ctx.Error(field, "a component needs a \"type\"");
            std::string type = cj["type"].get<std::string>();
            const TypeInfo* info = Registry::Instance().Find(type);
            if (!info) throw ctx.Error(field, "unknown component type '" + Clip(type) + "'");
            if (!info->factory) throw ctx.Error(field, "'" + type + "' cannot be created from a file");
            // A second Transform would be a component no parent, child or position ever reads.
            if (info->type == typeid(Transform))
                throw ctx.Error(field, "every object has its one Transform; set it under \"transform\"");
            std::unique_ptr<Component> c = info->factory();
            ctx.component = type;
            Archive ar(ValueOf(cj), ctx);
            ReadEnabledField(*c, ar);
            // The component reads its fields before it is attached, so Serialize cannot rely on
            // its owner or on sibling components.
            c->Serialize(ar);
            // "type" and "id" are handled in this loop rather than through the archive, so they
            // are exempted from the unknown-key check.
            ar.CheckNoUnknownKeys({"type", "id"});
            ctx.component.clear();
            Component* raw = go->AttachComponent(std::move(c), false);
            if (cj.contains("id")) {
                if (!cj["id"].is_string()) throw ctx.Error(field, "id must be a string");
                AddId(cj["id"].get<std::string>(), raw, field);
            }
        }
    }

    // Reads one object description (and its children); the object becomes a child of `parent` if given.
    GameObject* ReadObject(const nlohmann::json& o, Transform* parent, const std::string& fallbackName) {
        if (!o.is_object()) throw ContentError(ctx.file, "an object description must be a JSON object");
        if (++depth > kMaxObjectDepth) TooDeep(ctx.file);
        std::string savedObject = ctx.object;
        ctx.object = Describe(o, fallbackName);
        static const char* kKeys[] = {"id",        "name",       "tag",      "layer",   "active",
                                      "transform", "components", "children", "template"};
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            for (const char* k : kKeys)
                ok = ok || it.key() == k;
            if (!ok) throw ctx.Error(it.key(), "unknown field");
        }
        GameObject* go = nullptr;
        if (o.contains("template")) {
            if (!o["template"].is_string()) throw ctx.Error("template", "expected a resource path");
            std::string path = o["template"].get<std::string>();
            std::shared_ptr<const Prefab> prefab;
            try {
                prefab = Resources::Load<Prefab>(path);
            } catch (ContentError& e) {
                e.Within(ctx.Where("template"));
                throw;
            }
            if (!prefab) throw ctx.Error("template", "no template at resource path '" + Clip(path) + "'");
            // The template's ids live in their own scope; the scene reaches them as "<id>/<inner id>".
            Reader inner(rt, scene, prefab->file(), created);
            inner.depth = depth;
            go = inner.ReadObject(JsonOf(prefab->root()), parent, path);
            for (auto& f : inner.ctx.fixups)
                f();
            if (o.contains("id") && o["id"].is_string()) {
                std::string prefix = o["id"].get<std::string>() + "/";
                for (auto& [id, obj] : inner.ids)
                    AddId(prefix + id, obj, "id");
            }
        } else {
            // Room first, so an object made is always one the load can take back.
            if (created.size() == created.capacity())
                created.reserve(std::max<std::size_t>(16, created.size() * 2));
            go = rt.CreateGameObject(fallbackName, &scene);
            created.push_back(go);
            if (parent) Link(go->transform(), parent);
        }
        Archive ar(ValueOf(o), ctx);
        std::string name = go->name(), tag = go->tag();
        bool active = go->activeSelf();
        ar.Field("name", name);
        ar.Field("tag", tag);
        ar.Field("active", active);
        go->SetName(name);
        go->SetTag(tag);
        SceneFile::SetActiveSelfUnchecked(go, active);
        if (o.contains("layer")) {
            const auto& l = o["layer"];
            if (l.is_number_integer()) {
                long long n = l.get<long long>();
                if (n < 0 || n >= Layers::Count)
                    throw ctx.Error("layer", "layer " + std::to_string(n) + " is outside 0..31");
                go->SetLayer(static_cast<int>(n));
            } else if (l.is_string()) {
                int n = rt.Get<LayerNames>().NameToLayer(l.get<std::string>());
                if (n < 0) throw ctx.Error("layer", "unknown layer '" + Clip(l.get<std::string>()) + "'");
                go->SetLayer(n);
            } else
                throw ctx.Error("layer", "expected a layer number or name");
        }
        if (o.contains("id")) {
            if (!o["id"].is_string()) throw ctx.Error("id", "expected a string");
            AddId(o["id"].get<std::string>(), go, "id");
        }
        if (o.contains("transform")) ReadTransform(o["transform"], go->transform());
        if (o.contains("components")) ReadComponents(o["components"], go);
        if (o.contains("children")) {
            const auto& ch = o["children"];
            if (!ch.is_array()) throw ctx.Error("children", "expected an array");
            for (size_t i = 0; i < ch.size(); ++i)
                ReadObject(ch[i], go->transform(), "GameObject");
        }
        ctx.object = savedObject;
        --depth;
        return go;
    }

    void Finish() {
        for (size_t i = 0; i < ctx.fixups.size(); ++i)
            ctx.fixups[i]();
        ctx.fixups.clear();
    }
};

// Accepts "objects" as the only key. The result refers into j, so j must outlive it.
const nlohmann::json& ObjectsOf(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        throw ContentError(file, "expected {\"objects\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") throw ContentError(file, "unknown field '" + Clip(it.key()) + "'");
    return j["objects"];
}

} // namespace

void SceneFile::LinkUnchecked(Transform* child, Transform* parent) {
    // The parent takes the child first: when that fails (no memory) the child is still a root of its own,
    // not one that names a parent which does not know it.
    parent->children_.push_back(child);
    child->parent_ = parent;
    child->MarkDirty();
}

void SceneFile::SetActiveSelfUnchecked(GameObject* go, bool active) {
    go->activeSelf_ = active;
}

namespace {
// Reads one load, and on any failure - a content error, no memory - takes back every object it had made, so
// a scene or parent is left as it was and no half-read object stays behind.
template <class F>
std::vector<GameObject*> Load(Runtime& rt, Scene& scene, const std::string& file, F&& read) {
    std::vector<GameObject*> created;
    try {
        Reader r(rt, scene, file, created);
        read(r);
        r.Finish();
    } catch (...) {
        // The first one made is the root of those after it, so this takes whole trees at a time; the
        // tokens tell which ones went with a tree before them.
        std::vector<std::shared_ptr<LifeToken>> alive;
        alive.reserve(created.size());
        for (GameObject* go : created)
            alive.push_back(go->Token());
        for (std::size_t i = 0; i < created.size(); ++i)
            if (alive[i]->alive) rt.DestroyImmediate(created[i]);
        throw;
    }
    return created;
}
} // namespace

std::vector<GameObject*> SceneFile::LoadSceneJson(Runtime& rt, Scene& scene, const nlohmann::json& j,
                                                  const std::string& file) {
    const auto& objects = ObjectsOf(j, file);
    std::vector<const nlohmann::json*> entries;
    entries.reserve(objects.size());
    for (const auto& o : objects)
        entries.push_back(&o);
    CheckObjectCount(entries, file, false);
    return Load(rt, scene, file, [&](Reader& r) {
        for (size_t i = 0; i < objects.size(); ++i)
            r.ReadObject(objects[i], nullptr, "GameObject");
    });
}

std::vector<GameObject*> SceneFile::LoadScene(Runtime& rt, Scene& scene, const std::string& resourcePath) {
    std::string file = Resources::FullPath(resourcePath + ".scene.json");
    scene.SetFile(file);
    return LoadSceneJson(rt, scene, ParseFile(file), file);
}

std::shared_ptr<const Prefab> SceneFile::MakeTemplate(std::string file, nlohmann::json root) {
    return std::make_shared<const Prefab>(std::move(file), KeepJson(std::move(root)));
}

nlohmann::json SceneFile::ReadTemplateFile(const std::string& fullPath) {
    nlohmann::json j = ParseFile(fullPath);
    // Called only for its checks; the const result is no use for the move below.
    ObjectsOf(j, fullPath);
    auto& objects = j["objects"];
    if (objects.size() != 1) throw ContentError(fullPath, "a template holds exactly one root object");
    // The explicit move is needed because an element of a local is not moved on return by itself.
    return std::move(objects[0]);
}

std::vector<GameObject*> SceneFile::Instantiate(Runtime& rt, const Prefab& prefab, Scene& scene,
                                                Transform* parent) {
    CheckObjectCount({&JsonOf(prefab.root())}, prefab.file(), true);
    return Load(rt, scene, prefab.file(),
                [&](Reader& r) { r.ReadObject(JsonOf(prefab.root()), parent, "GameObject"); });
}

} // namespace engine
