// The GLES backend's headers keep GL, EGL and SDL to its sources: whatever includes the device, its host,
// the render host or the SDL window compiles without their declarations. This file fails to build if one
// comes back.
#include "platform/graphics/gles/GlesDevice.h"
#include "platform/graphics/gles/GlesError.h"
#include "platform/graphics/gles/GlesHost.h"
#include "platform/graphics/gles/GlesProgram.h"
#include "platform/graphics/gles/GlesRenderHost.h"
#include "platform/graphics/gles/GlesTargetPool.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/input/sdl/SdlWindow.h"

#if defined(GL_TRUE) || defined(EGL_TRUE) || defined(KHRONOS_APIENTRY) || defined(SDL_INIT_VIDEO)
#error "a GLES backend header includes GL, EGL or SDL"
#endif
