#pragma once
// One sample of a drawing: a position and the stroke it belongs to. Strokes are numbered from 0 in
// drawing order; template points written before any stroke carry -1.

namespace engine::recognizer {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
    int strokeId = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace engine::recognizer
