/*
 * Shows a strip's level as a fader cap, with fainter caps for the level its VCAs lead to and the
 * level a snapshot stores, and turns touches and moves into console requests. The base methods get
 * their strip from GetStrip, which is a stored pointer for a fixed fader and a fresh lookup for a
 * target fader, and they do nothing or return a neutral value when it is null. BeginTouch and
 * EndTouch set and clear the strip's mSkipMultiEdit, which IsTouched reads back. Drawing goes from
 * the subclass down to the toolkit fader, one layer at a time.
 */
#include "GUI/Strips/GUI_StripFader.h"

#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int32_t cCapTouched = -463;
constexpr int32_t cCapUntouched = -462;
constexpr int32_t cTargetCap = -555;
// Fader levels in tenths of a dB.
constexpr int32_t cLowestLevel = -1440;
// The range runs from -144.0 dB to +12.0 dB, a span of 1560 steps that also scales the ghost's
// alpha.
constexpr int32_t cHighestLevel = 120;
// The snapshot data type of the fader level, and the stored level's look while the snapshot
// system is disabled.
constexpr uint32_t cFaderDataType = 0x80;
constexpr uint8_t cDisabledSnapshotAlpha = 64;

DM_SharedConsole* FaderConsole()
{
    return DM_SharedConsole::GetConsole();
}

// The strip's VCAs as a mask (bit i = VCA i + 1); none for a strip that is not an audio strip.
uint8_t VCAMembership(const DM_Strip* inStrip)
{
    // The audio test is what makes the downcast below valid.
    if (inStrip == nullptr || !inStrip->GetStripType().IsAnAudio())
        return 0;
    return static_cast<const DM_AudioStrip*>(inStrip)->mVCAMembership.GetValue().mBits;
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
    // The flag lives in the strip, so each fader showing that strip sees the same touch, and sees
    // it only once the request has taken effect.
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
    // A strip whose flag is already set is being touched, so a second touch must not toggle its
    // selection again. Inputs and other strips have separate settings for this.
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
    // The call is given the target level, not a difference: the position is converted through the
    // strip's own fader control, the reverse of what DrawAtLevel does.
    if (strip != nullptr && console != nullptr)
        console->RequestStripControlRelative(strip, &strip->mFader, eExtIntControlType_Fader,
                                             strip->mFader.ExtIntToValue(inPosition));
}

void GUI_StripFaderBase::ResetToDefault()
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip != nullptr && console != nullptr)
        console->RequestStripControlAbsolute(strip, &strip->mFader, eExtIntControlType_Fader,
                                             strip->mFader.mDefault);
}

Cmn_String GUI_StripFaderBase::GetResetText()
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip == nullptr || console == nullptr)
        return "";
    Cmn_String text = "Reset Fader to ";
    // The wording changes when the selection applies to this strip, but the value appended is this
    // strip's default in either case.
    if (GUI_StripSelectionApplies(*console, *strip))
        text = strip->GetStripType().IsAnInput() ? "Reset Selected Input Faders to "
                                                 : "Reset Selected Output Faders to ";
    text += strip->mFader.GetValueText(strip->mFader.mDefault);
    return text;
}

// Works out where the strip's level ends up with its VCAs added; the outputs are written only when
// it returns true. With the strip at -200 and its VCAs summing to -390, the ghost sits at -590 and
// its alpha is cMinAlpha + 390 * 80 / 1560, which is cMinAlpha + 20.
bool GUI_StripFaderBase::GetVCAGhost(int32_t& outLevel, uint8_t& outAlpha)
{
    DM_Strip* strip = GetStrip();
    DM_SharedConsole* console = FaderConsole();
    if (strip == nullptr || console == nullptr || !strip->GetStripType().IsAnAudio())
        return false;
    const int32_t level = strip->mFader.GetValue();
    const uint8_t members = VCAMembership(strip);
    // A fader at the bottom gets no ghost, whatever its VCAs add.
    if (level <= cLowestLevel || members == 0)
        return false;
    int32_t sum = 0;
    for (int32_t vca = 0; vca < 8; ++vca)
        if ((members & (1u << vca)) != 0)
            sum += console->mStrips.mVCAStrips[vca].mFader.GetValue();
    // The sum is limited before it is added, which changes the result: two VCAs at -1440 count as
    // -1440 rather than -2880, so a strip at 120 lands at -1320 and not at the bottom.
    sum = std::clamp(sum, cLowestLevel, cHighestLevel);
    outLevel = std::clamp(level + sum, cLowestLevel, cHighestLevel);
    const int32_t alpha =
        cMinAlpha + std::abs(outLevel - level) * 80 / (cHighestLevel - cLowestLevel);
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
    if (ShowsVCAContribution() && IsVCAContributionShown())
    {
        // The membership drawn with, so that a refresh knows when the ghost has to go.
        mDrawnVCAMembership = VCAMembership(GetStrip());
        int32_t level = 0;
        uint8_t alpha = 0;
        if (GetVCAGhost(level, alpha))
            DrawAtLevel(GetGhostCapBitmap(), level, alpha);
    }
    // Comes last so that the live cap is painted over the ghost where they overlap.
    GUI_Fader::OnDraw();
}

// ---- Fixed strip ----

GUI_StripFader::GUI_StripFader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, DM_Strip* inStrip)
    : GUI_StripFaderBase(inOwner, inParent, inPosition, inSize), mStrip(inStrip)
{
    // Looked up once, when the first fader is built, and shared by later ones, so the bitmap map
    // has to be ready by then.
    static GUI_Bitmap* const sTouched = gBitmapMap.GetBitmap(cCapTouched);
    static GUI_Bitmap* const sUntouched = gBitmapMap.GetBitmap(cCapUntouched);
    SetCap(sTouched, sUntouched, cCapWidth, cCapHeight);
}

void GUI_StripFader::SetStrip(DM_Strip* inStrip, int32_t inLayoutPosition)
{
    mStrip = inStrip;
    mLayoutPosition = inLayoutPosition;
    // The mask described the previous strip's ghost. Once cleared, NeedsOverlayRedraw depends on
    // the new strip's membership alone until the next draw.
    mDrawnVCAMembership = 0;
}

// Tests both the drawn and the present membership. If the mask drawn was 3 and the strip has since
// left both VCAs, this asks for one more redraw, which stores 0 and ends the requests.
bool GUI_StripFader::NeedsOverlayRedraw()
{
    // A ghost drawn may move with its VCAs' faders or have to go; a strip that joins a VCA gets
    // one.
    return IsVCAContributionShown() && mStrip != nullptr &&
           (mDrawnVCAMembership != 0 || VCAMembership(mStrip) != 0);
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
    // A stored level is shown only if there is a current snapshot and both the strip and the fader
    // data type are in the edited scope.
    if (number == 0 || !console->mEditedStripScope.GetValue().IsStripInScope(type) ||
        (console->mEditedDataTypeScope.GetValue().mWords[0] & cFaderDataType) == 0)
        return false;
    // Held until the return, so the level is copied out of the record before the lock is released.
    DM_SnapshotsLock lock;
    const DM_Snapshot* record = console->GetSnapshotRecord(number);
    if (record == nullptr)
        return false;
    // The low 16 bits are taken as a signed level in tenths of a dB: 0xFF9C becomes -100, or -10.0
    // dB.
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
    // The base draws afterwards, so the VCA ghost and the live cap lie over the stored level.
    GUI_StripFaderBase::OnDraw();
}

// ---- Target ----

GUI_TargetStripFader::GUI_TargetStripFader(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize,
                                           int32_t inTargetSelector)
    : GUI_StripFaderBase(inOwner, inParent, inPosition, inSize), mTargetSelector(inTargetSelector)
{
    static GUI_Bitmap* const sCap = gBitmapMap.GetBitmap(cTargetCap);
    // One bitmap serves both states, so a touch does not change the look of this cap.
    SetCap(sCap, sCap, cCapWidth, cCapHeight);
}

DM_Strip* GUI_TargetStripFader::GetStrip()
{
    DM_SharedConsole* console = FaderConsole();
    if (console == nullptr)
        return nullptr;
    // Asked anew at each call, so the fader follows the console's target without being rebound.
    // None is turned into null before any strip lookup.
    const DM_StripType target = console->GetLastTarget(mTargetSelector);
    return target.IsNone() ? nullptr : console->GetStrip(target);
}
