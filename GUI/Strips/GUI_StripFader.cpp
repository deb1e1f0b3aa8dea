#include "GUI/Strips/GUI_StripFader.h"

#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The fader's number among a strip's controls, by which the data model finds it on the other
// selected strips.
constexpr int32_t cFaderControl = 0;
constexpr int32_t cCapTouched = -463;
constexpr int32_t cCapUntouched = -462;
constexpr int32_t cTargetCap = -555;
// Fader levels in tenths of a dB.
constexpr int32_t cLowestLevel = -1440;
constexpr int32_t cHighestLevel = 120;
// The snapshot data type of the fader level, and the stored level's look while the snapshot
// system is disabled.
constexpr uint32_t cFaderDataType = 0x80;
constexpr uint8_t cDisabledSnapshotAlpha = 64;

DM_SharedConsole* FaderConsole()
{
    return DM_SharedConsole::GetConsole();
}
} // namespace

// ---- Base ----

bool GUI_StripFaderBase::IsVCAContributionShown()
{
    DM_SharedConsole* console = FaderConsole();
    return console != nullptr && DM_ShowVCAContribution(*console).GetValue();
}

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

void GUI_StripFaderBase::BeginTouch(uint32_t inFlags)
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip == nullptr || console == nullptr || !Cmn_VERIFY(!strip->GetStripType().IsNone()))
        return;
    const bool inputs = strip->GetStripType().IsAnInput();
    if (!strip->mSkipMultiEdit.GetValue() && DM_TouchingFadersSelects(*console, inputs).GetValue())
        GUI_RequestSelection(*strip, !strip->mIsSelected.GetValue(), (inFlags & kMK_Shift) != 0);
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
    DM_SharedConsole* console = FaderConsole();
    if (strip != nullptr && console != nullptr)
        console->RequestStripControlRelative(strip, &strip->mFader, cFaderControl,
                                             strip->mFader.ExtIntToValue(inPosition));
}

void GUI_StripFaderBase::ResetToDefault()
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip != nullptr && console != nullptr)
        console->RequestStripControlAbsolute(strip, &strip->mFader, cFaderControl,
                                             strip->mFader.mDefault);
}

Cmn_String GUI_StripFaderBase::GetResetText()
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip == nullptr || console == nullptr)
        return "";
    Cmn_String text = "Reset Fader to ";
    if (GUI_StripSelectionApplies(*console, *strip))
        text = strip->GetStripType().IsAnInput() ? "Reset Selected Input Faders to "
                                                 : "Reset Selected Output Faders to ";
    text += strip->mFader.GetValueText(strip->mFader.mDefault);
    return text;
}

bool GUI_StripFaderBase::GetVCAGhost(int32_t& outLevel, uint8_t& outAlpha)
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip == nullptr || console == nullptr || !strip->GetStripType().IsAnAudio())
        return false;
    const auto* audio = static_cast<const DM_AudioStrip*>(strip);
    const int32_t level = audio->mFader.GetValue();
    const uint8_t members = audio->mVCAMembership.GetValue().mBits;
    mCachedVCAMembership = members;
    if (level <= cLowestLevel || members == 0)
        return false;
    int32_t sum = 0;
    for (int32_t vca = 0; vca < 8; ++vca)
        if ((members & (1u << vca)) != 0)
            sum += console->mStrips.mVCAStrips[vca].mFader.GetValue();
    sum = std::clamp(sum, cLowestLevel, cHighestLevel);
    outLevel = std::clamp(level + sum, cLowestLevel, cHighestLevel);
    int32_t alpha = cMinAlpha + std::abs(outLevel - level) * 80 / (cHighestLevel - cLowestLevel);
    if (!Cmn_VERIFY(alpha >= cMinAlpha))
        alpha = cMinAlpha;
    outAlpha = static_cast<uint8_t>(std::min(alpha, 255));
    return true;
}

void GUI_StripFaderBase::DrawAtLevel(int32_t inImage, int32_t inLevel, uint8_t inAlpha)
{
    DM_Strip* strip = GetStrip();
    GUI_Bitmap* image = gBitmapMap.GetBitmap(inImage);
    Plt_DC* dc = GetDC();
    if (strip == nullptr || image == nullptr || dc == nullptr)
        return;
    // The strip's fader control carries the console's fader taper.
    const int32_t top = CapTopForPosition(strip->mFader.ValueToExtInt(inLevel));
    image->DrawBlended(dc, 0, top, -1, -1, 0, 0, inAlpha);
}

void GUI_StripFaderBase::OnDraw()
{
    int32_t level = 0;
    uint8_t alpha = 0;
    if (ShowsVCAContribution() && IsVCAContributionShown() && GetVCAGhost(level, alpha))
        DrawAtLevel(GetGhostCapBitmap(), level, alpha);
    GUI_Fader::OnDraw();
}

// ---- Fixed strip ----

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
    mCachedVCAMembership = 0;
}

bool GUI_StripFader::NeedsOverlayRedraw()
{
    if (!IsVCAContributionShown() || mStrip == nullptr)
        return false;
    if (mCachedVCAMembership != 0)
        return true;
    const DM_StripType type = mStrip->GetStripType();
    if (!type.IsAnAudio())
        return false;
    return static_cast<const DM_AudioStrip*>(mStrip)->mVCAMembership.GetValue().mBits !=
           mCachedVCAMembership;
}

// ---- Snapshot level ----

bool GUI_StripSnapshotFader::GetSnapshotLevel(int32_t& outLevel)
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip == nullptr || console == nullptr)
        return false;
    const int32_t number = console->mCurrentSnapshot.GetValue().mValue;
    const DM_StripType type = strip->GetStripType();
    if (number == 0 || !console->mEditedStripScope.GetValue().IsStripInScope(type) ||
        (console->mEditedDataTypeScope.GetValue().mWords[0] & cFaderDataType) == 0)
        return false;
    DM_SnapshotsLock lock;
    const DM_Snapshot* record = console->GetSnapshotRecord(number);
    if (record == nullptr)
        return false;
    outLevel = static_cast<int16_t>(*record->GetStripData().GetStripVolume(type.GetLinearIndex()));
    return true;
}

void GUI_StripSnapshotFader::OnDraw()
{
    int32_t level = 0;
    DM_SharedConsole* console = FaderConsole();
    if (console != nullptr && GetSnapshotLevel(level))
        DrawAtLevel(GetGhostCapBitmap(), level,
                    console->mSnapshotSystemIsDisabled.GetValue() ? cDisabledSnapshotAlpha : 255);
    GUI_StripFaderBase::OnDraw();
}

// ---- Target ----

GUI_TargetStripFader::GUI_TargetStripFader(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           int32_t inTargetSelector)
    : GUI_StripFaderBase(inOwner, inParent, inPosition, inSize), mTargetSelector(inTargetSelector)
{
    static GUI_Bitmap* const sCap = gBitmapMap.GetBitmap(cTargetCap);
    SetCap(sCap, sCap, cCapWidth, cCapHeight);
}

DM_Strip* GUI_TargetStripFader::GetStrip()
{
    DM_SharedConsole* console = FaderConsole();
    if (console == nullptr)
        return nullptr;
    const DM_StripType target = console->GetLastTarget(mTargetSelector);
    return target.IsNone() ? nullptr : console->GetStrip(target);
}
