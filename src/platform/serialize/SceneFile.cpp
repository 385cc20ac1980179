#include "platform/serialize/SceneFile.h"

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

// One read of a file: its id scope and its pending reference fixups.
struct Reader {
    Runtime& rt;
    Scene& scene;
    ReadContext ctx;
    std::map<std::string, Object*> ids;
    std::vector<GameObject*> created;
    int depth = 0;

    Reader(Runtime& r, Scene& s, std::string file) : rt(r), scene(s) {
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
            c->Serialize(ar);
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
        if (++depth > 256)
            throw ContentError(ctx.file, "objects nested too deeply (templates including each other?)");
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
            Reader inner(rt, scene, prefab->file());
            inner.depth = depth;
            go = inner.ReadObject(JsonOf(prefab->root()), parent, path);
            for (auto& f : inner.ctx.fixups)
                f();
            created.insert(created.end(), inner.created.begin(), inner.created.end());
            if (o.contains("id") && o["id"].is_string()) {
                std::string prefix = o["id"].get<std::string>() + "/";
                for (auto& [id, obj] : inner.ids)
                    AddId(prefix + id, obj, "id");
            }
        } else {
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

const nlohmann::json& ObjectsOf(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        throw ContentError(file, "expected {\"objects\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") throw ContentError(file, "unknown field '" + Clip(it.key()) + "'");
    return j["objects"];
}

} // namespace

void SceneFile::LinkUnchecked(Transform* child, Transform* parent) {
    child->parent_ = parent;
    parent->children_.push_back(child);
    child->MarkDirty();
}

void SceneFile::SetActiveSelfUnchecked(GameObject* go, bool active) {
    go->activeSelf_ = active;
}

std::vector<GameObject*> SceneFile::LoadSceneJson(Runtime& rt, Scene& scene, const nlohmann::json& j,
                                                  const std::string& file) {
    Reader r(rt, scene, file);
    const auto& objects = ObjectsOf(j, file);
    for (size_t i = 0; i < objects.size(); ++i)
        r.ReadObject(objects[i], nullptr, "GameObject");
    r.Finish();
    return r.created;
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
    ObjectsOf(j, fullPath);
    auto& objects = j["objects"];
    if (objects.size() != 1) throw ContentError(fullPath, "a template holds exactly one root object");
    return std::move(objects[0]);
}

std::vector<GameObject*> SceneFile::Instantiate(Runtime& rt, const Prefab& prefab, Scene& scene,
                                                Transform* parent) {
    Reader r(rt, scene, prefab.file());
    r.ReadObject(JsonOf(prefab.root()), parent, "GameObject");
    r.Finish();
    return r.created;
}

} // namespace engine
