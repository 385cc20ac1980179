#pragma once
// ScriptedInput: timed pointer events for tests, demos and replays.
//
// Script text, one event per line ('#' starts a comment):
//   mode touch          events from here on are a finger (the default is the mouse)
//   0.50 press 540 960  at 0.5 s: pointer down at (540, 960), pixels from the bottom left
//   f31 move 560 940    at frame 31: pointer moves
//   0.75 release        pointer up where it is
//   f90 key escape      at frame 90: a key goes down (escape, or back: a phone's back gesture)
//   f7679 end           the script is over: a run that plays it may end after this frame (the last line)
// An event fires in the first frame whose time (or number) has reached its own. Times and coordinates are
// plain decimals ("0.5", "-12", "1e3"); hexadecimal, "inf" and "nan" are errors naming the line.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/model/Input.h"

namespace engine {

class ScriptedInput : public InputSource {
public:
    struct Event {
        bool byFrame = false;
        double time = 0.0;
        long frame = 0;
        PointerEvent pointer;
        std::optional<KeyCode> key; // a key instead of the pointer
    };

    // Parses a script; errors name `source` and the line.
    static std::shared_ptr<ScriptedInput> Parse(const std::string& text, const std::string& source);
    static std::shared_ptr<ScriptedInput> FromFile(const std::string& path);

    void Add(const Event& e) { events_.push_back(e); }
    void AddAt(double time, PointerEvent::Kind kind, float x, float y, bool touch = false);
    void AddAtFrame(long frame, PointerEvent::Kind kind, float x, float y, bool touch = false);
    void AddKeyAtFrame(long frame, KeyCode key);
    void Poll(double time, long frame) override;
    bool Finished() const { return next_ >= events_.size(); }
    // The script has an `end` line and its frame (or time) has come.
    bool Ended() const { return ended_; }
    void EndAtFrame(long frame);
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    glm::vec2 last_{0.0f};
    std::optional<Event> end_; // when the script is over; its pointer is unused
    bool ended_ = false;
};

} // namespace engine
