#pragma once
// Registers the faceless character's components with the runtime's registry; safe to call more than once.
void RegisterFacelessTypes();
