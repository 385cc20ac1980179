/*
 * Checks position, rotation, scale, parenting and child order of transforms on objects made by the
 * fixture's Create. The tests set local or world values on one transform and read them back
 * through another in the same hierarchy, so the conversions between the two spaces are what is
 * measured. Comparisons go through a small tolerance because rotations leave rounding in the
 * floats.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/ContentError.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::RuntimeFixture {};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Transform* p = Create("P")->transform();
    Transform* c = Create("C", p)->transform();
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by (1, 2, 3),
    // giving (3, 2, 3).
    ExpectNear(c->position(), {1 + 2, 2, 3}); // +z of the parent points along +x after a 90 degree yaw
    ExpectNear(c->forward(), {1, 0, 0});
    // A world position has to be taken back through the parent's move, turn and scale before it
    // can be stored locally.
    c->SetPosition({0, 0, 0});
    ExpectNear(c->position(), {0, 0, 0});
}

TEST_F(TransformTest, ParentingKeepsWorldOrLocalPlacement) {
    Transform* p = Create("P")->transform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 0, 90});
    Transform* a = Create("A")->transform();
    a->SetPosition({1, 1, 1});
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 1, 1});
    Transform* b = Create("B")->transform();
    b->SetLocalPosition({1, 0, 0});
    b->SetParent(p, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    // The quarter turn about z takes (1, 0, 0) to (0, 1, 0), and the parent's x of 10 is added.
    ExpectNear(b->position(), {10, 1, 0});
    // a is already under p, so this would close a loop in the hierarchy.
    EXPECT_THROW(p->SetParent(a), UsageError);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 0}, {10, 200, 300}, {89, 0, 0}};
    for (glm::vec3 e : cases) {
        glm::quat q = Transform::FromEuler(e);
        glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        // Different angle triples can mean one rotation, so quaternions are compared; q and -q are
        // also the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectNear(Transform::ToEuler(Transform::FromEuler({30, 45, 60})), {30, 45, 60}, 1e-3f);
}

TEST_F(TransformTest, ChildOrderAndLookups) {
    Transform* p = Create("P")->transform();
    Transform* a = Create("A", p)->transform();
    Transform* b = Create("B", p)->transform();
    Transform* deep = Create("Deep", b)->transform();
    EXPECT_EQ(p->GetChild(0), a);
    b->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(p->Find("B/Deep"), deep);
    EXPECT_EQ(p->Find("Nope"), nullptr);
    // p has two children, so 2 is the first index out of range.
    EXPECT_THROW(p->GetChild(2), UsageError);
}

TEST_F(TransformTest, LookAtPointsForwardAtTarget) {
    Transform* t = Create("T")->transform();
    t->SetPosition({0, 0, 0});
    t->LookAt({5, 0, 5});
    ExpectNear(t->forward(), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectNear(t->up(), {0, 1, 0});
}

} // namespace

// A root's sibling index is counted without building the root list; it must agree with that list
// in creation order, after explicit reordering and after a root becomes a child.
TEST_F(TransformTest, RootSiblingIndexMatchesTheRootList) {
    GameObject* a = Create("A");
    GameObject* b = Create("B");
    GameObject* c = Create("C");
    GameObject* d = Create("D");
    auto expectAgreement = [&](const char* when) {
        // Fetched afresh on each call, so the list reflects the latest reordering or reparenting.
        const auto roots = a->scene()->GetRootGameObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            EXPECT_EQ(roots[i]->transform()->GetSiblingIndex(), static_cast<int>(i))
                << when << ": " << roots[i]->name();
    };
    expectAgreement("creation order");
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 0);
    expectAgreement("C moved first");
    GameObject* e = Create("E"); // made after the order was set: after the ordered roots
    EXPECT_EQ(e->transform()->GetSiblingIndex(), 4);
    expectAgreement("E added");
    b->transform()->SetParent(d->transform());
    expectAgreement("B under D");
    // The index now counts among D's children, where B is alone; the roots left are C, A, D, E.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
}
