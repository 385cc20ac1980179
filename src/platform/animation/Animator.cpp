/*
 * Ties animator state machines to scene objects. An Animator gets its controller from the archive
 * or from SetController, and Machine() builds the state machine from it on first need, with this
 * animator as its binding. UpdateAll advances the enabled animators, which enter and leave the
 * listing in OnEnable and OnDisable. Through the binding, Resolve turns a path into an index in
 * targets_, and the setters turn such an index back into an object. RegisterAnimationTypes makes
 * the component and its asset loader known, while InstallAnimation hooks UpdateAll into a
 * runtime's frame.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <filesystem>

#include "platform/animation/AnimationError.h"
#include "platform/core/ColorTarget.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"

namespace engine {
namespace {
// The animation step's copy of the enabled animators; it lives on between frames so that a frame
// allocates nothing.
struct AnimationStep {
    // Refilled at the start of an outermost UpdateAll; between calls the pointers may be stale and
    // must not be followed.
    std::vector<Animator*> kept;
    // True while an UpdateAll is walking kept. A nested call then uses a vector of its own, since
    // refilling kept would break the outer loop's iterators.
    bool inUse = false;
};
} // namespace

Animator::Animator() = default;
Animator::~Animator() {
    // UpdateAll follows the listed pointers, so a destroyed animator must not stay in the listing.
    listing_.Remove(this);
}

void Animator::Serialize(Archive& ar) {
    Behaviour::Serialize(ar);
    ar.Field("controller", controllerPath_);
    ar.Field("speed", speed_);
    // An empty path loads nothing and leaves controller_ as it is, so an Animator without an asset
    // is valid and can be given a controller later.
    if (!controllerPath_.empty()) {
        try {
            controller_ = Resources::Load<AnimatorController>(controllerPath_);
        } catch (ContentError& e) {
            // The asset's own error gains the place of this field in the archive. The bare throw
            // then passes on the same exception object, so its derived type is kept.
            e.Within(ar.context().Where("controller"));
            throw;
        }
        // The loader returns null when there is no such file, while a file with bad content
        // throws, so this message covers just the missing asset.
        if (!controller_) ar.Fail("controller", "no animator controller at '" + controllerPath_ + "'");
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The old machine was built from the previous controller, so it goes, along with its current
    // state and parameter values.
    machine_.reset();
    // Without an object there is nothing to hand to the machine yet; building then waits for Awake
    // or the first call that needs it.
    if (controller_ && gameObject()) Machine();
}

AnimatorStateMachine& Animator::Machine() {
    if (!machine_) {
        if (!controller_) throw UsageError("Animator on '" + GetName() + "' has no controller");
        // Target indices belong to one machine. Clearing the list before the new machine resolves
        // its paths makes them start at 0 again.
        targets_.clear();
        machine_ = std::make_unique<AnimatorStateMachine>(controller_);
        machine_->SetGameObject(gameObject());
        // SetSpeed may have run before a machine existed, in which case only speed_ holds the
        // value.
        machine_->speed = speed_;
        machine_->SetBinding(this);
    }
    return *machine_;
}

void Animator::SetSpeed(float s) {
    speed_ = s;
    if (machine_) machine_->speed = s;
}

void Animator::Awake() {
    // Machine() throws without a controller, so the test lets an Animator wake up empty.
    if (controller_) Machine();
}

void Animator::OnEnable() {
    listing_.Add(this);
}
void Animator::OnDisable() {
    listing_.Remove(this);
}

void Animator::UpdateAll(float dt) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    const std::vector<Animator*>& enabled = rt->Listed<Animator>();
    // Copy: a behaviour may disable or destroy animators while they update (a nested call gets its own).
    AnimationStep* step = rt->Find<AnimationStep>();
    std::vector<Animator*> nested;
    std::vector<Animator*>& now = step && !step->inUse ? step->kept : nested;
    now.assign(enabled.begin(), enabled.end());
    bool unused = false;
    // Without an installed step the flag is a local dummy, so the code below needs no null checks.
    bool& inUse = step ? step->inUse : unused;
    // Restores the earlier value instead of clearing it: a nested call finds true and leaves true,
    // which keeps the outer call's copy reserved. As a destructor it also runs when an update
    // throws.
    struct Release {
        bool& flag;
        bool was;
        ~Release() { flag = was; }
    } release{inUse, inUse};
    inUse = true;
    for (Animator* a : now) {
        // The enabled list is looked up again before each update, so an animator disabled or
        // destroyed earlier in the loop is skipped by comparing its pointer, without following it.
        // One enabled during the loop is not in the copy and waits for the next call.
        if (std::find(enabled.begin(), enabled.end(), a) == enabled.end()) continue;
        if (a->machine_ && a->isActiveAndEnabled()) a->machine_->Update(static_cast<double>(dt));
    }
}

int Animator::Resolve(std::string_view path) {
    // An empty path means the animator's own object.
    Transform* t = path.empty() ? transform() : transform()->Find(std::string(path));
    if (!t) return kUnresolved;
    // Each successful call appends an entry, even for a path seen before, so indices already
    // handed out never shift.
    targets_.emplace_back(t->gameObject());
    return static_cast<int>(targets_.size() - 1);
}

namespace {
Transform* TargetTransform(std::vector<Ref<GameObject>>& targets, int i) {
    // An index outside the list, or an object that is gone, gives null, and the setters below then
    // do nothing.
    if (i < 0 || i >= static_cast<int>(targets.size())) return nullptr;
    GameObject* g = targets[static_cast<size_t>(i)].Get();
    return g ? g->transform() : nullptr;
}
} // namespace

void Animator::SetLocalPosition(int target, const glm::vec3& p) {
    if (Transform* t = TargetTransform(targets_, target)) t->SetLocalPosition(p);
}
void Animator::SetLocalRotation(int target, const glm::vec3& e) {
    if (Transform* t = TargetTransform(targets_, target)) t->SetLocalEulerAngles(e);
}
void Animator::SetLocalScale(int target, const glm::vec3& s) {
    if (Transform* t = TargetTransform(targets_, target)) t->SetLocalScale(s);
}
void Animator::SetActive(int target, bool active) {
    if (Transform* t = TargetTransform(targets_, target)) t->gameObject()->SetActive(active);
}
void Animator::SetColor(int target, const glm::vec4& rgba) {
    // Every component that is a ColorTarget gets the colour, not just the first one.
    if (Transform* t = TargetTransform(targets_, target))
        for (auto& c : t->gameObject()->components())
            if (auto* ct = dynamic_cast<ColorTarget*>(c.get())) ct->SetAnimatedColor(rgba);
}

namespace {
const char* ArgKind(const AnimationEventArg& arg) {
    if (std::holds_alternative<bool>(arg)) return "a boolean";
    if (std::holds_alternative<int>(arg) || std::holds_alternative<float>(arg)) return "a number";
    if (std::holds_alternative<std::string>(arg)) return "a string";
    return "no argument";
}
bool Fits(ParamKind kind, const AnimationEventArg& arg) {
    switch (kind) {
    case ParamKind::None:
        return std::holds_alternative<std::monostate>(arg);
    case ParamKind::Bool:
        return std::holds_alternative<bool>(arg);
    case ParamKind::Number:
        // Either numeric type fits, so an event written with 1 reaches a method that takes a
        // number just as 1.0 does.
        return std::holds_alternative<int>(arg) || std::holds_alternative<float>(arg);
    case ParamKind::Text:
        return std::holds_alternative<std::string>(arg);
    case ParamKind::Object:
        return false; // controllers are shared assets: they cannot name scene objects
    }
    return false;
}
} // namespace

void Animator::OnAnimationEvent(std::string_view function, const AnimationEventArg& arg) {
    // Like a message to the object: every component with a method of that name gets the call, with the
    // event's argument. An argument the method cannot take would arrive as a silent default (false, 0),
    // so it is a content error naming the object, the controller and the method.
    std::string name(function);
    const MethodArg methodArg = std::visit(
        [](const auto& v) -> MethodArg {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return MethodArg{};
            else
                return MethodArg{v};
        },
        arg);
    // The called method may add or remove components, so the loop goes by index and reads the size
    // again on each pass; a range-for would keep iterators that such a change invalidates.
    for (size_t i = 0; i < gameObject()->components().size(); ++i) {
        Component* c = gameObject()->components()[i].get();
        std::optional<ParamKind> kind = Registry::Instance().FindMethodParam(*c, name);
        // No method of that name on this component. If no component has one, the event passes
        // without an error.
        if (!kind) continue;
        // The check runs component by component, so those earlier in the list have already
        // received the call when a later one fails it.
        if (!Fits(*kind, arg))
            throw ContentError(*this, "Animator on '" + gameObject()->name() + "' (" +
                                          (controller_ ? controller_->File() : std::string("no controller")) +
                                          "): animation event '" + name + "' passes " + ArgKind(arg) +
                                          ", but " + c->TypeName() + "." + name + " takes " +
                                          ParamKindName(*kind));
        if (auto call = Registry::Instance().FindMethodWithArg(*c, name)) call(*c, methodArg);
    }
}

void RegisterAnimationTypes() {
    Registry::Instance().Add<Animator>("Animator");
    Resources::RegisterLoader(typeid(AnimatorController),
                              [](const std::string& path) -> std::shared_ptr<const void> {
                                  // The suffix is added here, so "Animators/Mother" looks for
                                  // "Animators/Mother.controller.json".
                                  std::string full = Resources::FullPath(path + ".controller.json");
                                  std::error_code ec;
                                  // The overload with an error code does not throw on a file
                                  // system error; such a path counts as missing, and Serialize
                                  // reports the null with the scene's field.
                                  if (!std::filesystem::is_regular_file(full, ec)) return nullptr;
                                  return AnimatorController::LoadFile(full);
                              });
}

void InstallAnimation(Runtime& rt) {
    // The presence of AnimationStep marks a runtime as done. A second frame step would advance
    // every animator twice per frame.
    if (rt.Find<AnimationStep>()) return;
    rt.Install(std::make_unique<AnimationStep>());
    rt.AddFrameStep(FramePhase::Animation, [](float dt) { Animator::UpdateAll(dt); });
}

} // namespace engine
