#pragma once
// DialogueChoiceListItem: one choice button in the dialogue panel's list. It is itself the clickable
// control; InitializeItem picks its look: the normal look (normalContent with the good-choice picture
// for choiceIndex 1, the bad-choice picture otherwise, and normalText) or the alternative look for
// choices marked isRV (rvContent and rvText). The look's image becomes the button's tinted graphic.
#include <string>

#include "dialogue/DialogueChoice.h"
#include "platform/ui/Button.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class DialogueChoiceListItem : public engine::Button {
public:
    void InitializeItem(const ::DialogueChoice& dialogueChoice);
    // The choice this button stands for, as InitializeItem was given it.
    const ::DialogueChoice& DialogueChoice() const { return dialogueChoice_; }

    void Serialize(engine::Archive& ar) override;

    // Editor values.
    engine::Ref<engine::Image> normalContent;
    engine::Ref<engine::Image> rvContent;
    engine::Ref<engine::Text> normalText;
    engine::Ref<engine::Text> rvText;
    engine::Ref<engine::Button> button; // kept for content; clicks come from the item itself
    std::string goodChoiceSprite;       // picture resource paths
    std::string badChoiceSprite;

private:
    ::DialogueChoice dialogueChoice_;
};
