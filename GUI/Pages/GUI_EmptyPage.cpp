#include "GUI/Pages/GUI_EmptyPage.h"

#include "GUI/Toolkit/GUI_Font.h"
#include "GUI/Toolkit/GUI_Pane.h"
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
    inDC->SelectFont(font.Get() ? font.Get() : Plt_Font::Default());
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

} // namespace

int32_t GUI_EmptyPage::OnCreate(const Plt_CreateStruct* inCreate)
{
    SetRootPane(new EmptyPagePane(this, {inCreate->rect.Width(), inCreate->rect.Height()}, mName));
    return CGUIPage::OnCreate(inCreate);
}
