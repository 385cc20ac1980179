#pragma once
// GestureAnswer: what became of a submitted drawing, as the player should hear of it. The input handler
// raises one after every submission, once the recognition's listeners have run, so a listener that could
// not use an accepted drawing (a face part that is not the one asked for, a part drawn beside the head)
// turns it into a miss before anyone answers the player.
#include <string>

struct GestureAnswer {
    enum class Kind {
        Accepted,      // reported to the listeners and taken
        Nothing,       // submitted with nothing drawn
        NotUnderstood, // not one of the set's symbols, or not close enough to one
        SeveralAtOnce, // a face phase: more than one separate shape in one drawing
        NotAsked,      // a face part the face does not take now
        OffTarget,     // a face part drawn where there is no face
    };

    Kind kind = Kind::Nothing;
    std::string gestureClass; // the class the recognizer found ("" with nothing drawn)
    float score = 0.0f;
    int index = -1; // the accepted entry's index; -1 for a miss

    bool IsMiss() const { return kind != Kind::Accepted; }
};
