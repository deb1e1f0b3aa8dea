// A caption: one text, or two drawn one below the other, each in its own font and colour. Before
// every draw the fonts are fitted: while the texts are taller than the pane, both heights shrink
// by one pixel, down to 7. They never grow back by themselves; setting a height or face starts
// again from it. Its mouse events go to a mouse handler when one is set.
#pragma once

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"

class GUI_PaneMouseHandler;

class GUI_CaptionPane : public GUI_Pane
{
public:
    // Both texts start empty and share the colour, the height, the face and so the font.
    GUI_CaptionPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                    Plt_Colour inColour, int32_t inFontHeight, const char* inFaceName,
                    uint32_t inFormat);

    // The fonts are fitted before every draw.
    virtual bool NeedsFit(Plt_DC* inDC) { return true; }
    virtual Cmn_String GetText() const { return mFirstText; }
    virtual void SetText(const Cmn_String& inText);
    virtual Cmn_String GetSecondText() const { return mSecondText; }
    virtual void SetSecondText(const Cmn_String& inText);
    virtual void SetColour(Plt_Colour inColour, bool inRedraw);
    virtual void SetSecondColour(Plt_Colour inColour, bool inRedraw);
    virtual void SetFontHeight(int32_t inHeight, bool inRedraw);
    virtual void SetSecondFontHeight(int32_t inHeight, bool inRedraw);
    virtual void SetFaceName(const Cmn_String& inFace, bool inRedraw);
    virtual void SetSecondFaceName(const Cmn_String& inFace, bool inRedraw);
    void SetFormat(uint32_t inFormat);
    void SetMouseHandler(GUI_PaneMouseHandler* inHandler) { mMouseHandler = inHandler; }

    int32_t GetFontHeight() const { return mFirstFontHeight; }
    int32_t GetSecondFontHeight() const { return mSecondFontHeight; }
    Plt_Colour GetSecondColour() const { return mSecondColour; }

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

private:
    // The heights of the two texts as drawn now (the second 0 when the first does not fit).
    int32_t MeasureTexts(Plt_DC& inDC, int32_t& outFirstHeight) const;
    void Fit(Plt_DC& inDC);

    Cmn_String mFirstFaceName;
    Cmn_String mSecondFaceName;
    GUI_Font mFirstFont;
    GUI_Font mSecondFont;
    Cmn_String mFirstText;
    Cmn_String mSecondText;
    Plt_Colour mFirstColour;
    Plt_Colour mSecondColour;
    int32_t mFirstFontHeight;
    int32_t mSecondFontHeight;
    uint32_t mFormat;
    bool mRefit = true;
    GUI_PaneMouseHandler* mMouseHandler = nullptr;
};
