#pragma once
// The runtime's scene loader (SceneLoader.h) for the game's content files: the build list, scene files and
// object templates as docs/content-format.md writes them.

namespace engine {

class Runtime;

// Gives `rt` its scene loader, unless it has one already (a second call does nothing, like every module
// install). Every runtime that loads scenes or instantiates templates needs it (InstallPlatform does it
// for the game's).
void InstallContentReader(Runtime& rt);

} // namespace engine
