/*
 * Fills a page with a single root pane that draws the page's name as a placeholder and offers a
 * menu of pages on a right click. The chosen item's answer is the page's index, which goes to the
 * shell as a request to switch. The pane copies the name and the list when it is created, so both
 * must be set before OnCreate.
 */
#include "GUI/Pages/GUI_EmptyPage.h"

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

namespace
{
constexpr Plt_Colour cPageColour = 0x202020;
constexpr Plt_Colour cTextColour = 0xE0E0E0;

void DrawLabel(Plt_DC* inDC, Plt_Rect inRect, const char* inText, int32_t inHeight)
{
    GUI_Font font;
    font.Create(-inHeight, "Arial Bold", false, 700);
    // If the font could not be created, the platform's default is used, so the text still appears.
    inDC->SelectFont(font.Get() ? font.Get() : Plt_Font::Default());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    inDC->DrawText(inText, inRect, cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine);
}

// The whole of an empty page: its name, and that it is not built yet; a right click opens the
// menu of pages.
class EmptyPagePane : public GUI_Pane
{
public:
    EmptyPagePane(CGUIPage* inOwner, Plt_Size inSize, const std::string& inName,
                  const std::vector<std::string>& inPageNames)
        : GUI_Pane(inOwner, nullptr, {0, 0}, inSize), mText(inName + " (not built yet)"),
          mName(inName), mPageNames(inPageNames)
    {
    }
    bool OnRButtonDown(uint32_t, int32_t inX, int32_t inY) override
    {
        // With no pages to offer, the press is reported as not handled.
        if (mPageNames.empty())
            return false;
        auto* menu = new GUI_PopupMenu;
        for (size_t page = 0; page < mPageNames.size(); ++page)
        {
            // The current page is ticked but disabled, so it cannot be requested again.
            const bool own = mPageNames[page] == mName;
            Cmn_String answer("");
            // The index travels as text: page 3 is sent as "3", and OnPopupText turns it back into
            // 3.
            answer += static_cast<int32_t>(page);
            menu->InsertItem(menu->GetRoot(), mPageNames[page].c_str(), answer, !own,
                             own ? uint32_t(GUI_PopupMenuItem::eStyle_Checked) : 0u);
        }
        menu->Show(this, {inX, inY}, 0, 0);
        return true;
    }
    void OnPopupText(const Cmn_String& inText, int32_t, int32_t) override
    {
        GUI_Shell::Get().RequestActivePage(inText.AsInt32());
    }
    void OnDraw() override
    {
        GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cPageColour);
        DrawLabel(GetDC(), {0, 0, GetWidth(), GetHeight()}, mText.c_str(), 18);
    }

private:
    std::string mText;
    std::string mName;
    std::vector<std::string> mPageNames;
};

} // namespace

int32_t GUI_EmptyPage::OnCreate(const Plt_CreateStruct* inCreate)
{
    SetRootPane(new EmptyPagePane(this, {inCreate->rect.Width(), inCreate->rect.Height()}, mName,
                                  mPageNames));
    return CGUIPage::OnCreate(inCreate);
}
