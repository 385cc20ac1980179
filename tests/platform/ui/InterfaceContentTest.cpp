// Every interface the game ships scales with the screen: each outermost canvas in a scene or object
// template carries a CanvasScaler that scales with the screen size, as the scenes' canvases do, and
// every button of it lies inside the screen, large enough for a finger, on every phone size.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace {

// Looks for the first component of the given type. On a match, found points into the JSON passed
// in and is valid only as long as that is; without a match it is left as it was. An object without
// components simply has none, and the check comes first because reading a missing key of a const
// object is undefined.
bool Has(const nlohmann::json& object, const std::string& type, const nlohmann::json** found = nullptr) {
    if (!object.contains("components")) return false;
    for (const auto& c : object["components"])
        if (c.value("type", "") == type) {
            if (found) *found = &c;
            return true;
        }
    return false;
}

// Outermost canvases without a screen-size scaler, as "file: object".
void Check(const nlohmann::json& objects, const std::string& file, bool underCanvas,
           std::vector<std::string>& bad, int& canvases) {
    // Walks the tree depth first. The results gather in bad and canvases, which the caller shares
    // across files, so neither is cleared here.
    for (const auto& o : objects) {
        const bool canvas = Has(o, "Canvas");
        // A canvas inside another is skipped: for Canvas A with a child Canvas B, only A is
        // counted and needs a scaler.
        if (canvas && !underCanvas) {
            ++canvases;
            // Read only when Has has set it: the || below stops at a missing scaler before the
            // pointer is used.
            const nlohmann::json* scaler = nullptr;
            // ScaleWithScreenSize (1) is the scaler's default mode.
            if (!Has(o, "CanvasScaler", &scaler) || scaler->value("uiScaleMode", 1) != 1)
                bad.push_back(file + ": " + o.value("name", std::string("?")));
        }
        // Once a canvas has been met, the flag stays true for everything below it, however deep,
        // but not for its siblings.
        if (o.contains("children")) Check(o["children"], file, underCanvas || canvas, bad, canvases);
    }
}

// Reads the JSON files directly in the two folders, without going into subfolders. A missing
// folder or malformed file throws and so fails the calling test. The order of files is whatever
// the file system gives, so callers must not rely on it.
std::vector<std::pair<std::string, nlohmann::json>> InterfaceFiles() {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, nlohmann::json>> files;
    for (const char* folder : {"Scenes", "Prefabs"})
        for (const auto& entry : fs::directory_iterator(fs::path(QUILL_CONTENT_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            files.emplace_back(entry.path().filename().string(), nlohmann::json::parse(in));
        }
    return files;
}

// Reads a pair such as [0.5, 1]. A key that is present must hold at least two numbers; only an
// absent key gives the fallback.
glm::vec2 Vec2(const nlohmann::json& c, const char* key, glm::vec2 fallback) {
    if (!c.contains(key)) return fallback;
    return {c[key][0].get<float>(), c[key][1].get<float>()};
}

// Lays the objects out as the interface does (the element's rectangle in its parent's) and lists every
// button's rectangle in canvas units.
void Buttons(const nlohmann::json& objects, const engine::gfx::Rect& parent, const std::string& path,
             std::vector<std::pair<std::string, engine::gfx::Rect>>& out) {
    for (const auto& o : objects) {
        if (o.contains("template")) continue; // laid out in its own file
        // An object without a RectTransform hands its parent's rectangle on unchanged, to itself
        // and its children.
        engine::gfx::Rect rect = parent;
        const nlohmann::json* rt = nullptr;
        if (Has(o, "RectTransform", &rt)) {
            // A default-built element supplies the values for keys the file leaves out, so the
            // test follows the engine's defaults instead of repeating them.
            const engine::RectTransform d;
            rect = engine::RectTransform::Layout(
                parent, Vec2(*rt, "anchorMin", d.anchorMin), Vec2(*rt, "anchorMax", d.anchorMax),
                Vec2(*rt, "pivot", d.pivot), Vec2(*rt, "anchoredPosition", d.anchoredPosition),
                Vec2(*rt, "sizeDelta", d.sizeDelta));
        }
        // The path grows on the way down, as in "Menu.json:Canvas/Panel/StartButton", so a failure
        // tells where the button sits.
        const std::string name = path + "/" + o.value("name", std::string("?"));
        if (Has(o, "Button")) out.emplace_back(name, rect);
        if (o.contains("children")) Buttons(o["children"], rect, name, out);
    }
}

} // namespace

// The buttons of every outermost canvas with a scaler, at any depth, laid out for the screen.
void CanvasButtons(const nlohmann::json& objects, glm::vec2 screen, const std::string& file, float& scale,
                   std::vector<std::pair<std::string, engine::gfx::Rect>>& out, std::vector<float>& scales) {
    // A canvas with a scaler hands its whole subtree to Buttons and is not searched again here, so
    // no button is listed twice. Other objects are only passed through on the way to such a
    // canvas.
    for (const auto& o : objects) {
        const nlohmann::json* scalerJson = nullptr;
        if (Has(o, "Canvas") && Has(o, "CanvasScaler", &scalerJson)) {
            engine::CanvasScaler scaler;
            // Settings absent from the file keep the scaler's own defaults.
            scaler.referenceResolution = Vec2(*scalerJson, "referenceResolution", scaler.referenceResolution);
            scaler.matchWidthOrHeight = scalerJson->value("matchWidthOrHeight", scaler.matchWidthOrHeight);
            // Canvas units are pixels divided by the scale: at a scale of 2, a screen of 1440 x
            // 3200 is a root rectangle of 720 x 1600 units.
            scale = scaler.ScaleFor(screen);
            const std::size_t before = out.size();
            Buttons(o.value("children", nlohmann::json::array()), {0, 0, screen.x / scale, screen.y / scale},
                    file + ":" + o.value("name", std::string("?")), out);
            // Keeps scales in step with out, one entry per button. If out grew from 3 to 5, the
            // scale is added twice, and scales[i] belongs to out[i].
            scales.insert(scales.end(), out.size() - before, scale);
        } else if (o.contains("children")) {
            CanvasButtons(o["children"], screen, file, scale, out, scales);
        }
    }
}

TEST(InterfaceContent, EveryButtonIsOnScreenAndFingerSizedOnEveryPhone) {
    const auto files = InterfaceFiles();
    // Collects names over all screens and files, so the closing check can tell that the expected
    // buttons were really visited. Without it, a run that found no buttons would pass.
    std::vector<std::string> seen;
    for (const glm::vec2 screen :
         {glm::vec2(720, 1280), glm::vec2(1080, 1920), glm::vec2(1080, 2400), glm::vec2(1440, 3200)}) {
        for (const auto& [file, json] : files) {
            // Fresh for each file and screen, so both lists start empty and their indices match.
            std::vector<std::pair<std::string, engine::gfx::Rect>> buttons;
            std::vector<float> scales;
            float scale = 1.0f;
            CanvasButtons(json["objects"], screen, file, scale, buttons, scales);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const auto& [name, r] = buttons[i];
                const float s = scales[i];
                seen.push_back(name);
                // Adds the button and screen to the message of each failure below.
                SCOPED_TRACE(testing::Message() << name << " on " << screen.x << " x " << screen.y);
                // The rectangle is in canvas units, so the far edges are compared with the screen
                // divided by the scale. The 0.01 allows for rounding.
                EXPECT_GE(r.x, -0.01f);
                EXPECT_GE(r.y, -0.01f);
                EXPECT_LE(r.x + r.width, screen.x / s + 0.01f);
                EXPECT_LE(r.y + r.height, screen.y / s + 0.01f);
                // About 7 mm on a 400 dpi phone.
                EXPECT_GE(r.height * s, 0.016f * screen.y);
            }
        }
    }
    // Each name may occur anywhere in a path, so the buttons can move within the hierarchy or to
    // another file without breaking this.
    for (const char* name : {"StartButton", "ReplayButton", "NextButton", "SubmitButton", "ClearButton"})
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [&](const std::string& s) { return s.find(name) != std::string::npos; }))
            << name << " is checked";
}

TEST(InterfaceContent, EveryShippedCanvasScalesWithTheScreen) {
    std::vector<std::string> bad;
    int canvases = 0;
    for (const auto& [file, json] : InterfaceFiles()) {
        // Fatal, because the next line reads the key from a const object, which is undefined when
        // the key is absent.
        ASSERT_TRUE(json.contains("objects")) << file;
        // Starts with false: nothing lies above the top-level objects of a file.
        Check(json["objects"], file, false, bad, canvases);
    }
    // Keeps the test from passing because no canvases were found at all.
    EXPECT_GE(canvases, 4) << "the launch scene, the draw and dialogue panels and the scenes have canvases";
    for (const std::string& b : bad)
        ADD_FAILURE() << b << " has a canvas that does not scale with the screen";
}
