/*
 * Builds the row of page tabs and connects them to the console's active page. A press only sends a
 * request through the properties; the selected look is read back from the active page, so
 * RefreshTabs() has to follow a change of page.
 */
#include "GUI/Frame/GUIHeader.h"

#include "GUI/Frame/GUI_FrameWindow.h"
#include "GUI/Frame/GUI_HeaderFooterProperties.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "Platform/GUI/Plt_WindowMessages.h"

void GUI_PageTabAction::OnPress(uint32_t)
{
    mProperties.RequestActivePage(mPageIndex);
}

int32_t GUI_PageTabAction::GetState()
{
    return mProperties.GetActivePage() == mPageIndex ? 1 : 0;
}

// The drawing context is built on the bitmap's address, so mBitmap must stay declared before mDC.
GUIHeader::GUIHeader(const GUI_HeaderFooterProperties& inProperties)
    : mProperties(inProperties),
      mBitmap(Plt_DC::CreateCompatibleBitmap(cFrame.Width(), cFrame.Height())), mDC(&mBitmap)
{
}

GUIHeader::~GUIHeader() = default;

bool GUIHeader::CreateHeader(Plt_Window* inParent)
{
    return GUI_CreateFrameWindow(*this, cWindowClass, kCS_OwnDC, "GUI Header", cFrame, inParent,
                                 "Failed to Create GUI Header Window\n");
}

int32_t GUIHeader::OnCreate(const Plt_CreateStruct* inCreate)
{
    // Passes on a failure of the base class before any pane is made.
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    SetDrawingDC(&mDC);
    auto* root = new GUI_Pane(this, nullptr, {0, 0}, {cFrame.Width(), cFrame.Height()});
    SetRootPane(root);
    int32_t x = 0;
    for (int32_t i = 0; i < cNumberTabs; ++i)
    {
        auto* tab =
            new GUI_ActionButton(this, root, {x, 0}, cTabBitmaps[i],
                                 new GUI_PageTabAction(mProperties, cTabPages[i]), 2, false);
        // Each tab starts where the previous one ends, so a bitmap of another width shifts all
        // tabs to its right.
        x += tab->GetWidth();
    }
    return 0;
}

void GUIHeader::RefreshTabs()
{
    // Before OnCreate has set a root pane there is nothing to refresh.
    if (GUI_Pane* root = GetRootPane())
        root->Refresh(false);
}

intptr_t GUIHeader::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // No capture, and no pane sees it.
    if (inMessage == kWM_RButtonDown)
        return 0;
    return CGUIPage::WindowProc(inMessage, inWParam, inLParam);
}
