#pragma once

namespace vistrel {

// What OpenGL a system gives the image view: none (no context can be made and made current), one the
// processor draws (a software rasteriser, such as a virtual display offers, slower at showing a picture
// than painting it without OpenGL) or one on a graphics processor.
enum class OpenGLSupport
{
    none,
    software,
    hardware
};

} // namespace vistrel
