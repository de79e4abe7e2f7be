#include <X11/Xlib.h>

namespace
{
// Without a window manager, Xlib's default handler ends the process on harmless errors raised
// while real windows come and go under Xvfb. Installed before the test main runs.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

[[maybe_unused]] const auto previousHandler = XSetErrorHandler (ignoreXErrors);
} // namespace
