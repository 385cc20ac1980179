#pragma once
// Registers the game flow's component types (game and level managers, the scenario base and step);
// safe to call more than once.
void RegisterFlowTypes();
