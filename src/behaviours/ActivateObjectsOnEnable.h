#pragma once
// ActivateObjectsOnEnable: switches a set of objects on and off together with its owner, unless
// activateManually, in which case only ActivateObjects / DeactivateObjects (bound in scene data) do.
// Elements that are unset or already destroyed are skipped.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ActivateObjectsOnEnable : public engine::Behaviour {
public:
    void ActivateObjects();
    void DeactivateObjects();

    void Serialize(engine::Archive& ar) override;

    // For code that builds scenes without a file.
    void SetObjects(std::vector<engine::Ref<engine::GameObject>> list) { objects = std::move(list); }
    void SetActivateManually(bool value) { activateManually = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetAll(bool active);

    std::vector<engine::Ref<engine::GameObject>> objects;
    bool activateManually = false;
};
