/*
 * Fills one choice button from a DialogueChoice and checks its two picture paths while the content
 * loads. InitializeItem runs right after the button is instantiated, and the panel reads the
 * choice back from the item when it is clicked.
 */
#include "dialogue/DialogueChoiceListItem.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void DialogueChoiceListItem::Serialize(engine::Archive& ar) {
    Button::Serialize(ar);
    ar.Field("normalContent", normalContent);
    ar.Field("rvContent", rvContent);
    ar.Field("normalText", normalText);
    ar.Field("rvText", rvText);
    ar.Field("button", button);
    ar.Field("goodChoiceSprite", goodChoiceSprite);
    ar.Field("badChoiceSprite", badChoiceSprite);
    // Checked here so a wrong picture path is reported with the file, not on the first click.
    if (!engine::Image::SpriteExists(goodChoiceSprite))
        ar.Fail("goodChoiceSprite", "no sprite picture '" + goodChoiceSprite + ".png'");
    if (!engine::Image::SpriteExists(badChoiceSprite))
        ar.Fail("badChoiceSprite", "no sprite picture '" + badChoiceSprite + ".png'");
}

void DialogueChoiceListItem::InitializeItem(const ::DialogueChoice& dialogueChoice) {
    // Copied, so the button does not depend on the dialogue asset staying alive.
    dialogueChoice_ = dialogueChoice;
    const bool rv = dialogueChoice_.IsRV();
    if (rv) {
        if (rvText) rvText->SetText(dialogueChoice_.ChoiceTitle());
        targetGraphic = rvContent.Get();
    } else {
        if (normalText) normalText->SetText(dialogueChoice_.ChoiceTitle());
        targetGraphic = normalContent.Get();
        if (normalContent)
            normalContent->SetSprite(dialogueChoice_.ChoiceIndex() == 1 ? goodChoiceSprite : badChoiceSprite);
    }
    // The two looks are switched with opposite values, so one shows and the other hides whichever
    // state the template was saved in.
    if (normalContent) normalContent->gameObject()->SetActive(!rv);
    if (rvContent) rvContent->gameObject()->SetActive(rv);
}
