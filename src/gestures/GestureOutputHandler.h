#pragma once
// GestureOutputHandler: turns each accepted recognition into the scene object of its class. The object
// is created at the handler's world position and rotation (not under it), hidden, and published as
// CurrentItem for the scenario's ending; earlier items stay in the scene.
#include <map>
#include <string>
#include <vector>

#include "gestures/GestureResult.h"
#include "gestures/OutputItem.h"
#include "platform/core/Component.h"
#include "platform/serialize/Archive.h"

class GestureInputHandler;
namespace engine {
class GameObject;
}

class GestureOutputHandler : public engine::Behaviour {
public:
    engine::GameObject* CurrentItem() const { return currentItem_.Get(); }

    void Serialize(engine::Archive& ar) override;

    std::vector<OutputItem> outputItems;

    // The rows by itemName, built when the scene starts; they point into outputItems.
    const std::map<std::string, const OutputItem*>& DictItem() const { return dictItem; }

protected:
    // Subscribes to the scene's recognitions, then builds the table; a repeated itemName stops
    // building there with a ContentError, the rows before it stay.
    void Start() override;
    void OnDestroy() override;

private:
    void OnRecognized(GestureResult result);
    const OutputItem* GetOutputItem(const std::string& itemName) const;

    std::map<std::string, const OutputItem*> dictItem;
    engine::Ref<engine::GameObject> currentItem_;
    engine::Ref<GestureInputHandler> subscribed_;
};
