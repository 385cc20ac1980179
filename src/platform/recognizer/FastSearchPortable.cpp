// The search kernel in plain C++, for CPUs and builds without a SIMD kernel; also what the SIMD
// kernels are checked against besides the plain path.
#include "platform/recognizer/FastSearch.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::recognizer::fast {
namespace portable {

// The include further down sits in this same namespace, so the Search it brings in works on these
// plain loops.
struct Ops {
    // One pass over all pairs gives both sets of squared distances: the row minimum for each
    // candidate point and the column minimum for each template point.
    static void Nearest(const float* cx, const float* cy, const float* tx, const float* ty, float* nearestC,
                        float* nearestT) {
        for (int j = 0; j < N; ++j)
            nearestT[j] = __builtin_huge_valf();
        for (int i = 0; i < N; ++i) {
            float m = __builtin_huge_valf();
            for (int j = 0; j < N; ++j) {
                const float dx = cx[i] - tx[j];
                const float dy = cy[i] - ty[j];
                const float d = dx * dx + dy * dy;
                m = d < m ? d : m;
                nearestT[j] = d < nearestT[j] ? d : nearestT[j];
            }
            nearestC[i] = m;
        }
    }

    // Row i of out belongs to a[i], so out needs N * N floats; the pair a[2], b[5] lands at 2 * 32
    // + 5 = 69.
    static void Distances(const float* ax, const float* ay, const float* bx, const float* by, float* out) {
        for (int i = 0; i < N; ++i) {
            for (int j = 0; j < N; ++j) {
                const float dx = ax[i] - bx[j];
                const float dy = ay[i] - by[j];
                out[i * N + j] = dx * dx + dy * dy;
            }
        }
    }

    // Weights follow the step k, not the row, so the same table serves every start. rest is read
    // up to rest[N] and needs N + 1 entries.
    static float CloudDistance(const float* distances, const float* rest, const float* weights, int start,
                               float limit, bool inclusive) {
        bool taken[N] = {};
        float sum = 0.0f;
        int i = start;
        for (int k = 0; k < N; ++k) {
            const float* row = distances + i * N;
            float best = __builtin_huge_valf();
            int index = 0;
            for (int j = 0; j < N; ++j) {
                // Strictly smaller keeps the lowest index among equal distances, the same
                // tie-break as the SIMD kernels.
                if (!taken[j] && row[j] < best) {
                    best = row[j];
                    index = j;
                }
            }
            taken[index] = true;
            sum += weights[k] * best;
            // Infinity means the start was given up. A returned sum passed only the shrunk test,
            // so it can still lie slightly above limit.
            if (!Beats(SafeBound(sum + rest[k + 1]), inclusive, limit)) return __builtin_huge_valf();
            // Rows wrap round: start 30 visits 30, 31, 0 and so on up to 29.
            i = i + 1 == N ? 0 : i + 1;
        }
        return sum;
    }

    // Adds in index order, while the SIMD versions add per lane, so the last bits can differ
    // between kernels.
    static float Dot(const float* a, const float* b) {
        float sum = 0.0f;
        for (int k = 0; k < N; ++k)
            sum += a[k] * b[k];
        return sum;
    }
};

#include "platform/recognizer/FastSearch-inl.h"

} // namespace portable

SearchResult SearchPortable(const SearchData& data, const float* cx, const float* cy) {
    return portable::search::Search(data, cx, cy);
}

} // namespace engine::recognizer::fast
