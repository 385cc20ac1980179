#pragma once
// SetParentOnCollided: catches what bumps into it. An object on the layer named collisionLayer that
// begins a collision becomes a child of this object, keeping its world placement; disabling this
// component (or its object) hides every child it holds, those it had from the start included.
// A layer name that names no layer catches nothing.
#include <string>

#include "platform/core/Component.h"

class SetParentOnCollided : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Serialize(engine::Archive& ar) override;

    void SetCollisionLayer(std::string name) { collisionLayer = std::move(name); }

protected:
    void OnDisable() override;

private:
    std::string collisionLayer;
};
