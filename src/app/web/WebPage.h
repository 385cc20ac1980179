#pragma once
// WebPage: what the page adds to the game in the browser, beside the frame loop. index.html?verbose prints
// the log's debug lines to the console as `game --verbose` does. Each frame (in the Render
// phase, after the game's updates) it tells the page a dialogue line that has finished typing, for the
// page's hidden live region that screen readers speak, and that a drawing was accepted, for a short
// vibration. The page calls quill_pause(1) to hold the game while the phone is sideways and quill_pause(0)
// to go on, and reads quill_render_scale() (the share of the screen's pixels the scene renders at);
// quill_set_render_scale(s) sets it, for the browser test's screenshots of frames drawn one at a time.
namespace engine {
class Runtime;
}

void InstallWebPage(engine::Runtime& rt);
