/*
 * Gathers independent static helpers for key state, clipping, brushes, layout and time. The
 * modifier queries share sOverride, which SetModifierOverride fills and ClearModifierOverride
 * switches off, while the queries ending in Now bypass it. Helpers that consult the window system
 * also work without one: keys then read as up, the work area has the fixed display size and the
 * time comes from Cmn_Time.
 */
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Region.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>

namespace
{
struct ModifierOverride
{
    bool shift = false;
    bool control = false;
    bool alt = false;
    // The other three flags count only while this is set, so clearing it alone ends the override.
    bool active = false;
};
ModifierOverride sOverride;

bool IsDownNow(uint8_t inKey)
{
    const Plt_WindowSystem* system = Plt_WindowSystem::Get();
    return system && system->IsKeyDownNow(inKey);
}

bool IsDownAtMessage(uint8_t inKey)
{
    const Plt_WindowSystem* system = Plt_WindowSystem::Get();
    // Only the 0x8000 bit means the key is down; other bits of the state are ignored.
    return system && (system->GetKeyState(inKey) & 0x8000) != 0;
}
} // namespace

bool GUI_Utilities::IsControlKeyDownNow()
{
    return IsDownNow(kVK_Control);
}

bool GUI_Utilities::IsShiftKeyDownNow()
{
    return IsDownNow(kVK_Shift);
}

bool GUI_Utilities::IsAltKeyDownNow()
{
    return IsDownNow(kVK_Menu);
}

bool GUI_Utilities::IsWindowsKeyDownNow()
{
    return IsDownNow(kVK_LWin);
}

bool GUI_Utilities::IsControlKeyDown()
{
    // The override replaces the real state completely: a Control key held down reads as up if the
    // override says so.
    return sOverride.active ? sOverride.control : IsDownAtMessage(kVK_Control);
}

bool GUI_Utilities::IsShiftKeyDown()
{
    return sOverride.active ? sOverride.shift : IsDownAtMessage(kVK_Shift);
}

bool GUI_Utilities::IsAltKeyDown()
{
    return sOverride.active ? sOverride.alt : IsDownAtMessage(kVK_Menu);
}

void GUI_Utilities::SetModifierOverride(bool inShift, bool inControl, bool inAlt)
{
    // Sets all four fields, so a second call replaces the first. Overrides do not nest, and one
    // clear ends them.
    sOverride = {inShift, inControl, inAlt, true};
}

void GUI_Utilities::ClearModifierOverride()
{
    sOverride.active = false;
}

bool GUI_Utilities::IsRectInsideClip(const Plt_Rect& inRect, const Plt_DC& inDC)
{
    // Kept for the life of the process, as the test runs at every partial repaint.
    static bool sCreated = false;
    static Plt_Region sRectRgn;
    static Plt_Region sClipSectRgn;
    sRectRgn.SetRect(inRect);
    if (!sCreated)
    {
        sClipSectRgn.SetRect(inRect);
        sCreated = true;
    }
    Plt_Region clip;
    if (inDC.GetClipRgn(clip) == 1)
    {
        sClipSectRgn = clip;
    }
    else
    {
        // Without a clip region the test goes on with the region of the last test.
        Cmn_Assert::FailedVerify("::GetClipRgn(inDC.m_hDC, sClipSectRgn) == 1", __FILE__, __LINE__);
    }
    // Leaves the part of the rectangle outside the clip, so an empty result means wholly inside. A
    // rectangle spanning 0 to 10 against a clip spanning 0 to 8 leaves 8 to 10 and fails. The
    // operand order matters, since the reverse difference would test the opposite.
    sClipSectRgn.Combine(sRectRgn, sClipSectRgn, ePlt_RegionCombine_Diff);
    return sClipSectRgn.IsEmpty();
}

const Plt_Brush& GUI_Utilities::GetHalftoneBrush()
{
    // Built at the first call and shared, so the returned reference stays valid between calls.
    static const Plt_Brush sBrush =
        Plt_Brush::Pattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
    return sBrush;
}

void GUI_Utilities::ComputeGridCells(int32_t inLength, int32_t& outCount, int32_t& outCellSize)
{
    // A length that both sizes divide takes 32: 96 gives 3 cells of 32, while 72 gives 3 of 24. A
    // length of 0 gives no cells.
    if (inLength % 32 == 0)
    {
        outCellSize = 32;
    }
    else if (inLength % 24 == 0)
    {
        outCellSize = 24;
    }
    else
    {
        // The size that leaves less room over in its last cell; 32 on a tie.
        outCellSize = 32 - inLength % 32 <= 24 - inLength % 24 ? 32 : 24;
    }
    // The last, partly used cell counts too: 100 would leave 28 over with 32 and 20 with 24, so it
    // takes 24 and 5 cells.
    outCount = inLength / outCellSize + (inLength % outCellSize != 0 ? 1 : 0);
}

void GUI_Utilities::FitRectToWorkArea(Plt_Rect& inOutRect)
{
    // One screen: the console's window.
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    const Plt_Rect work = system ? system->Display().FrameBuffer().Bounds()
                                 : Plt_Rect{0, 0, Plt_Display::kWidth, Plt_Display::kHeight};
    const int32_t width = inOutRect.Width();
    const int32_t height = inOutRect.Height();
    // With a work area from 0 to 800, a rectangle 200 wide at 700 moves to 600. The outer max wins
    // for a rectangle larger than the area, which is put at the left or top edge and overhangs the
    // other side.
    inOutRect.left = std::max(work.left, std::min(inOutRect.left, work.right - width));
    inOutRect.top = std::max(work.top, std::min(inOutRect.top, work.bottom - height));
    inOutRect.right = inOutRect.left + width;
    inOutRect.bottom = inOutRect.top + height;
}

uint64_t GUI_Utilities::GetTimeInMilliseconds()
{
    if (const Plt_WindowSystem* system = Plt_WindowSystem::Get())
        return system->Now();
    return Cmn_Time::GetInMilliseconds();
}
