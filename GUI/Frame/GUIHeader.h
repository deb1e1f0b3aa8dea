// The header: the bar of seven page tabs at the top of the screen. A tab requests its page as the
// console's active page when pressed (even when it is already on screen) and shows itself selected
// while the active page is its own. The header draws through a drawing context of its own and takes
// no double clicks; a right click on it does nothing.
#pragma once

#include "GUI/Frame/GUI_PropertiesAction.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "Platform/GUI/Plt_Bitmap.h"
#include "Platform/GUI/Plt_DC.h"

struct GUI_HeaderFooterProperties;

// Requests its page index as the active page; state 1 while that page is active.
class GUI_PageTabAction : public GUI_PropertiesAction
{
public:
    GUI_PageTabAction(const GUI_HeaderFooterProperties& inProperties, int32_t inPageIndex)
        : GUI_PropertiesAction(inProperties), mPageIndex(inPageIndex)
    {
    }
    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    int32_t mPageIndex;
};

class GUIHeader : public CGUIPage
{
public:
    static constexpr const char* cWindowClass = "GUI Header";
    static constexpr Plt_Rect cFrame{0, 0, 1024, 48};
    static constexpr int32_t cNumberTabs = 7;
    // The tabs' bitmaps, left to right, and the page each shows.
    static constexpr int32_t cTabBitmaps[cNumberTabs] = {-330, -331, -334, -332, -333, -336, -335};
    static constexpr int32_t cTabPages[cNumberTabs] = {0, 1, 2, 3, 4, 5, 6};

    // The properties outlive the header.
    explicit GUIHeader(const GUI_HeaderFooterProperties& inProperties);
    ~GUIHeader() override;

    // A visible child of inParent at 0, 0 (a top-level window without a parent); false, with the
    // trace, when the window cannot be made.
    bool CreateHeader(Plt_Window* inParent);
    // The tabs re-read their state (after the active page changed).
    void RefreshTabs();

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    const GUI_HeaderFooterProperties& mProperties;
    Plt_Bitmap mBitmap;
    Plt_DC mDC;
};
