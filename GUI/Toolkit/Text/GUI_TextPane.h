// A label: one text in a font (or a bitmap font), a colour and a DrawText format, optionally
// shortened until it fits.
// Its mouse events go to a mouse handler when one is set (the owner of the pane keeps the handler).
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_GfxTypes.h"

class GUI_FontStrip;
class GUI_PaneMouseHandler;

class GUI_TextPane : public GUI_Pane
{
public:
    // inFontHeight: the character height in pixels (the font is made with its negative).
    GUI_TextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                 const char* inText, Plt_Colour inColour, int32_t inFontHeight,
                 const char* inFontFace, uint32_t inFormat);
    // Arial 14, drawn through the bitmap font when one is given (not owned).
    GUI_TextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                 const char* inText, Plt_Colour inColour, GUI_FontStrip* inFontStrip,
                 uint32_t inFormat);

    virtual Cmn_String GetText() const { return mText; }
    // Each setter does nothing when the value is unchanged.
    virtual void SetText(const Cmn_String& inText);
    virtual void SetFontHeight(int32_t inHeight, bool inRedraw);
    virtual void SetColour(Plt_Colour inColour, bool inRedraw);
    virtual void SetFontFace(const Cmn_String& inFace, bool inRedraw);
    void SetFormat(uint32_t inFormat, bool inRedraw);
    void SetFontStrip(GUI_FontStrip* inFontStrip);
    void SetShrinkToFit(bool inShrink) { mShrinkToFit = inShrink; }
    void SetMouseHandler(GUI_PaneMouseHandler* inHandler) { mMouseHandler = inHandler; }

    Plt_Colour GetColour() const { return mColour; }
    int32_t GetFontHeight() const { return mFontHeight; }
    const Cmn_String& GetFontFace() const { return mFontFace; }
    uint32_t GetFormat() const { return mFormat; }
    const GUI_Font& GetFont() const { return mFont; }

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    void MakeFont();

    Cmn_String mFontFace;
    int32_t mFontHeight;
    GUI_Font mFont;
    GUI_FontStrip* mFontStrip = nullptr;
    Cmn_String mText;
    Plt_Colour mColour;
    uint32_t mFormat;
    GUI_PaneMouseHandler* mMouseHandler = nullptr;
    bool mShrinkToFit = false;
};
