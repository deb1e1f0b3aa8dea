// The system clipboard, for text, written and read. The default backend is the display's clipboard
// (SDL2), which exists only where there is a display; tests install a recording backend.
#pragma once

#include "Corekit/Corekit_API.h"

#include <string>

class COREKIT_API Plt_ClipboardBackend
{
public:
    virtual ~Plt_ClipboardBackend();
    // Takes the clipboard for the process; false when there is none to take.
    virtual bool Open() = 0;
    // Leaves the taken clipboard empty.
    virtual void Empty() = 0;
    // Replaces the clipboard's content with the text (UTF-8); false when it was not taken.
    virtual bool SetText(const std::string& inText) = 0;
    // The clipboard's text (UTF-8); false when it holds none or cannot be read.
    virtual bool GetText(std::string& outText) = 0;
};

// The installed backend.
COREKIT_API Plt_ClipboardBackend& Plt_GetClipboard();
// Installs a backend (null: the display's clipboard) and returns the previous one (null: the
// display's).
COREKIT_API Plt_ClipboardBackend* Plt_SetClipboardBackend(Plt_ClipboardBackend* inBackend);
