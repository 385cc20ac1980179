// Bad controller files: each error names the file and the entry, and says what is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "AnimationTestRegistry.h"
#include "platform/animation/AnimationError.h"

namespace {

// Feeds broken controller files to the parser and checks the error that comes back. Small builders
// nest JSON fragments into an otherwise valid file, and each table row pairs such a file with the
// entry path and a piece of the message it must produce. One loop parses the rows and inspects the
// caught AnimationError. A separate test loads valid files from the same builders, and the last
// two go through LoadFile, with a missing file and with one written to the temp directory. The
// parameters here cover all four types, so that each can be paired with a wrong condition mode.
const std::string kParameters =
    R"("parameters": [{"name": "speechIndex", "type": "int"}, {"name": "nextSpeech", "type": "trigger"},
                                                {"name": "mood", "type": "float"}, {"name": "sitting", "type": "bool"}])";

// A complete file around one layer's state list; `layerExtra` goes into the layer object.
std::string File(const std::string& states, const std::string& layerExtra = "") {
    // layerExtra is pasted directly in front of the "states" key, so a non-empty value must end
    // with a comma. The only clip is "Talk", which is why a state naming "Walk" is an error.
    // "Idle" is the default state, so a state list without it fails at the layer.
    return "{" + kParameters + R"(, "clips": [{"name": "Talk", "length": 1}],
             "layers": [{"name": "Base", "defaultState": "Idle", )" +
           layerExtra + R"("states": [)" + states + "]}]}";
}

// A file with the given parameters or clips and a trivial layer.
std::string Top(const std::string& section) {
    // The section must be one or more complete members without a trailing comma, because the comma
    // before "layers" is added here.
    return "{" + section + R"(, "layers": [{"name": "L", "defaultState": "S", "states": [{"name": "S"}]}]})";
}

// The transition under test becomes transitions[0] of states[0] 'Idle', the position the expected
// entry paths are built on. "Talk" is there as a valid target, so a row fails on its target only
// when it names another state.
std::string IdleTo(const std::string& transition) {
    return R"({"name": "Idle", "transitions": [)" + transition + R"(]}, {"name": "Talk", "clip": "Talk"})";
}

// The transition has a valid target and no exitTime, so the condition passed in is the only thing
// left to go wrong. It is reported as conditions[0].
std::string Condition(const std::string& condition) {
    return IdleTo(R"({"to": "Talk", "conditions": [)" + condition + "]}");
}

// The body follows "name" and a comma, so it must hold at least one member. The clip is clips[0]
// 'Wave' in every row that uses this.
std::string Clip(const std::string& body) {
    return Top(R"("clips": [{"name": "Wave", )" + body + "}]");
}

// One row of the error table: a complete file and the error it must raise.
struct Case {
    std::string json;
    // Empty when the error concerns the file as a whole. Otherwise the levels are joined by " / ",
    // each with its index and, where the entry has a name, the name in quotes.
    std::string entry;   // AnimationError::Entry(), exactly
    // Only a fragment, so a row pins the telling part of the message and leaves the rest of the
    // wording free.
    std::string message; // a fragment of what()
};

// Every row must throw an AnimationError. The file and entry are compared exactly, the message by
// its start and by the fragment.
TEST(AnimatorControllerErrors, NameTheFileAndTheEntry) {
    // The three paths extend each other and match what File(), IdleTo() and Condition() generate:
    // first layer, first state, first transition, first condition. Changing the layer name or the
    // state order in those builders breaks these strings too.
    const std::string state = "layers[0] 'Base' / states[0] 'Idle'";
    const std::string transition = state + " / transitions[0]";
    const std::string condition = transition + " / conditions[0]";
    // The level at which an error is reported is part of the expectation. A missing default state
    // belongs to the layer, and an unknown behaviour type to the state, but a bad behaviour field
    // to behaviours[0]. Duplicates are blamed on the later entry: two states named 'Idle' give
    // states[1]. "costarring" and "liquid" are different names with the same 32-bit FNV-1a hash,
    // and since parameters and states are looked up by hash, such a pair must be refused. Key
    // times must rise strictly, so 0.5 after 0.5 fails.
    const Case cases[] = {
        // the file as a whole
        {"{\"layers\": [", "", "is not valid JSON"},
        {"[]", "", "must be an object"},
        {R"({"layers": [], "extra": 1})", "", "unknown key 'extra'"},
        {R"({"layers": []})", "", "'layers' must hold at least one layer"},
        {R"({"parameters": {}, "layers": []})", "", "'parameters' must be an array"},
        // parameters
        {Top(R"("parameters": [{"name": "a", "type": "int"}, {"name": "a", "type": "bool"}])"),
         "parameters[1] 'a'", "a second parameter named 'a'"},
        {Top(R"("parameters": [{"name": "costarring", "type": "int"}, {"name": "liquid", "type": "trigger"}])"),
         "parameters[1] 'liquid'", "same name hash as 'costarring'"},
        {Top(R"("parameters": [{"name": "a", "type": "integer"}])"), "parameters[0] 'a'",
         "'integer' is not one of: int, float, bool, trigger"},
        {Top(R"("parameters": [{"name": "a", "type": "int", "default": 1.5}])"), "parameters[0] 'a'",
         "'default' must be a whole number, got a number"},
        {Top(R"("parameters": [{"name": "a", "type": "bool", "default": 1}])"), "parameters[0] 'a'",
         "'default' must be true or false, got a number"},
        {Top(R"("parameters": [{"name": "go", "type": "trigger", "default": true}])"), "parameters[0] 'go'",
         "not allowed on a trigger"},
        {Top(R"("parameters": [{"type": "int"}])"), "parameters[0]", "missing key 'name'"},
        // clips
        {Clip(R"("length": 0)"), "clips[0] 'Wave'", "'length' must be greater than 0"},
        {Top(R"("clips": [{"name": "Wave", "length": 1}, {"name": "Wave", "length": 2}])"), "clips[1] 'Wave'",
         "a second clip named 'Wave'"},
        {Clip(R"("length": 1, "curves": [{"path": "Arm", "property": "position", "keys": []}])"),
         "clips[0] 'Wave' / curves[0]", "'property' 'position' is not one of"},
        {Clip(R"("length": 1, "curves": [{"path": "Arm", "property": "localScale", "keys": []}])"),
         "clips[0] 'Wave' / curves[0]", "'keys' must hold at least one key"},
        {Clip(
             R"("length": 1, "curves": [{"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [1, 1]}]}])"),
         "clips[0] 'Wave' / curves[0] / keys[0]", "'value' must be an array of 3 numbers"},
        {Clip(
             R"("length": 1, "curves": [{"path": "Arm", "property": "active", "keys": [{"time": 0, "value": 1}]}])"),
         "clips[0] 'Wave' / curves[0] / keys[0]", "'value' must be true or false"},
        {Clip(
             R"("length": 1, "curves": [{"path": "Arm", "property": "color", "keys": [{"time": 0.5, "value": [1, 1, 1, 1]},
                                                                                         {"time": 0.5, "value": [0, 0, 0, 0]}]}])"),
         "clips[0] 'Wave' / curves[0] / keys[1]", "must be later than the previous key's time"},
        {Clip(
             R"("length": 1, "curves": [{"path": "Arm", "property": "localPosition", "keys": [{"time": 2, "value": [0, 0, 0]}]}])"),
         "clips[0] 'Wave' / curves[0] / keys[0]", "'time' must lie within the clip"},
        {Clip(
             R"("length": 1, "curves": [{"path": "Arm", "property": "active", "keys": [{"time": 0, "value": true}]},
                                         {"path": "Arm", "property": "active", "keys": [{"time": 0, "value": false}]}])"),
         "clips[0] 'Wave' / curves[1]", "a second active curve for path 'Arm'"},
        {Clip(R"("length": 1, "events": [{"time": 0.5, "method": "Step"}])"), "clips[0] 'Wave' / events[0]",
         "unknown key 'method'"},
        {Clip(R"("length": 1, "events": [{"time": 0.5, "function": "Step", "arg": [1]}])"),
         "clips[0] 'Wave' / events[0]", "'arg' must be a boolean, a number or a string"},
        {Clip(R"("length": 1, "events": [{"time": 0.5, "function": "Step", "arg": null}])"),
         "clips[0] 'Wave' / events[0]", "'arg' must be a boolean, a number or a string"},
        {Clip(R"("length": 1, "events": [{"time": 0.5, "function": "Step", "arg": 3000000000}])"),
         "clips[0] 'Wave' / events[0]", "'arg' must be within the 32-bit integer range"},
        // states
        {File(R"({"name": "Idle"}, {"name": "Idle"})"), "layers[0] 'Base' / states[1] 'Idle'",
         "a second state named 'Idle'"},
        {File(R"({"name": "Idle"}, {"name": "costarring"}, {"name": "liquid"})"),
         "layers[0] 'Base' / states[2] 'liquid'", "same name hash as state 'costarring'"},
        {File(R"({"name": "Idle", "clip": "Walk"})"), state,
         "'clip' 'Walk' is not a clip of this controller"},
        {File(R"({"name": "Idle", "speed": -1})"), state, "'speed' must not be negative"},
        {File(R"({"name": "Idle", "loop": true})"), state, "unknown key 'loop'"},
        {File(R"({"name": "Idle", "speed": "fast"})"), state, "'speed' must be a number, got a string"},
        {File(R"({"name": "Walk"})"), "layers[0] 'Base'",
         "'defaultState' 'Idle' is not a state of this layer"},
        // transitions
        {File(IdleTo(R"({"to": "Speech9", "exitTime": 1})")), transition,
         "'to' 'Speech9' is not a state of this layer"},
        {File(IdleTo(R"({"to": "Talk"})")), transition, "needs at least one condition or an exitTime"},
        {File(IdleTo(R"({"to": "Talk", "exitTime": -0.5})")), transition, "'exitTime' must not be negative"},
        {File(IdleTo(R"({"to": "Talk", "exitTime": 1, "duration": -1})")), transition,
         "'duration' must not be negative"},
        {File(IdleTo(R"({"to": "Talk", "exitTime": 1, "canTransitionToSelf": true})")), transition,
         "unknown key 'canTransitionToSelf'"},
        {File(R"({"name": "Idle"})", R"("anyStateTransitions": [{"to": "Nowhere", "exitTime": 1}], )"),
         "layers[0] 'Base' / anyStateTransitions[0]", "'to' 'Nowhere' is not a state of this layer"},
        // conditions
        {File(Condition(R"({"parameter": "speech", "mode": "set"})")), condition,
         "'parameter' 'speech' is not a parameter of this controller"},
        {File(Condition(R"({"parameter": "speechIndex", "mode": "set"})")), condition,
         "'mode' 'set' does not apply to int parameter 'speechIndex' (use: equals, notEquals, greater, "
         "less)"},
        {File(Condition(R"({"parameter": "mood", "mode": "equals", "value": 1})")), condition,
         "'mode' 'equals' does not apply to float parameter 'mood' (use: greater, less)"},
        {File(Condition(R"({"parameter": "nextSpeech", "mode": "true"})")), condition,
         "'mode' 'true' does not apply to trigger parameter 'nextSpeech' (use: set)"},
        {File(Condition(R"({"parameter": "sitting", "mode": "set"})")), condition,
         "'mode' 'set' does not apply to bool parameter 'sitting' (use: true, false)"},
        {File(Condition(R"({"parameter": "speechIndex", "mode": "equals"})")), condition,
         "missing key 'value'"},
        {File(Condition(R"({"parameter": "speechIndex", "mode": "equals", "value": "1"})")), condition,
         "'value' must be a whole number, got a string"},
        {File(Condition(R"({"parameter": "nextSpeech", "mode": "set", "value": 1})")), condition,
         "'value' is not used by a trigger condition"},
        {File(Condition(R"({"parameter": "speechIndex", "mode": "is", "value": 1})")), condition,
         "'mode' 'is' is not one of"},
        // numbers past what a 32-bit float holds (once cast anyway, which is undefined)
        {File(R"({"name": "Idle", "speed": 1e39})"), state, "'speed' must be a number a 32-bit float holds"},
        {File(IdleTo(R"({"to": "Talk", "exitTime": 1e39})")), transition,
         "'exitTime' must be a number a 32-bit"},
        {File(IdleTo(R"({"to": "Talk", "exitTime": 1, "duration": 4e38})")), transition,
         "'duration' must be a number a 32-bit"},
        {File(Condition(R"({"parameter": "mood", "mode": "greater", "value": -1e39})")), condition,
         "'value' must be a number a 32-bit"},
        {Top(R"("parameters": [{"name": "a", "type": "float", "default": 1e300}])"), "parameters[0] 'a'",
         "'default' must be a number a 32-bit"},
        {Clip(R"("length": 1e39)"), "clips[0] 'Wave'", "'length' must be a number a 32-bit"},
        {Clip(R"("length": 1, "events": [{"time": 0.5, "function": "SetAnimatorSpeed", "arg": 1e39}])"),
         "clips[0] 'Wave' / events[0]", "'arg' must be a number a 32-bit"},
        {Clip(
             R"("length": 1, "curves": [{"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [1, 1e39, 1]}]}])"),
         "clips[0] 'Wave' / curves[0] / keys[0]", "'value' must be a number a 32-bit"},
        // behaviours
        {File(R"({"name": "Idle", "behaviours": [{"type": "CharacterAnimationStateTrigger"}]})"), state,
         "unknown behaviour type 'CharacterAnimationStateTrigger' (registered: Recording, ThresholdRelease)"},
        {File(
             R"({"name": "Idle", "behaviours": [{"type": "ThresholdRelease", "stateTimeThreshold": "0.9"}]})"),
         state + " / behaviours[0]", "field 'stateTimeThreshold' must be a number, got a string"},
        {File(
             R"({"name": "Idle", "behaviours": [{"type": "ThresholdRelease", "stateTimeThreshold": 1e39}]})"),
         state + " / behaviours[0]", "field 'stateTimeThreshold' must be a number a 32-bit float holds"},
        {File(R"({"name": "Idle", "behaviours": [{"type": "ThresholdRelease", "triggerOnExit": true}]})"),
         state + " / behaviours[0]", "unknown field 'triggerOnExit'"},
        {File(R"({"name": "Idle", "behaviours": [{"triggerOnEnter": true}]})"), state + " / behaviours[0]",
         "missing key 'type'"},
    };
    for (const Case& c : cases) {
        // Adds the row's JSON to any failure reported in this pass, since all rows share the same
        // check lines.
        SCOPED_TRACE(c.json);
        // Only AnimationError is caught. Any other exception type leaves the test body, which
        // fails the test and skips the remaining rows.
        try {
            // The shared registry knows just "Recording" and "ThresholdRelease", which is the list
            // the unknown-type row expects. The result is dropped because only the exception
            // matters.
            ParseController(c.json);
            // Does not end the test, so the rows after this one still run.
            ADD_FAILURE() << "loaded without error; expected: " << c.message;
        } catch (const engine::AnimationError& e) {
            // The name that ParseController passes to Parse. No file of that name is opened.
            EXPECT_EQ(e.File(), "test.controller.json");
            // Exact comparison, so an error reported one level too high or too low fails even when
            // its message is right.
            EXPECT_EQ(e.Entry(), c.entry);
            const std::string what = e.what();
            // rfind with position 0 can match only at the very start, so this tests for the prefix
            // "file name, colon, space".
            EXPECT_EQ(what.rfind("test.controller.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// Covers File() with IdleTo() and Top(). The transition carries an exitTime because one with
// neither a condition nor an exitTime is itself an error.
TEST(AnimatorControllerErrors, AValidFileOfTheSameShapeLoads) {
    // The table's base file is itself valid, so each row fails for its own reason only.
    EXPECT_NO_THROW(ParseController(File(IdleTo(R"({"to": "Talk", "exitTime": 1})"))));
    // Also shows that a negative whole number is accepted as an int default, while the table
    // rejects 1.5.
    EXPECT_NO_THROW(ParseController(Top(R"("parameters": [{"name": "a", "type": "int", "default": -3}])")));
}

// For LoadFile the name in the error is the path exactly as the caller gave it, and a file that
// cannot be opened raises the same exception type as bad content.
TEST(AnimatorControllerErrors, AMissingFileNamesThePath) {
    const std::string path = "/nonexistent/dir/Bully.controller.json";
    try {
        engine::AnimatorController::LoadFile(path, AnimationTestRegistry());
        ADD_FAILURE() << "loaded a file that does not exist";
    } catch (const engine::AnimationError& e) {
        EXPECT_EQ(e.File(), path);
        // what() returns a plain C string, so it is wrapped in a std::string to search it.
        EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos);
    }
}

// The file on disk has one mistake, a default state "Nope" in a layer whose only state is "S". The
// error must therefore come from the content, which proves that the file was opened and read.
TEST(AnimatorControllerErrors, LoadFileReadsAndNamesTheFile) {
    const std::string path = ::testing::TempDir() + "animation_errors_test.json";
    {
        // The stream lives in its own block so that it is flushed and closed before LoadFile opens
        // the same path.
        std::ofstream out(path);
        out << R"({"layers": [{"name": "L", "defaultState": "Nope", "states": [{"name": "S"}]}]})";
    }
    try {
        engine::AnimatorController::LoadFile(path, AnimationTestRegistry());
        ADD_FAILURE() << "loaded a bad file";
    } catch (const engine::AnimationError& e) {
        // The one place that compares the whole text, and so fixes the layout: file, colon, entry,
        // colon, message. The table rows check only the start and a fragment.
        EXPECT_EQ(std::string(e.what()),
                  path + ": layers[0] 'L': 'defaultState' 'Nope' is not a state of this layer");
    }
    // Reached after a failed check as well, because EXPECT and ADD_FAILURE do not leave the test.
    std::remove(path.c_str());
}

} // namespace
