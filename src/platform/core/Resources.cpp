#include "platform/core/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/ContentError.h"
#include "platform/serialize/Prefab.h"
#include "platform/serialize/SceneFile.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct State {
    std::string root;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    std::map<std::type_index, Resources::Loader> loaders;
    State() {
        const char* env = std::getenv("QUILL_CONTENT_DIR");
        root = env && *env ? env : "content";
    }
};
State& S() {
    static State s;
    return s;
}

bool FileExists(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string ReadText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw ContentError(p + ": cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

void Resources::SetContentRoot(const std::string& dir) {
    S().root = dir;
    S().cache.clear();
}
const std::string& Resources::ContentRoot() { return S().root; }

bool Resources::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::string Resources::FullPath(const std::string& relative) {
    if (!IsSafeRelativePath(relative))
        throw ContentError("resource path '" + relative + "' must be relative to the content root, without '..'");
    return (fs::path(S().root) / relative).string();
}

void Resources::RegisterLoader(std::type_index type, Loader loader) { S().loaders[type] = std::move(loader); }

std::optional<nlohmann::json> Resources::ReadJsonIfExists(const std::string& relative) {
    std::string full = FullPath(relative);
    if (!FileExists(full)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(full + ": not valid JSON: " + e.what());
    }
}

std::shared_ptr<const void> Resources::LoadAny(std::type_index type, const std::string& path,
                                               DataAssetFactory factory) {
    if (!IsSafeRelativePath(path))
        throw ContentError("resource path '" + path + "' must be relative to the content root, without '..'");
    auto key = std::make_pair(type, path);
    if (auto it = S().cache.find(key); it != S().cache.end()) return it->second;

    std::shared_ptr<const void> asset;
    if (type == std::type_index(typeid(TextAsset))) {
        for (const char* ext : {".xml", ".txt", ".json"}) {
            std::string full = FullPath(path + ext);
            if (FileExists(full)) {
                auto t = std::make_shared<TextAsset>();
                t->name = path;
                t->text = ReadText(full);
                asset = t;
                break;
            }
        }
    } else if (type == std::type_index(typeid(Prefab))) {
        std::string full = FullPath(path + ".prefab.json");
        if (FileExists(full)) asset = std::make_shared<Prefab>(full, SceneFile::ReadTemplateFile(full));
    } else if (auto it = S().loaders.find(type); it != S().loaders.end()) {
        asset = it->second(path);
    } else if (factory) {
        if (auto j = ReadJsonIfExists(path + ".json")) asset = factory(*j, FullPath(path + ".json"), path);
    } else {
        throw UsageError(std::string("Resources: no loader for asset type ") + type.name());
    }
    if (asset) S().cache[key] = asset;
    return asset;
}

std::shared_ptr<const void> LoadAssetForField(const std::type_info& type, const std::string& path,
                                              DataAssetFactory factory) {
    return Resources::LoadAny(std::type_index(type), path, factory);
}

void Resources::UnloadUnusedAssets() {
    auto& c = S().cache;
    for (auto it = c.begin(); it != c.end();) {
        if (it->second.use_count() == 1) it = c.erase(it);
        else ++it;
    }
}

void Resources::ClearCache() { S().cache.clear(); }
size_t Resources::CachedCount() { return S().cache.size(); }

} // namespace engine
