/*
 * Builds a fresh runtime around each test, with its own temporary data folder, and tears both down
 * afterwards. The pointer helpers only queue events, so a test presses first and steps second;
 * Drag does both itself.
 */
#include "support/RuntimeFixture.h"

#include <fstream>
#include <random>

#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/input/model/Input.h"
#include "platform/serialize/ContentReader.h"
#include "platform/serialize/CoreTypes.h"
#include "platform/serialize/SceneFile.h"
#include "platform/serialize/Settings.h"
#include "platform/tween/TweenRuntime.h"
#include "support/TestTypes.h"

namespace testing_support {

RuntimeFixture::RuntimeFixture() {
    std::random_device rd;
    // Two random numbers keep test processes running at once out of each other's folders.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("quill-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir_);
    engine::Settings::SetDataDirectory(dataDir_.string());
    engine::Log::SetEcho(false);
    engine::RegisterCoreTypes();
    engine::RegisterAnimationTypes();
    RegisterTestTypes();
    runtime_ = std::make_unique<engine::Runtime>();
    engine::Resources::SetContentRoot(QUILL_CONTENT_DIR);
    engine::InstallContentReader(*runtime_);
    engine::Input::Install(*runtime_);
    engine::InstallTweens(*runtime_);
    engine::InstallAnimation(*runtime_);
}

RuntimeFixture::~RuntimeFixture() {
    runtime_.reset(); // its assets go with it
    // The error code keeps a failed removal from throwing out of the destructor, which would end
    // the test program.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void RuntimeFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        runtime_->RunFrame(dt);
}

void RuntimeFixture::StepSeconds(float seconds) {
    // Rounding absorbs float error that a plain cast would turn into a lost frame: 0.5 s at 1/60 s
    // is 30 frames.
    int frames = static_cast<int>(std::lround(seconds / dt));
    Step(frames);
}

engine::GameObject* RuntimeFixture::Create(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = runtime_->CreateGameObject(name);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

engine::Scene* RuntimeFixture::LoadSceneJson(const nlohmann::json& j, const std::string& name) {
    engine::Scene* s = runtime_->CreateScene(name);
    auto created = engine::SceneFile::LoadSceneJson(*runtime_, *s, j, name + ".scene.json");
    // Each object is tested on its turn, as an earlier activation may have destroyed it; the index
    // and the fresh size() stay valid if a component adds another meanwhile.
    for (engine::GameObject* go : created)
        if (go->IsAlive() && go->activeInHierarchy())
            for (size_t i = 0; i < go->components().size(); ++i)
                runtime_->Activate(go->components()[i].get());
    return s;
}

void RuntimeFixture::Press(float x, float y, bool touch) {
    pointer_ = {x, y};
    engine::Input::Push(engine::PointerEvent{engine::PointerEvent::Kind::Down, x, y, 0, touch});
}
void RuntimeFixture::Move(float x, float y, bool touch) {
    pointer_ = {x, y};
    engine::Input::Push(engine::PointerEvent{engine::PointerEvent::Kind::Move, x, y, 0, touch});
}
// Takes no position: the pointer lifts where the last Press or Move left it.
void RuntimeFixture::Release(bool touch) {
    engine::Input::Push(
        engine::PointerEvent{engine::PointerEvent::Kind::Up, pointer_.x, pointer_.y, 0, touch});
}

// Runs frames + 2 steps: from 0 to 100 in 4 frames it presses at 0, moves to 25, 50, 75 and 100,
// then releases there. With 0 frames it releases at `from`.
void RuntimeFixture::Drag(glm::vec2 from, glm::vec2 to, int frames, bool touch) {
    Press(from.x, from.y, touch);
    Step();
    for (int i = 1; i <= frames; ++i) {
        glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Move(p.x, p.y, touch);
        Step();
    }
    Release(touch);
    Step();
}

std::string WriteFile(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
    std::filesystem::path p = dir / name;
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps the bytes as given; the temporary stream closes with this statement, so
    // the file is complete on return.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

} // namespace testing_support
