#pragma once
// Button: a clickable control. A press and release over it (the same pointer, no drag of another object
// taking over) raises `onClick`: the bindings from the scene file first, then code listeners.
//
// Every click is also raised as the runtime's UiModule::buttonClicked, just before onClick.
//
// States tint `targetGraphic` (the Graphic on the button's own object when none is set):
//   Disabled    `interactable` off, or a canvas group above with interactable off
//   Pressed     a pointer went down on it and is still over it
//   Highlighted a pointer is over it
//   Normal      otherwise
// The tint is applied at once (no cross-fade), on every pointer event and after every frame's updates,
// so a canvas group switched off in code shows as disabled in the same frame. Clicks on a disabled
// button do nothing.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/serialize/SceneEvent.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

class Button : public Behaviour,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    SceneEvent onClick;

    void Serialize(Archive& ar) override;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // The graphic the states tint.
    Graphic* TargetGraphic() const;
    // Applies the present state's colour to the target graphic.
    void RefreshTint();

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Ref<Graphic> tinted_; // the graphic we last tinted, reset when the target changes
};

} // namespace engine
