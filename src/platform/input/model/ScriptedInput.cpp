/*
 * Turns a text script into a queue of pointer and key events and replays it into Input as time or
 * frames advance. Parse reads the text line by line and throws a ContentError at the first bad
 * line; FromFile feeds it a file's text, and the Add methods append to the same queue from code.
 * Poll walks the queue with one cursor, so events fire in the order they were added, not sorted by
 * time. The end mark is kept outside the queue and takes effect only once the queue is used up.
 */
#include "platform/input/model/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/ContentError.h"
#include "platform/core/Text.h"
#include "platform/core/TextFile.h"

namespace engine {

namespace {

// A plain decimal: an optional sign, digits with an optional fraction (".5" and "5." too), an optional
// exponent. strtod alone also takes hexadecimal ("0x10" as 16), "inf" and "nan".
bool IsDecimal(const std::string& t) {
    // The digits lambda shares i: it moves i past a run of digits and returns the length of the
    // run.
    std::size_t i = 0, n = t.size();
    auto digits = [&] {
        const std::size_t start = i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    // Digits on both sides of the point count together, so "5." and ".5" pass with one digit while
    // "." or "+" alone fails with none.
    std::size_t mantissa = digits();
    if (i < n && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // Anything left over makes the token invalid: "12px" stops with i at 2 of 4.
    return i == n;
}

// A whole token as a finite decimal number; false for "inf", "nan", "1e400", "0x10", "12px" and the like.
bool FiniteNumber(const std::string& token, double& out) {
    if (!IsDecimal(token)) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    out = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && errno != ERANGE && std::isfinite(out);
}

} // namespace

std::shared_ptr<ScriptedInput> ScriptedInput::Parse(const std::string& text, const std::string& source) {
    auto s = std::make_shared<ScriptedInput>();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool touch = false;
    // Where the pointer was last put by a press, move or release, so that a bare release lifts
    // there; (0, 0) before the first of them.
    glm::vec2 last(0.0f);
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before the line is split, so a comment may touch the token before it, and a line
        // holding only a comment is skipped as blank yet still counted in lineNo.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::vector<std::string> t;
        for (std::string w; ls >> w;)
            t.push_back(w);
        if (t.empty()) continue;
        auto fail = [&](const std::string& what) -> void {
            throw ContentError::AtLine(source, lineNo, what);
        };
        // Every argument is used: a line with one too many or too few is an error, not a guess.
        auto arity = [&](size_t n, const std::string& what) {
            if (t.size() > n) fail("unexpected '" + Clip(t[n], 40) + "' after " + what);
            if (t.size() < n) fail(what + " is missing an argument");
        };
        const std::string& when = t[0];
        if (when == "mode") {
            arity(2, "mode");
            if (t[1] == "touch")
                touch = true;
            else if (t[1] == "mouse")
                touch = false;
            else
                fail("mode is 'touch' or 'mouse', got '" + Clip(t[1], 40) + "'");
            continue;
        }
        Event e;
        double number = 0;
        if (when[0] == 'f') {
            e.byFrame = true;
            // FiniteNumber alone would accept "f1e3", "f+5" or "f5.0"; the search from index 1
            // allows digits only. A bare "f" fails too, as an empty number.
            if (!FiniteNumber(when.substr(1), number) || number < 0 || number != std::floor(number) ||
                number > 1e12 || when.find_first_not_of("0123456789", 1) != std::string::npos)
                fail("bad frame number '" + Clip(when, 40) + "'");
            e.frame = static_cast<long>(number);
        } else {
            if (!FiniteNumber(when, number) || number < 0)
                fail("expected a time in seconds or f<frame>, got '" + Clip(when, 40) + "'");
            e.time = number;
        }
        if (s->end_) fail("nothing may follow the 'end' line");
        if (t.size() < 2) fail("missing action (press, move, release, key, end)");
        const std::string& action = t[1];
        e.pointer.touch = touch;
        auto coordinate = [&](size_t i) {
            double v = 0;
            if (!FiniteNumber(t[i], v) || std::fabs(v) > 1e9)
                fail("'" + action + "' needs numbers for x and y, got '" + Clip(t[i], 40) + "'");
            return static_cast<float>(v);
        };
        if (action == "press" || action == "move") {
            if (t.size() != 4) arity(4, "'" + action + " x y'");
            e.pointer.kind = action == "press" ? PointerEvent::Kind::Down : PointerEvent::Kind::Move;
            e.pointer.x = coordinate(2);
            e.pointer.y = coordinate(3);
            last = {e.pointer.x, e.pointer.y};
        } else if (action == "release") {
            e.pointer.kind = PointerEvent::Kind::Up;
            // A release has two tokens or four, both coordinates or neither. Asking for four here
            // reports three as a missing argument and five as an unexpected one.
            if (t.size() != 2) arity(4, "'release [x y]'");
            if (t.size() == 4) last = {coordinate(2), coordinate(3)};
            e.pointer.x = last.x;
            e.pointer.y = last.y;
        } else if (action == "key") {
            arity(3, "'key escape|back'");
            if (t[2] == "escape")
                e.key = KeyCode::Escape;
            else if (t[2] == "back")
                e.key = KeyCode::Back;
            else
                fail("key is 'escape' or 'back', got '" + Clip(t[2], 40) + "'");
        } else if (action == "end") {
            arity(2, "'end'");
            // Kept out of events_ so that Poll does not push its default pointer event to Input.
            s->end_ = e;
            continue;
        } else {
            fail("unknown action '" + Clip(action, 40) + "'");
        }
        s->events_.push_back(e);
    }
    return s;
}

std::shared_ptr<ScriptedInput> ScriptedInput::FromFile(const std::string& path) {
    std::string text;
    try {
        text = ReadTextFile(path);
    } catch (const ContentError& e) {
        throw ContentError(path, "cannot open the input script: " + e.Problem());
    }
    return Parse(text, path);
}

// Appends without sorting: an event for 1.0 s added after one for 2.0 s waits until 2.0 s has
// come.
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

void ScriptedInput::AddKeyAtFrame(long frame, KeyCode key) {
    Event e;
    e.byFrame = true;
    e.frame = frame;
    e.key = key;
    events_.push_back(e);
}

// Replaces an end mark set earlier, including one that Parse read from a script.
void ScriptedInput::EndAtFrame(long frame) {
    Event e;
    e.byFrame = true;
    e.frame = frame;
    end_ = e;
}

// One call pushes every event that has come due: with events at frames 3, 3 and 5, a call at frame
// 4 pushes two and leaves next_ at 2.
void ScriptedInput::Poll(double time, long frame) {
    // Events are taken in script order; one that is not due holds back those after it.
    while (next_ < events_.size()) {
        const Event& e = events_[next_];
        // The small margin absorbs rounding in a summed clock: 0.4999999999 already reaches an
        // event set for 0.5.
        bool due = e.byFrame ? frame >= e.frame : time + 1e-9 >= e.time;
        if (!due) break;
        if (e.key)
            Input::PushKey(*e.key);
        else
            Input::Push(e.pointer);
        ++next_;
    }
    // Tested after the loop, so an end that falls due together with the last event counts in the
    // same call. If its frame or time passes while events still wait, it is held until they have
    // been pushed.
    if (end_ && Finished() && (end_->byFrame ? frame >= end_->frame : time + 1e-9 >= end_->time))
        ended_ = true;
}

} // namespace engine
