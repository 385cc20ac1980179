#pragma once
// Registers the seven scenario scripts so scene data and level templates can create and configure them.
void RegisterScenarioTypes();
