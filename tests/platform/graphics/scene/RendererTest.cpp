// Renderers: bounds, blend shapes, lines, particles, materials, textures and their scene fields.
#include <algorithm>
#include <cmath>

#include "SceneFixture.h"
#include "platform/core/ContentError.h"
#include "platform/core/Resources.h"
#include "platform/graphics/model/Shapes.h"
#include "platform/graphics/scene/LineRenderer.h"
#include "platform/graphics/scene/Material.h"
#include "platform/graphics/scene/Mesh.h"
#include "platform/graphics/scene/ParticleSystem.h"
#include "platform/graphics/scene/RenderView.h"
#include "platform/graphics/scene/ShapeRenderer.h"
#include "platform/graphics/scene/SkinnedMeshRenderer.h"
#include "platform/graphics/scene/SpriteRenderer.h"
#include "platform/graphics/scene/Texture.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/JsonReader.h"

using namespace engine;
using scene_test::ExpectVec;

namespace {

// Checks the scene renderers in two ways: by reading what a component computes (vertices, bounds,
// particles), and by rendering a frame and inspecting the draw list and the null device's
// counters. The runtime, pipeline and device come from the scene fixture, and tests that call
// pipeline.Render() place a main camera first. Particle tests move time forward with StepSeconds
// between reads, so the order of Play, step and read matters. Two helpers are shared: a small rope
// mesh with two blend shapes, and a reader that samples colours from the last draw list.
class RendererTest : public scene_test::SceneFixture {
protected:
    // A rope of three points hanging down; blend shape 0 stretches it to twice its length.
    std::shared_ptr<Mesh> Rope() {
        // The deltas below are added to these rest points. At full weight "Stretched" takes the
        // last point from y -2 to -4. The width of 0.1 is what adds 0.05 around the points in the
        // bounds.
        auto m = std::make_shared<Mesh>(Mesh::Polyline({{0, 0, 0}, {0, -1, 0}, {0, -2, 0}}, 0.1f));
        m->AddBlendShape("Stretched", {{0, 0, 0}, {0, -1, 0}, {0, -2, 0}});
        m->AddBlendShape("Sideways", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        return m;
    }
    // Vertex colours drawn last frame, in draw order (one entry per draw command's first vertex).
    std::vector<gfx::Color32> DrawnColors() const {
        std::vector<gfx::Color32> out;
        const auto& list = pipeline.drawList();
        for (const auto& c : list.Commands())
            if (c.type == gfx::CommandType::Draw) {
                // Samples the first index of each group of six, the size of a quad made of two
                // triangles. Two quads batched into one command of 12 indices therefore give the
                // same two entries as two commands of 6. A shape with more than six indices gives
                // more than one entry.
                for (uint32_t i = 0; i < c.indexCount; i += 6)
                    out.push_back(list.Vertices()[list.Indices()[c.firstIndex + i]].color);
            }
        return out;
    }
};

TEST_F(RendererTest, BlendShapeWeightsMoveVerticesLinearly) {
    auto* smr = Create("Rope")->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(Rope());
    // Expected positions of the last rope point, which rests at (0, -2, 0). For weights 100 and 50
    // it gains all of (0, -2, 0) and half of (2, 0, 0), giving (1, -4, 0). The weights 150 and -20
    // act as 100 and 0.
    const struct {
        float stretch, sideways;
        glm::vec3 last;
    } cases[] = {{0, 0, {0, -2, 0}},
                 {100, 0, {0, -4, 0}},
                 {50, 0, {0, -3, 0}},
                 {100, 50, {1, -4, 0}},
                 {150, -20, {0, -4, 0}} /* clamped to 0..100 */};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stretch << " " << c.sideways);
        smr->SetBlendShapeWeight(0, c.stretch);
        smr->SetBlendShapeWeight(1, c.sideways);
        ExpectVec(smr->vertices()[2], c.last);
        EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(0), std::clamp(c.stretch, 0.0f, 100.0f));
    }
    // The snap: from fully applied back to rest, every step in between.
    for (float w = 100.0f; w >= 0.0f; w -= 25.0f) {
        smr->SetBlendShapeWeight(0, w);
        smr->SetBlendShapeWeight(1, 0);
        EXPECT_NEAR(smr->vertices()[1].y, -1.0f - w / 100.0f, 1e-5f);
        // The bounds must be recomputed from the blended points, not kept from the rest pose, and
        // include half the line width.
        EXPECT_NEAR(smr->bounds().min().y, -2.0f - 2.0f * w / 100.0f - 0.05f, 1e-4f);
    }
    // An index the mesh does not have is reported and changes nothing.
    smr->SetBlendShapeWeight(5, 100);
    // Rope() has shapes 0 and 1, hence the "of 2" in the message. Reading an index outside that
    // range gives 0 instead of failing.
    EXPECT_TRUE(LogContains("blend shape 5 of 2 ignored"));
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(-1), 0.0f);
}

TEST_F(RendererTest, DrawnMeshesCarryTheBlendedVertices) {
    MainCamera({0, 0, -10});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 2};
    // Only the third vertex has a delta, so the second one serves as a check that the others stay
    // put.
    mesh->AddBlendShape("Tall", {{0, 0, 0}, {0, 0, 0}, {0, 3, 0}});
    GameObject* go = Create("Sail");
    go->transform()->SetPosition({2, 0, 0});
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(mesh);
    // The weight goes up and then back down, so blending on top of the previous frame's result
    // instead of the rest pose would fail at 50.
    for (float w : {0.0f, 100.0f, 50.0f}) {
        SCOPED_TRACE(w);
        smr->SetBlendShapeWeight(0, w);
        pipeline.Render();
        const auto verts = pipeline.drawList().Vertices();
        ASSERT_EQ(verts.size(), 3u);
        // Drawn positions are in world space: the object's x of 2 is added, and at weight 50 the
        // tip is at y 1 + 1.5 = 2.5.
        ExpectVec(verts[2].position, {2, 1 + 3 * w / 100.0f, 0});
        ExpectVec(verts[1].position, {3, 0, 0});
        EXPECT_EQ(device.LastFrame().triangles, 1u);
    }
}

TEST_F(RendererTest, MeshAssetsAreCheckedWhenRead) {
    // The second argument is the name under which the asset is read; the failures below must carry
    // it in their message.
    auto ok = ReadDataAsset<Mesh>(ValueOf(nlohmann::json::parse(R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],
        "triangles":[0,1,2],"blendShapes":[{"name":"Up","deltaVertices":[[0,1,0],[0,1,0],[0,1,0]]}]})")),
                                  "Meshes/Tri.json");
    EXPECT_EQ(ok->GetBlendShapeIndex("Up"), 0);
    EXPECT_FALSE(ok->isPolyline());
    // In order: one delta for two vertices, a triangle index of 3 when the last vertex is 2, an
    // index count that is not a multiple of three, and a key the mesh format does not know.
    const char* bad[] = {
        R"({"vertices":[[0,0,0],[1,0,0]],"blendShapes":[{"name":"Up","deltaVertices":[[0,1,0]]}]})",
        R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,3]})",
        R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1]})",
        R"({"vertices":[[0,0,0]],"colour":[1,1,1]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            ReadDataAsset<Mesh>(ValueOf(nlohmann::json::parse(text)), "Meshes/Bad.json");
            // Reached only if the read did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Meshes/Bad.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(RendererTest, LineBoundsCoverThePointsAndHalfTheWidth) {
    GameObject* go = Create("Stroke");
    go->transform()->SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->startWidth = 0.2f;
    line->endWidth = 0.4f;
    line->SetPositionCount(3);
    line->SetPosition(0, {1, 2, 10});
    line->SetPosition(1, {-3, 5, 10});
    line->SetPosition(2, {2, -1, 12});
    Bounds b = line->bounds();
    // Half of the wider end, 0.4 / 2 = 0.2, is added on all three axes: x from -3 to -3.2, y from
    // -1 to -1.2, z from 10 to 9.8. The object's x of 10 plays no part while the points are in
    // world space.
    ExpectVec(b.min(), {-3.2f, -1.2f, 9.8f});
    ExpectVec(b.max(), {2.2f, 5.2f, 12.2f});

    // In local space the points move with the object.
    line->useWorldSpace = false;
    b = line->bounds();
    // The same box shifted by the object's position: -3.2 + 10 = 6.8 on x.
    ExpectVec(b.min(), {6.8f, -1.2f, 9.8f});

    // Growing keeps the points set so far; out-of-range writes are reported, not made.
    line->SetPositionCount(4);
    ExpectVec(line->GetPosition(1), {-3, 5, 10});
    // Points gained by growing start at zero.
    ExpectVec(line->GetPosition(3), {0, 0, 0});
    line->SetPosition(4, {100, 100, 100});
    EXPECT_TRUE(LogContains("SetPosition index 4"));
    // With four points the last valid index is 3. Had the write to index 4 been made, x would
    // reach about 110; the real maximum is 2 + 10 + 0.2 = 12.2.
    EXPECT_LT(line->bounds().max().x, 50.0f);
}

TEST_F(RendererTest, LinesFacingTheCameraAreDrawnAsStrips) {
    MainCamera();
    auto* line = Create("Stroke")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 10});
    line->SetPosition(1, {1, 0, 10});
    line->SetPosition(2, {1, 1, 10});
    pipeline.Render();
    // Three points make two segments of two triangles each. The check is a minimum, so extra
    // triangles at joins or ends are allowed.
    EXPECT_GE(device.Pass("Transparent").triangles, 4u);
    // The strip lies at the points' depth, around them.
    for (const auto& v : pipeline.drawList().Vertices()) {
        EXPECT_NEAR(v.position.z, 10.0f, 1e-3f);
        EXPECT_GT(v.position.x, -0.2f);
        EXPECT_LT(v.position.y, 1.2f);
    }
}

TEST_F(RendererTest, ShapeBoundsFollowTheTransform) {
    GameObject* go = Create("Door");
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetEulerAngles({0, 0, 90});
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->size = {2, 4};
    Bounds b = shape->bounds();
    ExpectVec(b.center(), {1, 2, 3});
    // The quarter turn about z swaps width and height, so a 2 by 4 shape covers 4 by 2. The shape
    // is flat, hence a depth of 0.
    ExpectVec(b.size(), {4, 2, 0});

    shape->shape = ShapeType::Polygon;
    shape->points = {{0, 0}, {3, 0}, {0, 1}};
    // The turn is undone so the corners can be read off directly: the points span 3 by 1 from the
    // object's position (1, 2, 3), which puts the maximum at (4, 3, 3). For a polygon the bounds
    // follow the points, not the size set earlier.
    go->transform()->SetEulerAngles({0, 0, 0});
    b = shape->bounds();
    ExpectVec(b.min(), {1, 2, 3});
    ExpectVec(b.max(), {4, 3, 3});
}

TEST_F(RendererTest, APolygonIsCutOnceAndAgainWhenItsPointsChange) {
    auto* shape = Create("Star")->AddComponent<ShapeRenderer>();
    shape->shape = ShapeType::Polygon;
    const std::vector<std::vector<glm::vec2>> outlines = {
        {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}},          // concave: one notch
        {{0, 0}, {2, -1}, {4, 0}, {3, 2}, {4, 4}, {0, 4}}, // another, drawn in code later
    };
    RenderView view;
    // The same component goes through both outlines, so triangles kept from the first one would
    // show up as wrong indices for the second.
    for (const auto& outline : outlines) {
        shape->points = outline;
        // The second pass draws with unchanged points and must give the same result as the first.
        for (int frame = 0; frame < 2; ++frame) {
            gfx::DrawList drawn, expected;
            shape->Draw(drawn, view);
            // The reference is cut afresh from the current outline for each comparison. The
            // identity matrix matches the object, which was never moved.
            gfx::Shapes::AddPolygon(expected, glm::mat4(1.0f), outline, gfx::Color32{255, 255, 255, 255});
            // The sizes must agree before std::equal runs, because it reads as many expected
            // indices as were drawn.
            ASSERT_EQ(drawn.Indices().size(), expected.Indices().size());
            EXPECT_TRUE(
                std::equal(drawn.Indices().begin(), drawn.Indices().end(), expected.Indices().begin()))
                << "the triangles of the outline drawn now";
            ASSERT_EQ(drawn.Vertices().size(), outline.size());
            for (std::size_t i = 0; i < outline.size(); ++i)
                EXPECT_EQ(glm::vec2(drawn.Vertices()[i].position), outline[i]);
        }
    }
}

TEST_F(RendererTest, ParticlesBurstAgeAndDie) {
    GameObject* go = Create("Sparkle");
    go->transform()->SetPosition({0, 1, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 20;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 4.0f;
    ps->angle = 25.0f;
    // With no radius the particles all start exactly at the object's position, which the start
    // position check relies on.
    ps->radius = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->startColor = {1, 1, 1, 1};
    ps->endColor = {1, 0, 0, 0};
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // The burst exists as soon as Play returns; no frame has to pass.
    ASSERT_EQ(ps->particleCount(), 20);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.startVelocity), 4.0f, 1e-4f);
        const float cosToForward = glm::dot(glm::normalize(p.startVelocity), glm::vec3(0, 0, 1));
        // The cone opens along +z. A direction within 25 degrees of that axis has a dot product of
        // at least cos 25, about 0.906.
        EXPECT_GE(cosToForward, std::cos(glm::radians(25.0f)) - 1e-5f);
        ExpectVec(p.startPosition, {0, 1, 0});
    }

    // Half a second of frames: everything aged, fallen under gravity and half faded.
    StepSeconds(0.5f);
    ASSERT_EQ(ps->particleCount(), 20);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.age, 0.5f, 1e-3f);
        // The expected position is the closed formula from start values and age, not a sum over
        // frames. At age 0.5 gravity accounts for 0.5 * 9.81 * 0.25, about 1.23 units of fall.
        const glm::vec3 expected =
            p.startPosition + p.startVelocity * p.age + 0.5f * glm::vec3(0, -9.81f, 0) * p.age * p.age;
        ExpectVec(ps->PositionOf(p), expected);
        // Green fades from 1 to 0 over the lifetime. The lifetime is 1 second, so the age is also
        // the faded fraction.
        EXPECT_NEAR(ps->ColorOf(p).g, 1.0f - p.age, 1e-3f);
    }
    EXPECT_TRUE(ps->bounds().Contains(ps->PositionOf(ps->particles()[7])));

    // The total is now 1.1 seconds, past the lifetime of 1. Once the last particle is gone, the
    // system must stop reporting that it plays.
    StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

// A burst in the object's own space goes wherever the object goes; one in world space stays where it was
// made. Both fall world down.
TEST_F(RendererTest, LocalParticlesFollowTheirObjectAndWorldOnesStay) {
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        const bool local = space == ParticleSystem::SimulationSpace::Local;
        SCOPED_TRACE(local ? "local" : "world");
        GameObject* go = Create(local ? "Fuming" : "Left behind");
        go->transform()->SetPosition({0, 1, 0});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->simulationSpace = space;
        ps->burstCount = 5;
        ps->startSpeed = 1.0f;
        ps->radius = 0.0f;
        ps->gravityModifier = 1.0f;
        ps->Play();
        StepSeconds(0.25f);
        std::vector<glm::vec3> before;
        for (const auto& p : ps->particles())
            before.push_back(ps->PositionOf(p));
        // Moved while the particles are alive and with no time passing, so any change in their
        // positions comes from the object alone.
        go->transform()->SetPosition({3, 1, 0});
        for (size_t i = 0; i < before.size(); ++i)
            ExpectVec(ps->PositionOf(ps->particles()[i]),
                      before[i] + (local ? glm::vec3(3, 0, 0) : glm::vec3(0)));
        const auto& p = ps->particles()[0];
        // Takes away the part of the motion due to velocity, and for local particles the object's
        // position after the move. What remains is the start point in world space, or zero for
        // local ones since the radius is 0, plus the gravity term.
        const glm::vec3 fallen =
            ps->PositionOf(p) - (p.startVelocity * p.age + (local ? glm::vec3(3, 1, 0) : glm::vec3(0)));
        ExpectVec(fallen,
                  (local ? glm::vec3(0) : p.startPosition) + 0.5f * glm::vec3(0, -9.81f, 0) * p.age * p.age);
    }
}

TEST_F(RendererTest, TheSameSeedGivesTheSameParticles) {
    auto burst = [&](std::uint32_t seed, ParticleSystem::Shape shape) {
        auto* ps = Create("P")->AddComponent<ParticleSystem>();
        // Seed, shape and count have to be set before Play, because Play makes the burst.
        ps->randomSeed = seed;
        ps->shape = shape;
        ps->burstCount = 8;
        ps->Play();
        return ps;
    };
    for (auto shape : {ParticleSystem::Shape::Cone, ParticleSystem::Shape::Sphere}) {
        ParticleSystem* a = burst(7, shape);
        ParticleSystem* b = burst(7, shape);
        ParticleSystem* c = burst(8, shape);
        for (int i = 0; i < 8; ++i) {
            // A tolerance of 0 asks for identical numbers, not merely close ones.
            ExpectVec(a->particles()[i].startVelocity, b->particles()[i].startVelocity, 0.0f);
            ExpectVec(a->particles()[i].startPosition, b->particles()[i].startPosition, 0.0f);
            // The objects sit at the origin, so the length of a start position is its distance
            // from the emitter. The limit holds for cone and sphere alike.
            EXPECT_LE(glm::length(a->particles()[i].startPosition), a->radius + 1e-4f);
        }
        EXPECT_NE(a->particles()[0].startVelocity, c->particles()[0].startVelocity);
    }
    // The cap holds across bursts; Stop clears at once.
    ParticleSystem* capped = burst(1, ParticleSystem::Shape::Cone);
    // Eight particles are already alive, so the next burst of eight has room for only two.
    capped->maxParticles = 10;
    capped->Play();
    EXPECT_EQ(capped->particleCount(), 10);
    capped->Stop();
    EXPECT_EQ(capped->particleCount(), 0);
    EXPECT_FALSE(capped->isPlaying());
}

TEST_F(RendererTest, MaterialInstanceIsPrivateAndSharedMaterialIsShared) {
    MainCamera({0, 0, -10});
    auto shared = std::make_shared<Material>();
    shared->name = "Skin";
    shared->color = {0, 0, 1, 1};
    auto* a = Create("A")->AddComponent<ShapeRenderer>();
    auto* b = Create("B")->AddComponent<ShapeRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first access makes the copy. Later calls must return the same object, or changes made
    // through this reference would be lost.
    Material& own = a->material();
    EXPECT_TRUE(a->hasMaterialInstance());
    EXPECT_EQ(a->activeMaterial(), &own);
    EXPECT_EQ(&a->material(), &own) << "made once, on first access";
    own.color = {1, 0, 0, 1};
    EXPECT_EQ(shared->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b->activeMaterial(), shared.get());

    pipeline.Render();
    auto colors = DrawnColors();
    ASSERT_EQ(colors.size(), 2u);
    // The entries follow draw order, with the first object's shape before the second's.
    EXPECT_EQ(colors[0], (gfx::Color32{255, 0, 0, 255}));
    EXPECT_EQ(colors[1], (gfx::Color32{0, 0, 255, 255}));

    // Changing the shared material shows on every renderer that has no copy of its own.
    shared->color = {0, 1, 0, 1};
    pipeline.Render();
    colors = DrawnColors();
    EXPECT_EQ(colors[0], (gfx::Color32{255, 0, 0, 255}));
    EXPECT_EQ(colors[1], (gfx::Color32{0, 255, 0, 255}));

    // A new shared material replaces the copy.
    a->SetSharedMaterial(shared);
    // Assigning the very pointer it already had is enough to drop the copy.
    EXPECT_FALSE(a->hasMaterialInstance());
}

// Content on disk: a texture, a material naming it, a rope mesh and a scene using them.
TEST_F(RendererTest, RenderersMaterialsTexturesAndMeshesReadFromContent) {
    const auto root = dataDir() / "content";
    gfx::Image img(4, 2, gfx::Color32{10, 20, 30, 255});
    // The folder has to exist before the image is written into it.
    std::filesystem::create_directories(root / "Textures");
    img.SavePng((root / "Textures" / "Chalk.png").string());
    testing_support::WriteFile(
        root, "Materials/Board.json",
        R"({"color":[1,1,1,1],"mainTexture":"Textures/Chalk","floats":{"_Glow":0.5}})");
    testing_support::WriteFile(root, "Meshes/Rope.json", R"({"vertices":[[0,0,0],[0,-1,0]],"lineWidth":0.1,
        "blendShapes":[{"name":"Stretched","deltaVertices":[[0,0,0],[0,-1,0]]}]})");
    // Has to come before the scene is loaded, since reading its fields loads the assets they name.
    // Those names are relative to this root and leave out the file extension.
    Resources::SetContentRoot(root.string());
    MainCamera({0, 0, -10});
    LoadSceneJson(nlohmann::json::parse(R"({"objects":[
        {"id":"b","name":"Board","components":[{"type":"ShapeRenderer","shape":1,"size":[2,1],"cornerRadius":0.2,
            "sortingOrder":3,"sharedMaterial":"Materials/Board","color":[1,1,1,1]}]},
        {"id":"r","name":"Rope","components":[{"type":"SkinnedMeshRenderer","sharedMesh":"Meshes/Rope",
            "blendShapeWeights":[100]}]},
        {"id":"l","name":"Line","components":[{"type":"LineRenderer","positions":[[0,0,5],[1,1,5]],"startWidth":0.3}]},
        {"id":"s","name":"Sprite","components":[{"type":"SpriteRenderer","sprite":"Textures/Chalk","size":[2,1]}]},
        {"id":"p","name":"Puff","components":[{"type":"ParticleSystem","burstCount":5,"shape":1,"randomSeed":3,"particleShape":3}]}
    ]})"));
    auto* board = rt().Find("Board")->GetComponent<ShapeRenderer>();
    ASSERT_NE(board->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(board->sharedMaterial()->GetFloat("_Glow"), 0.5f);
    ASSERT_NE(board->sharedMaterial()->mainTexture, nullptr);
    EXPECT_EQ(board->sharedMaterial()->mainTexture->width(), 4);
    auto* rope = rt().Find("Rope")->GetComponent<SkinnedMeshRenderer>();
    // The rest point at y -1 plus the full delta of -1, because the scene file sets the weight to
    // 100.
    ExpectVec(rope->vertices()[1], {0, -2, 0});
    auto* puff = rt().Find("Puff")->GetComponent<ParticleSystem>();
    EXPECT_EQ(puff->particleShape, gfx::ParticleShape::Heart);
    // Started by hand so that the system has particles when the frame below is drawn.
    puff->Play();

    pipeline.Render();
    // Texture loaded once for the two users, and drawn.
    EXPECT_EQ(device.TexturesLoaded(), 1u);
    EXPECT_EQ(device.Textures().begin()->second.width, 4);
    EXPECT_EQ(pipeline.lastFrame().opaqueDrawn, 2u);
    // Together with the two opaque ones this makes five, as many as the renderers in the scene.
    EXPECT_EQ(pipeline.lastFrame().transparentDrawn, 3u);

    // Errors name the file and the field.
    const char* bad[][2] = {
        {R"({"type":"ShapeRenderer","shape":9})", "shape"},
        {R"({"type":"ShapeRenderer","sharedMaterial":"Materials/None"})", "sharedMaterial"},
        {R"({"type":"SkinnedMeshRenderer","sharedMesh":"Meshes/Rope","blendShapeWeights":[1,2]})",
         "blendShapeWeights"},
        {R"({"type":"LineRenderer","positions":[[0,0]]})", "positions"},
        {R"({"type":"ParticleSystem","shape":4})", "shape"},
        {R"({"type":"ParticleSystem","particleShape":4})", "particleShape"},
        {R"({"type":"ParticleSystem","simulationSpace":2})", "simulationSpace"},
    };
    // Each component is read alone in a fresh scene, so the error can only come from its own
    // field. Some cases hold numbers outside an enumeration; the mesh case gives two weights to a
    // rope with one blend shape, and the line case gives a point with two coordinates.
    for (auto& [component, field] : bad) {
        SCOPED_TRACE(component);
        auto j = nlohmann::json::parse(R"({"objects":[{"id":"x","name":"Bad","components":[]}]})");
        j["objects"][0]["components"].push_back(nlohmann::json::parse(component));
        try {
            LoadSceneJson(j, "BadScene");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
            // The message must also carry the scene name passed to the loader, so that the file
            // can be found from the error.
            EXPECT_NE(std::string(e.what()).find("BadScene"), std::string::npos) << e.what();
        }
    }
    testing_support::WriteFile(root, "Materials/Odd.json", R"({"shader":"sepia"})");
    // A shader name the material does not know is an error, not a silent fallback.
    EXPECT_THROW(Resources::Load<Material>("Materials/Odd"), ContentError);
    testing_support::WriteFile(root, "Textures/Broken.png", "not a picture");
    try {
        Resources::Load<Texture>("Textures/Broken");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.png"), std::string::npos) << e.what();
    }
    // Loading a missing file directly gives null, while a file that exists but cannot be decoded
    // throws. A scene field that names a missing asset is an error too, as the "Materials/None"
    // case shows.
    EXPECT_EQ(Resources::Load<Texture>("Textures/Missing"), nullptr);
}

TEST_F(RendererTest, AnimatedColourReachesTheDrawnShape) {
    MainCamera({0, 0, -10});
    auto* shape = Create("Cheek")->AddComponent<ShapeRenderer>();
    // Going through Component makes this a run-time lookup, as code that holds only a component
    // pointer would do. It gives null if the renderer does not implement the interface.
    auto* target = dynamic_cast<ColorTarget*>(static_cast<Component*>(shape));
    ASSERT_NE(target, nullptr);
    target->SetAnimatedColor({1, 0.5f, 0, 1});
    EXPECT_EQ(target->GetAnimatedColor(), glm::vec4(1, 0.5f, 0, 1));
    pipeline.Render();
    auto colors = DrawnColors();
    ASSERT_EQ(colors.size(), 1u);
    // 0.5 * 255 is 127.5 and must become 128, so the conversion rounds and does not cut off.
    EXPECT_EQ(colors[0], (gfx::Color32{255, 128, 0, 255}));
}

TEST_F(RendererTest, TexturesGoBackToTheDeviceWhenNothingUsesThem) {
    MainCamera({0, 0, -10});
    auto* sprite = Create("S")->AddComponent<SpriteRenderer>();
    // The component holds the only reference the test keeps, so the reset below leaves the texture
    // without a user here.
    sprite->sprite = Texture::FromImage("Dot", gfx::Image(2, 2, gfx::Color32{255, 255, 255, 255}));
    pipeline.Render();
    ASSERT_EQ(device.Textures().size(), 1u);
    pipeline.Render();
    // This counter adds up uploads over the device's life, whereas Textures() lists those it holds
    // now. A second frame must not raise it.
    EXPECT_EQ(device.TexturesLoaded(), 1u) << "uploaded once";
    sprite->sprite.reset();
    // The release is checked after another frame, not straight after the reset.
    pipeline.Render();
    EXPECT_TRUE(device.Textures().empty());
}

} // namespace
