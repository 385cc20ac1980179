#pragma once
// Settings: the persistent integer store (the game keeps one value in it: the level number).
// Stored as a small JSON object in <data dir>/settings.json. Every SetInt is written through at once,
// atomically (temporary file, flush, rename), so a crash mid-write leaves the old file readable and
// nothing set before the crash is lost. An unreadable or corrupt file gives defaults and one log line;
// the bad file is kept beside as settings.json.bad for inspection.
//
// The data directory: SetDataDirectory(), else $QUILL_DATA_DIR, else $XDG_DATA_HOME/quillora, else
// ~/.local/share/quillora. Tests always point it at a temporary folder.
#include <map>
#include <string>

namespace engine {

class Settings {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store now (SetInt already does; kept for callers that expect it).
    static void Save();

    static void SetDataDirectory(const std::string& dir); // forgets what was read from the old one
    static std::string DataDirectory();
    static std::string FilePath();

private:
    static void EnsureLoaded();
};

} // namespace engine
