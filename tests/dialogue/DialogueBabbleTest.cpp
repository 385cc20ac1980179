// While a line types, its speaker babbles it; a line cut short (the choices, the close, the panel gone
// with its scene) says no more, and a line typed to its end falls silent by itself.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "platform/audio/AudioSystem.h"
#include "support/AudioTestSupport.h"

namespace {

using dialogue_test::DialogueFixture;
using dialogue_test::ReadAsset;

using KeepDevice = audio_test::CopyDevice;
using audio_test::Peak;

class DialogueBabble : public DialogueFixture {
protected:
    DialogueBabble() {
        audio = &engine::audio::InstallAudio(rt(), std::make_unique<KeepDevice>(mix));
        asset = ReadAsset(R"({"dialogues": [
          {"dialogueID": 1, "conversations": [
             {"speakerName": "Mom", "dialogue": "Where have you been all night, young man? Look at the time!"}],
           "dialogueChoices": [{"choiceTitle": "Sorry", "choiceIndex": 0, "content": "Sorry, Mom."}]},
          {"dialogueID": 2, "conversations": [{"speakerName": "Mom", "dialogue": "Hi."}]}]})",
                          "Dialogue/Babble");
        Init();
    }
    std::vector<float> mix;
    engine::audio::AudioSystem* audio = nullptr;
};

TEST_F(DialogueBabble, TheSpeakerBabblesWhileTheLineTypesAndStopsWhenItIsCutShort) {
    enum class Cut { None, Choices, Close, SceneGone };
    struct Case {
        const char* what;
        int dialogue;
        Cut cut;
    };
    const Case cases[] = {
        {"a short line typed to its end", 2, Cut::None},
        {"the choices listed mid-line", 1, Cut::Choices},
        {"the panel closed mid-line", 1, Cut::Close},
        {"the panel gone with its scene mid-line", 1, Cut::SceneGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!DialogueManager::Instance()->CurrentDialoguePanel()) Init();
        Manager().StartConversation(c.dialogue, true);
        mix.clear();
        bool spoke = false;
        for (int i = 0; i < 24; ++i) {
            Step();
            spoke = spoke || audio->babble().Speaking("Mom");
        }
        EXPECT_TRUE(spoke) << "Mom babbled while her line typed";
        EXPECT_GT(Peak(mix), 0.01f);
        if (c.cut != Cut::None) {
            // Cut while a syllable sounds: it stops in that frame instead of ringing on to its end.
            ASSERT_TRUE(StepUntil([&] { return audio->babble().Speaking("Mom"); }, 120));
            switch (c.cut) {
            case Cut::Choices:
                Panel().GenerateChoices(*asset->GetDialogueData(1));
                break;
            case Cut::Close:
                Manager().StartConversation(99, true); // no such dialogue: the panel closes
                break;
            default:
                engine::Object::Destroy(Panel().gameObject());
                break;
            }
            Step();
            EXPECT_FALSE(audio->babble().Speaking("Mom")) << "the syllable sounding stopped with the line";
        }
        Step(30); // a syllable's fade and the room's echoes
        mix.clear();
        Step(60);
        EXPECT_FALSE(audio->babble().Speaking("Mom"));
        EXPECT_LT(Peak(mix), 0.002f) << "no more syllables once the line is done or cut short";
    }
}

} // namespace
