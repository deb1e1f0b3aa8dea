#include "GUI/Strips/GUI_StripFader.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

namespace
{
// The fader's number among a strip's controls, by which the data model finds it on the other
// selected strips.
constexpr int32_t cFaderControl = 0;
// The select-button mode in which the select buttons do not gather strips for shared edits.
constexpr int32_t cSelectModeNoSharedEdits = 9;
constexpr int32_t cCapTouched = -463;
constexpr int32_t cCapUntouched = -462;

// The strip is one of several selected on its side, so a reset reaches all of them.
bool SelectionApplies(DM_SharedConsole& inConsole, DM_Strip& inStrip)
{
    if (!inStrip.mIsSelected.GetValue() ||
        static_cast<int32_t>(inConsole.mSelectButtonMode.GetValue()) == cSelectModeNoSharedEdits)
        return false;
    const bool input = inStrip.GetStripType().IsAnInput();
    return inConsole.CountSelectedStrips(input) >= 2;
}
} // namespace

bool GUI_StripFaderBase::IsTouched()
{
    const DM_Strip* strip = GetStrip();
    return strip != nullptr && strip->mSkipMultiEdit.GetValue();
}

int32_t GUI_StripFaderBase::GetFaderPosition()
{
    const DM_Strip* strip = GetStrip();
    return strip != nullptr ? strip->mFader.GetNormalizedValue() : 0;
}

void GUI_StripFaderBase::BeginTouch(uint32_t)
{
    DM_Strip* strip = GetStrip();
    if (strip == nullptr || !Cmn_VERIFY(!strip->GetStripType().IsNone()))
        return;
    strip->mSkipMultiEdit.RequestValue(true);
}

void GUI_StripFaderBase::EndTouch()
{
    DM_Strip* strip = GetStrip();
    if (strip != nullptr)
        strip->mSkipMultiEdit.RequestValue(false);
}

void GUI_StripFaderBase::SetFaderPosition(int32_t inPosition)
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (strip != nullptr && console != nullptr)
        console->RequestStripControlRelative(strip, &strip->mFader, cFaderControl,
                                             strip->mFader.ExtIntToValue(inPosition));
}

void GUI_StripFaderBase::ResetToDefault()
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (strip != nullptr && console != nullptr)
        console->RequestStripControlAbsolute(strip, &strip->mFader, cFaderControl,
                                             strip->mFader.mDefault);
}

Cmn_String GUI_StripFaderBase::GetResetText()
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (strip == nullptr || console == nullptr)
        return "";
    Cmn_String text = "Reset Fader to ";
    if (SelectionApplies(*console, *strip))
        text = strip->GetStripType().IsAnInput() ? "Reset Selected Input Faders to "
                                                 : "Reset Selected Output Faders to ";
    text += strip->mFader.GetValueText(strip->mFader.mDefault);
    return text;
}

GUI_StripFader::GUI_StripFader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, DM_Strip* inStrip)
    : GUI_StripFaderBase(inOwner, inParent, inPosition, inSize), mStrip(inStrip)
{
    static GUI_Bitmap* const sTouched = gBitmapMap.GetBitmap(cCapTouched);
    static GUI_Bitmap* const sUntouched = gBitmapMap.GetBitmap(cCapUntouched);
    SetCap(sTouched, sUntouched, cCapWidth, cCapHeight);
}

void GUI_StripFader::SetStrip(DM_Strip* inStrip, int32_t inLayoutPosition)
{
    mStrip = inStrip;
    mLayoutPosition = inLayoutPosition;
}
