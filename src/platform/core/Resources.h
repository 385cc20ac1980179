#pragma once
// Resources: assets by resource path, relative to the content root and without extension.
//   data assets (...SO types, any ScriptableObject)  <path>.json
//   object templates (Prefab)                       <path>.prefab.json
//   text assets (TextAsset)                         <path>.xml, else <path>.txt, else <path>.json
// A path that names no file gives "none" (nullptr), as game code expects of a missing asset; a file
// that exists but is malformed is a ContentError naming it. Paths may not leave the content root: no
// absolute paths, no "..", and no link that resolves to a place outside the root (links within it are
// fine).
// Loaded assets are cached by type and path until UnloadUnusedAssets drops those nobody holds.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/serialize/Archive.h"

namespace engine {

// Base of data assets: plain records whose fields are read with an Archive.
class ScriptableObject {
public:
    virtual ~ScriptableObject() = default;
    virtual void Serialize(Archive& ar) = 0;
    // The asset's resource path (set when loaded).
    std::string name;
};

struct TextAsset {
    std::string name; // resource path
    std::string text;
};

class Resources {
public:
    static void SetContentRoot(const std::string& dir);
    static const std::string& ContentRoot();
    // Content root + relative file; throws ContentError for absolute paths, "..", a path that a link
    // leads outside the content root, or one that cannot be resolved (a link loop).
    static std::string FullPath(const std::string& relative);
    static bool IsSafeRelativePath(const std::string& path);

    template <class T> static std::shared_ptr<const T> Load(const std::string& path) {
        DataAssetFactory factory = nullptr;
        if constexpr (HasSerialize<T>::value) factory = &MakeDataAsset<T>;
        return std::static_pointer_cast<const T>(LoadAny(typeid(T), path, factory));
    }
    // A data asset read from a JSON object (tests, tools); `file` names it in errors.
    template <class T> static std::shared_ptr<T> ReadDataAsset(const nlohmann::json& j, const std::string& file) {
        return std::static_pointer_cast<T>(MakeDataAsset<T>(j, file, file));
    }

    // Loaders for asset types that are not JSON data assets (text, templates, controllers...).
    using Loader = std::function<std::shared_ptr<const void>(const std::string& path)>;
    static void RegisterLoader(std::type_index type, Loader loader);
    // Parsed JSON of content/<relative>, or nullopt if there is no such file.
    static std::optional<nlohmann::json> ReadJsonIfExists(const std::string& relative);

    static std::shared_ptr<const void> LoadAny(std::type_index type, const std::string& path,
                                               DataAssetFactory factory = nullptr);
    // Drops cached assets that nothing else holds.
    static void UnloadUnusedAssets();
    static void ClearCache();
    static size_t CachedCount();
};

} // namespace engine
