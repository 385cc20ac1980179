/*
 * Sets up the run once. Awake claims the single instance before touching the publisher services,
 * and a duplicate leaves early; Start checks the claim again before writing the global frame
 * settings.
 */
#include "flow/GameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/PublisherServices.h"

void GameManager::Awake() {
    if (!LiveInstance<GameManager>::Claim(*this)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::PublisherServices::Initialize();
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
    if (!LiveInstance<GameManager>::Holds(*this)) return; // a duplicate waiting for its destruction
    engine::Time::vSyncCount = 0;
    engine::Time::targetFrameRate = 60;
}
