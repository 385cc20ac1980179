// The classifier's search, written once and compiled once per SIMD target: each includer defines,
// in its own namespace, a struct Ops with
//   static void Nearest(cx, cy, tx, ty, nearestC, nearestT)   nearest squared distance of every
//       candidate point to the template (nearestC) and of every template point to the candidate
//   static void Distances(ax, ay, bx, by, out)                out[i * N + j] = |a_i - b_j|^2
//   static float CloudDistance(distances, rest, weights, start, limit, inclusive)
//       the cloud distance from start over a distance matrix (rows: the points matched in order,
//       each to its nearest free point, the lowest index on ties), or +infinity as soon as
//       SafeBound(sum so far + rest[k + 1]) does not beat limit
//   static float Dot(a, b)                                     sum of a[k] * b[k], any order
// and then includes this file (no include guard on purpose). Ops::Distances and CloudDistance must
// compute exactly what the plain path does; Nearest and Dot only feed lower bounds and may round
// differently.
//
// How it finds the plain path's answer quicker:
// - every template gets 14 lower bounds, one per start and direction: the cloud distance as if
//   every point took its nearest partner, matched or not (no real match is nearer);
// - templates are tried in order of their smallest bound and, within one, starts in order of theirs,
//   so the winner usually comes first and its distance rejects the rest before any matching;
// - a cloud distance stops as soon as its partial sum can no longer beat the best so far (the sum
//   only grows);
// - "beat" keeps the plain tie-break: a template beats the best when its distance is smaller, or
//   equal and its index lower.

namespace search {

constexpr int Starts = 7; // 0, 5, ..., 30: floor(sqrt(32)) = 5
constexpr int Step = 5;
constexpr float Infinity = __builtin_huge_valf();
constexpr int StackTemplates = 256;

// The cloud distance from start, or +infinity once it is clear that it cannot beat limit. nearest
// holds each row's smallest value twice over (see Search): the points still to match cannot add
// less than their weighted nearest values, which tells early when to stop.
inline float BoundedCloudDistance(const float* distances, const float* nearest, const float* weights,
                                  int start, float limit, bool inclusive) {
    // rest[k]: the weighted nearest values from k on, summed as four independent runs of 8 (quicker
    // than one run of 32; any order is fine for a value that only goes through SafeBound).
    constexpr int Run = 8;
    float rest[N + 1];
    rest[N] = 0.0f;
    for (int k = Run - 1; k >= 0; --k) {
        for (int r = 0; r < N / Run; ++r) {
            const int at = r * Run + k;
            const float next = k == Run - 1 ? 0.0f : rest[at + 1];
            rest[at] = next + weights[at] * nearest[start + at];
        }
    }
    for (int r = N / Run - 2; r >= 0; --r) {
        const float tail = rest[(r + 1) * Run];
        for (int k = 0; k < Run; ++k)
            rest[r * Run + k] += tail;
    }
    return Ops::CloudDistance(distances, rest, weights, start, limit, inclusive);
}

struct Candidate {
    float bound;
    int index;
    bool operator<(const Candidate& o) const {
        return bound < o.bound || (bound == o.bound && index < o.index);
    }
};

// Insertion sort for the usual handful, std::sort for big sets.
inline void SortCandidates(Candidate* first, int count) {
    if (count > 32) {
        std::sort(first, first + count);
        return;
    }
    for (int a = 1; a < count; ++a) {
        const Candidate c = first[a];
        int b = a;
        for (; b > 0 && c < first[b - 1]; --b)
            first[b] = first[b - 1];
        first[b] = c;
    }
}

inline SearchResult Search(const SearchData& data, const float* cx, const float* cy) {
    Candidate stackOrder[StackTemplates];
    float stackBounds[StackTemplates * 2 * Starts];
    // Only sets of more than StackTemplates templates allocate.
    std::vector<Candidate> heapOrder;
    std::vector<float> heapBounds;
    Candidate* order = stackOrder;
    float* bounds = stackBounds;
    if (data.count > StackTemplates) {
        heapOrder.resize(static_cast<std::size_t>(data.count));
        heapBounds.resize(static_cast<std::size_t>(data.count) * 2 * Starts);
        order = heapOrder.data();
        bounds = heapBounds.data();
    }

    // Nearest distances twice in a row, so that the bound of start s reads 32 floats from s on.
    alignas(64) float nearestC[2 * N];
    alignas(64) float nearestT[2 * N];
    int live = 0;
    for (int t = 0; t < data.count; ++t) {
        if (!data.usable[t]) continue;
        const TemplateRows& tr = data.templates[t];
        Ops::Nearest(cx, cy, tr.x, tr.y, nearestC, nearestT);
        for (int k = 0; k < N; ++k) {
            nearestC[N + k] = nearestC[k];
            nearestT[N + k] = nearestT[k];
        }
        float* b = bounds + static_cast<std::ptrdiff_t>(t) * 2 * Starts;
        float smallest = Infinity;
        for (int s = 0; s < Starts; ++s) {
            b[2 * s] = SafeBound(Ops::Dot(data.weights, nearestC + s * Step));
            b[2 * s + 1] = SafeBound(Ops::Dot(data.weights, nearestT + s * Step));
            smallest = b[2 * s] < smallest ? b[2 * s] : smallest;
            smallest = b[2 * s + 1] < smallest ? b[2 * s + 1] : smallest;
        }
        order[live++] = {smallest, t};
    }
    SortCandidates(order, live);

    float best = __FLT_MAX__;
    int bestIndex = -1;
    alignas(64) float forward[N * N];  // candidate point i to template point j at [i * N + j]
    alignas(64) float backward[N * N]; // the same values transposed
    for (int o = 0; o < live; ++o) {
        const Candidate c = order[o];
        if (c.bound > best) break; // every later template's bound is at least as large
        const bool inclusive = bestIndex >= 0 && c.index < bestIndex;
        if (!Beats(c.bound, inclusive, best)) continue;

        const float* b = bounds + static_cast<std::ptrdiff_t>(c.index) * 2 * Starts;
        Candidate starts[2 * Starts]; // index: 2 * start number + direction (1: template to candidate)
        for (int k = 0; k < 2 * Starts; ++k)
            starts[k] = {b[k], k};
        SortCandidates(starts, 2 * Starts);

        const TemplateRows& tr = data.templates[c.index];
        Ops::Nearest(cx, cy, tr.x, tr.y, nearestC, nearestT);
        for (int k = 0; k < N; ++k) {
            nearestC[N + k] = nearestC[k];
            nearestT[N + k] = nearestT[k];
        }
        bool haveForward = false;
        bool haveBackward = false;
        float limit = best;
        bool open = inclusive; // whether equal to limit still beats it
        bool found = false;
        for (const Candidate& s : starts) {
            if (!Beats(s.bound, open, limit)) break;
            const bool templateFirst = (s.index & 1) != 0;
            const float* matrix = templateFirst ? backward : forward;
            if (templateFirst && !haveBackward) {
                Ops::Distances(tr.x, tr.y, cx, cy, backward);
                haveBackward = true;
            } else if (!templateFirst && !haveForward) {
                Ops::Distances(cx, cy, tr.x, tr.y, forward);
                haveForward = true;
            }
            const float d = BoundedCloudDistance(matrix, templateFirst ? nearestT : nearestC, data.weights,
                                                 (s.index >> 1) * Step, limit, open);
            if (Beats(d, open, limit)) {
                limit = d;
                open = false; // the same template at the same distance changes nothing
                found = true;
            }
        }
        if (found) {
            best = limit;
            bestIndex = c.index;
        }
    }
    return {bestIndex, best};
}

} // namespace search
