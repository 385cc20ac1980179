/*
 * Lets a test see which engine callbacks ran and in what order, and gives serialization a
 * component to fill. Recorder turns each callback or named call into one line of the journal, so
 * comparing that list checks order across several objects at once. Everything has no behaviour of
 * its own: its fields are passed to the archive, and a test reads them back.
 */
#pragma once
// Components used only by tests: a recorder of every lifecycle call, and a component with one field of
// every kind that scene files can hold.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/serialize/Archive.h"
#include "platform/serialize/SceneEvent.h"

namespace testing_support {

// Every call of every Recorder goes into one shared journal as "<object>.<Entry>".
std::vector<std::string>& Journal();

class Recorder : public engine::Behaviour {
public:
    // Replaces the object's name in the journal when set, which tells apart two recorders on one
    // object.
    std::string label;
    std::function<void(Recorder&)> onUpdate; // runs inside Update
    std::function<void(Recorder&)> onStart;
    int updates = 0;

    void Serialize(engine::Archive& ar) override {
        Behaviour::Serialize(ar);
        ar.Field("label", label);
    }
    void Ping() { Journal().push_back(Name() + ".Ping"); }
    // Journals as "Ping(7)", not "PingWith(7)", so expected lines must use the shorter name.
    void PingWith(int v) { Journal().push_back(Name() + ".Ping(" + std::to_string(v) + ")"); }
    void Flag(bool b) { Journal().push_back(Name() + ".Flag(" + (b ? "true" : "false") + ")"); }
    // std::to_string writes six decimals: 1.5 becomes "Speed(1.500000)".
    void Speed(float s) { Journal().push_back(Name() + ".Speed(" + std::to_string(s) + ")"); }
    void Say(std::string s) { Journal().push_back(Name() + ".Say(" + s + ")"); }
    void PingObject(engine::Transform* t) {
        Journal().push_back(Name() + ".PingObject(" + (t ? t->GetName() : "null") + ")");
    }
    // A null transform is journalled rather than dereferenced: on "Door" with index 2 the line is
    // "Door.Place(null,2)".
    void Place(engine::Transform* t, int index) {
        Journal().push_back(Name() + ".Place(" + (t ? t->GetName() : "null") + "," + std::to_string(index) +
                            ")");
    }

protected:
    void Awake() override { Journal().push_back(Name() + ".Awake"); }
    void OnEnable() override { Journal().push_back(Name() + ".OnEnable"); }
    void Start() override {
        Journal().push_back(Name() + ".Start");
        // The hook runs after the entry is written, so whatever it journals follows this object's
        // ".Start".
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Journal().push_back(Name() + ".FixedUpdate"); }
    void Update() override {
        // Counted before the hook runs, so onUpdate already sees 1 on the first update and can act
        // on a chosen frame.
        ++updates;
        Journal().push_back(Name() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Journal().push_back(Name() + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(Name() + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(Name() + ".OnDestroy"); }

private:
    std::string Name() const { return label.empty() ? GetName() : label; }
};

enum class Mood { Calm = 0, Angry = 1 };

// The element type of Everything::entries: a struct that is no component, with its own Serialize
// and an object reference inside a list.
struct Entry {
    std::string sceneName;
    int count = 0;
    engine::Ref<engine::GameObject> who;
    void Serialize(engine::Archive& ar) {
        ar.Field("sceneName", sceneName);
        ar.Field("count", count);
        ar.Field("who", who);
    }
};

class Everything : public engine::Behaviour {
public:
    bool flag = false;
    int number = 3;
    float speed = 1.5f;
    std::string text = "hi";
    glm::vec3 offset{0.0f};
    glm::vec4 color{1.0f};
    engine::Rect area;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<Entry> entries;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> recorder;
    engine::SceneEvent onDone;
    engine::LayerMask layers;

    // The keys match the member names, so JSON written for a test uses the names above. A new
    // field needs its line here too, or the archive never sees it.
    void Serialize(engine::Archive& ar) override {
        Behaviour::Serialize(ar);
        ar.Field("flag", flag);
        ar.Field("number", number);
        ar.Field("speed", speed);
        ar.Field("text", text);
        ar.Field("offset", offset);
        ar.Field("color", color);
        ar.Field("area", area);
        ar.Field("mood", mood);
        ar.Field("numbers", numbers);
        ar.Field("entries", entries);
        ar.Field("target", target);
        ar.Field("recorder", recorder);
        ar.Field("onDone", onDone);
        ar.Field("layers", layers);
    }
};

void RegisterTestTypes();

} // namespace testing_support
