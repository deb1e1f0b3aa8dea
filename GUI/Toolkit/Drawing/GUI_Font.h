// A light handle to a font of the program-wide cache: every distinct font request (the whole
// logical-font record, face name included, compared byte by byte) is made once per run, however
// many panes use it, and lives until the program ends. Copying a handle copies the pointer. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>

class Plt_Font;
struct Plt_LogFont;

// A cached font: the platform's font, or none when it could not be made (it is not tried again;
// text then draws in the default font).
class GUI_FontObject
{
public:
    explicit GUI_FontObject(std::unique_ptr<Plt_Font> inFont);
    ~GUI_FontObject();
    GUI_FontObject(const GUI_FontObject&) = delete;
    GUI_FontObject& operator=(const GUI_FontObject&) = delete;

    const Plt_Font* GetHandle() const { return mFont.get(); }

private:
    std::unique_ptr<Plt_Font> mFont;
};

class GUI_FontCache
{
public:
    // The cached font of the request, made on first request; never null. The face name counts
    // with at most 31 characters.
    static GUI_FontObject* GetFont(const Plt_LogFont& inID);
};

class GUI_Font
{
public:
    GUI_Font() = default;
    explicit GUI_Font(const Plt_LogFont& inKey) { Create(inKey); }
    GUI_Font(int32_t inHeight, int32_t inWidth, int32_t inEscapement, int32_t inOrientation,
             int32_t inWeight, uint8_t inItalic, uint8_t inUnderline, uint8_t inStrikeOut,
             uint8_t inCharSet, uint8_t inOutPrecision, uint8_t inClipPrecision, uint8_t inQuality,
             uint8_t inPitchAndFamily, const char* inFaceName)
    {
        Create(inHeight, inWidth, inEscapement, inOrientation, inWeight, inItalic, inUnderline,
               inStrikeOut, inCharSet, inOutPrecision, inClipPrecision, inQuality, inPitchAndFamily,
               inFaceName);
    }

    // The form every pane uses: a negative height is the character height in pixels, a positive
    // one the cell height; weight 0 (default) or 700 (bold); ClearType quality. True when the
    // cache gave a font (also when the platform could not make it).
    bool Create(int32_t inHeight, const char* inFace, bool inItalic, int32_t inWeight);
    bool Create(const Plt_LogFont& inKey);
    // The whole logical-font record, in its order.
    bool Create(int32_t inHeight, int32_t inWidth, int32_t inEscapement, int32_t inOrientation,
                int32_t inWeight, uint8_t inItalic, uint8_t inUnderline, uint8_t inStrikeOut,
                uint8_t inCharSet, uint8_t inOutPrecision, uint8_t inClipPrecision,
                uint8_t inQuality, uint8_t inPitchAndFamily, const char* inFaceName);

    // Null while unset or when the font could not be made.
    const Plt_Font* Get() const;
    const GUI_FontObject* GetObject() const { return mPtr; }
    bool IsSet() const { return mPtr != nullptr; }

private:
    GUI_FontObject* mPtr = nullptr;
};
