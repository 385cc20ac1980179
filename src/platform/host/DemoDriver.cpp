/*
 * Runs a short scripted sequence as a coroutine: Start() launches Play(), which tweens the first
 * child upwards, logs the result, pauses and asks the application to quit. Without a child it
 * quits at once.
 */
#include "platform/host/DemoDriver.h"

#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"
#include "platform/tween/TweenRuntime.h"

void engine::DemoDriver::Serialize(engine::Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("rise", rise);
    ar.Field("duration", duration);
}

void engine::DemoDriver::Start() {
    engine::Log::Write("Demo: '" + GetName() + "' started in frame " +
                       std::to_string(engine::Time::frameCount));
    StartRoutine(Play());
}

engine::Routine engine::DemoDriver::Play() {
    if (transform()->childCount() == 0) {
        engine::Log::Write("Demo: nothing to move");
        engine::Application::Quit(0);
        co_return;
    }
    engine::Transform* child = transform()->GetChild(0);
    // The target is relative to the current height: from y=2 with a rise of 1 it ends at 3. The
    // log line below reads the position only after the tween is awaited.
    co_await engine::DOLocalMoveY(child, child->localPosition().y + rise, duration);
    char line[128];
    std::snprintf(line, sizeof line, "Demo: '%s' rose to y=%.3f by frame %ld", child->GetName().c_str(),
                  child->localPosition().y, static_cast<long>(engine::Time::frameCount));
    engine::Log::Write(line);
    co_await engine::WaitSeconds(0.5f);
    // Keeps five characters, cutting rather than rounding: 1.016667 is logged as 1.016.
    engine::Log::Write("Demo: done at t=" + std::to_string(engine::Time::time).substr(0, 5) + " s");
    engine::Application::Quit(0);
}
