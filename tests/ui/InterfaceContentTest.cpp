// Every interface the game ships scales with the screen: each outermost canvas in a scene or object
// template carries a CanvasScaler that scales with the screen size, as the scenes' canvases do.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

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
void Check(const nlohmann::json& objects, const std::string& file, bool underCanvas, std::vector<std::string>& bad,
           int& canvases) {
    for (const auto& o : objects) {
        const bool canvas = Has(o, "Canvas");
        if (canvas && !underCanvas) {
            ++canvases;
            const nlohmann::json* scaler = nullptr;
            // ScaleWithScreenSize (1) is the scaler's default mode.
            if (!Has(o, "CanvasScaler", &scaler) || scaler->value("uiScaleMode", 1) != 1)
                bad.push_back(file + ": " + o.value("name", std::string("?")));
        }
        if (o.contains("children")) Check(o["children"], file, underCanvas || canvas, bad, canvases);
    }
}

TEST(InterfaceContent, EveryShippedCanvasScalesWithTheScreen) {
    namespace fs = std::filesystem;
    std::vector<std::string> bad;
    int canvases = 0;
    for (const char* folder : {"Scenes", "Prefabs"})
        for (const auto& entry : fs::directory_iterator(fs::path(QUILL_CONTENT_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const nlohmann::json file = nlohmann::json::parse(in);
            ASSERT_TRUE(file.contains("objects")) << entry.path();
            Check(file["objects"], entry.path().filename().string(), false, bad, canvases);
        }
    EXPECT_GE(canvases, 4) << "the launch scene, the draw and dialogue panels and the scenes have canvases";
    for (const std::string& b : bad) ADD_FAILURE() << b << " has a canvas that does not scale with the screen";
}

} // namespace
