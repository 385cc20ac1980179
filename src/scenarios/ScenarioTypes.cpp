/*
 * Adds the classes ScenarioSequence_1A to ScenarioSequence_1G to the shared registry, each under
 * its own class name as key and with ScenarioSequencer as its base.
 */
#include "scenarios/ScenarioTypes.h"

#include "platform/core/Registry.h"
#include "scenarios/ScenarioSequence_1A.h"
#include "scenarios/ScenarioSequence_1B.h"
#include "scenarios/ScenarioSequence_1C.h"
#include "scenarios/ScenarioSequence_1D.h"
#include "scenarios/ScenarioSequence_1E.h"
#include "scenarios/ScenarioSequence_1F.h"
#include "scenarios/ScenarioSequence_1G.h"

void RegisterScenarioTypes() {
    using namespace Quillora::Scenarios;
    auto& r = engine::Registry::Instance();
    // Data refers to a type by this string, so a key must stay in step with the data that names
    // it. The constructor of ScenarioSequence_1G sets scriptName to the same text as its key.
    r.Add<ScenarioSequence_1A>("ScenarioSequence_1A").Base<ScenarioSequencer>();
    r.Add<ScenarioSequence_1B>("ScenarioSequence_1B").Base<ScenarioSequencer>();
    r.Add<ScenarioSequence_1C>("ScenarioSequence_1C").Base<ScenarioSequencer>();
    r.Add<ScenarioSequence_1D>("ScenarioSequence_1D").Base<ScenarioSequencer>();
    r.Add<ScenarioSequence_1E>("ScenarioSequence_1E").Base<ScenarioSequencer>();
    r.Add<ScenarioSequence_1F>("ScenarioSequence_1F").Base<ScenarioSequencer>();
    r.Add<ScenarioSequence_1G>("ScenarioSequence_1G").Base<ScenarioSequencer>();
}
