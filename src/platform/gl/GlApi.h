#pragma once
// The GL functions: through libepoxy on the desktop, the browser's WebGL 2 (OpenGL ES 3.0) on the web.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
