#include "platform/input/model/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/ContentError.h"

namespace engine {

std::shared_ptr<ScriptedInput> ScriptedInput::Parse(const std::string& text, const std::string& source) {
    auto s = std::make_shared<ScriptedInput>();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool touch = false;
    glm::vec2 last(0.0f);
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string when, action;
        if (!(ls >> when)) continue;
        auto fail = [&](const std::string& what) -> void {
            throw ContentError(source + ":" + std::to_string(lineNo) + ": " + what);
        };
        if (when == "mode") {
            std::string m;
            ls >> m;
            if (m == "touch") touch = true;
            else if (m == "mouse") touch = false;
            else fail("mode is 'touch' or 'mouse'");
            continue;
        }
        Event e;
        try {
            size_t used = 0;
            if (when[0] == 'f') {
                e.byFrame = true;
                e.frame = std::stol(when.substr(1), &used);
                if (used != when.size() - 1 || e.frame < 0) fail("bad frame number '" + when + "'");
            } else {
                e.time = std::stod(when, &used);
                if (used != when.size() || !(e.time >= 0)) fail("bad time '" + when + "'");
            }
        } catch (const std::logic_error&) {
            fail("expected a time in seconds or f<frame>, got '" + when + "'");
        }
        if (!(ls >> action)) fail("missing action (press, move, release)");
        e.pointer.touch = touch;
        if (action == "press" || action == "move") {
            float x, y;
            if (!(ls >> x >> y)) fail("'" + action + "' needs x and y");
            e.pointer.kind = action == "press" ? PointerEvent::Kind::Down : PointerEvent::Kind::Move;
            e.pointer.x = x;
            e.pointer.y = y;
            last = {x, y};
        } else if (action == "release") {
            e.pointer.kind = PointerEvent::Kind::Up;
            float x, y;
            if (ls >> x >> y) last = {x, y};
            e.pointer.x = last.x;
            e.pointer.y = last.y;
        } else {
            fail("unknown action '" + action + "'");
        }
        std::string extra;
        if (ls >> extra) fail("unexpected '" + extra + "'");
        s->events_.push_back(e);
    }
    return s;
}

std::shared_ptr<ScriptedInput> ScriptedInput::FromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path + ": cannot open the input script");
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

void ScriptedInput::AddAt(double time, PointerEvent::Kind kind, float x, float y, bool touch) {
    Event e;
    e.time = time;
    e.pointer = PointerEvent{kind, x, y, 0, touch};
    events_.push_back(e);
}

void ScriptedInput::AddAtFrame(long frame, PointerEvent::Kind kind, float x, float y, bool touch) {
    Event e;
    e.byFrame = true;
    e.frame = frame;
    e.pointer = PointerEvent{kind, x, y, 0, touch};
    events_.push_back(e);
}

void ScriptedInput::Poll(double time, long frame) {
    // Events are taken in script order; one that is not due holds back those after it.
    while (next_ < events_.size()) {
        const Event& e = events_[next_];
        bool due = e.byFrame ? frame >= e.frame : time + 1e-9 >= e.time;
        if (!due) break;
        Input::Push(e.pointer);
        ++next_;
    }
}

} // namespace engine
