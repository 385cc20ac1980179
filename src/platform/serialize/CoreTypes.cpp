// The fields of core's own types as content files write them, and the readers of the assets core knows
// only by type. They live here, beside the reader, so that core never needs to know how a file is read.
#include "platform/serialize/CoreTypes.h"

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/JsonReader.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"

namespace engine {

void ReadEnabledField(Component& c, Archive& ar) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        bool enabled = b->enabled();
        ar.Field("enabled", enabled);
        b->SetEnabled(enabled); // not attached yet: no lifecycle call
    }
}

void ReadPose(Transform& t, Archive& ar) {
    glm::vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    bool hasRotation = ar.Has("rotation");
    ar.Field("position", p);
    ar.Field("rotation", e);
    ar.Field("scale", s);
    t.SetLocalPosition(p);
    if (hasRotation) t.SetLocalEulerAngles(e);
    t.SetLocalScale(s);
}

namespace {

std::shared_ptr<const void> LoadText(const std::string& path) {
    for (const char* ext : {".xml", ".txt", ".json"}) {
        std::string full = Resources::FullPath(path + ext);
        if (Resources::FileExists(full)) {
            auto t = std::make_shared<TextAsset>();
            t->name = path;
            t->text = ReadTextFile(full);
            return t;
        }
    }
    return nullptr;
}

std::shared_ptr<const void> LoadTemplate(const std::string& path) {
    std::string full = Resources::FullPath(path + ".prefab.json");
    if (!Resources::FileExists(full)) return nullptr;
    return SceneFile::MakeTemplate(full, SceneFile::ReadTemplateFile(full));
}

std::shared_ptr<const void> LoadDataAsset(const DataAssetType& type, const std::string& path) {
    auto j = ReadJsonIfExists(path + ".json");
    if (!j) return nullptr;
    return ReadDataAsset(type, ValueOf(*j), Resources::FullPath(path + ".json"), path);
}

} // namespace

void RegisterCoreTypes() {
    Registry::Instance().Add<Transform>("Transform");
    Resources::RegisterLoader(typeid(TextAsset), LoadText);
    Resources::RegisterLoader(typeid(Prefab), LoadTemplate);
    Resources::SetDataAssetReader(LoadDataAsset);
}

} // namespace engine
