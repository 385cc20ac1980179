// The complete example in docs/animation-format.md loads and plays as the document says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "RecordingBinding.h"
#include "ThresholdReleaseBehaviour.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/core/Log.h"

namespace {

// Checks the animation format document against the engine by pulling its example out of the
// markdown and running it. The helper finds the section heading, then the first json fence after
// it, then the closing fence, and returns the text between. The test parses that text, plays it in
// fixed steps with a recording binding attached, and compares states, events and rotations. A file
// that cannot be read gives an empty text, so it ends like a missing section, in an empty string.
std::string ExampleFromDocument() {
    const std::string path = std::string(QUILL_DOCS_DIR) + "/animation-format.md";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::size_t section = doc.find("## A complete example");
    const std::size_t begin = doc.find("```json\n", section);
    // The opening fence with its line break is 8 characters, so begin + 8 is the first character
    // of the JSON.
    const std::size_t end = doc.find("\n```", begin + 8);
    if (section == std::string::npos || begin == std::string::npos || end == std::string::npos) return {};
    return doc.substr(begin + 8, end - begin - 8);
}

TEST(AnimationFormatDocument, TheCompleteExampleLoadsAndPlays) {
    engine::Log::SetEcho(false);
    const std::string json = ExampleFromDocument();
    ASSERT_FALSE(json.empty()) << "no json block under '## A complete example'";
    engine::StateMachineBehaviourRegistry registry;
    // Stands in for the game's class of that name, with the same fields.
    registry.Register<ThresholdReleaseBehaviour>("CharacterAnimationStateTrigger");
    auto controller = engine::AnimatorController::Parse(json, "animation-format.md", registry);
    ASSERT_EQ(controller->Layers().size(), 2u);

    engine::AnimatorStateMachine animator(controller);
    RecordingBinding binding({"Body", "Body/Head", "Body/Head/Mouth", "Body/Confetti", "Body/ArmRight"});
    // Capturing has to start before SetBinding, or lines logged while the paths are resolved would
    // be missed.
    engine::Log::Capture capture;
    animator.SetBinding(&binding);
    EXPECT_TRUE(capture.Lines().empty()); // every path of the example resolves

    animator.Update(1.0 / 60.0);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Idle");
    animator.SetInteger("speechIndex", 1);
    animator.SetTrigger("nextSpeech");
    animator.Update(1.0 / 60.0);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Speech1");
    EXPECT_EQ(binding.events, (std::vector<std::string>{"OnTalkStarted"}));
    auto* trigger = animator.GetBehaviour<ThresholdReleaseBehaviour>("Speech1");
    ASSERT_NE(trigger, nullptr);
    for (int i = 0; i < 81; ++i)
        animator.Update(1.0 / 60.0); // 1.35 s of 1.5: normalised 0.9
    EXPECT_TRUE(trigger->isTriggered);
    // At 1.35 s, 0.15 s of the 1.5 s remain, so the expected angle is 10 x 0.15 / 0.75 = 2.
    EXPECT_FLOAT_EQ(binding.Get("Body/Head").rotation.x, 10.0f * (1.5f - 1.35f) / 0.75f);
    // Nine more steps make 90 in Speech1, which is the full 1.5 s.
    for (int i = 0; i < 9; ++i)
        animator.Update(1.0 / 60.0);
    EXPECT_EQ(animator.GetCurrentStateInfo().name, "Idle");

    animator.SetBool("waving", true);
    animator.Update(0.2);
    animator.Update(0.2);
    EXPECT_EQ(animator.GetCurrentStateInfo(1).name, "Waving");
    EXPECT_FLOAT_EQ(binding.Get("Body/ArmRight").rotation.z, 22.5f);
}

} // namespace
