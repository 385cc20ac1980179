// The search kernel once per SIMD target that Highway compiles for this architecture (x86: AVX-512,
// AVX2, SSE4, SSSE3; Arm: NEON, SVE, SVE2; WebAssembly SIMD; plus Highway's own portable emulation),
// picked at run time by what the CPU supports. Without Highway the build has only the portable one.
#if defined(QUILL_RECOGNIZER_SIMD)

// RISC-V vectors have never been built or run here.
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS HWY_RVV
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/recognizer/FastSearchSimd.cpp"
#include <hwy/foreach_target.h> // re-includes this file once per target

#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/recognizer/FastSearch.h"

HWY_BEFORE_NAMESPACE();
namespace engine::recognizer::fast {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_SCALABLE
// Scalable vectors (SVE) cannot be kept in arrays and have as many lanes as the CPU has (4 or 8 of
// the at most 8 used here): the template's rows and the taken marks stay in memory, loaded as the
// loops go. Same values and tie-breaks as the fixed-width kernel below.
struct Ops {
    using D = hn::CappedTag<float, 8>;
    using V = hn::Vec<D>;

    static void Nearest(const float* cx, const float* cy, const float* tx, const float* ty, float* nearestC,
                        float* nearestT) {
        const D d;
        const int L = static_cast<int>(hn::Lanes(d));
        for (int c = 0; c < N; c += L)
            hn::Store(hn::Set(d, __builtin_huge_valf()), d, nearestT + c);
        for (int i = 0; i < N; ++i) {
            const V x = hn::Set(d, cx[i]);
            const V y = hn::Set(d, cy[i]);
            V m = hn::Set(d, __builtin_huge_valf());
            for (int c = 0; c < N; c += L) {
                const V dx = hn::Sub(x, hn::Load(d, tx + c));
                const V dy = hn::Sub(y, hn::Load(d, ty + c));
                const V dist = hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy));
                m = hn::Min(m, dist);
                hn::Store(hn::Min(hn::Load(d, nearestT + c), dist), d, nearestT + c);
            }
            nearestC[i] = hn::GetLane(hn::MinOfLanes(d, m));
        }
    }

    static void Distances(const float* ax, const float* ay, const float* bx, const float* by, float* out) {
        const D d;
        const int L = static_cast<int>(hn::Lanes(d));
        for (int i = 0; i < N; ++i) {
            const V x = hn::Set(d, ax[i]);
            const V y = hn::Set(d, ay[i]);
            for (int c = 0; c < N; c += L) {
                const V dx = hn::Sub(x, hn::Load(d, bx + c));
                const V dy = hn::Sub(y, hn::Load(d, by + c));
                hn::Store(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), d, out + i * N + c);
            }
        }
    }

    // As below: per lane the smallest value and its lowest index, then across lanes the smallest
    // value and, among the lanes that hold it, the lowest index.
    static float CloudDistance(const float* distances, const float* rest, const float* weights, int start,
                               float limit, bool inclusive) {
        const D d;
        const int L = static_cast<int>(hn::Lanes(d));
        const V none = hn::Set(d, static_cast<float>(2 * N));
        alignas(64) float taken[N] = {}; // +infinity once matched
        float sum = 0.0f;
        int i = start;
        for (int k = 0; k < N; ++k) {
            const float* row = distances + i * N;
            V value = hn::Add(hn::Load(d, row), hn::Load(d, taken));
            V at = hn::Iota(d, 0.0f);
            for (int c = L; c < N; c += L) {
                const V v = hn::Add(hn::Load(d, row + c), hn::Load(d, taken + c));
                const auto nearer = hn::Lt(v, value);
                value = hn::IfThenElse(nearer, v, value);
                at = hn::IfThenElse(nearer, hn::Iota(d, static_cast<float>(c)), at);
            }
            const V smallest = hn::MinOfLanes(d, value);
            const V chosen = hn::MinOfLanes(d, hn::IfThenElse(hn::Eq(value, smallest), at, none));
            taken[static_cast<int>(hn::GetLane(chosen))] = __builtin_huge_valf();
            sum += weights[k] * hn::GetLane(smallest);
            if (!Beats(SafeBound(sum + rest[k + 1]), inclusive, limit)) return __builtin_huge_valf();
            i = i + 1 == N ? 0 : i + 1;
        }
        return sum;
    }
#else
// The loops over a row's vectors are unrolled, so that whole rows stay in registers.
struct Ops {
    // At most 8 lanes: a row of 32 points is a whole number of vectors on every target, and on
    // AVX-512 the horizontal steps of 16 lanes cost more than the wider rows save.
    using D = hn::CappedTag<float, 8>;

    static constexpr std::size_t L = hn::MaxLanes(D());
    static constexpr int Chunks = N / static_cast<int>(L);
    using V = hn::Vec<D>;

    static void Nearest(const float* cx, const float* cy, const float* tx, const float* ty, float* nearestC,
                        float* nearestT) {
        const D d;
        V column[Chunks];
        V tX[Chunks];
        V tY[Chunks];
#pragma GCC unroll 32
        for (int c = 0; c < Chunks; ++c) {
            column[c] = hn::Set(d, __builtin_huge_valf());
            tX[c] = hn::Load(d, tx + c * L);
            tY[c] = hn::Load(d, ty + c * L);
        }
        for (int i = 0; i < N; ++i) {
            const V x = hn::Set(d, cx[i]);
            const V y = hn::Set(d, cy[i]);
            V m = hn::Set(d, __builtin_huge_valf());
#pragma GCC unroll 32
            for (int c = 0; c < Chunks; ++c) {
                const V dx = hn::Sub(x, tX[c]);
                const V dy = hn::Sub(y, tY[c]);
                const V dist = hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy));
                m = hn::Min(m, dist);
                column[c] = hn::Min(column[c], dist);
            }
            nearestC[i] = hn::GetLane(hn::MinOfLanes(d, m));
        }
#pragma GCC unroll 32
        for (int c = 0; c < Chunks; ++c)
            hn::Store(column[c], d, nearestT + c * L);
    }

    static void Distances(const float* ax, const float* ay, const float* bx, const float* by, float* out) {
        const D d;
        V bX[Chunks];
        V bY[Chunks];
#pragma GCC unroll 32
        for (int c = 0; c < Chunks; ++c) {
            bX[c] = hn::Load(d, bx + c * L);
            bY[c] = hn::Load(d, by + c * L);
        }
        for (int i = 0; i < N; ++i) {
            const V x = hn::Set(d, ax[i]);
            const V y = hn::Set(d, ay[i]);
#pragma GCC unroll 32
            for (int c = 0; c < Chunks; ++c) {
                const V dx = hn::Sub(x, bX[c]);
                const V dy = hn::Sub(y, bY[c]);
                hn::Store(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), d, out + i * N + c * L);
            }
        }
    }

    // The taken marks and the point numbers stay in registers; the nearest free point is found
    // without branches: per lane the smallest value and its lowest index, then across lanes the
    // smallest value and, among the lanes that hold it, the lowest index.
    static float CloudDistance(const float* distances, const float* rest, const float* weights, int start,
                               float limit, bool inclusive) {
        const D d;
        const V infinity = hn::Set(d, __builtin_huge_valf());
        const V none = hn::Set(d, static_cast<float>(2 * N));
        V taken[Chunks];
        V index[Chunks];
#pragma GCC unroll 32
        for (int c = 0; c < Chunks; ++c) {
            taken[c] = hn::Zero(d);
            index[c] = hn::Iota(d, static_cast<float>(c * static_cast<int>(L)));
        }
        float sum = 0.0f;
        int i = start;
        for (int k = 0; k < N; ++k) {
            const float* row = distances + i * N;
            V value = hn::Add(hn::Load(d, row), taken[0]);
            V at = index[0];
#pragma GCC unroll 32
            for (int c = 1; c < Chunks; ++c) {
                const V v = hn::Add(hn::Load(d, row + c * L), taken[c]);
                const auto nearer = hn::Lt(v, value);
                value = hn::IfThenElse(nearer, v, value);
                at = hn::IfThenElse(nearer, index[c], at);
            }
            const V smallest = hn::MinOfLanes(d, value);
            const V chosen = hn::MinOfLanes(d, hn::IfThenElse(hn::Eq(value, smallest), at, none));
#pragma GCC unroll 32
            for (int c = 0; c < Chunks; ++c)
                taken[c] = hn::IfThenElse(hn::Eq(index[c], chosen), infinity, taken[c]);
            sum += weights[k] * hn::GetLane(smallest);
            if (!Beats(SafeBound(sum + rest[k + 1]), inclusive, limit)) return __builtin_huge_valf();
            i = i + 1 == N ? 0 : i + 1;
        }
        return sum;
    }
#endif

    static float Dot(const float* a, const float* b) {
        const D d;
        const std::size_t L = hn::Lanes(d);
        auto sum = hn::Mul(hn::Load(d, a), hn::LoadU(d, b));
        for (std::size_t k = L; k < static_cast<std::size_t>(N); k += L)
            sum = hn::Add(sum, hn::Mul(hn::Load(d, a + k), hn::LoadU(d, b + k)));
        return hn::GetLane(hn::SumOfLanes(d, sum));
    }
};

#include "platform/recognizer/FastSearch-inl.h"

SearchResult SearchHere(const SearchData& data, const float* cx, const float* cy) {
    return search::Search(data, cx, cy);
}

} // namespace HWY_NAMESPACE
} // namespace engine::recognizer::fast
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace engine::recognizer::fast {

int SimdPaths(SearchPath* out, int capacity) {
    struct Compiled {
        std::int64_t target;
        SearchFunction search;
    };
    // Best first, as Highway numbers them (a lower bit is a better target), but for NEON.
    static const Compiled compiled[] = {
#if HWY_TARGETS & HWY_AVX3_DL
        {HWY_AVX3_DL, &N_AVX3_DL::SearchHere},
#endif
#if HWY_TARGETS & HWY_AVX3
        {HWY_AVX3, &N_AVX3::SearchHere},
#endif
#if HWY_TARGETS & HWY_AVX2
        {HWY_AVX2, &N_AVX2::SearchHere},
#endif
#if HWY_TARGETS & HWY_SSE4
        {HWY_SSE4, &N_SSE4::SearchHere},
#endif
#if HWY_TARGETS & HWY_SSSE3
        {HWY_SSSE3, &N_SSSE3::SearchHere},
#endif
// On Arm, NEON ahead of SVE: its rows stay in registers where the SVE kernel reloads them, so on a
// CPU with both it is the one to take; the SVE kernels are there to be chosen and checked.
#if HWY_TARGETS & HWY_NEON
        {HWY_NEON, &N_NEON::SearchHere},
#endif
#if HWY_TARGETS & HWY_SVE2_128
        {HWY_SVE2_128, &N_SVE2_128::SearchHere},
#endif
#if HWY_TARGETS & HWY_SVE_256
        {HWY_SVE_256, &N_SVE_256::SearchHere},
#endif
#if HWY_TARGETS & HWY_SVE2
        {HWY_SVE2, &N_SVE2::SearchHere},
#endif
#if HWY_TARGETS & HWY_SVE
        {HWY_SVE, &N_SVE::SearchHere},
#endif
#if HWY_TARGETS & HWY_WASM_EMU256
        {HWY_WASM_EMU256, &N_WASM_EMU256::SearchHere},
#endif
#if HWY_TARGETS & HWY_WASM
        {HWY_WASM, &N_WASM::SearchHere},
#endif
#if HWY_TARGETS & HWY_EMU128
        {HWY_EMU128, &N_EMU128::SearchHere},
#endif
#if HWY_TARGETS & HWY_SCALAR
        {HWY_SCALAR, &N_SCALAR::SearchHere},
#endif
    };
#if HWY_HAVE_RUNTIME_DISPATCH
    const std::int64_t supported = hwy::SupportedTargets();
#else
    const std::int64_t supported = HWY_TARGETS; // no run-time choice: what was compiled runs
#endif
    int n = 0;
    for (const Compiled& c : compiled)
        if ((supported & c.target) != 0 && n < capacity) out[n++] = {hwy::TargetName(c.target), c.search};
    return n;
}

} // namespace engine::recognizer::fast
#endif // HWY_ONCE

#else // no Highway in this build

#include "platform/recognizer/FastSearch.h"

namespace engine::recognizer::fast {
int SimdPaths(SearchPath*, int) {
    return 0;
}
} // namespace engine::recognizer::fast

#endif
