#pragma once
// Where a speech bubble sits: one of five vertical bands and the side it faces. Stored as its integer.
enum class DialogueBubbleAnchor : int {
    TopLeft = 0,
    TopRight = 1,
    MidTopLeft = 2,
    MidTopRight = 3,
    MidLeft = 4,
    MidRight = 5,
    MidBottomLeft = 6,
    MidBottomRight = 7,
    BottomLeft = 8,
    BottomRight = 9,
};
