/*
 * Turns an accepted drawing into a hidden scene object placed at this handler's transform. Start
 * subscribes to the input handler the live manager holds at that moment, then indexes the rows by
 * name; a recognition looks its class up in that index and instantiates the row's template. The
 * index stores pointers into outputItems, so that vector must not grow or be reassigned once Start
 * has run.
 */
#include "gestures/GestureOutputHandler.h"

#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

void GestureOutputHandler::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("outputItems", outputItems);
}

void GestureOutputHandler::Start() {
    if (GestureManager* manager = GestureManager::Instance()) {
        if (GestureInputHandler* handler = manager->InputHandler()) {
            handler->OnRecognizedEvent.Add(this, &GestureOutputHandler::OnRecognized);
            subscribed_ = handler;
        }
    }
    dictItem.clear();
    for (size_t i = 0; i < outputItems.size(); ++i) {
        const OutputItem& row = outputItems[i];
        // emplace leaves the map as it is when the key exists and reports false, so the earlier
        // row keeps the name.
        if (!dictItem.emplace(row.ItemName(), &row).second)
            throw engine::ContentError(*this, "GestureOutputHandler on '" + GetName() + "': outputItems[" +
                                                  std::to_string(i) + "] \"" + row.ItemName() +
                                                  "\": the name is already used by an earlier row");
    }
}

void GestureOutputHandler::OnDestroy() {
    // The handler we subscribed to, even if the manager has changed since.
    if (GestureInputHandler* handler = subscribed_.Get())
        handler->OnRecognizedEvent.Remove(this, &GestureOutputHandler::OnRecognized);
    subscribed_.Reset();
}

const OutputItem* GestureOutputHandler::GetOutputItem(const std::string& itemName) const {
    auto it = dictItem.find(itemName);
    return it == dictItem.end() ? nullptr : it->second;
}

void GestureOutputHandler::OnRecognized(GestureResult result) {
    const OutputItem* row = GetOutputItem(result.GestureClass);
    // An unknown class or a row without a template leaves currentItem_ on the item made before.
    if (!row || !row->ItemTemplate()) return;
    engine::GameObject* item = engine::Runtime::Get().Instantiate(
        *row->ItemTemplate(), transform()->position(), transform()->rotation());
    currentItem_ = item;
    item->SetActive(false);
}
