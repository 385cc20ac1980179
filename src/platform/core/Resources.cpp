#include "platform/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/ContentError.h"
#include "platform/core/Runtime.h"
#include "platform/core/Text.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The asset readers are tables by type, like the component types: one set per process, filled by the
// modules' registration functions.
struct Readers {
    std::map<std::type_index, Resources::Loader> loaders;
    Resources::DataAssetReader dataAssets;
};
Readers& R() {
    static Readers r;
    return r;
}

// What a runtime holds of its content: the root its paths are relative to, and what it has loaded from it.
struct ResourceStore {
    std::string root;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
};

ResourceStore& S() {
    Runtime* rt = Runtime::Current();
    if (!rt)
        throw UsageError("Resources: no runtime; the content root and the loaded assets are a runtime's, "
                         "so create an engine::Runtime first");
    return rt->Get<ResourceStore>(); // every runtime is made with one
}

} // namespace

void Resources::Install(Runtime& rt) {
    auto store = std::make_unique<ResourceStore>();
    const char* env = std::getenv("QUILL_CONTENT_DIR");
    store->root = env && *env ? env : "content";
    rt.Install(std::move(store));
}

void Resources::SetContentRoot(const std::string& dir) {
    S().root = dir;
    S().cache.clear();
}
const std::string& Resources::ContentRoot() {
    return S().root;
}

bool Resources::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

bool Resources::FileExists(const std::string& p) {
    std::error_code ec;
    auto st = fs::status(p, ec);
    if (st.type() == fs::file_type::not_found) return false;
    if (ec) throw ContentError(p, "cannot be read: " + ec.message());
    if (!fs::is_regular_file(st)) throw ContentError(p, "is a folder or device, not a file");
    return true;
}
std::string Resources::FullPath(const std::string& relative) {
    if (!IsSafeRelativePath(relative))
        throw ContentError(Clip(relative),
                           "a resource path must be relative to the content root, without '..'");
    const std::string& contentRoot = S().root;
    const fs::path full = fs::path(contentRoot) / relative;
    // Links inside the content folder are allowed while they lead to somewhere inside it; one that leads
    // out (or in a circle) is refused like a "..", so content can never read files beyond its root.
    std::error_code ec;
    const fs::path root = fs::canonical(contentRoot, ec);
    if (ec) return full.string(); // no content folder: nothing under it exists either
    const fs::path real = fs::weakly_canonical(full, ec);
    if (ec) throw ContentError(Clip(full.string(), 200), "the path cannot be resolved: " + ec.message());
    const fs::path inside = real.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..")
        throw ContentError(Clip(full.string(), 200),
                           "leads outside the content root through a link (to " + Clip(real.string()) + ")");
    return full.string();
}

void Resources::RegisterLoader(std::type_index type, Loader loader) {
    R().loaders[type] = std::move(loader);
}
void Resources::SetDataAssetReader(DataAssetReader reader) {
    R().dataAssets = std::move(reader);
}

std::shared_ptr<const void> Resources::LoadAny(std::type_index type, const std::string& path,
                                               const DataAssetType* data) {
    if (!IsSafeRelativePath(path))
        throw ContentError(Clip(path), "a resource path must be relative to the content root, without '..'");
    auto key = std::make_pair(type, path);
    ResourceStore& store = S();
    if (auto it = store.cache.find(key); it != store.cache.end()) return it->second;

    std::shared_ptr<const void> asset;
    if (auto it = R().loaders.find(type); it != R().loaders.end()) {
        asset = it->second(path);
    } else if (data && R().dataAssets) {
        asset = R().dataAssets(*data, path);
    } else {
        throw UsageError(std::string("Resources: no loader for asset type ") + type.name() +
                         (data ? " (data assets are read once the core types are registered)" : ""));
    }
    if (asset) store.cache[key] = asset;
    return asset;
}

void Resources::UnloadUnusedAssets() {
    auto& c = S().cache;
    for (auto it = c.begin(); it != c.end();) {
        if (it->second.use_count() == 1)
            it = c.erase(it);
        else
            ++it;
    }
}

void Resources::ClearCache() {
    S().cache.clear();
}
size_t Resources::CachedCount() {
    return S().cache.size();
}

} // namespace engine
