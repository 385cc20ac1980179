#pragma once
// StartPanel: what the start panel offers, beside the FadingPanel that shows it. The level manager says
// which before it shows the panel:
//   NewLevel       the level from its first scene (the "Start" group)
//   Continue       the scene the player was in when they left, or the level over (the "Continue" group;
//                  its caption's "{scene}" and "{scenes}" become the scene's number and the level's count)
//   StoryComplete  every level has been played: the story is complete, and it can be played again
// Exactly one of the three groups is active once Offer has run; a group that is not set is skipped.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Text;
}

class StartPanel : public engine::Behaviour {
public:
    enum class Offer { NewLevel, Continue, StoryComplete };

    // `scene` counts from 1, of `scenes`; read only for Continue.
    void Show(Offer offer, int scene = 0, int scenes = 0);
    Offer Offered() const { return offered_; }

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<engine::GameObject> newLevel;
    engine::Ref<engine::GameObject> continueLevel;
    engine::Ref<engine::Text> continueCaption;
    engine::Ref<engine::GameObject> storyComplete;

private:
    Offer offered_ = Offer::NewLevel;
    // The caption as the scene gives it, with its placeholders; read on the first Show (the panel's object
    // is inactive until it is shown, so nothing of it has woken before).
    std::string captionTemplate_;
    bool captionRead_ = false;
};
