// A light handle to a font of the program-wide cache: every distinct font request (the whole
// logical-font record, face name included) is made once per run, however many panes use it, and
// lives until the program ends. Copying a handle copies the pointer. Main thread only.
#pragma once

#include <cstdint>

class Plt_Font;
struct Plt_LogFont;

class GUI_Font
{
public:
    GUI_Font() = default;
    explicit GUI_Font(const Plt_LogFont& inKey) { Create(inKey); }

    // The form every pane uses: a negative height is the character height in pixels, a positive
    // one the cell height; weight 0 (default) or 700 (bold). True when the cache gave a font
    // entry (also when the platform could not make the font: it then draws with the default).
    bool Create(int32_t inHeight, const char* inFace, bool inItalic, int32_t inWeight);
    bool Create(const Plt_LogFont& inKey);

    // Null while unset or when the font could not be made.
    const Plt_Font* Get() const;
    bool IsSet() const { return mEntry != nullptr; }

    struct Entry;

private:
    const Entry* mEntry = nullptr;
};
