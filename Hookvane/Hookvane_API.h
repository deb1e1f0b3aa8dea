// Export marker of the shell-support library. Hookvane is built with hidden visibility: what the
// launcher uses is marked HOOKVANE_API. The common-library classes that it carries keep their own
// marker, which exports them from Hookvane the same way.
#pragma once

#define HOOKVANE_API __attribute__((visibility("default")))
