#pragma once
// A runtime with the interface, scene graphics and gesture components, a main camera 10 units behind
// the world origin, and a content folder of its own for templates, sets and the stroke line template.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "gestures/GestureDataSO.h"
#include "gestures/GestureInputHandler.h"
#include "platform/recognizer/Point.h"
#include "support/RuntimeFixture.h"

namespace gestures_test {

// Screen-space polylines (pixels, origin bottom-left), one per stroke.
using Strokes = std::vector<std::vector<glm::vec2>>;

// A horizontal line, a "V", a zigzag and a two-stroke cross, each about 400 pixels wide around (0, 0).
Strokes LineShape();
Strokes VeeShape();
Strokes ZigzagShape();
Strokes CrossShape();
// The shape scaled by `scale` about (0, 0) and moved to `center`.
Strokes Placed(const Strokes& shape, float scale, glm::vec2 center);
// Points as the game records them: (x, -y), strokes numbered from 0.
std::vector<engine::recognizer::Point> Recorded(const Strokes& shape);

class GestureFixture : public testing_support::RuntimeFixture {
protected:
    GestureFixture();

    std::filesystem::path content;
    // content/GestureSet/<name>.xml from a shape, with the given stored name.
    void WriteTemplate(const std::string& file, const std::string& name, const Strokes& shape);
    // content/GestureSet/<file>.json and the loaded set; entries are (name, template file, min score, index).
    struct Entry {
        std::string name;
        std::string templateFile;
        float minPassingScore = 0.9f;
        int index = 0;
    };
    std::shared_ptr<const GestureDataSO> WriteSet(const std::string& file, const std::vector<Entry>& entries,
                                                  const nlohmann::json& extra = nlohmann::json::object());

    // A handler with the test line template, optionally on a canvas with a draw-area element.
    GestureInputHandler* MakeHandler(bool withDrawArea = false, glm::vec2 areaSize = {300, 200},
                                     glm::vec2 areaPosition = {0, 0});

    // Press, one move per point (one frame each), release; then one more frame.
    void DrawStrokes(const Strokes& strokes);
    void Tap(glm::vec2 p);
};

} // namespace gestures_test
