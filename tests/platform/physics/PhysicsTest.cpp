// Raycasts (nearest hit, distance limit, layer masks, shapes) and collision-begin callbacks.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// Keeps the other object and the contact point of each call as plain copies, so a test can read
// them after the Step() that made them. The object pointer does not keep the object alive; tests
// only compare it with a known address.
class CollisionRecorder : public Behaviour {
public:
    struct Call {
        GameObject* other;
        glm::vec3 point;
    };
    std::vector<Call> calls;
    void OnCollisionEnter(const Collision& c) override { calls.push_back({c.gameObject, c.point}); }
};

class PhysicsTest : public testing_support::RuntimeFixture {
protected:
    PhysicsTest() {
        RegisterPhysicsTypes();
        Physics::Install(rt());
        // One physics step per frame, so each Step() below is exactly one collision check.
        Time::fixedDeltaTime = dt;
        Layers::SetName(8, "Head");
        Layers::SetName(9, "Props");
    }

    SphereCollider* Sphere(const std::string& name, glm::vec3 pos, float radius, int layer = 0) {
        GameObject* go = Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
    // The size is the full edge length: a box of size 1 at the origin has its faces at 0.5 and
    // -0.5.
    BoxCollider* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0) {
        GameObject* go = Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
};

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitWithPointNormalAndDistance) {
    // The far sphere is made first, so a ray that returned the first one created would fail. The
    // surfaces are met at 10 - 1 = 9 and 5 - 0.5 = 4.5.
    SphereCollider* far = Sphere("Far", {0, 0, 10}, 1.0f);
    SphereCollider* near = Sphere("Near", {0, 0, 5}, 0.5f);
    auto hit = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_EQ(hit->gameObject()->name(), "Near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    ExpectVec(hit->point, {0, 0, 4.5f});
    ExpectVec(hit->normal, {0, 0, -1});

    // Everything along the ray, nearest first.
    auto all = Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);
    EXPECT_NEAR(all[1].distance, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, MaxDistanceLimitsTheRay) {
    // The surface lies at 5 - 0.5 = 4.5 and the limit is inclusive: 4.5 hits, 4.4 does not. A
    // negative or NaN limit gives no hit, rather than counting as no limit.
    Sphere("Target", {0, 0, 5}, 0.5f);
    struct Case {
        float maxDistance;
        bool hits;
    } cases[] = {{4.4f, false},  {4.5f, true},          {100.0f, true}, {Physics::Infinity, true},
                 {-1.0f, false}, {std::nanf(""), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        // A longer, not normalised direction measures the same distance.
        EXPECT_EQ(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 3), c.maxDistance).has_value(), c.hits);
    }
}

TEST_F(PhysicsTest, LayerMaskSelectsWhatTheRayCanHit) {
    Sphere("Blocker", {0, 0, 3}, 0.5f, 9);
    Sphere("Head", {0, 0, 8}, 0.5f, 8);
    Sphere("Ignored", {0, 0, 1}, 0.2f, 2); // "Ignore Raycast"
    // Blocker at z 3 hides Head at z 8 whenever both are in the mask, and Ignored at z 1 is
    // nearest of all. So DefaultRaycastLayers must leave out layer 2 to reach Blocker, while
    // AllLayers stops at Ignored. A name without a layer adds nothing, and that mask hits as
    // little as 0 does.
    struct Case {
        int mask;
        const char* expected; // nullptr: no hit
    } cases[] = {
        {Layers::GetMask({"Head"}), "Head"},
        {Layers::GetMask({"Props"}), "Blocker"},
        {Layers::GetMask({"Head", "Props"}), "Blocker"},
        {Physics::DefaultRaycastLayers, "Blocker"},
        {Physics::AllLayers, "Ignored"},
        {0, nullptr},
        {Layers::GetMask({"NoSuchLayer"}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto hit = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->gameObject()->name(), c.expected);
        }
    }
}

TEST_F(PhysicsTest, BoxesHitOnTheirTurnedFaces) {
    BoxCollider* box = Box("Box", {0, 0, 10}, {2, 2, 2});
    box->transform()->SetEulerAngles({0, 45, 0});
    auto hit = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    // Turned 45 degrees, the nearest corner edge is sqrt(2) in front of the centre.
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    // The ray meets the edge where two faces join, and the normal of either would do. Only what
    // both share is checked: level, facing the ray and of length 1.
    EXPECT_NEAR(hit->normal.y, 0.0f, 1e-4f);
    EXPECT_LT(hit->normal.z, 0.0f);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);

    // Scaled object, offset centre: the face moves with both.
    BoxCollider* wall = Box("Wall", {5, 0, 0}, {1, 1, 1});
    // The scale also stretches the offset: the centre moves to z 1 * 4 = 4 and the box spans z 2
    // to 6. With the offset left unscaled it would span -1 to 3, and the ray at z 4 would miss.
    // The near x face stays at 5 - 0.5 = 4.5.
    wall->center = {0, 0, 1};
    wall->transform()->SetLocalScale({1, 1, 4});
    auto side = Physics::Raycast(glm::vec3(0, 0, 4), glm::vec3(1, 0, 0));
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, wall);
    EXPECT_NEAR(side->distance, 4.5f, 1e-4f);
    ExpectVec(side->normal, {-1, 0, 0});
}

TEST_F(PhysicsTest, RaysStartingInsideAShapeDoNotHitIt) {
    // The origin is inside both shapes, and neither may answer, not even with the far side where
    // the ray leaves it. The first hit is then the front of Beyond, at 6 - 1 = 5.
    Sphere("Around", {0, 0, 0}, 2.0f);
    Box("Crate", {0, 0, 0}, {1, 1, 1});
    SphereCollider* beyond = Sphere("Beyond", {0, 0, 6}, 1.0f);
    auto hit = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, beyond);
}

TEST_F(PhysicsTest, DegenerateRaysAndDisabledCollidersHitNothing) {
    SphereCollider* s = Sphere("Target", {0, 0, 5}, 1.0f);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0)));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, std::nanf(""))));
    s->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    s->SetEnabled(true);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    // The check after this hits with the same ray, which shows that the misses came from the
    // switches and not from the setup. No Step() is needed for a switch to count.
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
}

// Shape pairs near the edge of touching; turned boxes must not count as their world-axis boxes.
TEST_F(PhysicsTest, OverlapOfEveryShapePair) {
    SphereCollider* s1 = Sphere("S1", {0, 0, 0}, 1.0f);
    SphereCollider* s2 = Sphere("S2", {0, 0, 0}, 0.5f);
    BoxCollider* b1 = Box("B1", {0, 0, 0}, {2, 2, 2});
    BoxCollider* b2 = Box("B2", {0, 0, 0}, {2, 2, 2});
    // Touching counts: radii 1 and 0.5 meet at 1.5. Off b1's corner, 0.3 on both axes is 0.42
    // away, inside the radius 0.5, while 0.4 gives 0.57. Turned 45 degrees, b1's corner reaches up
    // to 1.41: a sphere at 1.8 goes down to 1.3 and overlaps, one at 1.95 only to 1.45. The turned
    // b2 at 2.3, 2.3 has its near face at 3.25 - 1 = 2.25 along the diagonal, clear of b1's corner
    // at 1.41, though its world-axis box starts at 0.89 and would overlap.
    struct Case {
        const char* what;
        Collider* a; // at the origin, turned by aEuler
        glm::vec3 aEuler;
        Collider* b;
        glm::vec3 bPos;
        glm::vec3 bEuler;
        bool overlap;
    } cases[] = {
        {"spheres touching", s1, {}, s2, {1.5f, 0, 0}, {}, true},
        {"spheres apart", s1, {}, s2, {1.51f, 0, 0}, {}, false},
        {"sphere by a face", b1, {}, s2, {0, 1.49f, 0}, {}, true},
        {"sphere near a corner", b1, {}, s2, {1.3f, 1.3f, 0}, {}, true},
        {"sphere off a corner", b1, {}, s2, {1.4f, 1.4f, 0}, {}, false},
        {"sphere on a turned corner", b1, {0, 0, 45}, s2, {0, 1.8f, 0}, {}, true},
        {"sphere above a turned corner", b1, {0, 0, 45}, s2, {0, 1.95f, 0}, {}, false},
        {"boxes side by side", b1, {}, b2, {1.99f, 0, 0}, {}, true},
        {"boxes apart", b1, {}, b2, {2.01f, 0, 0}, {}, false},
        {"turned box clear of the corner", b1, {}, b2, {2.3f, 2.3f, 0}, {0, 0, 45}, false},
        {"turned box into the face", b1, {}, b2, {2.3f, 0, 0}, {0, 0, 45}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.a->transform()->SetPosition(glm::vec3(0));
        // Set in every case, as the shapes are shared and an earlier case may have left them
        // turned.
        c.a->transform()->SetEulerAngles(c.aEuler);
        c.b->transform()->SetPosition(c.bPos);
        c.b->transform()->SetEulerAngles(c.bEuler);
        // Starts far outside both shapes, so the bounds checks below fail if Overlap() reports
        // true without writing the point.
        glm::vec3 point(100.0f);
        EXPECT_EQ(Physics::Overlap(*c.a, *c.b, &point), c.overlap);
        EXPECT_EQ(Physics::Overlap(*c.b, *c.a), c.overlap);
        if (c.overlap) {
            EXPECT_TRUE(c.a->bounds().Contains(point)) << point.x << "," << point.y;
            EXPECT_TRUE(c.b->bounds().Contains(point)) << point.x << "," << point.y;
        }
        c.a->transform()->SetPosition({50, 0, 0}); // out of the next case's way
        c.b->transform()->SetPosition({-50, 0, 0});
    }
}

// A moving body walks through a static catcher: one call per contact, again only after separating.
TEST_F(PhysicsTest, CollisionBeginsOncePerContact) {
    BoxCollider* catcher = Box("Catcher", {0, 0, 0}, {1, 1, 1});
    auto* catcherLog = catcher->gameObject()->AddComponent<CollisionRecorder>();
    SphereCollider* ball = Sphere("Ball", {3, 0, 0}, 0.5f);
    ball->gameObject()->AddComponent<Rigidbody>();
    auto* ballLog = ball->gameObject()->AddComponent<CollisionRecorder>();
    Transform* bt = ball->transform();

    // Half the box, 0.5, plus the radius, 0.5, puts contact at an x from -1 to 1. The count rises
    // at 1.0, holds through to -0.9 and while apart at -2.0, and rises again at -0.5 for a new
    // contact.
    const struct {
        float x;
        size_t calls;
    } path[] = {{2.0f, 0}, {1.0f, 1}, {0.5f, 1}, {0.0f, 1}, {-0.9f, 1}, {-2.0f, 1}, {-0.5f, 2}, {-0.5f, 2}};
    for (const auto& p : path) {
        SCOPED_TRACE(p.x);
        bt->SetPosition({p.x, 0, 0});
        Step();
        EXPECT_EQ(catcherLog->calls.size(), p.calls);
        EXPECT_EQ(ballLog->calls.size(), p.calls);
    }
    ASSERT_FALSE(catcherLog->calls.empty());
    EXPECT_EQ(catcherLog->calls[0].other, ball->gameObject());
    EXPECT_EQ(ballLog->calls[0].other, catcher->gameObject());
    // Touching at x = 1: the contact lies on the box's face.
    ExpectVec(catcherLog->calls[0].point, {0.5f, 0, 0});
}

TEST_F(PhysicsTest, CollisionNeedsABodyAndReachesOnlyEnabledComponents) {
    SphereCollider* a = Sphere("A", {0, 0, 0}, 1.0f);
    SphereCollider* b = Sphere("B", {5, 0, 0}, 1.0f);
    auto* aLog = a->gameObject()->AddComponent<CollisionRecorder>();
    // A second recorder on the same object, switched off. The first still gets its call, so being
    // enabled counts for each component by itself.
    auto* aOff = a->gameObject()->AddComponent<CollisionRecorder>();
    aOff->SetEnabled(false);
    auto* bLog = b->gameObject()->AddComponent<CollisionRecorder>();

    b->transform()->SetPosition({1.5f, 0, 0});
    Step();
    EXPECT_TRUE(aLog->calls.empty()) << "two static shapes report nothing";

    // A body on a parent counts for the child's collider; the overlap is already there.
    GameObject* holder = Create("Holder");
    holder->AddComponent<Rigidbody>();
    b->transform()->SetParent(holder->transform());
    Step();
    EXPECT_EQ(aLog->calls.size(), 1u);
    EXPECT_EQ(bLog->calls.size(), 1u);
    EXPECT_TRUE(aOff->calls.empty());

    // Disabling a collider ends the contact; enabling it again begins a new one.
    b->SetEnabled(false);
    // This Step() is the check that finds the pair apart before the collider comes back.
    Step();
    b->SetEnabled(true);
    Step();
    EXPECT_EQ(aLog->calls.size(), 2u);
}

// A handler that takes the other object as its child (a catcher) keeps the world pose and the contact.
class Catcher : public Behaviour {
public:
    int caught = 0;
    void OnCollisionEnter(const Collision& c) override {
        // The true keeps the world pose, so the ball stays where it was caught. This runs inside
        // the physics step, so the hierarchy changes while contacts are being reported.
        c.transform()->SetParent(transform(), true);
        ++caught;
    }
};

TEST_F(PhysicsTest, HandlersMayReparentTheOtherObject) {
    BoxCollider* box = Box("Basket", {0, 0, 0}, {2, 2, 2});
    auto* catcher = box->gameObject()->AddComponent<Catcher>();
    // The turn makes a lost world pose visible: taken as local to a box turned 30 degrees, the
    // ball's 0.5, 0.2, 0 would come out at x 0.43.
    box->transform()->SetEulerAngles({0, 30, 0});
    SphereCollider* ball = Sphere("Ball", {0.5f, 0.2f, 0}, 0.25f);
    ball->gameObject()->AddComponent<Rigidbody>();
    Step();
    EXPECT_EQ(catcher->caught, 1);
    EXPECT_EQ(ball->transform()->parent(), box->transform());
    ExpectVec(ball->transform()->position(), {0.5f, 0.2f, 0});
    Step(3);
    EXPECT_EQ(catcher->caught, 1);
}

// A handler that destroys the other object at once: the other side is not told, and nothing dangles.
class Crusher : public Behaviour {
public:
    int crushed = 0;
    void OnCollisionEnter(const Collision& c) override {
        // Counted first, for each object met; c.gameObject must not be used once it is destroyed.
        ++crushed;
        if (c.gameObject->name() == "Can") Runtime::Get().DestroyImmediate(c.gameObject);
    }
};

TEST_F(PhysicsTest, AHandlerMayDestroyTheOtherObjectAtOnce) {
    BoxCollider* press = Box("Press", {0, 0, 0}, {2, 2, 2});
    auto* crusher = press->gameObject()->AddComponent<Crusher>();
    // The can spans x 0 to 1 and Other -1 to 0, so besides meeting the press they touch each other
    // at x = 0. The can must be gone before that third pair is reported, which is why Other hears
    // only once. The press counts 2, one for each of them.
    SphereCollider* can = Sphere("Can", {0.5f, 0, 0}, 0.5f);
    can->gameObject()->AddComponent<Rigidbody>();
    // This log goes away with the can and is never read. It gives the can a handler that would run
    // if the destroyed side were still told.
    can->gameObject()->AddComponent<CollisionRecorder>();
    SphereCollider* other = Sphere("Other", {-0.5f, 0, 0}, 0.5f);
    other->gameObject()->AddComponent<Rigidbody>();
    auto* otherLog = other->gameObject()->AddComponent<CollisionRecorder>();
    Step();
    EXPECT_EQ(rt().Find("Can"), nullptr);
    EXPECT_EQ(crusher->crushed, 2);
    // "Other" hears of the press, and not of the can that is gone.
    ASSERT_EQ(otherLog->calls.size(), 1u);
    EXPECT_EQ(otherLog->calls[0].other, press->gameObject());
    // More checks after the destruction, with no assert of their own: they run the contact
    // handling again now that the can is gone.
    Step(2);
}

TEST_F(PhysicsTest, CollidersReadFromSceneFiles) {
    LoadSceneJson(nlohmann::json::parse(R"({"objects":[
        {"id":"h","name":"Head","layer":8,"transform":{"position":[0,0,10]},
         "components":[{"type":"SphereCollider","center":[0,1,0],"radius":2}]},
        {"id":"c","name":"Crate","transform":{"position":[0,0,20]},
         "components":[{"type":"BoxCollider","size":[4,4,4],"enabled":false},{"type":"Rigidbody"}]}
    ]})"));
    // Head's centre is raised by 1, so the ray at y 1 runs through it and hits at 10 - 2 = 8.
    auto hit = Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Head");
    EXPECT_NEAR(hit->distance, 8.0f, 1e-4f);
    // The mask leaves out Head on layer 8, and the crate behind it is read as disabled. If its
    // enabled flag were ignored, there would be a hit at 20 - 2 = 18.
    EXPECT_FALSE(
        Physics::Raycast(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), 50.0f, Layers::GetMask({"Default"})));

    try {
        LoadSceneJson(nlohmann::json::parse(
            R"({"objects":[{"id":"x","name":"Bad","components":[{"type":"SphereCollider","radius":"big"}]}]})"));
        FAIL() << "a wrong value type must be reported";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("radius"), std::string::npos) << e.what();
    }
}

} // namespace
