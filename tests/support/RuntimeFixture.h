#pragma once
// A runtime for tests: null rendering, a fixed 1/60 s step, scripted input, a temporary data directory
// for settings, and the log captured instead of printed.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/input/model/ScriptedInput.h"

namespace testing_support {

class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture();
    ~RuntimeFixture() override;

    engine::Runtime& rt() { return *runtime_; }
    // Steps whole frames of `dt` seconds.
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until pred() holds, at most maxFrames; returns whether it held.
    template <class F> bool StepUntil(F pred, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    engine::GameObject* Create(const std::string& name, engine::Transform* parent = nullptr);
    // Reads scene JSON into a new scene (named `name`) with the full lifecycle, as a load would.
    engine::Scene* LoadSceneJson(const nlohmann::json& j, const std::string& name = "TestScene");

    // Pointer input, applied at the start of the next frame.
    void Press(float x, float y, bool touch = false);
    void Move(float x, float y, bool touch = false);
    void Release(bool touch = false);
    // Press at `from`, move in `frames` steps to `to` (one step per frame), release; steps the frames.
    void Drag(glm::vec2 from, glm::vec2 to, int frames, bool touch = false);

    const std::vector<std::string>& LogLines() const { return log_.Lines(); }
    bool LogContains(const std::string& s) const { return log_.Contains(s); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Destroys the runtime now (its objects get OnDestroy), for fixtures whose members it uses.
    void EndRuntime() { runtime_.reset(); }

    float dt = 1.0f / 60.0f;

private:
    std::filesystem::path dataDir_;
    engine::Log::Capture log_;
    std::unique_ptr<engine::Runtime> runtime_;
    glm::vec2 pointer_{0.0f};
};

// Writes `text` to `dir/name` (creating folders) and returns the full path.
std::string WriteFile(const std::filesystem::path& dir, const std::string& name, const std::string& text);

} // namespace testing_support
