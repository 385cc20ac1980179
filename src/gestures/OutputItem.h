#pragma once
// OutputItem: one row of the output handler's table - a symbol class and the object made for it.
#include <memory>
#include <string>

#include "platform/serialize/Archive.h"
#include "platform/serialize/Prefab.h"

class OutputItem {
public:
    const std::string& ItemName() const { return itemName; }
    const std::shared_ptr<const engine::Prefab>& ItemTemplate() const { return itemTemplate; }

    void Serialize(engine::Archive& ar) {
        ar.Field("itemName", itemName);
        ar.Field("itemTemplate", itemTemplate);
    }

    std::string itemName;
    std::shared_ptr<const engine::Prefab> itemTemplate; // may be none
};
