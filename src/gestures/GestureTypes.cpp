/*
 * Enters the gesture components into the engine's registry under string names, together with
 * selected methods and, for two of them, the base type. The names are literals, so renaming a C++
 * class or method leaves the registered name as it was.
 */
#include "gestures/GestureTypes.h"

#include "gestures/DrawPanelFeedback.h"
#include "gestures/FacelessInstructionPanelController.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "gestures/GestureMarker.h"
#include "gestures/GestureOutputHandler.h"
#include "gestures/GestureSymbolImage.h"
#include "gestures/ScreenToWorldPointFollower.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"

void RegisterGestureTypes() {
    auto& r = engine::Registry::Instance();
    r.Add<GestureInputHandler>("GestureInputHandler")
        .Method("Recognize", &GestureInputHandler::Recognize)
        .Method("ClearLine", &GestureInputHandler::ClearLine);
    // BeginDrawing, which takes a shared gesture set, is not among the methods entered here.
    r.Add<GestureManager>("GestureManager")
        .Method("StopDrawing", &GestureManager::StopDrawing)
        .Method("ToggleFaceOption", &GestureManager::ToggleFaceOption);
    r.Add<ScreenToWorldPointFollower>("ScreenToWorldPointFollower")
        .Method("Activate", &ScreenToWorldPointFollower::Activate)
        .Method("Deactivate", &ScreenToWorldPointFollower::Deactivate);
    // GestureMarker adds no members of its own; this link ties it to the follower entry above,
    // which carries Activate and Deactivate.
    r.Add<GestureMarker>("GestureMarker").Base<ScreenToWorldPointFollower>();
    r.Add<FacelessInstructionPanelController>("FacelessInstructionPanelController")
        .Method("InitializeText", &FacelessInstructionPanelController::InitializeText);
    r.Add<GestureOutputHandler>("GestureOutputHandler");
    r.Add<GestureSymbolImage>("GestureSymbolImage").Base<engine::Graphic>();
    r.Add<DrawPanelFeedback>("DrawPanelFeedback");
}
