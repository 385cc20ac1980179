#pragma once
// A gesture set as the tool reads it: either a gesture-set asset (JSON with the fields of
// GestureDataSO) or a folder of template files.
//
// Asset: {"gestureDatas":[{"gestureName":"Heart","gestureTextAsset":"GestureSet/Heart",
//          "minPassingScore":0.9,"index":0}], "useCustomDrawArea":false,
//         "customRectSize":{"x":0,"y":0,"width":0,"height":0}}
// Missing keys take their defaults (minPassingScore 0.9, index 0, useCustomDrawArea false, a zero
// rectangle, no entries); "gestureName" and "gestureTextAsset" have none and are required. Unknown
// keys, wrong types, a minPassingScore outside 0..1 and a gestureTextAsset that is absolute or uses
// ".." are errors naming the file and entry. gestureTextAsset is a resource path: the template is
// <content root>/<path>.xml, the content root being the nearest ancestor folder named "content" or
// the one given.
//
// Folder: every "*.xml" file in file-name byte order, one entry each, minPassingScore 0.9, index 0;
// the entry's name is the template's own (normalised) name, known once the template is read.
//
// A template file may hold several drawings of its symbol; each is a template, as in the game.
// Judging a classification is the game's own rule (gestures/GestureJudge.h).
#include <map>
#include <string>
#include <vector>

#include "platform/recognizer/PointCloud.h"
#include "platform/recognizer/Result.h"

struct GestureSetEntry {
    std::string gestureName;      // empty until read when nameFromTemplate
    std::string gestureTextAsset; // as written in the asset; the file name for folders
    float minPassingScore = 0.9f;
    int index = 0;
    std::string templatePath;
    bool nameFromTemplate = false;
};

struct GestureSetRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class GestureSet {
public:
    // Throws ToolError. contentRoot may be empty (then it is searched for).
    static GestureSet Load(const std::string& path, const std::string& contentRoot);

    const std::string& Path() const { return path_; }
    std::vector<GestureSetEntry>& Entries() { return entries_; }
    const std::vector<GestureSetEntry>& Entries() const { return entries_; }
    bool UseCustomDrawArea() const { return useCustomDrawArea_; }
    const GestureSetRect& CustomRectSize() const { return customRectSize_; }
    // How entries are named in messages: `SET: entry 2 "Heart"`.
    std::string Describe(std::size_t entry) const;

    // Every drawing of every entry's template file, in set order, as the game loads them; `owners`
    // gets each template's entry. The first file that does not read stops it (ToolError naming the
    // entry), as it stops loading in the game. Names the folder's entries.
    std::vector<engine::recognizer::PointCloud> LoadTemplates(std::vector<std::size_t>* owners = nullptr);
    // The entries by gestureName, as the game looks them up; a name used twice is a ToolError, as it
    // stops the game's loading. Call after LoadTemplates (folder entries are named by their files).
    std::map<std::string, std::size_t> EntriesByName() const;
    // The entry a classification is accepted as, or -1: the game's judgement.
    int AcceptedEntry(const std::map<std::string, std::size_t>& byName,
                      const engine::recognizer::Result& result) const;

private:
    void LoadAsset(const std::string& contentRoot);
    void LoadFolder();

    std::string path_;
    std::vector<GestureSetEntry> entries_;
    bool useCustomDrawArea_ = false;
    GestureSetRect customRectSize_;
};
