#include "GUI/App/GUI_EmptyPage.h"

#include "GUI/App/GUIApp.h"
#include "GUI/GUI_Pane.h"
#include "GUI/GUI_Shell.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

#include <cstring>
#include <map>

namespace
{
constexpr Plt_Colour cPageColour = 0x202020;
constexpr Plt_Colour cStripColour = 0x383838;
constexpr Plt_Colour cTabColour = 0x505050;
// The low byte is red: 0xC0 red, 0x80 green and 0x20 blue make the amber.
constexpr Plt_Colour cActiveTabColour = 0x2080C0; // amber
constexpr Plt_Colour cTextColour = 0xE0E0E0;
constexpr int32_t cTabWidth = 120;
constexpr int32_t cTabGap = 4;
// Indexed by page number, so the order must match the page enumeration.
constexpr const char* cTabNames[eGUI_Page_Count] = {"Inputs",  "Outputs",  "Filing", "Snapshots",
                                                    "Routing", "Plug-ins", "Options"};

const Plt_Font* LabelFont(int32_t inHeight)
{
    // One font per height is kept for the rest of the run, so drawing does not create a font each
    // time.
    static std::map<int32_t, std::unique_ptr<Plt_Font>> sFonts;
    std::unique_ptr<Plt_Font>& font = sFonts[inHeight];
    if (!font)
    {
        Plt_LogFont request;
        request.height = -inHeight;
        request.weight = 700;
        std::strcpy(request.faceName, "Arial Bold");
        font = Plt_Font::Create(request);
    }
    // If creation failed, the entry stays null: the default font serves this call and the next
    // call for that height tries again.
    return font ? font.get() : Plt_Font::Default();
}

void DrawLabel(Plt_DC* inDC, Plt_Rect inRect, const char* inText, int32_t inHeight)
{
    inDC->SelectFont(LabelFont(inHeight));
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    inDC->DrawText(inText, inRect, cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine);
}

// The whole of an empty page: its name, and that it is not built yet.
class EmptyPagePane : public GUI_Pane
{
public:
    EmptyPagePane(CGUIPage* inOwner, Plt_Size inSize, const std::string& inName)
        : GUI_Pane(inOwner, nullptr, {0, 0}, inSize), mText(inName + " (not built yet)")
    {
    }
    void OnDraw() override
    {
        GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cPageColour);
        DrawLabel(GetDC(), {0, 0, GetWidth(), GetHeight()}, mText.c_str(), 18);
    }

private:
    std::string mText;
};

// The header strip until its own panes exist: one tab per page, the active one lit; a click on a
// tab asks the data model for that page, which the GUI shows when the data model reports it.
class HeaderTabsPane : public GUI_Pane
{
public:
    HeaderTabsPane(CGUIPage* inOwner, Plt_Size inSize) : GUI_Pane(inOwner, nullptr, {0, 0}, inSize)
    {
    }
    static Plt_Rect TabRect(int32_t inPage)
    {
        // Tabs start every 124 pixels: page 0 covers x 4 to 124 and page 1 covers 128 to 248.
        // Drawing and hit-testing both use this rectangle, so they cannot drift apart.
        const int32_t left = cTabGap + inPage * (cTabWidth + cTabGap);
        return {left, 8, left + cTabWidth, 40};
    }
    void OnDraw() override
    {
        Plt_DC* dc = GetDC();
        dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cStripColour);
        const int32_t active = theApp.GetActivePageNumber();
        for (int32_t page = 0; page < eGUI_Page_Count; ++page)
        {
            const Plt_Rect tab = TabRect(page);
            dc->FillSolidRect(tab, page == active ? cActiveTabColour : cTabColour);
            DrawLabel(dc, tab, cTabNames[page], 14);
        }
    }
    bool OnLButtonDown(uint32_t, int32_t inX, int32_t inY) override
    {
        for (int32_t page = 0; page < eGUI_Page_Count; ++page)
        {
            const Plt_Rect tab = TabRect(page);
            // The right and bottom edges are excluded, so x 124 to 127 lies in the gap and hits no
            // tab.
            if (inX >= tab.left && inX < tab.right && inY >= tab.top && inY < tab.bottom)
            {
                GUI_Shell::Get().RequestActivePage(page);
                return true;
            }
        }
        // A click beside the tabs is reported as not handled.
        return false;
    }
};

class StripPane : public GUI_Pane
{
public:
    StripPane(CGUIPage* inOwner, Plt_Size inSize) : GUI_Pane(inOwner, nullptr, {0, 0}, inSize) {}
    void OnDraw() override
    {
        GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cStripColour);
    }
};

std::unique_ptr<CGUIPage> CreateStrip(Plt_Window* inHost, const Plt_Rect& inRect,
                                      const char* inTitle, bool inTabs)
{
    auto window = std::make_unique<CGUIPage>();
    if (!window->Create(CGUIPage::cWindowClass, inTitle, kWS_Child | kWS_Visible, kWS_EX_ToolWindow,
                        inRect, inHost))
        return nullptr;
    window->AttachOffscreenDC();
    // The pane starts at 0,0 of its own window, so it needs the size of inRect and not its
    // position in the host.
    const Plt_Size size = {inRect.Width(), inRect.Height()};
    if (inTabs)
        window->SetRootPane(new HeaderTabsPane(window.get(), size));
    else
        window->SetRootPane(new StripPane(window.get(), size));
    return window;
}
} // namespace

int32_t GUI_EmptyPage::OnCreate(const Plt_CreateStruct* inCreate)
{
    // The size comes from the creation data, and the root pane is in place before the base class
    // handles the creation.
    SetRootPane(new EmptyPagePane(this, {inCreate->rect.Width(), inCreate->rect.Height()}, mName));
    return CGUIPage::OnCreate(inCreate);
}

std::unique_ptr<CGUIPage> GUI_CreateHeader(Plt_Window* inHost, const Plt_Rect& inRect)
{
    return CreateStrip(inHost, inRect, "GUI Header", true);
}

std::unique_ptr<CGUIPage> GUI_CreateFooter(Plt_Window* inHost, const Plt_Rect& inRect)
{
    return CreateStrip(inHost, inRect, "GUI Footer", false);
}
