#include "Utilities/PngConvertor/Art_Style.h"

#include "Platform/GUI/Plt_Font.h"
#include "Utilities/PngConvertor/Art_Catalogue.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

Art_Colour Art_Look::Panel()
{
    return Art_Colour::Hex(0x2B3036);
}

Art_Colour Art_Look::PanelLight()
{
    return Art_Colour::Hex(0x3C434B);
}

Art_Colour Art_Look::PanelDark()
{
    return Art_Colour::Hex(0x16191C);
}

Art_Colour Art_Look::Bevel()
{
    return Art_Colour::Hex(0x59626C);
}

Art_Colour Art_Look::Label()
{
    return Art_Colour::Hex(0xECEFF2);
}

Art_Colour Art_Look::LabelDim()
{
    return Art_Colour::Hex(0x7C848D);
}

Art_Colour Art_Look::On()
{
    return Art_Colour::Hex(0x4CD964);
}

Art_Colour Art_Look::Selected()
{
    return Art_Colour::Hex(0xF5A623);
}

Art_Colour Art_Look::Alarm()
{
    return Art_Colour::Hex(0xE5413A);
}

Art_Colour Art_Look::Info()
{
    return Art_Colour::Hex(0x3D9BE9);
}

const Plt_Font& Art_Font(int32_t inPixelHeight, bool inBold)
{
    static std::map<std::pair<int32_t, bool>, std::unique_ptr<Plt_Font>> sFonts;
    std::unique_ptr<Plt_Font>& font = sFonts[{inPixelHeight, inBold}];
    if (!font)
    {
        Plt_LogFont request;
        request.height = -inPixelHeight;
        request.weight = inBold ? 700 : 400;
        std::strcpy(request.faceName, inBold ? "Arial Bold" : "Arial");
        font = Plt_Font::Create(request);
        if (!font)
        {
            throw std::runtime_error("no font faces: the artwork needs the Liberation Sans fonts");
        }
    }
    return *font;
}

Art_Colour Art_ButtonFace(Art_Canvas& inCanvas, const Art_RectF& inRect, float inRadius,
                          EArt_Row inRow, bool inOn, const Art_Colour& inAccent)
{
    Art_Colour top = Art_Look::PanelLight();
    Art_Colour bottom = Art_Look::Panel();
    if (inOn)
    {
        top = top.Mix(inAccent, 0.55f);
        bottom = bottom.Mix(inAccent, 0.35f);
    }
    if (inRow == eArt_Row_Hovered)
    {
        top = top.Mix(Art_Colour::Hex(0xFFFFFF), 0.18f);
        bottom = bottom.Mix(Art_Colour::Hex(0xFFFFFF), 0.10f);
    }
    if (inRow == eArt_Row_Disabled)
    {
        top = top.Mix(Art_Look::PanelDark(), 0.55f);
        bottom = bottom.Mix(Art_Look::PanelDark(), 0.55f);
    }
    // A dark rim, the face, and a highlight along the top edge.
    inCanvas.FillRoundRect(inRect, inRadius, Art_Look::PanelDark());
    const Art_RectF face = inRect.Inset(1);
    inCanvas.GradientRoundRect(face, std::max(0.0f, inRadius - 1), top, bottom);
    if (inRow != eArt_Row_Disabled)
    {
        inCanvas.Line(face.left + inRadius, face.top + 0.5f, face.right - inRadius, face.top + 0.5f,
                      1.0f, Art_Colour::Hex(0xFFFFFF, inOn ? 0.35f : 0.18f));
    }
    if (inRow == eArt_Row_Disabled)
    {
        return Art_Look::LabelDim();
    }
    return inOn ? Art_Colour::Hex(0x111316) : Art_Look::Label();
}

void Art_Label(Art_Canvas& inCanvas, std::string_view inText, const Plt_Rect& inRect,
               const Art_Colour& inColour, int32_t inPixelHeight, bool inBold)
{
    inCanvas.Text(Art_Font(inPixelHeight, inBold), inText, inRect, inColour);
}

void Art_Lamp(Art_Canvas& inCanvas, float inX, float inY, float inRadius,
              const Art_Colour& inColour, float inLevel)
{
    inCanvas.FillCircle(inX, inY, inRadius + 1, Art_Look::PanelDark());
    const Art_Colour dark = inColour.Mix(Art_Look::PanelDark(), 0.8f);
    inCanvas.FillCircle(inX, inY, inRadius, dark.Mix(inColour, inLevel));
    if (inLevel > 0)
    {
        inCanvas.FillCircle(inX - inRadius * 0.3f, inY - inRadius * 0.3f, inRadius * 0.35f,
                            Art_Colour::Hex(0xFFFFFF, 0.45f * inLevel));
    }
}
