#pragma once
// Registers the environment's component types for scene files; safe to call again.
void RegisterEnvironmentTypes();
