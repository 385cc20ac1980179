#include "platform/serialize/Settings.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/serialize/JsonReader.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string DefaultDir() {
    if (const char* d = std::getenv("QUILL_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "quillora").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/quillora").string();
    return "quillora-data";
}

// One runtime's settings: what it read from the data folder and what it set since (a value that could not
// be written is kept here for the run). A runtime's own, so a second runtime reads the file afresh and
// never sees the first one's unwritten values.
struct Store {
    std::string dir; // the folder the values were read from
    bool loaded = false;
    std::map<std::string, int> values;
};

// Where the player's data lives: the host's configuration, set before any runtime.
std::string& ConfiguredDir() {
    static std::string dir;
    return dir;
}

void Load(Store& s) {
    s.dir = Settings::DataDirectory();
    s.loaded = true;
    s.values.clear();
    const std::string path = Settings::FilePath();
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return; // first run (or no data folder yet)
    // Anything that is not a readable settings file - a folder, no permission, damage - gives the defaults:
    // losing the level number is better than a game that does not start.
    std::string why;
    nlohmann::json j;
    if (!fs::is_regular_file(status)) {
        why = "is not a file";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::string text;
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        if (!in || in.bad()) {
            why = std::string("cannot be read: ") + std::strerror(errno);
        } else {
            try {
                j = ParseJson(text, path);
                if (!j.is_object()) why = "is corrupt: not a JSON object";
            } catch (const ContentError& e) {
                why = std::string("is corrupt: ") + e.what();
            }
        }
        if (why.empty())
            for (auto it = j.begin(); it != j.end() && why.empty(); ++it)
                if (!it.value().is_number_integer() || it.value().get<long long>() < INT32_MIN ||
                    it.value().get<long long>() > INT32_MAX)
                    why = "is corrupt: '" + Clip(it.key()) + "' is not a 32-bit integer";
    }
    if (!why.empty()) {
        bool kept = fs::is_regular_file(status) &&
                    fs::copy_file(path, path + ".bad", fs::copy_options::overwrite_existing, ec);
        Log::Write("Settings: " + path + " " + why + "; using defaults" +
                   (kept ? " (kept as settings.json.bad)" : ""));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        s.values[it.key()] = static_cast<int>(it.value().get<long long>());
}

// The store of `rt`, read from the data folder on first use (and again when the folder has changed).
Store& StoreOf(Runtime& rt) {
    Store& s = rt.Ensure<Store>();
    if (!s.loaded || s.dir != Settings::DataDirectory()) Load(s);
    return s;
}

// Reads go to the current runtime's store; without a runtime they read the file as a fresh runtime would.
template <class F> auto Read(F&& f) {
    if (Runtime* rt = Runtime::Current()) return f(StoreOf(*rt));
    Store fresh;
    Load(fresh);
    return f(fresh);
}

// Writes need a runtime: its store is what is written.
Store& WritableStore() {
    return StoreOf(Runtime::Get());
}

} // namespace

std::string Settings::DataDirectory() {
    if (ConfiguredDir().empty()) ConfiguredDir() = DefaultDir();
    return ConfiguredDir();
}

void Settings::SetDataDirectory(const std::string& dir) {
    ConfiguredDir() = dir;
    if (Store* s = Runtime::FindInCurrent<Store>()) s->loaded = false;
}

std::string Settings::FilePath() {
    return (fs::path(DataDirectory()) / "settings.json").string();
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    return Read([&](const Store& s) {
        auto it = s.values.find(key);
        return it == s.values.end() ? defaultValue : it->second;
    });
}

bool Settings::HasKey(const std::string& key) {
    return Read([&](const Store& s) { return s.values.count(key) != 0; });
}

void Settings::SetInt(const std::string& key, int value) {
    WritableStore().values[key] = value;
    Save();
}

void Settings::DeleteKey(const std::string& key) {
    WritableStore().values.erase(key);
    Save();
}

void Settings::DeleteAll() {
    WritableStore().values.clear();
    Save();
}

namespace {

// Writes `text` to `path` so that a crash or power cut at any moment leaves either the old file or the
// new one: temporary file, flush and sync, rename over, sync the folder so the rename itself is kept.
bool WriteDurably(const std::string& path, const std::string& text, std::string& why) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size();
    if (ok && ::fsync(fd) != 0) ok = false;
    int err = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        why = "writing " + tmp + " failed (" + std::strerror(err) + "); " + path + " is unchanged";
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace

void Settings::Save() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : WritableStore().values)
        j[k] = v;
    std::error_code ec;
    fs::create_directories(DataDirectory(), ec);
    std::string why;
    if (!WriteDurably(FilePath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                      why))
        Log::Write("Settings: " + why + "; the value is kept for this run only");
}

} // namespace engine
