/*
 * Prepares the application once and survives scene changes. Awake settles which instance stays,
 * and Start applies the frame settings for that one alone.
 */
#include "flow/GameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/PublisherServices.h"

void GameManager::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // Placed after the duplicate check, so a second manager leaves without initialising the
    // services again.
    engine::PublisherServices::Initialize();
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
    if (Instance.Get() != this) return; // a duplicate waiting for its destruction
    // Vertical sync is switched off along with setting a target of 60 frames per second.
    engine::Time::vSyncCount = 0;
    engine::Time::targetFrameRate = 60;
}
