#include "platform/serialize/Settings.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/WholeFile.h"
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

// A stored value: a 32-bit integer (the level number, the scenario) or a number with a fraction (a volume);
// an integer is exact as a double.
using Value = double;

bool IsWhole(Value v) {
    return v == std::floor(v) && v >= INT32_MIN && v <= INT32_MAX;
}

// How a value is written, in the file and in log lines: a whole number as an integer (so builds that read
// only integers still read the file), a fraction in its shortest form.
nlohmann::json ToJson(Value v) {
    if (IsWhole(v)) return static_cast<long long>(v);
    return v;
}
std::string Describe(Value v) {
    return ToJson(v).dump();
}

// A number with a fraction the store keeps: finite and of a sensible size.
bool IsFraction(const nlohmann::json& v) {
    return v.is_number_float() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= 1e9;
}

// One runtime's settings: what it read from the data folder and what it set since (a value that could not
// be written is kept here for the run). A runtime's own, so a second runtime reads the file afresh and
// never sees the first one's unwritten values.
struct Store {
    std::string dir; // the folder the values were read from
    bool loaded = false;
    std::map<std::string, Value> values;
    // What the file held when this runtime last read or wrote it, and the keys it set or deleted since:
    // a save compares the file with `seen` to tell another run's writes from its own.
    std::map<std::string, Value> seen;
    std::set<std::string> changed;
};

// Where the player's data lives: the host's configuration, set before any runtime.
std::string& ConfiguredDir() {
    static std::string dir;
    return dir;
}

// A settings file holds a few keys; anything near this size is damage, refused without being read.
constexpr std::size_t kMaxSettingsBytes = std::size_t{64} << 10;

// Reads and checks the file: the values, or why they cannot be used. `missing` is set when there is no
// file (a first run, or no data folder yet).
std::map<std::string, Value> ReadFile(const std::string& path, std::string& why, bool& missing) {
    std::map<std::string, Value> values;
    missing = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
        if (!missing) why = std::string("cannot be read: ") + std::strerror(errno);
        return values;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "is not a file";
        return values;
    }
    std::string text;
    try {
        text = ReadWholeFile(path, kMaxSettingsBytes);
    } catch (const ContentError& e) {
        const bool tooLarge = static_cast<unsigned long long>(st.st_size) > kMaxSettingsBytes;
        why = tooLarge ? "is " + DescribeBytes(static_cast<std::size_t>(st.st_size)) +
                             ", more than a settings file ever holds (" + DescribeBytes(kMaxSettingsBytes) +
                             "), and is not read"
                       : "cannot be read: " + e.Problem();
        return values;
    }
    nlohmann::json j;
    try {
        j = ParseJson(text, path);
        if (!j.is_object()) why = "is corrupt: not a JSON object";
    } catch (const ContentError& e) {
        why = std::string("is corrupt: ") + e.what();
    }
    if (why.empty())
        for (auto it = j.begin(); it != j.end() && why.empty(); ++it)
            if (!IsFraction(it.value()) &&
                (!it.value().is_number_integer() || it.value().get<long long>() < INT32_MIN ||
                 it.value().get<long long>() > INT32_MAX))
                why = "is corrupt: '" + Clip(it.key()) + "' is not a 32-bit integer";
    if (!why.empty()) return {};
    for (auto it = j.begin(); it != j.end(); ++it)
        values[it.key()] = IsFraction(it.value()) ? it.value().get<double>()
                                                  : static_cast<Value>(it.value().get<long long>());
    return values;
}

// Keeps at most the first kMaxSettingsBytes of a damaged file beside it, for inspection.
bool KeepDamaged(const std::string& path) {
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string head(kMaxSettingsBytes, '\0');
    std::size_t done = 0;
    while (done < head.size()) {
        const ssize_t n = ::read(in, head.data() + done, head.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(in);
    const int out = ::open((path + ".bad").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return false;
    bool ok = true;
    for (std::size_t put = 0; ok && put < done;) {
        const ssize_t n = ::write(out, head.data() + put, done - put);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) put += static_cast<std::size_t>(n);
    }
    return ::close(out) == 0 && ok;
}

void Load(Store& s) {
    s.dir = Settings::DataDirectory();
    s.loaded = true;
    s.values.clear();
    s.seen.clear();
    s.changed.clear();
    const std::string path = Settings::FilePath();
    // Anything that is not a readable settings file - a folder, no permission, damage - gives the defaults:
    // losing the level number is better than a game that does not start.
    std::string why;
    bool missing = false;
    std::map<std::string, Value> values = ReadFile(path, why, missing);
    if (missing) return;
    if (!why.empty()) {
        struct stat st {};
        const bool kept = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && KeepDamaged(path);
        const bool whole = static_cast<unsigned long long>(st.st_size) <= kMaxSettingsBytes;
        Log::Write(
            "Settings: " + path + " " + why + "; using defaults" +
            (kept ? whole ? " (kept as settings.json.bad)"
                          : " (its first " + DescribeBytes(kMaxSettingsBytes) + " kept as settings.json.bad)"
                  : ""));
        return;
    }
    s.values = values;
    s.seen = std::move(values);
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
        if (it == s.values.end()) return defaultValue;
        if (IsWhole(it->second)) return static_cast<int>(it->second);
        Log::Write("Settings: '" + Clip(key) + "' in " + FilePath() + " is " + Describe(it->second) +
                   ", not a whole number; using " + std::to_string(defaultValue));
        return defaultValue;
    });
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    return Read([&](const Store& s) {
        auto it = s.values.find(key);
        return it == s.values.end() ? defaultValue : static_cast<float>(it->second);
    });
}

bool Settings::HasKey(const std::string& key) {
    return Read([&](const Store& s) { return s.values.count(key) != 0; });
}

void Settings::SetInt(const std::string& key, int value) {
    Store& s = WritableStore();
    s.values[key] = value;
    s.changed.insert(key);
    Save();
}

void Settings::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e9f)
        throw UsageError("Settings::SetFloat: '" + Clip(key) + "' needs a finite number");
    // The float's shortest decimal (0.7, not 0.699999988), which reads back as the same float.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    Store& s = WritableStore();
    s.values[key] = std::strtod(text, nullptr);
    s.changed.insert(key);
    Save();
}

void Settings::DeleteKey(const std::string& key) {
    Store& s = WritableStore();
    s.values.erase(key);
    s.changed.insert(key);
    Save();
}

void Settings::DeleteAll() {
    Store& s = WritableStore();
    for (const auto& [k, v] : s.values)
        s.changed.insert(k);
    for (const auto& [k, v] : s.seen)
        s.changed.insert(k);
    s.values.clear();
    Save();
}

namespace {

// Holds the data folder's lock file while it lives, so one run at a time reads, merges and replaces the
// file. Where the folder cannot be locked (no lock file can be made) the save goes on without it.
class FolderLock {
public:
    explicit FolderLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0) return;
        int r;
        do
            r = ::flock(fd_, LOCK_EX);
        while (r != 0 && errno == EINTR);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_); // closing lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Temporary files that writers which were killed mid-save left behind: every writer makes its own while it
// holds the lock, so while we hold it none of them is in use.
void RemoveLeftovers(const std::string& dir, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
}

// Writes `text` to `path` so that a crash or power cut at any moment leaves either the old file or the
// new one: a temporary file of this writer's own, flush and sync, rename over, sync the folder so the
// rename itself is kept.
bool WriteDurably(const std::string& path, const std::string& text, std::string& why) {
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        why = "cannot write " + path + ".tmp-*: " + std::strerror(errno);
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fchmod(fd, 0644);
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
    Store& store = WritableStore();
    std::error_code ec;
    fs::create_directories(DataDirectory(), ec);
    const std::string path = FilePath();
    FolderLock lock(path + ".lock");
    RemoveLeftovers(DataDirectory(), "settings.json.tmp");

    // What is on disk now: another run may have written since this one read. Its keys are kept; of this
    // run's own, a value another run raised meanwhile is not lowered.
    std::string why;
    bool missing = false;
    std::map<std::string, Value> disk = ReadFile(path, why, missing);
    std::map<std::string, Value> merged = disk;
    for (const std::string& key : store.changed) {
        auto mine = store.values.find(key);
        auto theirs = disk.find(key);
        auto seen = store.seen.find(key);
        const bool otherRunWrote =
            theirs != disk.end() && (seen == store.seen.end() || seen->second != theirs->second);
        if (mine == store.values.end()) {
            merged.erase(key);
        } else if (otherRunWrote && theirs->second > mine->second) {
            Log::Write("Settings: another run stored " + Clip(key) + " = " + Describe(theirs->second) +
                       " meanwhile; keeping it rather than the lower " + Describe(mine->second));
            mine->second = theirs->second;
        } else {
            merged[key] = mine->second;
        }
    }

    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : merged)
        j[k] = ToJson(v);
    if (!WriteDurably(path, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", why)) {
        Log::Write("Settings: " + why + "; the value is kept for this run only");
        return;
    }
    // The file is what this run now knows: other runs' keys come in, its own changes are written.
    for (auto& [k, v] : merged)
        if (!store.changed.count(k)) store.values[k] = v;
    for (auto it = store.values.begin(); it != store.values.end();)
        it = merged.count(it->first) || store.changed.count(it->first) ? std::next(it)
                                                                       : store.values.erase(it);
    store.seen = std::move(merged);
    store.changed.clear();
}

} // namespace engine
