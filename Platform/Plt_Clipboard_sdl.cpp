#include "Platform/Plt_Clipboard.h"
#include "Platform/Plt_SDLVideo.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
// The display's clipboard. The video subsystem stays up once started: on X11 the clipboard's
// content is served by its owner, so it would vanish if the subsystem were shut down again.
class Plt_DisplayClipboard : public Plt_ClipboardBackend
{
public:
    bool Open() override
    {
        std::call_once(mStarted, [this] { mAvailable = Start(); });
        return mAvailable;
    }
    void Empty() override
    {
        if (mAvailable)
            SDL_SetClipboardText("");
    }
    bool SetText(const std::string& inText) override
    {
        return mAvailable && SDL_SetClipboardText(inText.c_str()) == 0;
    }
    bool GetText(std::string& outText) override
    {
        if (!Open() || !SDL_HasClipboardText())
            return false;
        char* text = SDL_GetClipboardText();
        if (!text)
            return false;
        outText = text;
        SDL_free(text);
        return true;
    }

private:
    static bool Start()
    {
        std::string error;
        if (!Plt_StartSDLVideo(error))
            return false;
        // Drivers without a real display keep the text only inside this process.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        return true;
    }

    std::once_flag mStarted;
    bool mAvailable = false;
};

Plt_DisplayClipboard sDisplayClipboard;
std::atomic<Plt_ClipboardBackend*> sBackend{nullptr};
} // namespace

Plt_ClipboardBackend::~Plt_ClipboardBackend() = default;

Plt_ClipboardBackend& Plt_GetClipboard()
{
    Plt_ClipboardBackend* backend = sBackend.load();
    return backend ? *backend : sDisplayClipboard;
}

Plt_ClipboardBackend* Plt_SetClipboardBackend(Plt_ClipboardBackend* inBackend)
{
    return sBackend.exchange(inBackend);
}
