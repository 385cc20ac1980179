#pragma once
// GestureJudge: whether a classified drawing is accepted, and so reported to the scene.
//
// A drawing is accepted when the class the recognizer found names an entry of the set, its score is
// at least that entry's minPassingScore (a score equal to it passes), and the entry stands for a
// choice: index 0 or 1. An entry with any other index is a shape the set knows so as to refuse it -
// a star, a cross, a lone line - drawn templates that win over the symbols for drawings of that shape
// and are never reported. A result whose index starts no ending would close the drawing phase and
// leave the scene standing still, so such a result is never reported either.
//
// The face sets give every face part index 0: their controller goes by the name.
//
// Used by GestureInputHandler and by gesture-tool, which must judge alike; it needs nothing of the
// game but this header.

class GestureJudge {
public:
    static bool StartsAChoice(int index) { return index == 0 || index == 1; }

    // The part of an entry the judgement reads.
    struct Entry {
        float minPassingScore = 0.9f;
        int index = 0;
    };

    // `entry` is the set's entry that the classification names; a class that names none is never accepted.
    static bool Accepts(const Entry& entry, float score) {
        return score >= entry.minPassingScore && StartsAChoice(entry.index);
    }
};
