/*
 * Checks the triangles that Shapes appends to a DrawList by measuring them: bounds, total area,
 * triangle count and whether given points are covered. The helpers read vertices through the index
 * list, so they see what would be drawn. Many expectations pin exact triangle counts, so a change
 * in how a shape is split needs new numbers here even if its outline stays the same. Count and
 * area work together, since overlapping triangles add to the area twice while a gap lowers it.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/model/Shapes.h"

using namespace engine::gfx;

namespace {

const glm::mat4 kIdentity(1.0f);
const Color32 kWhite{};

struct Bounds {
    glm::vec2 lo{1e30f}, hi{-1e30f};
};

// Follows the indices, so a vertex that no triangle uses does not widen the result. An empty list
// returns the inverted starting bounds.
Bounds BoundsOf(const DrawList& list) {
    Bounds b;
    for (std::uint32_t i : list.Indices()) {
        glm::vec2 p(list.Vertices()[i].position);
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

// Area covered by the triangles (absolute, so either winding counts).
float AreaOf(const DrawList& list) {
    float area = 0.0f;
    auto idx = list.Indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        glm::vec2 a(list.Vertices()[idx[t]].position), b(list.Vertices()[idx[t + 1]].position),
            c(list.Vertices()[idx[t + 2]].position);
        // Half the cross product of two edges: (0,0), (2,0), (0,2) gives 0.5 * |2 * 2 - 0| = 2.
        // The absolute value is taken per triangle, so opposite windings cannot cancel out.
        area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

} // namespace

TEST(Shapes, RectIsTwoTrianglesUnderTheModelMatrix) {
    DrawList list;
    // The scale applies before the translation, so the corner (10, 10) becomes (20, 30) and then
    // (120, 80).
    const glm::mat4 model = glm::scale(glm::translate(kIdentity, {100, 50, 0}), {2, 3, 1});
    EXPECT_EQ(Shapes::AddRect(list, model, Rect{0, 0, 10, 10}, kWhite), 2u);
    Bounds b = BoundsOf(list);
    EXPECT_EQ(b.lo, glm::vec2(100, 50));
    EXPECT_EQ(b.hi, glm::vec2(120, 80));
    EXPECT_EQ(list.Vertices()[0].uv, glm::vec2(0, 0));
    EXPECT_EQ(list.Vertices()[2].uv, glm::vec2(1, 1));
}

TEST(Shapes, SpriteCarriesItsUvRect) {
    DrawList list;
    // The UV rect is a corner and a size, so the far corner is (0.25 + 0.25, 0.5 + 0.5).
    Shapes::AddSprite(list, kIdentity, Rect{0, 0, 4, 4}, Rect{0.25f, 0.5f, 0.25f, 0.5f}, kWhite);
    EXPECT_EQ(list.Vertices()[0].uv, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(list.Vertices()[2].uv, glm::vec2(0.5f, 1.0f));
}

TEST(Shapes, RoundedRectStaysInsideAndCutsCorners) {
    DrawList list;
    const std::size_t tris = Shapes::AddRoundedRect(list, kIdentity, Rect{0, 0, 100, 40}, 10, 4, kWhite);
    // Four segments give each corner 5 points, 20 around the outline, with one triangle for each
    // outline edge.
    EXPECT_EQ(tris, 4u * 5u);
    Bounds b = BoundsOf(list);
    EXPECT_NEAR(b.lo.x, 0, 1e-4);
    EXPECT_NEAR(b.hi.y, 40, 1e-4);
    // Full rect minus four corner squares plus four quarter discs.
    const float exact = 100 * 40 - 4 * 100 + 3.14159265f * 100;
    // The exact area is about 3914. Straight segments cut slightly inside each arc, so the corners
    // cover about 306 instead of 314, well within one percent. The check against 4000 fails if the
    // corners are left square.
    EXPECT_NEAR(AreaOf(list), exact, exact * 0.01f);
    EXPECT_LT(AreaOf(list), 4000.0f);
}

TEST(Shapes, RoundedRectRadiusIsClampedToHalfTheShortSide) {
    DrawList list;
    // The radius becomes 10, half of 20, and the short ends turn into half circles without moving
    // the bounds.
    Shapes::AddRoundedRect(list, kIdentity, Rect{0, 0, 100, 20}, 500, 8, kWhite);
    Bounds b = BoundsOf(list);
    EXPECT_NEAR(b.hi.x - b.lo.x, 100, 1e-3);
    EXPECT_NEAR(b.hi.y - b.lo.y, 20, 1e-3);
}

TEST(Shapes, EllipseAreaApproachesPiAB) {
    DrawList list;
    EXPECT_EQ(Shapes::AddEllipse(list, kIdentity, {50, 50}, {40, 20}, 64, kWhite), 64u);
    // A 64-sided outline covers about 2509 against the ellipse's 2513. Since 64 is a multiple of
    // 4, points land on the axis ends, which lets the bounds be checked tightly.
    EXPECT_NEAR(AreaOf(list), 3.14159265f * 40 * 20, 40.0f);
    Bounds b = BoundsOf(list);
    EXPECT_NEAR(b.lo.x, 10, 1e-3);
    EXPECT_NEAR(b.hi.y, 70, 1e-2);
}

TEST(Shapes, ConcavePolygonIsEarClippedWithoutSpill) {
    // An L shape (area 3) in both windings: n - 2 triangles, exact area, nothing outside it.
    std::vector<glm::vec2> ccw = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<glm::vec2> cw(ccw.rbegin(), ccw.rend());
    for (const auto& pts : {ccw, cw}) {
        DrawList list;
        // Six points give 6 - 2 = 4 triangles, whichever way round they are listed.
        EXPECT_EQ(Shapes::AddPolygon(list, kIdentity, pts, kWhite), 4u);
        EXPECT_NEAR(AreaOf(list), 3.0f, 1e-4);
        // No triangle covers the missing square's centre (1.5, 1.5).
        auto idx = list.Indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            glm::vec2 a(list.Vertices()[idx[t]].position), b(list.Vertices()[idx[t + 1]].position),
                c(list.Vertices()[idx[t + 2]].position);
            glm::vec2 centroid = (a + b + c) / 3.0f;
            // The missing square is where both x and y exceed 1, so a centroid there means that a
            // triangle fills the notch.
            EXPECT_FALSE(centroid.x > 1 && centroid.y > 1);
        }
    }
}

TEST(Shapes, PolygonEdgeCases) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> points;
        std::size_t triangles;
        float area;
    };
    // A point along a straight edge still counts: five points give three triangles. Points all on
    // one line enclose nothing and give none. The star's ten points give eight, and the shoelace
    // sum of its outline is 202, half of which is its area of 101.
    const std::vector<Case> cases = {
        {"too few points", {{0, 0}, {1, 0}}, 0, 0.0f},
        {"collinear point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 3, 4.0f},
        {"all collinear", {{0, 0}, {1, 0}, {2, 0}}, 0, 0.0f},
        // A star: concave at five inner points.
        {"star",
         {{0, 10}, {2, 3}, {9, 3}, {3, -1}, {6, -8}, {0, -4}, {-6, -8}, {-3, -1}, {-9, 3}, {-2, 3}},
         8,
         101.0f},
    };
    for (const Case& c : cases) {
        DrawList list;
        EXPECT_EQ(Shapes::AddPolygon(list, kIdentity, c.points, kWhite), c.triangles) << c.what;
        // Compares the returned count with what the list really holds, so a wrong return value
        // cannot hide behind correct geometry.
        EXPECT_EQ(list.TriangleCount(), c.triangles) << c.what;
        // A negative area in the table would leave the area of that case unchecked.
        if (c.area >= 0) {
            EXPECT_NEAR(AreaOf(list), c.area, 1e-4) << c.what;
        }
    }
}

TEST(Shapes, SelfIntersectingPolygonTerminates) {
    DrawList list;
    // The first and third edges cross at (1, 1), so there is no proper set of ears to clip. The
    // test asks only that the call returns and adds no more than n - 2 triangles.
    std::vector<glm::vec2> bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const std::size_t tris = Shapes::AddPolygon(list, kIdentity, bowtie, kWhite);
    EXPECT_LE(tris, 2u);
}

TEST(Shapes, StraightPolylineIsAStripOfItsWidth) {
    DrawList list;
    std::vector<glm::vec3> pts = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
    // Three segments of two triangles each. The inner points lie on a straight line, so the joins
    // add nothing.
    EXPECT_EQ(Shapes::AddPolyline(list, kIdentity, pts, 4.0f, kWhite), 6u);
    Bounds b = BoundsOf(list);
    EXPECT_NEAR(b.lo.y, -2.0f, 1e-5);
    EXPECT_NEAR(b.hi.y, 2.0f, 1e-5);
    EXPECT_NEAR(AreaOf(list), 30.0f * 4.0f, 1e-3);
}

TEST(Shapes, PolylineJoins) {
    struct Case {
        const char* what;
        LineJoin join;
        std::vector<glm::vec3> points;
        std::size_t triangles;
    };
    // Two segments make 4 triangles. A miter adds none because the strips meet at shared corner
    // points, while a bevel adds one wedge to make 5. The hairpin nearly doubles back, where a
    // miter's tip would shoot far out, so it ends with the bevel's count. Dropping the repeated
    // points leaves one segment and 2 triangles.
    const std::vector<Case> cases = {
        {"right-angle miter", LineJoin::Miter, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 4},
        {"right-angle bevel adds a wedge", LineJoin::Bevel, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 5},
        {"hairpin miter falls back to bevel", LineJoin::Miter, {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}}, 5},
        {"repeated points are skipped", LineJoin::Miter, {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}}, 2},
        {"single point draws nothing", LineJoin::Miter, {{3, 3, 0}}, 0},
    };
    for (const Case& c : cases) {
        DrawList list;
        EXPECT_EQ(Shapes::AddPolyline(list, kIdentity, c.points, 2.0f, kWhite, c.join), c.triangles)
            << c.what;
        EXPECT_EQ(list.TriangleCount(), c.triangles) << c.what;
    }
}

TEST(Shapes, MiterCornerReachesTheOuterCorner) {
    DrawList list;
    std::vector<glm::vec3> pts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    Shapes::AddPolyline(list, kIdentity, pts, 2.0f, kWhite, LineJoin::Miter);
    Bounds b = BoundsOf(list);
    // Half the width is 1, so the outer corner lies at (11, -1), one unit beyond the path's corner
    // on each axis.
    EXPECT_NEAR(b.hi.x, 11.0f, 1e-4);
    EXPECT_NEAR(b.lo.y, -1.0f, 1e-4);
    // The lower arm with the corner covers 11 x 2 and the upright above it 9 x 2, together 40.
    EXPECT_NEAR(AreaOf(list), 2.0f * 10 + 2.0f * 10, 1e-3); // two arms, corner counted once
}

TEST(Shapes, ClosedPolylineMakesARing) {
    DrawList list;
    std::vector<glm::vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // The closing flag joins the last point back to the first, so the start is not repeated in the
    // list. That makes four segments of two triangles.
    EXPECT_EQ(Shapes::AddPolyline(list, kIdentity, square, 2.0f, kWhite, LineJoin::Miter, true), 8u);
    // The line reaches one unit to either side of the 10 x 10 path, so the ring lies between
    // squares of 12 and 8.
    EXPECT_NEAR(AreaOf(list), 12.0f * 12.0f - 8.0f * 8.0f, 1e-3);
}

TEST(Shapes, FillAmountRevealsPartOfTheImage) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        std::size_t triangles;
        float area; // of a 100 x 50 rect
    };
    // A radial fill is a fan from the centre with an extra point at each rect corner it passes.
    // From the top, 0.125 reaches the first corner: one triangle, 0.5 * 50 * 25 = 625. Half a turn
    // passes two corners and needs 3 triangles; a full turn passes four and needs 5. Areas stay
    // proportional to the amount although the rect is not square, so the sweep is not a true
    // angle. NaN has its own case because it fails ordered comparisons and can slip through a
    // plain clamp.
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.0f, 0, 0},
        {FillMethod::Horizontal, FillOrigin::Left, 0.5f, 2, 2500},
        {FillMethod::Horizontal, FillOrigin::Right, 1.0f, 2, 5000},
        {FillMethod::Vertical, FillOrigin::Top, 0.25f, 2, 1250},
        {FillMethod::Radial360, FillOrigin::Top, 0.0f, 0, 0},
        {FillMethod::Radial360, FillOrigin::Top, 0.125f, 1, 625},
        {FillMethod::Radial360, FillOrigin::Top, 0.5f, 3, 2500},
        {FillMethod::Radial360, FillOrigin::Top, 1.0f, 5, 5000},
        {FillMethod::Radial360, FillOrigin::Top, 7.0f, 5, 5000}, // clamped
        {FillMethod::Radial360, FillOrigin::Left, 0.25f, 2, 1250},
        {FillMethod::Radial360, FillOrigin::Bottom, 0.75f, 4, 3750},
        {FillMethod::Horizontal, FillOrigin::Left, NAN, 0, 0}, // treated as empty
    };
    for (const Case& c : cases) {
        DrawList list;
        const std::size_t tris = Shapes::AddFilledImage(list, kIdentity, Rect{0, 0, 100, 50}, kFullUv, kWhite,
                                                        c.method, c.origin, c.amount);
        EXPECT_EQ(tris, c.triangles) << int(c.method) << " " << c.amount;
        EXPECT_NEAR(AreaOf(list), c.area, 0.5f) << int(c.method) << " " << c.amount;
    }
}

TEST(Shapes, FillAmountUvsFollowTheVisiblePart) {
    DrawList list;
    Shapes::AddFilledImage(list, kIdentity, Rect{0, 0, 100, 50}, kFullUv, kWhite, FillMethod::Horizontal,
                           FillOrigin::Right, 0.5f);
    Bounds b = BoundsOf(list);
    EXPECT_FLOAT_EQ(b.lo.x, 50.0f);
    // The visible half keeps the UVs it has in the full image, 0.5 to 1, so the picture is cropped
    // and not squeezed.
    EXPECT_FLOAT_EQ(list.Vertices()[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(list.Vertices()[1].uv.x, 1.0f);
}

TEST(Shapes, RadialHalfFillClockwiseFromTopCoversTheRightHalf) {
    for (bool clockwise : {true, false}) {
        DrawList list;
        Shapes::AddFilledImage(list, kIdentity, Rect{0, 0, 100, 50}, kFullUv, kWhite, FillMethod::Radial360,
                               FillOrigin::Top, 0.5f, clockwise);
        Bounds b = BoundsOf(list);
        // Clockwise must cover x from 50 to 100 and the other direction 0 to 50. This line checks
        // the edge on the centre line and the next one the outer edge.
        EXPECT_NEAR(clockwise ? b.lo.x : b.hi.x, 50.0f, 1e-3) << clockwise;
        EXPECT_NEAR(clockwise ? b.hi.x : b.lo.x, clockwise ? 100.0f : 0.0f, 1e-3) << clockwise;
    }
}

TEST(Shapes, ParticlesAreRotatedCameraFacingQuads) {
    DrawList list;
    std::vector<Particle> ps = {{{0, 0, 5}, 2.0f, 0.0f, kWhite}, {{10, 0, 5}, 2.0f, 3.14159265f / 4, kWhite}};
    EXPECT_EQ(Shapes::AddParticles(list, kIdentity, ps), 4u);
    // Size is the full side, so size 2 puts the first corner one unit from the centre on both
    // axes.
    EXPECT_EQ(list.Vertices()[0].position, glm::vec3(-1, -1, 5));
    // The rotated one reaches sqrt(2) along x.
    float maxX = 0;
    // Vertices 4 to 7 are the second particle's quad. Its corners are sqrt(2) from the centre, and
    // an eighth of a turn puts one of them straight along x.
    for (int i = 4; i < 8; ++i)
        maxX = std::max(maxX, list.Vertices()[i].position.x);
    EXPECT_NEAR(maxX, 10 + std::sqrt(2.0f), 1e-4);
}

// Whether a point is under any triangle of the list.
bool Covers(const DrawList& list, glm::vec2 p) {
    auto idx = list.Indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        glm::vec2 a(list.Vertices()[idx[t]].position), b(list.Vertices()[idx[t + 1]].position),
            c(list.Vertices()[idx[t + 2]].position);
        // The sign tells which side of the line from u to v the point p is on, and zero means on
        // the line.
        auto side = [&](glm::vec2 u, glm::vec2 v) {
            return (v.x - u.x) * (p.y - u.y) - (p.x - u.x) * (v.y - u.y);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        // The point is outside only if the signs are mixed, so either winding works and points on
        // an edge count as covered.
        if (!((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0))) return true;
    }
    return false;
}

// Each shape fills its own outline inside the particle's quad, upright along the camera's up axis: a
// square reaches the corners, a circle does not, a star has its tips but not the hollows between them,
// a heart its two lobes and point but not the notch between the lobes.
TEST(Shapes, ParticleShapesFillTheirOutlineInsideTheQuad) {
    // At size 1 the quad spans -0.5 to 0.5, so 0.55 is just outside. The star's (0, -0.4) falls
    // between its two lower tips, and the heart's (0, 0.32) lies in the notch.
    const struct {
        ParticleShape shape;
        std::vector<glm::vec2> inside, outside; // in the quad's frame, size 1
    } cases[] = {
        {ParticleShape::Square, {{0.45f, 0.45f}, {-0.45f, -0.45f}}, {{0.55f, 0}}},
        {ParticleShape::Circle, {{0.45f, 0}, {0, -0.45f}, {0.3f, 0.3f}}, {{0.45f, 0.45f}, {-0.4f, -0.4f}}},
        {ParticleShape::Star,
         {{0, 0.45f}, {0, 0}, {-0.42f, 0.13f}},
         {{0.2f, 0.35f}, {0, -0.4f}, {0.45f, 0.45f}}},
        {ParticleShape::Heart,
         {{-0.22f, 0.25f}, {0.22f, 0.25f}, {0, -0.3f}, {0, 0}},
         {{0, 0.32f}, {-0.4f, -0.35f}, {0.4f, -0.35f}}},
    };
    // A particle far from the origin, seen by a camera whose right is +z and up is +y.
    const glm::vec3 right(0, 0, 1), up(0, 1, 0), at(4, 2, 0);
    const float size = 2.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        DrawList list;
        const std::vector<Particle> ps = {{at, size, 0.0f, kWhite}};
        const std::size_t tris = Shapes::AddParticles(list, kIdentity, ps, kFullUv, right, up, c.shape);
        EXPECT_EQ(tris * 3, list.Indices().size());
        // Everything lies in the camera-facing plane through the particle, inside its quad.
        for (const Vertex& v : list.Vertices()) {
            // With right along z and up along y the quad has no extent in x, so each vertex keeps
            // the particle's x.
            EXPECT_NEAR(v.position.x, at.x, 1e-5f);
            EXPECT_LE(std::fabs(v.position.z - at.z), size * 0.5f + 1e-5f);
            EXPECT_LE(std::fabs(v.position.y - at.y), size * 0.5f + 1e-5f);
            EXPECT_GE(v.uv.x, 0.0f);
            EXPECT_LE(v.uv.x, 1.0f);
        }
        // Offsets along the camera's right become x, those along its up become y, and dividing by
        // the size gives the size 1 frame of the table: a vertex at z = 1 lands at x = 0.5.
        DrawList flat; // the same drawing laid into the x/y plane to test coverage
        for (const Vertex& v : list.Vertices()) {
            // Vertices go in one at a time and in their original order, which is what lets the
            // original indices be copied unchanged below.
            auto g = flat.Allocate(1, 0);
            g.vertices[0] = Vertex{glm::vec3((v.position.z - at.z) / size, (v.position.y - at.y) / size, 0),
                                   v.uv, v.color};
        }
        auto g = flat.Allocate(0, static_cast<std::uint32_t>(list.Indices().size()));
        for (std::size_t i = 0; i < list.Indices().size(); ++i)
            g.indices[i] = list.Indices()[i];
        for (glm::vec2 p : c.inside)
            EXPECT_TRUE(Covers(flat, p)) << p.x << ", " << p.y;
        for (glm::vec2 p : c.outside)
            EXPECT_FALSE(Covers(flat, p)) << p.x << ", " << p.y;
    }
}
