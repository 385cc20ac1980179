#include "app/web/WebPage.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "dialogue/DialoguePanelController.h"
#include "gestures/GestureInputHandler.h"
#include "gestures/GestureManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/graphics/scene/RenderPipeline.h"
#include "platform/ui/Text.h"

// From page-library.js.
extern "C" void quill_page_dialogue_line(const char* text);
extern "C" void quill_page_drawing_accepted();
extern "C" int quill_page_verbose();

namespace {

struct PageWatch {
    engine::Ref<GestureInputHandler> handler; // the one we listen to
    std::string shown;                        // the bubble's text as last seen
    std::string spoken;                       // the last line handed to the page
    int steadyFrames = 0;
};

// A line counts as finished once the typewriter has left it alone for a few frames.
constexpr int kSteadyFrames = 12;

void Watch(engine::Runtime& rt, PageWatch& w) {
    if (GestureManager* manager = GestureManager::Instance()) {
        GestureInputHandler* handler = manager->InputHandler();
        if (handler && w.handler.Get() != handler) {
            w.handler = handler;
            // Only a drawing that is taken: a face part the face refuses is answered as a miss.
            handler->OnAnsweredEvent.Add([](const GestureAnswer& a) {
                if (!a.IsMiss()) quill_page_drawing_accepted();
            });
        }
    }
    auto* panel = rt.FindObjectOfType<DialoguePanelController>();
    engine::Text* bubble = panel ? panel->bubbleText.Get() : nullptr;
    const std::string now = bubble && bubble->isActiveAndEnabled() ? bubble->text : std::string();
    if (now != w.shown) {
        w.shown = now;
        w.steadyFrames = 0;
        return;
    }
    if (now.empty() || now == w.spoken || ++w.steadyFrames < kSteadyFrames) return;
    w.spoken = now;
    std::string line = now;
    if (engine::Text* speaker = panel->speakerNameText.Get(); speaker && !speaker->text.empty())
        line = speaker->text + ": " + now;
    quill_page_dialogue_line(line.c_str());
}

} // namespace

void InstallWebPage(engine::Runtime& rt) {
    // index.html?verbose prints the debug lines to the console too.
    if (quill_page_verbose()) engine::Log::SetEchoLevel(engine::Log::Debug);
    auto watch = std::make_shared<PageWatch>();
    rt.AddFrameStep(engine::FramePhase::Render, [&rt, watch](float) { Watch(rt, *watch); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void quill_pause(int on) {
    if (on)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

// For a screenshot of a frame the page drew undrawn: the scene at the screen's full pixels (the page's own
// frame-time watch sets it again once frames are drawn).
extern "C" EMSCRIPTEN_KEEPALIVE void quill_set_render_scale(double scale) {
    if (engine::RenderPipeline* pipeline = engine::RenderPipeline::Current())
        pipeline->SetRenderScale(static_cast<float>(scale));
}

extern "C" EMSCRIPTEN_KEEPALIVE double quill_render_scale() {
    const engine::RenderPipeline* pipeline = engine::RenderPipeline::Current();
    return pipeline ? pipeline->RenderScale() : 1.0;
}
