#pragma once
// Settings: the persistent store of integers and a few numbers with fractions (the level number, the
// scene to continue from, the volumes).
// Stored as a small JSON object in <data dir>/settings.json. Every SetInt is written through at once,
// atomically and durably (a temporary file of the writer's own, flush and sync, rename, sync the folder),
// so a crash or power cut mid-write leaves the old file readable and nothing set before it is lost. A
// settings.json that cannot be used - corrupt, a folder, no permission to read it, larger than the 64 KiB
// a settings file ever needs (not read at all) - gives defaults and one log line, never an error; a
// damaged file's first 64 KiB are kept beside as settings.json.bad for inspection. A value that cannot be
// written is kept for the run and logged.
//
// Several runs may share the data folder (the game started twice). A save holds the folder's lock file
// (settings.json.lock) while it reads the file again, merges and replaces it: keys other runs wrote are
// kept, and a value another run raised since this run read it is never lowered by this one (the lower
// one is logged and this run takes the higher). A run's own change to a value no other run touched is
// stored as asked, lower or not.
//
// The data directory: SetDataDirectory(), else $QUILL_DATA_DIR, else $XDG_DATA_HOME/quillora, else
// ~/.local/share/quillora. Tests always point it at a temporary folder.
//
// The folder is the host's configuration; the values are the current runtime's: each runtime reads the file
// when it first asks and keeps what it sets. Reading without a runtime reads the file; setting needs one.
#include <map>
#include <string>

namespace engine {

class Settings {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // Numbers with a fraction (a volume), finite. A whole number is written as an integer, so builds that
    // read only integers still read the file; GetFloat reads an integer too. GetInt of a key that holds a
    // fraction gives its default (with one log line), as a file with a fractional level number always
    // has. SetFloat of a number that is not finite is a UsageError.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store now (SetInt already does; kept for callers that expect it).
    static void Save();

    static void SetDataDirectory(const std::string& dir); // the current runtime forgets what it had read
    static std::string DataDirectory();
    static std::string FilePath();
};

} // namespace engine
