/*
 * Gives tests a trace of state machine callbacks. All three callbacks go through Record, which
 * counts the call, keeps the object it was given and appends one line to a log that the test owns
 * and must keep alive.
 */
#pragma once
// A behaviour that writes every callback into a shared log as "enter Idle 0", "update Idle 0.25",
// "exit Idle 0.5", so a test can compare a whole sequence of calls.
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/animation/StateMachineBehaviourFields.h"

class RecordingBehaviour : public engine::StateMachineBehaviour {
public:
    // The log may be null; calls and lastObject are still kept then.
    explicit RecordingBehaviour(std::vector<std::string>* log) : log_(log) {}

    void BindFields(engine::StateMachineBehaviourFields& fields) override { fields.Field("tag", tag); }

    void OnStateEnter(engine::AnimatorStateMachine&, const engine::AnimatorStateInfo& s,
                      engine::GameObject* o) override {
        Record("enter", s, o);
    }
    void OnStateUpdate(engine::AnimatorStateMachine&, const engine::AnimatorStateInfo& s,
                       engine::GameObject* o) override {
        Record("update", s, o);
    }
    void OnStateExit(engine::AnimatorStateMachine&, const engine::AnimatorStateInfo& s,
                     engine::GameObject* o) override {
        Record("exit", s, o);
    }

    // Set from the asset. When not empty it ends each line, which tells instances sharing a log
    // apart.
    std::string tag;
    int calls = 0;
    engine::GameObject* lastObject = nullptr;

private:
    void Record(const char* what, const engine::AnimatorStateInfo& s, engine::GameObject* o) {
        ++calls;
        lastObject = o;
        std::ostringstream line;
        // Default stream formatting rounds to six significant digits, so 0.9f is written as "0.9"
        // and whole times as "0" or "2".
        line << what << ' ' << s.name << ' ' << s.normalizedTime;
        if (!tag.empty()) line << ' ' << tag;
        if (log_) log_->push_back(line.str());
    }

    std::vector<std::string>* log_;
};
