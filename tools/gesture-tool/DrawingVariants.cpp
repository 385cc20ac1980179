/*
 * Turns one drawing of a symbol into randomly altered input scripts. Next settles the look of the
 * whole symbol first (size, proportions, slant, tilt, place), then the hand and the stroke order,
 * and then walks the strokes, sampling points along each and writing them as press, move and
 * release lines. Uniform and Chance share the one generator in random_, which runs on from variant
 * to variant, so a draw added or removed anywhere shifts the values that follow it. The source
 * strokes are only read, so each variant starts from the same drawing.
 */
#include "DrawingVariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

float PathLength(const std::vector<glm::vec2>& s) {
    float length = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        length += glm::distance(s[i - 1], s[i]);
    return length;
}

// The point at arc length `d` along the stroke (clamped to its ends).
glm::vec2 At(const std::vector<glm::vec2>& s, const std::vector<float>& cumulative, float d) {
    if (d <= 0.0f) return s.front();
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The first segment whose end reaches d holds the point. With cumulative lengths 0, 10, 30
        // and d = 15 that is the second segment, and t = (15 - 10) / 20 = 0.25.
        if (cumulative[i] >= d) {
            const float seg = cumulative[i] - cumulative[i - 1];
            const float t = seg > 0.0f ? (d - cumulative[i - 1]) / seg : 0.0f;
            return s[i - 1] + (s[i] - s[i - 1]) * t;
        }
    }
    return s.back();
}

std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
    return buffer;
}

} // namespace

DrawingVariants::DrawingVariants(std::vector<Stroke> strokes, std::uint32_t seed)
    : strokes_(std::move(strokes)), random_(seed) {}

std::uint32_t DrawingVariants::SeedFor(unsigned seed, const std::string& name) {
    std::uint32_t h = 2166136261u;
    // The unsigned type matters: bytes above 127 read as negative chars would sign-extend and hash
    // differently. The 32-bit product wraps on purpose, as the hash requires.
    for (const unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return static_cast<std::uint32_t>(seed) ^ h;
}

float DrawingVariants::Uniform(float lo, float hi) {
    // 24 random bits: exact in a float, the same on every platform.
    const float unit = static_cast<float>(random_() >> 8) / 16777216.0f;
    return lo + (hi - lo) * unit;
}

// One draw is used whatever the outcome. The unit value stays below 1, so with the strict
// comparison a p of 0 never succeeds and a p of 1 always does.
bool DrawingVariants::Chance(float p) {
    return Uniform(0.0f, 1.0f) < p;
}

std::string DrawingVariants::Next(std::string& summary) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const Stroke& s : strokes_)
        for (const glm::vec2& p : s) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    const glm::vec2 middle = (lo + hi) * 0.5f;
    // The longer side of the bounding box. Scaling divides by it, so the strokes must span some
    // distance.
    const float baseSize = std::max(hi.x - lo.x, hi.y - lo.y);

    // The whole symbol: its size on screen, proportions, slant and tilt.
    const float size = std::exp(Uniform(std::log(150.0f), std::log(750.0f)));
    // Drawn as a logarithm, so stretching and squeezing are equally likely: exp(-0.22) to
    // exp(0.22) is about 0.80 to 1.25. The matrix multiplies x by it and divides y by it, which
    // keeps the area.
    const float aspect = std::exp(Uniform(-0.22f, 0.22f));
    const float shear = Uniform(-0.15f, 0.15f);
    const float tilt = Uniform(-14.0f, 14.0f) * kPi / 180.0f;
    const float scale = size / baseSize;
    // The rightmost matrix acts first: scale and proportions, then slant, then tilt. glm fills
    // matrices column by column, so shear adds a share of y to x.
    const glm::mat2 shape = glm::mat2(std::cos(tilt), std::sin(tilt), -std::sin(tilt), std::cos(tilt)) *
                            glm::mat2(1.0f, 0.0f, shear, 1.0f) *
                            glm::mat2(aspect * scale, 0.0f, 0.0f, scale / aspect);
    // A large symbol can need more margin than half the screen; the min and max then close the
    // range onto the centre. Size 750 gives 582.5, both x limits become 540, and x is 540.
    const float margin = size * 0.75f + 20.0f;
    const glm::vec2 place(
        Uniform(std::min(margin, kScreen.x * 0.5f), std::max(kScreen.x - margin, kScreen.x * 0.5f)),
        Uniform(std::min(margin, kScreen.y * 0.5f), std::max(kScreen.y - margin, kScreen.y * 0.5f)));
    // The hand: wobble (slow drift off the line), tremor (frame to frame), speed and its easing.
    const float wobble = Uniform(0.0f, 0.06f) * size;
    const float tremor = Uniform(0.0f, 0.012f) * size;
    const float speed = Uniform(7.0f, 48.0f); // pixels per frame at 60 frames a second
    const float easing = Uniform(0.0f, 0.85f);

    std::vector<int> order(strokes_.size());
    std::iota(order.begin(), order.end(), 0);
    const bool reordered = order.size() > 1 && Chance(0.5f);
    if (reordered) {
        for (std::size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[static_cast<std::size_t>(random_() % (i + 1))]);
        // A shuffle can end where it began; reversing then makes sure the order really differs, as
        // the summary says it does. Two strokes are therefore always swapped.
        if (std::is_sorted(order.begin(), order.end())) std::reverse(order.begin(), order.end());
    }

    std::ostringstream script;
    std::ostringstream what;
    what << "size " << Number(size) << " px, aspect " << Number(aspect * 100.0f) << " %, slant "
         << Number(shear * 100.0f) << " %, tilt " << Number(tilt * 180.0f / kPi) << " deg, wobble "
         << Number(wobble) << " px, tremor " << Number(tremor) << " px, " << Number(speed * 60.0f) << " px/s"
         << (reordered ? ", strokes in another order" : "");
    long frame = 1;
    for (std::size_t k = 0; k < order.size(); ++k) {
        Stroke s = strokes_[static_cast<std::size_t>(order[k])];
        // A stroke of one point has no direction, and s[1] below would be out of range.
        if (s.size() < 2) continue;
        if (Chance(0.45f)) {
            std::reverse(s.begin(), s.end());
            what << ", stroke " << order[k] << " reversed";
        }
        std::vector<float> cumulative(s.size(), 0.0f);
        for (std::size_t i = 1; i < s.size(); ++i)
            cumulative[i] = cumulative[i - 1] + glm::distance(s[i - 1], s[i]);
        const float length = PathLength(s);
        // Sloppy ends: begun late or early, stopped short or carried on past the end.
        const float from = Uniform(-0.04f, 0.06f) * length;
        // On a length of 100, `from` lies between -4 and 6 and `to` between 92 and 108, so the
        // stroke never runs backwards.
        const float to = length + Uniform(-0.08f, 0.08f) * length;
        const float drawn = (to - from) * scale;
        // Screen length over pixels per frame: 300 px at 20 px a frame is 15 steps, hence 16
        // points. At least two steps keep the division by `frames` defined.
        const int frames = std::max(2, static_cast<int>(std::lround(drawn / speed)));
        const float phaseX = Uniform(0.0f, 2.0f * kPi), phaseY = Uniform(0.0f, 2.0f * kPi);
        const float cycles = Uniform(0.5f, 2.5f);
        // The tiny offset keeps normalize from dividing by zero when the two points coincide.
        const glm::vec2 startDir = glm::normalize(s[1] - s[0] + glm::vec2(1e-6f, 0.0f));
        const glm::vec2 endDir = glm::normalize(s.back() - s[s.size() - 2] + glm::vec2(1e-6f, 0.0f));
        for (int f = 0; f <= frames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(frames);
            // The sine is zero at t = 0 and t = 1, so the ends stay put while the middle runs
            // faster. As easing stays below 1, `eased` keeps rising and the finger never goes
            // back.
            const float eased = t - easing * std::sin(2.0f * kPi * t) / (2.0f * kPi);
            const float d = from + (to - from) * eased;
            glm::vec2 p = At(s, cumulative, d);
            if (d < 0.0f) p += startDir * d;            // begun before the start
            if (d > length) p += endDir * (d - length); // carried on past the end
            glm::vec2 screen = place + shape * (p - middle);
            screen += wobble * glm::vec2(std::sin(2.0f * kPi * cycles * t + phaseX),
                                         std::sin(2.0f * kPi * cycles * t + phaseY));
            screen += glm::vec2(Uniform(-tremor, tremor), Uniform(-tremor, tremor));
            screen = glm::clamp(screen, glm::vec2(1.0f), kScreen - 1.0f);
            script << 'f' << frame++ << (f == 0 ? " press " : " move ") << Number(screen.x) << ' '
                   << Number(screen.y) << '\n';
        }
        script << 'f' << frame << " release\n";
        // `frame` is still the release frame here, so the next press comes at least three frames
        // later: a release on 20 and a draw of 5.7 give a press on 26.
        frame += 1 + static_cast<long>(Uniform(2.0f, 18.0f)); // lifting the finger, moving to the next stroke
    }
    summary = what.str();
    return script.str();
}
