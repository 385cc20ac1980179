#pragma once
// Made-up drawings of a symbol, as different players would draw it with a finger: from the symbol's
// own strokes, each variant changes size, proportions, slant and place on the screen, wobbles the
// lines, ends strokes short or long, draws the strokes in another order or the other way round, and
// plays it faster or slower (so it records more or fewer points). A variant is a scripted input
// script, played and recorded like any other drawing. The same seed gives the same variants on every
// machine: the random numbers come from std::mt19937, whose sequence the language fixes, turned into
// numbers here rather than by the library's distributions, whose results are not fixed.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class DrawingVariants {
public:
    using Stroke = std::vector<glm::vec2>; // screen pixels, origin bottom-left

    // `strokes`: the symbol as drawn once (at least one stroke with two different points).
    DrawingVariants(std::vector<Stroke> strokes, std::uint32_t seed);
    // The seed of a symbol's own sequence: each name gets its own from one seed (FNV-1a of the name).
    static std::uint32_t SeedFor(unsigned seed, const std::string& name);

    // The next variant: a script of press / move / release events, one per frame, on a 1080 x 1920
    // screen; `summary` says in a line what this variant changed.
    std::string Next(std::string& summary);

private:
    float Uniform(float lo, float hi);
    bool Chance(float p);

    std::vector<Stroke> strokes_;
    std::mt19937 random_;
};
