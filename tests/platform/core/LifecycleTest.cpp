/*
 * Pins down when components get their callbacks and when destroyed objects disappear. Recorder
 * components write lines such as "A.Awake" to a journal shared by the whole program; a test
 * changes objects, runs frames with Step, then compares what Take returns with the expected order.
 * Start waits for a frame, and destruction takes effect at the end of one, so many checks come in
 * pairs, before and after a Step. The last tests change the hierarchy from inside a callback,
 * while an activation change is still being carried out.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "support/RuntimeFixture.h"
#include "support/TestTypes.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

class Lifecycle : public testing_support::RuntimeFixture {
protected:
    // The journal outlives a test, so lines left by an earlier one are dropped first.
    Lifecycle() { Journal().clear(); }
    // Returns the lines since the last call and empties the journal, so each expected list covers
    // only the steps in between.
    std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, ContractOrderOverAFrameAndDestruction) {
    Time::fixedDeltaTime = 1.0f / 60.0f; // one fixed step per frame
    GameObject* go = Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable"})) << "Start never runs inside the creating call";
    Step();
    EXPECT_EQ(Take(), (Calls{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Object::Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    // The doomed object still gets its whole frame, and only then OnDisable followed by OnDestroy.
    Step();
    EXPECT_EQ(Take(), (Calls{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(Lifecycle, InstantiatedDuringUpdateStartsAfterTheCallerReturnsAndBeforeItsFirstUpdate) {
    // Two frames of 1/60 s never add up to a step of one second.
    Time::fixedDeltaTime = 1.0f; // keep fixed steps out of the journal
    GameObject* spawner = Create("Spawner");
    auto* r = spawner->AddComponent<Recorder>();
    bool spawned = false;
    r->onUpdate = [&](Recorder&) {
        // Update runs again in the second frame, which must not create a second child.
        if (spawned) return;
        spawned = true;
        Create("Child")->AddComponent<Recorder>();
        // Marks the point where creation returned: Awake and OnEnable come before it, while Start
        // must not.
        Journal().push_back("Spawner.returned");
    };
    Take(); // Awake and OnEnable of the spawner itself
    Journal().clear();
    Step();
    Calls frame1 = Take();
    EXPECT_EQ(frame1, (Calls{"Spawner.Start", "Spawner.Update", "Child.Awake", "Child.OnEnable",
                             "Spawner.returned", "Spawner.LateUpdate"}));
    Step();
    Calls frame2 = Take();
    auto pos = [&](const std::string& s) {
        // A line that is missing gives the size of the list, so a Child.Start that never ran fails
        // the comparison below.
        return std::find(frame2.begin(), frame2.end(), s) - frame2.begin();
    };
    EXPECT_LT(pos("Child.Start"), pos("Child.Update"));
    EXPECT_EQ(frame2.front(), "Child.Start");
}

TEST_F(Lifecycle, ActivationDrivesEnableDisableAndAwakeWaitsForFirstActivation) {
    GameObject* parent = Create("P");
    GameObject* child = Create("C", parent->transform());
    // Switched off before the component is added, so that its Awake has to wait.
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "an inactive object's components are not woken";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"C.OnDisable"}));
    // The child is already off through its parent, so this alone causes no callback.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(Take().empty()) << "a child inactive itself stays off when its parent comes back";
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdatesButKeepsItsStart) {
    GameObject* go = Create("B");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Drops the lines from adding and disabling. The next Take comes after both the disabled and
    // the enabled frames, so the count of one Start spans them all.
    Take();
    Step(2);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(r->updates, 1);
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.Start"), 1);
}

TEST_F(Lifecycle, DestroyedObjectsTestAbsentThroughEveryReference) {
    GameObject* go = Create("Gone");
    GameObject* kid = Create("Kid", go->transform());
    auto* rec = kid->AddComponent<Recorder>();
    Ref<GameObject> refObj(go);
    Ref<GameObject> refKid(kid);
    Ref<Recorder> refComp(rec);
    // References through a base class must notice the destruction too, not only those to the exact
    // type.
    Ref<Component> refBase(rec);
    Ref<Transform> refTransform(kid->transform());
    // Only the parent is destroyed; its child and the child's components have to go with it.
    Object::Destroy(go);
    EXPECT_TRUE(refObj && refKid && refComp) << "still alive until the end of the frame";
    Step();
    EXPECT_FALSE(refObj);
    EXPECT_FALSE(refKid);
    EXPECT_FALSE(refComp);
    EXPECT_FALSE(refBase);
    EXPECT_FALSE(refTransform);
    EXPECT_EQ(refComp.Get(), nullptr);
    EXPECT_EQ(rt().Find("Gone"), nullptr);
    EXPECT_EQ(rt().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, DestroyComponentOnlyAndDelayedDestroy) {
    GameObject* go = Create("D");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Object::Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Ref<GameObject> later(go);
    Object::Destroy(go, 0.5f);
    // At 1/60 s a frame, the 0.5 s delay is 30 frames: alive after 29, gone after one more.
    Step(29);
    EXPECT_TRUE(later);
    Step();
    EXPECT_FALSE(later);
}

TEST_F(Lifecycle, LookupsByTypeTagNameAndChildren) {
    GameObject* a = Create("A");
    a->SetTag("Player");
    GameObject* b = Create("B", a->transform());
    auto* rb = b->AddComponent<Recorder>();
    GameObject* c = Create("C");
    auto* rc = c->AddComponent<Recorder>();
    // Both B and C have a Recorder; B's is found first, and C's only once B is inactive.
    EXPECT_EQ(rt().FindObjectOfType<Recorder>(), rb);
    b->SetActive(false);
    EXPECT_EQ(rt().FindObjectOfType<Recorder>(), rc) << "first active";
    EXPECT_EQ(rt().FindObjectOfType<Recorder>(true), rb);
    EXPECT_EQ(rt().FindWithTag("Player"), a);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), rb);
    // The search starts at the object itself, so B finds its own transform and not that of A.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
}

} // namespace

namespace {

// A component that leaves its parent when enabled, or switches a child off when disabled.
class Leaver : public engine::Behaviour {
public:
    // Left null, either field switches its callback off, so a test sets only the one it needs.
    engine::Transform* newParent = nullptr;
    engine::GameObject* childToHide = nullptr;

protected:
    void OnEnable() override {
        if (newParent) transform()->SetParent(newParent, true);
    }
    void OnDisable() override {
        if (childToHide) childToHide->SetActive(false);
    }
};

TEST_F(Lifecycle, AChildLeavingItsParentInOnEnableDoesNotMakeItsSiblingMissed) {
    GameObject* parent = Create("P");
    GameObject* elsewhere = Create("Elsewhere");
    GameObject* first = Create("First", parent->transform());
    GameObject* second = Create("Second", parent->transform());
    // With the parent off, both components wait and are woken in a single pass over its children.
    // The first leaves the list during that pass, which would make a plain walk by index step over
    // the second.
    parent->SetActive(false);
    first->AddComponent<Leaver>()->newParent = elsewhere->transform();
    second->AddComponent<Recorder>();
    Take();
    parent->SetActive(true);
    EXPECT_EQ(first->transform()->parent(), elsewhere->transform());
    EXPECT_EQ(Take(), (Calls{"Second.Awake", "Second.OnEnable"}));
}

TEST_F(Lifecycle, AChildSwitchedOffFromItsParentsOnDisableStillGetsOnDisableAndLaterOnEnable) {
    GameObject* parent = Create("P");
    GameObject* child = Create("C", parent->transform());
    child->AddComponent<Recorder>();
    parent->AddComponent<Leaver>()->childToHide = child;
    Take();
    // The parent's own OnDisable hides the child during this call, yet the child must be told
    // exactly once.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"C.OnDisable"}));
    // Brings back nothing for the child, which is now off by itself; its OnEnable comes from the
    // next call.
    parent->SetActive(true);
    child->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"C.OnEnable"}));
}

} // namespace
