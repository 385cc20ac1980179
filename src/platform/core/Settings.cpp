/*
 * Keeps integer settings in one process-wide store and mirrors them to a JSON file. Every access
 * goes through EnsureLoaded, which reads the file on first use, and each change then calls Save to
 * rewrite the whole file. A failed write is logged and leaves the new value in memory.
 */
#include "platform/core/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Store {
    std::string dir;
    bool loaded = false;
    std::map<std::string, int> values;
};
Store& S() {
    static Store s;
    return s;
}

std::string DefaultDir() {
    // A variable that is set but empty counts as unset, so the next choice is tried.
    if (const char* d = std::getenv("QUILL_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "quillora").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/quillora").string();
    return "quillora-data";
}

} // namespace

std::string Settings::DataDirectory() {
    if (S().dir.empty()) S().dir = DefaultDir();
    return S().dir;
}

void Settings::SetDataDirectory(const std::string& dir) {
    // Clearing loaded makes the next access read from the new directory; values not saved
    // successfully are dropped.
    S().dir = dir;
    S().loaded = false;
    S().values.clear();
}

std::string Settings::FilePath() { return (fs::path(DataDirectory()) / "settings.json").string(); }

void Settings::EnsureLoaded() {
    Store& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or corrupt file is not tried and logged again on every
    // access.
    s.loaded = true;
    s.values.clear();
    std::string path = FilePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    nlohmann::json j;
    bool ok = static_cast<bool>(in);
    if (ok) {
        // With exceptions off, a syntax error yields a discarded value instead of a throw.
        j = nlohmann::json::parse(in, nullptr, false);
        ok = !j.is_discarded() && j.is_object();
    }
    // One bad value rejects the whole file: {"a": 3, "b": 1.5} loads neither key. The range test
    // comes before the narrowing to int below.
    if (ok)
        for (auto it = j.begin(); it != j.end(); ++it)
            ok = ok && it.value().is_number_integer() && it.value().get<long long>() >= INT32_MIN &&
                 it.value().get<long long>() <= INT32_MAX;
    if (!ok) {
        Log::Write("Settings: " + path + " is unreadable or corrupt; using defaults (kept as settings.json.bad)");
        fs::copy_file(path, path + ".bad", fs::copy_options::overwrite_existing, ec);
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) s.values[it.key()] = static_cast<int>(it.value().get<long long>());
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    EnsureLoaded();
    auto it = S().values.find(key);
    return it == S().values.end() ? defaultValue : it->second;
}

bool Settings::HasKey(const std::string& key) {
    EnsureLoaded();
    return S().values.count(key) != 0;
}

void Settings::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    S().values[key] = value;
    Save();
}

void Settings::DeleteKey(const std::string& key) {
    EnsureLoaded();
    S().values.erase(key);
    Save();
}

void Settings::DeleteAll() {
    EnsureLoaded();
    S().values.clear();
    Save();
}

void Settings::Save() {
    // Without this, saving before any read would replace the file with an empty object.
    EnsureLoaded();
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : S().values) j[k] = v;
    std::string path = FilePath();
    std::error_code ec;
    fs::create_directories(DataDirectory(), ec);
    std::string tmp = path + ".tmp";
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) {
            Log::Write("Settings: cannot write " + tmp + "; the value is kept for this run only");
            return;
        }
        std::string text = j.dump(2) + "\n";
        bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = std::fflush(f) == 0 && ok;
        // fclose stands before && so the file is closed even after an earlier failure; it can also
        // report a late write error.
        ok = std::fclose(f) == 0 && ok;
        if (!ok) {
            Log::Write("Settings: writing " + tmp + " failed; " + path + " is unchanged");
            fs::remove(tmp, ec);
            return;
        }
    }
    // The temporary file is closed by now, and readers of path see either the old or the new
    // content.
    fs::rename(tmp, path, ec);
    if (ec) Log::Write("Settings: cannot replace " + path + ": " + ec.message());
}

} // namespace engine
