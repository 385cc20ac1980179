#pragma once
// FacePart: the parts a faceless character is drawn with, in the order the face asks for them, and the
// gesture names that stand for them - the one place these names and indices live.
//
//   index  part      name        the spawn method also takes
//   0      eyes      "Eyes"      "Eye"
//   1      eyebrows  "Eyebrows"  "Eyebrow"
//   2      mouth     "Mouth"     -
//
// The index is the gesture manager's currentFacelessIndex. The toggle method of the face takes the names
// only (a set's "Eye" shows nothing there); the spawn method, the pictures of the draw panel and the tools
// take the singular too.
#include <array>
#include <optional>
#include <string_view>

enum class FacePart { Eyes = 0, Eyebrows = 1, Mouth = 2 };

struct FacePartNames {
    FacePart part;
    std::string_view name;
    std::string_view singular; // empty when the part has none
};

inline constexpr std::array<FacePartNames, 3> kFaceParts = {{
    {FacePart::Eyes, "Eyes", "Eye"},
    {FacePart::Eyebrows, "Eyebrows", "Eyebrow"},
    {FacePart::Mouth, "Mouth", ""},
}};

inline constexpr int FacePartIndex(FacePart part) {
    return static_cast<int>(part);
}

// The part at a face-part index; none outside 0..2.
inline constexpr std::optional<FacePart> FacePartAt(int index) {
    if (index < 0 || index >= static_cast<int>(kFaceParts.size())) return std::nullopt;
    return kFaceParts[static_cast<size_t>(index)].part;
}

inline constexpr const FacePartNames& NamesOf(FacePart part) {
    return kFaceParts[static_cast<size_t>(FacePartIndex(part))];
}

// Whether a gesture name stands for the part: its name, or with `singularToo` its singular as well.
inline constexpr bool IsFacePart(std::string_view gestureName, FacePart part, bool singularToo) {
    const FacePartNames& n = NamesOf(part);
    return gestureName == n.name || (singularToo && !n.singular.empty() && gestureName == n.singular);
}
