/*
 * Switches the start panel between three groups of objects and, for a level to continue, fills the
 * scene numbers into its caption.
 */
#include "flow/StartPanel.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/Archive.h"
#include "platform/ui/Text.h"

void StartPanel::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("newLevel", newLevel);
    ar.Field("continueLevel", continueLevel);
    ar.Field("continueCaption", continueCaption);
    ar.Field("storyComplete", storyComplete);
}

namespace {
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the searched
    // words is not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
} // namespace

void StartPanel::Show(Offer offer, int scene, int scenes) {
    offered_ = offer;
    if (newLevel) newLevel->SetActive(offer == Offer::NewLevel);
    if (continueLevel) continueLevel->SetActive(offer == Offer::Continue);
    if (storyComplete) storyComplete->SetActive(offer == Offer::StoryComplete);
    if (offer == Offer::Continue && continueCaption) {
        // The caption is kept before SetText replaces its placeholders, so each later Continue
        // starts from them again: "{scene} of {scenes}" with 2 and 5 gives "2 of 5".
        if (!captionRead_) captionTemplate_ = continueCaption->text;
        captionRead_ = true;
        std::string text = captionTemplate_;
        ReplaceAll(text, "{scene}", std::to_string(scene));
        ReplaceAll(text, "{scenes}", std::to_string(scenes));
        continueCaption->SetText(text);
    }
}
