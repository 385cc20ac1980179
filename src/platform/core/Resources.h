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
// The content root and the cache are the current runtime's: each runtime starts at QUILL_CONTENT_DIR (else
// "content") with an empty cache, and its cache goes with it; without a runtime these are a UsageError.
// The loaders by type are process-wide tables, registered once like the component types.
// Resources finds, caches and hands out; reading a file is the business of the loader given for its type
// (the content reader gives those of the list above when the core types are registered).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace engine {

class Archive;
class Runtime;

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

// Types that declare their fields with Serialize(Archive&): components, records, data assets.
template <class T, class = void> struct HasSerialize : std::false_type {};
template <class T>
struct HasSerialize<T, std::void_t<decltype(std::declval<T&>().Serialize(std::declval<Archive&>()))>>
    : std::true_type {};

// What a data-asset reader needs of a type it has never seen: how to make one, read its fields and name it.
struct DataAssetType {
    std::shared_ptr<void> (*make)();
    void (*serialize)(void* asset, Archive& ar);
    void (*setName)(void* asset, const std::string& resourcePath);
};
template <class T> const DataAssetType* DataAssetTypeOf() {
    static constexpr DataAssetType type{
        [] { return std::shared_ptr<void>(std::make_shared<T>()); },
        [](void* asset, Archive& ar) { static_cast<T*>(asset)->Serialize(ar); },
        [](void* asset, const std::string& resourcePath) {
            if constexpr (requires(T * a) { a->name = resourcePath; })
                static_cast<T*>(asset)->name = resourcePath;
        }};
    return &type;
}

class Resources {
public:
    // Gives a new runtime its content root and cache; the runtime does this when it is made.
    static void Install(Runtime& rt);
    // The current runtime's content root; setting it empties that runtime's cache.
    static void SetContentRoot(const std::string& dir);
    static const std::string& ContentRoot();
    // Content root + relative file; throws ContentError for absolute paths, "..", a path that a link
    // leads outside the content root, or one that cannot be resolved (a link loop).
    static std::string FullPath(const std::string& relative);
    static bool IsSafeRelativePath(const std::string& path);
    // Whether there is a file at `fullPath`; something else there (a folder) is damage, a ContentError,
    // not a missing asset.
    static bool FileExists(const std::string& fullPath);

    template <class T> static std::shared_ptr<const T> Load(const std::string& path) {
        const DataAssetType* data = nullptr;
        if constexpr (HasSerialize<T>::value) data = DataAssetTypeOf<T>();
        return std::static_pointer_cast<const T>(LoadAny(typeid(T), path, data));
    }

    // Loaders by asset type (text, templates, controllers...): null when `path` names no file of theirs.
    using Loader = std::function<std::shared_ptr<const void>(const std::string& path)>;
    static void RegisterLoader(std::type_index type, Loader loader);
    // The loader of every data asset (a type with Serialize, read from <path>.json).
    using DataAssetReader =
        std::function<std::shared_ptr<const void>(const DataAssetType& type, const std::string& path)>;
    static void SetDataAssetReader(DataAssetReader reader);

    // The registered loader of `type`, else the data-asset reader when `data` is given; a type with
    // neither is a UsageError.
    static std::shared_ptr<const void> LoadAny(std::type_index type, const std::string& path,
                                               const DataAssetType* data = nullptr);
    // Drops cached assets that nothing else holds.
    static void UnloadUnusedAssets();
    static void ClearCache();
    static size_t CachedCount();
};

} // namespace engine
