/*
 * Turns flat shapes, lines, partly filled pictures and particles into indexed triangles in a
 * DrawList. The Add methods, directly or through a helper, reserve room with Allocate, write
 * vertices already moved by the model matrix, offset their indices by the allocation's baseVertex
 * and return the number of triangles written. Rounded rectangles, ellipses and radial fills first
 * build an outline in a per-thread scratch list and hand it to Fan. Polygons go through
 * TriangulatePolygon, whose indices AddTriangles then draws. Polylines reserve for the worst case
 * and give back what they did not use.
 */
#include "platform/graphics/model/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace engine::gfx {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The w of 1 makes the matrix's translation count. The resulting w is dropped without a divide, so
// the matrix should be affine.
glm::vec3 Transform(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Maps a local point inside `rect` to the matching point of the uv rect.
glm::vec2 UvIn(const Rect& rect, const Rect& uv, glm::vec2 p) {
    // A rect without width or height maps to the start of the uv rect instead of dividing by zero.
    // Otherwise, with x 10 and width 20, a point at 15 gives 0.25, which lands at 0.625 in a uv
    // rect from 0.5 to 1.
    float u = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    float v = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Appends a triangle fan: center then `ring` outline points (closed when `closed`).
std::size_t Fan(DrawList& list, const glm::mat4& model, glm::vec2 center, std::span<const glm::vec2> ring,
                bool closed, const Rect& bounds, const Rect& uv, Color32 color) {
    // Leaves before Allocate, so a refused outline adds nothing to the list.
    if (ring.size() < 2) return 0;
    // A closed ring has one triangle per point; an open one has one per gap between points, so
    // three points give two.
    const std::size_t tris = closed ? ring.size() : ring.size() - 1;
    auto g = list.Allocate(static_cast<std::uint32_t>(ring.size() + 1), static_cast<std::uint32_t>(tris * 3));
    g.vertices[0] = Vertex{Transform(model, {center, 0.0f}), UvIn(bounds, uv, center), color};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        g.vertices[i + 1] = Vertex{Transform(model, {ring[i], 0.0f}), UvIn(bounds, uv, ring[i]), color};
    }
    for (std::size_t t = 0; t < tris; ++t) {
        // Vertices are written from 0 within this allocation, while indices count from the list's
        // start, hence baseVertex.
        g.indices[t * 3] = g.baseVertex;
        g.indices[t * 3 + 1] = g.baseVertex + 1 + static_cast<std::uint32_t>(t);
        // The modulo leads the last triangle of a closed ring back to the first point. In an open
        // ring t + 1 never gets that far.
        g.indices[t * 3 + 2] = g.baseVertex + 1 + static_cast<std::uint32_t>((t + 1) % ring.size());
    }
    return tris;
}

// Scratch arrays reused between calls so that steady-state frames do not allocate.
std::vector<glm::vec2>& ScratchPoints() {
    // One list per thread, emptied on each call but keeping its capacity. A caller must be done
    // with its points before anything on the same thread asks for the list again.
    thread_local std::vector<glm::vec2> v;
    v.clear();
    return v;
}

// Positive when b lies counter-clockwise of a: (1, 0) with (0, 1) gives 1. The sign decides
// winding, turns and inside tests below.
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so that a vertex touching
    // the candidate ear blocks it.
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

} // namespace

std::size_t Shapes::AddRect(DrawList& list, const glm::mat4& model, const Rect& rect, Color32 color) {
    return AddSprite(list, model, rect, kFullUv, color);
}

std::size_t Shapes::AddSprite(DrawList& list, const glm::mat4& model, const Rect& rect, const Rect& uv,
                              Color32 color) {
    auto g = list.Allocate(4, 6);
    // Positions and uvs run through the corners in the same order, starting at (x, y), so uv.y
    // belongs to rect.y.
    const glm::vec2 c[4] = {
        {rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Top()}, {rect.x, rect.Top()}};
    const glm::vec2 t[4] = {{uv.x, uv.y}, {uv.Right(), uv.y}, {uv.Right(), uv.Top()}, {uv.x, uv.Top()}};
    for (int i = 0; i < 4; ++i)
        g.vertices[i] = Vertex{Transform(model, {c[i], 0.0f}), t[i], color};
    // Both triangles share the diagonal from corner 0 to corner 2.
    const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        g.indices[i] = g.baseVertex + idx[i];
    return 2;
}

std::size_t Shapes::AddRoundedRect(DrawList& list, const glm::mat4& model, const Rect& rect, float radius,
                                   int segments, Color32 color) {
    // Half the shorter side is the most a radius can be before opposite arcs cross: a 10 by 4 rect
    // asked for 3 gets 2.
    radius = std::min(radius, 0.5f * std::min(std::fabs(rect.width), std::fabs(rect.height)));
    // Written as a negation so that a NaN radius also ends up as a plain rectangle.
    if (!(radius > 0.0f)) return AddRect(list, model, rect, color);
    // At least one step per corner, which also keeps the division below from being by zero; one
    // step cuts the corner straight.
    segments = std::max(segments, 1);
    auto& ring = ScratchPoints();
    // Corners counter-clockwise from bottom-right, each arc from its start angle over 90 degrees.
    const glm::vec2 centers[4] = {{rect.Right() - radius, rect.y + radius},
                                  {rect.Right() - radius, rect.Top() - radius},
                                  {rect.x + radius, rect.Top() - radius},
                                  {rect.x + radius, rect.y + radius}};
    // Arcs start at -90, 0, 90 and 180 degrees, and both ends of an arc are included. The gap from
    // one arc's end to the next one's start forms the straight side. Four segments give 4 * 5 = 20
    // points and as many triangles.
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -0.5f * kPi + corner * 0.5f * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float a = start + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            ring.push_back(centers[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    const glm::vec2 center{rect.x + 0.5f * rect.width, rect.y + 0.5f * rect.height};
    return Fan(list, model, center, ring, true, rect, kFullUv, color);
}

std::size_t Shapes::AddEllipse(DrawList& list, const glm::mat4& model, glm::vec2 center, glm::vec2 radii,
                               int segments, Color32 color) {
    segments = std::max(segments, 3);
    auto& ring = ScratchPoints();
    // Stops short of the full turn: the closed fan joins the last point to the first, and
    // repeating that point would add an empty triangle.
    for (int s = 0; s < segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        ring.push_back(center + glm::vec2(radii.x * std::cos(a), radii.y * std::sin(a)));
    }
    // The box around the ellipse sets the uvs, so a texture spans it from edge to edge and the
    // shape cuts out its middle.
    const Rect bounds{center.x - radii.x, center.y - radii.y, 2.0f * radii.x, 2.0f * radii.y};
    return Fan(list, model, center, ring, true, bounds, kFullUv, color);
}

// Ear clipping: takes a corner whose triangle with its two neighbours holds no other point, emits
// that triangle, removes the corner and repeats until three are left. The unit square (0,0),
// (1,0), (1,1), (0,1) yields 3, 0, 1 and then 1, 2, 3. The results are indices into `points`;
// fewer than three points give none.
void Shapes::TriangulatePolygon(std::span<const glm::vec2> points, std::vector<std::uint32_t>& triangles) {
    triangles.clear();
    if (points.size() < 3) return;
    thread_local std::vector<std::uint32_t> remaining;
    remaining.clear();

    // Adds up twice the signed area. Its sign is all that is used: positive means
    // counter-clockwise.
    float area2 = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i)
        area2 += Cross(points[i], points[(i + 1) % points.size()]);
    // Work counter-clockwise whatever the input winding.
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A clockwise outline is listed backwards, so below a positive turn means a convex corner.
        // The stored values remain indices into the caller's order.
        remaining.push_back(static_cast<std::uint32_t>(area2 >= 0.0f ? i : points.size() - 1 - i));
    }
    // Each triangle uses up one corner and the last takes three, so n points give at most n - 2.
    triangles.reserve((points.size() - 2) * 3);
    auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    };

    std::size_t i = 0;
    std::size_t sinceLastEar = 0;
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        // Adding n before taking 1 keeps the unsigned index from wrapping when i is 0.
        const std::uint32_t ia = remaining[(i + n - 1) % n], ib = remaining[i % n],
                            ic = remaining[(i + 1) % n];
        const glm::vec2 a = points[ia], b = points[ib], c = points[ic];
        const float turn = Cross(b - a, c - b);
        bool ear = false;
        if (turn == 0.0f) {
            // Collinear (or repeated) vertex: drop it without a triangle.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % n));
            // Removing a corner changes its neighbours' angles, so the lap count starts again. `i`
            // stays and now refers to the corner that followed.
            sinceLastEar = 0;
            continue;
        }
        if (turn > 0.0f) {
            ear = true;
            for (std::uint32_t k : remaining) {
                if (k == ia || k == ib || k == ic) continue;
                // An outline may pass through the same place twice under different indices. Such a
                // twin of a corner would count as inside and block the ear.
                if (points[k] == a || points[k] == b || points[k] == c) continue;
                if (InTriangle(points[k], a, b, c)) {
                    ear = false;
                    break;
                }
            }
        }
        // A full lap without an ear means the outline crosses itself: clip anyway so the
        // loop always ends.
        if (ear || sinceLastEar > n) {
            emit(ia, ib, ic);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % n));
            sinceLastEar = 0;
            // Brings i back into the shortened list. n is at least 4 here, so the divisor is never
            // zero.
            i = i % (n - 1);
        } else {
            ++i;
            ++sinceLastEar;
        }
    }
    // Dropping collinear corners can leave three points on one line; they make no triangle.
    if (remaining.size() == 3 && Cross(points[remaining[1]] - points[remaining[0]],
                                       points[remaining[2]] - points[remaining[1]]) != 0.0f) {
        emit(remaining[0], remaining[1], remaining[2]);
    }
}

// Draws points with ready-made indices, so a triangulation can be kept and used again. Each index
// must be below points.size(); this is not checked here. The uvs stretch the full texture over the
// points' bounding box.
std::size_t Shapes::AddTriangles(DrawList& list, const glm::mat4& model, std::span<const glm::vec2> points,
                                 std::span<const std::uint32_t> triangles, Color32 color) {
    if (points.size() < 3 || triangles.empty()) return 0;
    glm::vec2 lo = points[0], hi = points[0];
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Rect bounds{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    auto g = list.Allocate(static_cast<std::uint32_t>(points.size()),
                           static_cast<std::uint32_t>(triangles.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        g.vertices[i] = Vertex{Transform(model, {points[i], 0.0f}), UvIn(bounds, kFullUv, points[i]), color};
    }
    for (std::size_t i = 0; i < triangles.size(); ++i)
        g.indices[i] = g.baseVertex + triangles[i];
    return triangles.size() / 3;
}

std::size_t Shapes::AddPolygon(DrawList& list, const glm::mat4& model, std::span<const glm::vec2> points,
                               Color32 color) {
    thread_local std::vector<std::uint32_t> triangles;
    // Fewer than three points leave the list empty, and AddTriangles then returns 0.
    TriangulatePolygon(points, triangles);
    return AddTriangles(list, model, points, triangles, color);
}

// Offsets the line by half its width to either side and lays a quad along each segment, with joins
// between. Directions and widths are worked out in x and y; z is just carried along.
std::size_t Shapes::AddPolyline(DrawList& list, const glm::mat4& model, std::span<const glm::vec3> input,
                                float width, Color32 color, LineJoin join, bool closed) {
    thread_local std::vector<glm::vec3> pts;
    pts.clear();
    for (const glm::vec3& p : input) {
        // Points that coincide in x and y are dropped, even if z differs: normalizing a segment
        // without length would give NaN normals.
        if (pts.empty() || glm::distance(glm::vec2(pts.back()), glm::vec2(p)) > 1e-6f) pts.push_back(p);
    }
    // A closed line whose last point repeats the first would otherwise get a closing segment
    // without length.
    if (closed && pts.size() > 2 && glm::distance(glm::vec2(pts.front()), glm::vec2(pts.back())) <= 1e-6f) {
        pts.pop_back();
    }
    if (pts.size() < 2 || !(width > 0.0f)) return 0;
    // Two points cannot enclose anything; closing them would run back over the same segment.
    if (pts.size() < 3) closed = false;

    const float hw = 0.5f * width;
    const std::size_t n = pts.size();
    // A closed line has one more segment, from the last point to the first; normalOf wraps its
    // index for it.
    const std::size_t segs = closed ? n : n - 1;
    auto normalOf = [&](std::size_t s) {
        glm::vec2 d = glm::normalize(glm::vec2(pts[(s + 1) % n]) - glm::vec2(pts[s]));
        // The direction turned a quarter counter-clockwise, so it points to the left of travel:
        // (1, 0) gives (0, 1).
        return glm::vec2(-d.y, d.x);
    };

    // Worst case per point: two pairs and a centre, two join triangles plus the segment quad.
    auto g = list.Allocate(static_cast<std::uint32_t>(n * 5), static_cast<std::uint32_t>(n * 9));
    // Counts of what is really written; the difference from the reserved sizes is given back at
    // the end.
    std::uint32_t nv = 0;
    std::size_t ni = 0;
    auto vert = [&](glm::vec3 p) {
        // uv.y is 1 on the left edge and 0 on the right (a gradient across the line).
        g.vertices[nv] = Vertex{Transform(model, p), {0.0f, 0.0f}, color};
        return nv++;
    };
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        g.indices[ni++] = g.baseVertex + a;
        g.indices[ni++] = g.baseVertex + b;
        g.indices[ni++] = g.baseVertex + c;
    };
    struct Pair {
        std::uint32_t left, right;
    };
    // `off` must point to the left of travel, since the +off side becomes the left edge and gets
    // uv.y 1.
    auto pair = [&](glm::vec3 p, glm::vec2 off) {
        Pair pr{vert(p + glm::vec3(off, 0.0f)), vert(p - glm::vec3(off, 0.0f))};
        g.vertices[pr.left].uv = {0.0f, 1.0f};
        return pr;
    };
    auto quad = [&](Pair a, Pair b) {
        tri(a.left, a.right, b.right);
        tri(a.left, b.right, b.left);
    };
    // The join at point i: `in` ends the incoming segment, `out` starts the outgoing one.
    auto joint = [&](std::size_t i, Pair& in, Pair& out) {
        // Normals of the segments before and after the point. For point 0 of a closed line the one
        // before is segment n - 1.
        const glm::vec2 n0 = normalOf((i + n - 1) % n), n1 = normalOf(i);
        const glm::vec2 m = n0 + n1;
        const float mlen = glm::length(m);
        // The cosine of half the turn. A right angle gives 0.707, so the mitred edge lies hw /
        // 0.707 = 1.41 hw from the point. When the line doubles back the normals cancel, and 0
        // sends it to the wedge instead of dividing by zero.
        const float cosHalf = mlen > 1e-6f ? glm::dot(m / mlen, n1) : 0.0f;
        // Both segments share one pair here, so no gap opens and no wedge is needed. Turns of 120
        // degrees or more fail the test and get the wedge even with Miter.
        if (join == LineJoin::Miter && cosHalf > 0.5f) { // miter no longer than twice the width
            in = out = pair(pts[i], (m / mlen) * (hw / cosHalf));
            return;
        }
        in = pair(pts[i], n0 * hw);
        out = pair(pts[i], n1 * hw);
        const std::uint32_t c = vert(pts[i]);
        // Fill the wedge on the outer side of the turn.
        const glm::vec2 d0 = glm::vec2(pts[i]) - glm::vec2(pts[(i + n - 1) % n]);
        const glm::vec2 d1 = glm::vec2(pts[(i + 1) % n]) - glm::vec2(pts[i]);
        // The outer edges part on the side away from the turn. The two branches order their
        // corners differently so that both wedges wind counter-clockwise.
        if (Cross(d0, d1) > 0.0f) {
            tri(c, in.right, out.right); // left turn: the right side opens
        } else {
            tri(c, out.left, in.left);
        }
    };

    Pair first{}, prev{};
    Pair closeIn{};
    if (closed) {
        // Point 0 is joined once: `first` starts the first segment, and closeIn is kept for the
        // segment that comes back to it.
        joint(0, closeIn, first);
    } else {
        // An open end is cut square at the point, without a cap.
        first = pair(pts[0], normalOf(0) * hw);
    }
    prev = first;
    for (std::size_t i = 1; i < n; ++i) {
        Pair in{}, out{};
        if (!closed && i == n - 1) {
            in = pair(pts[i], normalOf(segs - 1) * hw);
            quad(prev, in);
            break;
        }
        joint(i, in, out);
        quad(prev, in);
        prev = out;
    }
    if (closed) quad(prev, closeIn);

    // Two points reserve 10 vertices and 18 indices but use 4 and 6, so 6 and 12 go back. No other
    // allocation is made in between, so the unused tail is this call's own.
    list.GiveBack(static_cast<std::uint32_t>(n * 5) - nv, static_cast<std::uint32_t>(n * 9 - ni));
    return ni / 3;
}

std::size_t Shapes::AddFilledImage(DrawList& list, const glm::mat4& model, const Rect& rect, const Rect& uv,
                                   Color32 color, FillMethod method, FillOrigin origin, float amount,
                                   bool clockwise) {
    amount = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f; // NaN counts as empty
    if (amount <= 0.0f) return 0;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        // Straight fills cut the rect and its uvs together, so the picture is uncovered rather
        // than squeezed. With a rect from 0 to 100, a quarter filled from the right covers 75 to
        // 100 and the last quarter of the uvs. Origins other than Right start at the left, and
        // those other than Top at the bottom.
        Rect part = rect;
        if (method == FillMethod::Horizontal) {
            part.width = rect.width * amount;
            if (origin == FillOrigin::Right) part.x = rect.Right() - part.width;
        } else {
            part.height = rect.height * amount;
            if (origin == FillOrigin::Top) part.y = rect.Top() - part.height;
        }
        const glm::vec2 uv0 = UvIn(rect, uv, {part.x, part.y});
        const glm::vec2 uv1 = UvIn(rect, uv, {part.Right(), part.Top()});
        return AddSprite(list, model, part, Rect{uv0.x, uv0.y, uv1.x - uv0.x, uv1.y - uv0.y}, color);
    }

    // Radial: angles are measured on the rect mapped to the square [-1, 1]^2, so the corners
    // sit at exact eighths of a turn and the fill reaches them at amounts 1/8, 3/8, ...
    float startTurn = 0.0f; // clockwise from the top
    switch (origin) {
    case FillOrigin::Top:
        startTurn = 0.0f;
        break;
    case FillOrigin::Right:
        startTurn = 0.25f;
        break;
    case FillOrigin::Bottom:
        startTurn = 0.5f;
        break;
    case FillOrigin::Left:
        startTurn = 0.75f;
        break;
    }
    const float dir = clockwise ? 1.0f : -1.0f;
    const glm::vec2 center{rect.x + 0.5f * rect.width, rect.y + 0.5f * rect.height};
    // Finds where a ray leaves the rect after `turn` of a full turn from the start side. Sine goes
    // to x and cosine to y, so zero points up and angles grow clockwise. Dividing by the larger
    // part pushes the point out to the square's edge: an eighth from the top gives (0.707, 0.707),
    // then (1, 1), the corner.
    auto boundary = [&](float turn) {
        const float a = 2.0f * kPi * (startTurn + dir * turn);
        glm::vec2 d{std::sin(a), std::cos(a)};
        d /= std::max(std::fabs(d.x), std::fabs(d.y));
        return center + glm::vec2(d.x * 0.5f * rect.width, d.y * 0.5f * rect.height);
    };
    auto& ring = ScratchPoints();
    ring.push_back(boundary(0.0f));
    // Corners lie at odd eighths of a turn from the top; every start side is a quarter turn
    // from the top, so the first corner is always an eighth of a turn after the start.
    const float cornerTurn = 0.125f;
    // Each corner passed needs its own point, or the fan would cut it off. Half a turn passes
    // those at 0.125 and 0.375, making four points and three triangles. The small margin skips a
    // corner that the end point is about to land on.
    for (float t = cornerTurn; t < amount - 1e-6f; t += 0.25f)
        ring.push_back(boundary(t));
    ring.push_back(boundary(amount));
    // The ring stays open: its ends meet at the centre, and at a full turn the last point already
    // lies on the first.
    return Fan(list, model, center, ring, false, rect, uv, color);
}

namespace {

// Outlines run counter-clockwise around the origin inside a square of side 1. Any new shape must
// be visible from the origin along its whole edge, because it is filled as a fan from there.
std::vector<glm::vec2> MakeOutline(ParticleShape shape) {
    std::vector<glm::vec2> ring;
    switch (shape) {
    case ParticleShape::Square:
        ring = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        break;
    case ParticleShape::Circle:
        for (int i = 0; i < 20; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 20.0f;
            ring.push_back(0.5f * glm::vec2(std::cos(a), std::sin(a)));
        }
        break;
    case ParticleShape::Star:
        // Five points, the first straight up; the inner corners at 0.45 of the tips keep it chubby
        // enough to read at a few pixels.
        for (int i = 0; i < 10; ++i) {
            // Steps of 36 degrees from straight up; even steps are tips at 0.5 and odd ones inner
            // corners at 0.45 * 0.5 = 0.225.
            const float a = kPi / 2.0f + kPi * static_cast<float>(i) / 5.0f;
            ring.push_back((i % 2 ? 0.225f : 0.5f) * glm::vec2(std::cos(a), std::sin(a)));
        }
        break;
    case ParticleShape::Heart:
        // The classic heart curve (16 sin^3 t, 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t), scaled into the
        // quad and centred on its bounds; from that centre every ray leaves it once, so a fan fills it.
        // Walked with t falling, which goes round counter-clockwise.
        for (int i = 0; i < 32; ++i) {
            const float t = -2.0f * kPi * static_cast<float>(i) / 32.0f;
            const float x = 16.0f * std::pow(std::sin(t), 3.0f);
            const float y =
                13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
            // The lowest point, at half a turn, has y = -17, which becomes (-17 + 2.6) / 34 =
            // -0.42; the widest x is 16 / 34 = 0.47. Both stay within the half-unit limits.
            ring.push_back(glm::vec2(x, y + 2.6f) / 34.0f);
        }
        break;
    }
    return ring;
}

} // namespace

std::span<const glm::vec2> Shapes::ParticleOutline(ParticleShape shape) {
    // Built once, on the first call, and kept until the program ends, so the returned spans stay
    // valid. The order must match the enumerators' values, since the shape is used as the index.
    static const std::vector<glm::vec2> outlines[] = {
        MakeOutline(ParticleShape::Square), MakeOutline(ParticleShape::Circle),
        MakeOutline(ParticleShape::Star), MakeOutline(ParticleShape::Heart)};
    const auto i = static_cast<std::size_t>(shape);
    // A value outside the list falls back to the square.
    return i < std::size(outlines) ? std::span<const glm::vec2>(outlines[i])
                                   : std::span<const glm::vec2>(outlines[0]);
}

// Places each particle on the plane spanned by `right` and `up`, turned by its rotation and scaled
// by its size, before the model matrix applies. Passing the camera's axes makes particles face it.
std::size_t Shapes::AddParticles(DrawList& list, const glm::mat4& model, std::span<const Particle> particles,
                                 const Rect& uv, glm::vec3 right, glm::vec3 up, ParticleShape shape) {
    if (particles.empty()) return 0;
    if (shape != ParticleShape::Square) {
        const std::span<const glm::vec2> ring = ParticleOutline(shape);
        const std::size_t n = ring.size();
        // One allocation holds all the particles, each with a centre and n outline points. A
        // hundred 20-point circles take 2100 vertices and 6000 indices.
        auto g = list.Allocate(static_cast<std::uint32_t>(particles.size() * (n + 1)),
                               static_cast<std::uint32_t>(particles.size() * n * 3));
        const Rect quad{-0.5f, -0.5f, 1.0f, 1.0f};
        for (std::size_t p = 0; p < particles.size(); ++p) {
            const Particle& pt = particles[p];
            const float c = std::cos(pt.rotation), s = std::sin(pt.rotation);
            auto place = [&](glm::vec2 k) {
                // Turns the point counter-clockwise by the rotation, in radians. The uv below
                // comes from the unturned point, so the texture turns with the particle.
                const glm::vec2 r{k.x * c - k.y * s, k.x * s + k.y * c};
                return Vertex{Transform(model, pt.position + (right * r.x + up * r.y) * pt.size),
                              UvIn(quad, uv, k), pt.color};
            };
            Vertex* v = g.vertices + p * (n + 1);
            v[0] = place({0.0f, 0.0f});
            for (std::size_t k = 0; k < n; ++k)
                v[k + 1] = place(ring[k]);
            // The particle's first vertex, its fan centre, counted from the start of the list.
            const std::uint32_t b = g.baseVertex + static_cast<std::uint32_t>(p * (n + 1));
            std::uint32_t* idx = g.indices + p * n * 3;
            for (std::size_t k = 0; k < n; ++k) {
                idx[k * 3] = b;
                idx[k * 3 + 1] = b + 1 + static_cast<std::uint32_t>(k);
                idx[k * 3 + 2] = b + 1 + static_cast<std::uint32_t>((k + 1) % n);
            }
        }
        return particles.size() * n;
    }
    // Squares skip the centre point: four vertices and two triangles each, where a fan would take
    // five and four.
    auto g = list.Allocate(static_cast<std::uint32_t>(particles.size() * 4),
                           static_cast<std::uint32_t>(particles.size() * 6));
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.Right(), uv.y}, {uv.Right(), uv.Top()}, {uv.x, uv.Top()}};
    for (std::size_t p = 0; p < particles.size(); ++p) {
        const Particle& pt = particles[p];
        const float c = std::cos(pt.rotation), s = std::sin(pt.rotation);
        for (int k = 0; k < 4; ++k) {
            // The same turn as for the outlined shapes; the uvs are fixed per corner, so they need
            // no mapping.
            const glm::vec2 r{corners[k].x * c - corners[k].y * s, corners[k].x * s + corners[k].y * c};
            const glm::vec3 pos = pt.position + (right * r.x + up * r.y) * pt.size;
            g.vertices[p * 4 + k] = Vertex{Transform(model, pos), uvs[k], pt.color};
        }
        const std::uint32_t b = g.baseVertex + static_cast<std::uint32_t>(p * 4);
        const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k)
            g.indices[p * 6 + k] = b + idx[k];
    }
    return particles.size() * 2;
}

} // namespace engine::gfx
