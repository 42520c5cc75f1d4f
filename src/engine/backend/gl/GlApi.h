// GlApi.h -- the one place the GL entry points come from: epoxy on the desktop, GLES 3 (WebGL 2) in the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// GLES names the default framebuffer's colour buffer GL_BACK only.
#ifndef GL_BACK_LEFT
#define GL_BACK_LEFT GL_BACK
#endif
#else
#include <epoxy/gl.h>
#endif

namespace Engine {

// The first line of every shader: the programs are written in the common subset of GLSL 3.30 and
// GLSL ES 3.00, so only the version line and the default precision differ.
#ifdef __EMSCRIPTEN__
inline constexpr const char* GlShaderVersionLine = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* GlShaderVersionLine = "#version 330 core\n";
#endif

}  // namespace Engine
