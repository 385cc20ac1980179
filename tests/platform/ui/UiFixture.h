/*
 * Prepares the interface for a test and offers builders that rest on one another: an image is an
 * element with an Image added, and an element is a game object with a RectTransform under a given
 * parent. Builders return the component or object, and tests change its fields afterwards.
 */
#pragma once
// A runtime with the interface module installed, and small builders for canvases and elements.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

namespace ui_test {

class UiFixture : public testing_support::RuntimeFixture {
protected:
    // The journal is cleared last, so a test starts without entries left by the setup.
    UiFixture() {
        engine::RegisterUiTypes();
        engine::InstallUi(rt());
        testing_support::Journal().clear();
    }

    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<engine::CanvasScaler>();
        return c;
    }

    engine::EventSystem* MakeEventSystem() {
        return Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A point-anchored element centred on `centre` (canvas units from the parent's centre).
    engine::GameObject* MakeElement(const std::string& name, engine::Transform* parent, glm::vec2 centre,
                                    glm::vec2 size) {
        engine::GameObject* go = Create(name, parent);
        // Anchors and pivot keep their defaults. A test that changes them also changes what
        // `centre` and `size` mean: with stretched anchors the size is added to the parent's.
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return go;
    }

    engine::Image* MakeImage(const std::string& name, engine::Transform* parent, glm::vec2 centre,
                             glm::vec2 size) {
        return MakeElement(name, parent, centre, size)->AddComponent<engine::Image>();
    }
};

} // namespace ui_test
