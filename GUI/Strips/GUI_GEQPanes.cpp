/*
 * Shows and edits the graphic EQ assigned to the targeted output master: band faders, assignment
 * menu, in-circuit button and output trim, with lights for the bank under control. GUI_GEQTarget
 * finds the strip and GUI_AssignedGEQ its left GEQ; the controls look these up again at each call,
 * so a new target or assignment is picked up without being announced to them. A missing console,
 * target or GEQ comes back as null, which the callers turn into a neutral value or no action.
 * Changes go out through RequestValue, and what is displayed is read from the console.
 */
#include "GUI/Strips/GUI_GEQPanes.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int32_t cBandWidth = 16;
constexpr int32_t cBandHeight = 272;
constexpr Plt_Point cOverlayAt{1, 18};
constexpr Plt_Colour cAssignLabelColour = Plt_RGB(255, 255, 255);
constexpr int32_t cAssignFontHeight = 12;
// Full-range steps of the trim's drag: the whole range over 60 pixels, 480 when fine.
constexpr int64_t cFullRange = 4294967294LL;

// The numbers in an assignment, checked against the console's 24 GEQs (used even when reported).
void AssignedNumbers(DM_31BandEQsAssigned inAssigned, int32_t& outLeft, int32_t& outRight)
{
    outLeft = DM_AudioStrip::GetLeftEQNumber(inAssigned);
    outRight = DM_AudioStrip::GetRightEQNumber(inAssigned);
    // Zero passes the check because it stands for no GEQ. A number outside the range is reported
    // but still handed back: GEQOfNumber turns it into null, while BuildLabel prints it as it is.
    if (!(outLeft >= 0 && outLeft <= CME_HWEnvironment::cMaxNumberGEQs))
        Cmn_Assert::FailedVerify("leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs",
                                 __FILE__, __LINE__);
    if (!(outRight >= 0 && outRight <= CME_HWEnvironment::cMaxNumberGEQs))
        Cmn_Assert::FailedVerify(
            "rightEQNum >= 0 && rightEQNum <= CME_HWEnvironment::cMaxNumberGEQs", __FILE__,
            __LINE__);
}

// Numbers count from 1 and the array from 0, so number 1 is element 0. Zero, meaning none, and
// numbers beyond the array give null.
DM_31BandEQ* GEQOfNumber(DM_SharedConsole& inConsole, int32_t inNumber)
{
    return inNumber >= 1 && inNumber <= CME_HWEnvironment::cMaxNumberGEQs
               ? &inConsole.m31BandEQs[inNumber - 1]
               : nullptr;
}

// The right number is read and checked as well, but only the left one is returned. A strip that is
// not stereo keeps its single GEQ there.
int32_t LeftNumberOf(DM_AudioMasterStrip& inStrip)
{
    int32_t left = 0;
    int32_t right = 0;
    AssignedNumbers(inStrip.m31BandEQsAssigned.GetValue(), left, right);
    return left;
}

DM_Control* AssignedTrim()
{
    DM_31BandEQ* geq = GUI_AssignedGEQ();
    return geq != nullptr ? &geq->mOutputTrim : nullptr;
}

// Used for the halves of a pair's label, where a missing GEQ leaves a space instead of a zero: 3
// and 0 read "GEQ 3- ".
Cmn_String NumberOrBlank(int32_t inNumber)
{
    Cmn_String text;
    if (inNumber == 0)
        return " ";
    text += inNumber;
    return text;
}

// The owner of a GEQ as the menu writes it ("Aux 1 - L" for a stereo owner); empty when none.
// An owner that is not an output audio master is reported (inVerifyText) and left out.
Cmn_String OwnerText(DM_SharedConsole& inConsole, const DM_31BandEQ& inEQ, const char* inVerifyText)
{
    const DM_StripTypeAndSide owner = inEQ.mOwner.GetValue();
    const DM_StripType type = owner.GetStripType();
    if (type.IsNone())
        return "";
    if (!type.IsAnAudioMaster())
    {
        Cmn_Assert::FailedVerify(inVerifyText, __FILE__, __LINE__);
        return "";
    }
    DM_Strip* strip = inConsole.GetStrip(type);
    if (strip == nullptr)
        return "";
    Cmn_String text = strip->GetDisplayName();
    if (strip->mIsStereo.GetValue())
        text += owner.IsLeftSide() ? " - L" : " - R";
    return text;
}

// Compares the strip only, not the side, so both GEQs of a stereo owner match it.
bool IsOwnedBy(const DM_31BandEQ& inEQ, DM_StripType inStrip)
{
    return inEQ.mOwner.GetValue().GetStripType() == inStrip;
}

// The target's pairing: stereo, or one half of a linked pair (then outFirst says which).
struct Pairing
{
    bool stereo = false;
    bool linked = false;
    bool first = true;
    // To be read, like first, only when linked is true.
    DM_StripType partner;
};

// Stereo is tested first and the link is looked up only for a strip that is not stereo, so stereo
// and linked are never both true.
Pairing PairingOf(DM_SharedConsole& inConsole, DM_AudioMasterStrip& inTarget)
{
    Pairing pairing;
    pairing.stereo = inTarget.mIsStereo.GetValue();
    if (!pairing.stereo)
        pairing.linked = inConsole.GetLinkedPartnerStrip(inTarget.GetStripType(), pairing.partner,
                                                         pairing.first);
    return pairing;
}

struct AssignItem
{
    Cmn_String text;
    // The GEQ number the menu answers with; for a pair it is the odd, lower one.
    int32_t number = 0;
    bool marked = false;
};

// One item for each odd-even pair of GEQs. A last GEQ without a partner is left out: a count of 5
// gives 1-2 and 3-4.
std::vector<AssignItem> PairItems(DM_SharedConsole& inConsole, DM_StripType inTarget,
                                  int32_t inCount)
{
    std::vector<AssignItem> items;
    for (int32_t n = 1; n + 1 <= inCount; n += 2)
    {
        const DM_31BandEQ& odd = inConsole.m31BandEQs[n - 1];
        const DM_31BandEQ& even = inConsole.m31BandEQs[n];
        AssignItem item;
        item.number = n;
        item.text = "GEQ ";
        item.text += n;
        item.text += "-";
        item.text += n + 1;
        const Cmn_String oddOwner = OwnerText(inConsole, odd, "oddEQOwnerType.IsAnAudioMaster()");
        const Cmn_String evenOwner =
            OwnerText(inConsole, even, "evenEQOwnerType.IsAnAudioMaster()");
        // One name is enough when both texts are equal. A stereo owner's texts differ in their
        // side, so that pair reads "(Aux 1 - L, Aux 1 - R)"; a free half next to an owned one is
        // written as None.
        if (!oddOwner.IsEmpty() && oddOwner == evenOwner)
            item.text += Cmn_String(" (") + oddOwner + ")";
        else if (!oddOwner.IsEmpty() && !evenOwner.IsEmpty())
            item.text += Cmn_String(" (") + oddOwner + ", " + evenOwner + ")";
        else if (!oddOwner.IsEmpty())
            item.text += Cmn_String(" (") + oddOwner + ", None)";
        else if (!evenOwner.IsEmpty())
            item.text += Cmn_String(" (None, ") + evenOwner + ")";
        // One half is enough, since in a linked pair the target itself may own only the odd or
        // only the even GEQ.
        item.marked = IsOwnedBy(odd, inTarget) || IsOwnedBy(even, inTarget);
        items.push_back(item);
    }
    return items;
}

// One item for each single GEQ, for a target that is neither stereo nor linked.
std::vector<AssignItem> MonoItems(DM_SharedConsole& inConsole, DM_StripType inTarget,
                                  int32_t inCount)
{
    std::vector<AssignItem> items;
    for (int32_t n = 1; n <= inCount; ++n)
    {
        const DM_31BandEQ& eq = inConsole.m31BandEQs[n - 1];
        AssignItem item;
        item.number = n;
        item.text = "GEQ ";
        item.text += n;
        const Cmn_String owner = OwnerText(inConsole, eq, "eqOwnerType.IsAnAudioMaster()");
        if (!owner.IsEmpty())
            item.text += Cmn_String(" (") + owner + ")";
        item.marked = IsOwnedBy(eq, inTarget);
        items.push_back(item);
    }
    return items;
}
} // namespace

// Null without a console, when the last target is not an output audio master, or when its strip is
// not of the expected class. Callers have to test the result each time.
DM_AudioMasterStrip* GUI_GEQTarget()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return nullptr;
    const DM_StripType target = console->GetLastTarget(1);
    if (!target.IsAnAudioMaster())
        return nullptr;
    return dynamic_cast<DM_AudioMasterStrip*>(console->GetStrip(target));
}

// Goes by the left number alone, so for a stereo target the band faders, the in-circuit button and
// the trim address the left GEQ of its pair.
DM_31BandEQ* GUI_AssignedGEQ()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_AudioMasterStrip* target = GUI_GEQTarget();
    if (console == nullptr || target == nullptr)
        return nullptr;
    return GEQOfNumber(*console, LeftNumberOf(*target));
}

GUI_GEQBandFader::GUI_GEQBandFader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, int32_t inBand)
    : GUI_Fader(inOwner, inParent, inPosition, inSize), mBand(inBand)
{
    SetMenuOnlyOnCap(true);
}

// Having no GEQ assigned looks the same as having one that is switched out.
int32_t GUI_GEQBandFader::GetCapImage()
{
    DM_31BandEQ* geq = GUI_AssignedGEQ();
    return geq != nullptr && geq->mInCircuit.GetValue() ? cCapInCircuit : cCapOutOfCircuit;
}

void GUI_GEQBandFader::OnDraw()
{
    GUI_Bitmap* cap = gBitmapMap.GetBitmap(GetCapImage());
    // Set before every draw because the image follows the in-circuit state, which can change
    // between draws. The same picture serves touched and untouched. The call also supplies the cap
    // size, which the base class starts at 0 by 0 and needs for hit tests and for the travel.
    SetCap(cap, cap, cCapWidth, cCapHeight);
    GUI_Fader::OnDraw();
}

// Bands count from 1 and the gains from 0. Null covers both a missing GEQ and a band outside the
// range, so the methods below need only one test.
DM_Control* GUI_GEQBandFader::GetGainControl() const
{
    DM_31BandEQ* geq = GUI_AssignedGEQ();
    if (geq == nullptr || mBand < 1 || mBand > cNumberBandsIn31BandEQ)
        return nullptr;
    return &geq->mBandGains[mBand - 1];
}

int32_t GUI_GEQBandFader::GetFaderPosition()
{
    const DM_Control* gain = GetGainControl();
    // Zero is the middle of the signed range, so without a GEQ the cap rests halfway along its
    // travel.
    return gain != nullptr ? gain->GetNormalizedValue() : 0;
}

void GUI_GEQBandFader::SetFaderPosition(int32_t inPosition)
{
    // The position is converted from the full 32-bit range to the control's own units before it is
    // requested. Without a control the move is dropped.
    if (DM_Control* gain = GetGainControl())
        gain->RequestValue(gain->ExtIntToValue(inPosition));
}

void GUI_GEQBandFader::ResetToDefault()
{
    if (DM_Control* gain = GetGainControl())
        gain->RequestValue(gain->mDefault);
}

Cmn_String GUI_GEQBandFader::GetResetText()
{
    if (GUI_GEQTarget() == nullptr)
        return "";
    Cmn_String text = "Reset ";
    // The band name is looked up by an index from 0, while mBand counts from 1.
    text += DM_Get31BandEQBandName(mBand - 1);
    text += " to ";
    if (const DM_Control* gain = GetGainControl())
        text += gain->GetValueText(gain->mDefault);
    return text;
}

Cmn_String GUI_GEQBandFader::GetValueText()
{
    const DM_Control* gain = GetGainControl();
    return gain != nullptr ? gain->GetValueText(gain->GetValue()) : Cmn_String();
}

GUI_GEQBandsPane::GUI_GEQBandsPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    // Band n ends up at index n - 1 of mBandList, which RefreshBand relies on. The faders stand
    // side by side, 16 pixels each after a margin of 4: band 1 at x 4, band 2 at x 20.
    for (int32_t band = 1; band <= cNumberBands; ++band)
        mBandList.push_back(new GUI_GEQBandFader(inOwner, this, {4 + cBandWidth * (band - 1), 4},
                                                 {cBandWidth, cBandHeight}, band));
}

// Opaque while the GEQ is in circuit, about a quarter strength (63 of 255) when it is out or none
// is assigned. The condition is the one that picks the cap image, so caps and overlay dim
// together.
uint8_t GUI_GEQBandsPane::GetOverlayAlpha()
{
    DM_31BandEQ* geq = GUI_AssignedGEQ();
    return geq != nullptr && geq->mInCircuit.GetValue() ? 255 : 63;
}

void GUI_GEQBandsPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    GUI_Bitmap* overlay = gBitmapMap.GetBitmap(cOverlayBitmap);
    if (dc == nullptr || overlay == nullptr)
        return;
    // Limits the overlay to what remains of the pane beyond its starting point: in a pane 300
    // high, starting at 18, at most 282 rows are drawn.
    const int32_t width = std::min(overlay->GetWidth(), GetWidth() - cOverlayAt.x);
    const int32_t height = std::min(overlay->GetHeight(), GetHeight() - cOverlayAt.y);
    overlay->DrawBlended(dc, cOverlayAt.x, cOverlayAt.y, width, height, 0, 0, GetOverlayAlpha());
}

// A band number outside the range is ignored quietly, whereas a list shorter than the range is
// reported. The fader then repaints only if its own Refresh finds a change.
void GUI_GEQBandsPane::RefreshBand(int32_t inNthBand)
{
    if (inNthBand < 1 || inNthBand > cNumberBands)
        return;
    if (!Cmn_VERIFY(inNthBand <= static_cast<int32_t>(mBandList.size())))
        return;
    mBandList[inNthBand - 1]->Refresh(false);
}

GUI_GEQAssignPopup::GUI_GEQAssignPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, int32_t inValue)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, cAssignLabelColour,
                        cAssignFontHeight, "Arial Bold", 0, ePlacement_Below),
      mValue(inValue)
{
}

bool GUI_GEQAssignPopup::DetermineEnabled()
{
    return GUI_GEQTarget() != nullptr;
}

Cmn_String GUI_GEQAssignPopup::BuildLabel()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_AudioMasterStrip* target = GUI_GEQTarget();
    if (console == nullptr || target == nullptr)
        return "None";
    int32_t left = 0;
    int32_t right = 0;
    AssignedNumbers(target->m31BandEQsAssigned.GetValue(), left, right);
    const Pairing pairing = PairingOf(*console, *target);
    if (pairing.linked)
    {
        // The first half's GEQ before the dash, the second half's after it.
        int32_t partnerLeft = 0;
        // A partner that cannot be found as an output master leaves its number at 0, so its half
        // of the label is blank.
        if (auto* partner = dynamic_cast<DM_AudioMasterStrip*>(console->GetStrip(pairing.partner)))
            partnerLeft = LeftNumberOf(*partner);
        // Orders the numbers by the halves of the pair, not by which one is targeted. If the
        // target is the second half with GEQ 4 and its partner has GEQ 3, the label is "GEQ 3-4"
        // from either side.
        left = pairing.first ? LeftNumberOf(*target) : partnerLeft;
        right = pairing.first ? partnerLeft : LeftNumberOf(*target);
    }
    if (pairing.stereo || pairing.linked)
    {
        // A pair reads "None" only when both halves are free; with one GEQ assigned the dash
        // stays.
        if (left == 0 && right == 0)
            return "None";
        return Cmn_String("GEQ ") + NumberOrBlank(left) + "-" + NumberOrBlank(right);
    }
    if (left == 0)
        return "None";
    return Cmn_String("GEQ ") + NumberOrBlank(left);
}

void GUI_GEQAssignPopup::UpdateText()
{
    mText = BuildLabel();
}

GUI_PopupMenu* GUI_GEQAssignPopup::BuildMenu(uint32_t, int32_t& outA, int32_t& outB)
{
    outA = mValue;
    outB = 0;
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_AudioMasterStrip* target = GUI_GEQTarget();
    if (console == nullptr || target == nullptr)
        return menu;
    const Pairing pairing = PairingOf(*console, *target);
    // Capped at the size of the GEQ array, because the item builders index it with numbers up to
    // this count.
    const int32_t count =
        std::min(console->GetNumberGEQsInUse(), int32_t(CME_HWEnvironment::cMaxNumberGEQs));
    const std::vector<AssignItem> items = pairing.stereo || pairing.linked
                                              ? PairItems(*console, target->GetStripType(), count)
                                              : MonoItems(*console, target->GetStripType(), count);
    // The check marks follow the owner recorded in each GEQ, while the label follows the strip's
    // assignment. "None" is checked when the target owns none of the GEQs listed.
    const bool anyMarked = std::any_of(items.begin(), items.end(),
                                       [](const AssignItem& inItem) { return inItem.marked; });
    const GUI_PopupMenuHandle root = menu->GetRoot();
    Cmn_String none;
    none += cNoneChoice;
    menu->InsertItem(root, "None", none, true,
                     anyMarked ? 0u : uint32_t(GUI_PopupMenuItem::eStyle_Checked));
    menu->InsertSeparator(root);
    // Each answer is the number as text, in the same form as the one for "None". cNoneChoice
    // therefore must not equal the number of a GEQ on offer.
    for (const AssignItem& item : items)
    {
        Cmn_String answer;
        answer += item.number;
        menu->InsertItem(root, item.text, answer, true,
                         item.marked ? uint32_t(GUI_PopupMenuItem::eStyle_Checked) : 0u);
    }
    return menu;
}

void GUI_GEQAssignPopup::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_AudioMasterStrip* target = GUI_GEQTarget();
    // A choice below 1 does nothing, so cNoneChoice has to be at least 1 to get through and clear
    // the assignment.
    if (!Cmn_VERIFY(this->DetermineEnabled()) || console == nullptr || target == nullptr ||
        inChoice < 1)
        return;
    // Zero on both sides means no GEQ, and is requested as it stands when "None" was chosen.
    DM_31BandEQsAssigned assigned(0, 0);
    if (inChoice != cNoneChoice)
    {
        // The target and its pairing are read anew here instead of being kept from when the menu
        // was built. For choice 3 a stereo target gets 3 and 4, the first half of a linked pair 3,
        // the second half 4, and a single strip 3. In a linked pair only the target's own
        // assignment is requested, not its partner's.
        const Pairing pairing = PairingOf(*console, *target);
        if (pairing.stereo)
            assigned = DM_31BandEQsAssigned(inChoice, inChoice + 1);
        else if (pairing.linked)
            assigned = DM_31BandEQsAssigned(pairing.first ? inChoice : inChoice + 1, 0);
        else
            assigned = DM_31BandEQsAssigned(inChoice, 0);
    }
    target->m31BandEQsAssigned.RequestValue(assigned);
}

GUI_GEQBankIndicator::GUI_GEQBankIndicator(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, int32_t inBitmapID,
                                           int32_t inBankIndex)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {0, 0}, inBitmapID, 2, true),
      mBankIndex(inBankIndex)
{
}

int32_t GUI_GEQBankIndicator::GetState()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return 0;
    int32_t bank = mBankIndex;
    // Surfaces of other types control the bands in two banks: 2 and 4 are 1 and 3 there.
    if (console->mConsoleType.GetValue().mCSType != 1 && (bank == 2 || bank == 4))
        --bank;
    // With the banks merged, indicators 1 and 2 light together when bank 1 is under control, and 3
    // and 4 together for bank 3.
    return console->m31BandEQBankUnderControl.GetValue() == bank ? 1 : 0;
}

bool GUI_GEQInAction::IsDisabled()
{
    return GUI_AssignedGEQ() == nullptr;
}

void GUI_GEQInAction::OnPress(uint32_t)
{
    // Requests the opposite of the state the button shows; without a GEQ the press has no effect.
    if (DM_31BandEQ* geq = GUI_AssignedGEQ())
        geq->mInCircuit.RequestValue(GetState() == 0);
}

int32_t GUI_GEQInAction::GetState()
{
    DM_31BandEQ* geq = GUI_AssignedGEQ();
    return geq != nullptr && geq->mInCircuit.GetValue() ? 1 : 0;
}

int32_t GUI_GEQTrimEditInterface::GetValue()
{
    const DM_Control* trim = AssignedTrim();
    return trim != nullptr ? trim->GetValue() : 0;
}

void GUI_GEQTrimEditInterface::SetValue(int32_t inValue)
{
    if (DM_Control* trim = AssignedTrim())
        trim->RequestValue(inValue);
}

Cmn_String GUI_GEQTrimEditInterface::GetText()
{
    const DM_Control* trim = AssignedTrim();
    return trim != nullptr ? trim->GetValueText(trim->GetValue()) : Cmn_String();
}

// Without a trim both limits are 0, like the value and the step, so the range stays valid but
// allows no movement.
int32_t GUI_GEQTrimEditInterface::GetMinimum()
{
    const DM_Control* trim = AssignedTrim();
    return trim != nullptr ? trim->mMinimum : 0;
}

int32_t GUI_GEQTrimEditInterface::GetMaximum()
{
    const DM_Control* trim = AssignedTrim();
    return trim != nullptr ? trim->mMaximum : 0;
}

int32_t GUI_GEQTrimEditInterface::GetStepSize(bool inFine)
{
    const DM_Control* trim = AssignedTrim();
    return trim != nullptr ? trim->GetStepSize(inFine) : 0;
}

int32_t GUI_GEQTrimEditInterface::GetDragValue(int32_t inBaseValue, int32_t inDistance, bool inFine)
{
    const DM_Control* trim = AssignedTrim();
    if (trim == nullptr)
        return 0;
    // The result depends only on the base value and the distance from it, not on the trim's
    // present value, so a caller must not pass a base already moved by the same drag.
    const int32_t span = inFine ? 480 : 60;
    // The product is 64-bit, and the distance is held to the span. The division drops a remainder:
    // a pixel is 71582788 steps, or 8947848 when fine, so 60 pixels up from the lowest position
    // end at 2147483632, 15 short of the top.
    const int64_t delta = std::clamp(inDistance, -span, span) * (cFullRange / span);
    // Base and distance together can leave the 32-bit range, so the sum is limited before the cast
    // narrows it.
    const int64_t position = std::clamp<int64_t>(int64_t(trim->ValueToExtInt(inBaseValue)) + delta,
                                                 std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
    return std::clamp(trim->ExtIntToValue(static_cast<int32_t>(position)), GetMinimum(),
                      GetMaximum());
}

// The trim can be edited only while the GEQ is in circuit, but its value and text can still be
// read when it is out.
bool GUI_GEQTrimEditInterface::IsEnabled()
{
    DM_31BandEQ* geq = GUI_AssignedGEQ();
    return geq != nullptr && geq->mInCircuit.GetValue();
}

// The base class works on the control it was last given, and another target or assignment means
// another trim. Each override below therefore binds first and then calls the base; a new one has
// to do the same or it may act on the previous GEQ. Without a GEQ the control is set to null.
void GUI_GEQTrimRotaryInterface::Bind()
{
    SetControl(AssignedTrim());
}

int32_t GUI_GEQTrimRotaryInterface::GetPosition()
{
    Bind();
    return GUI_RotaryControlInterface::GetPosition();
}

void GUI_GEQTrimRotaryInterface::SetPosition(int32_t inPosition)
{
    Bind();
    GUI_RotaryControlInterface::SetPosition(inPosition);
}

void GUI_GEQTrimRotaryInterface::ResetToDefault()
{
    Bind();
    GUI_RotaryControlInterface::ResetToDefault();
}

Cmn_String GUI_GEQTrimRotaryInterface::GetDefaultText()
{
    Bind();
    return GUI_RotaryControlInterface::GetDefaultText();
}

bool GUI_GEQTrimRotaryInterface::IsAlternate()
{
    Bind();
    return GUI_RotaryControlInterface::IsAlternate();
}

// Leaves the decision to the base class, without the in-circuit test that the trim's edit
// interface makes.
bool GUI_GEQTrimRotaryInterface::IsEnabled()
{
    Bind();
    return GUI_RotaryControlInterface::IsEnabled();
}

Cmn_String GUI_GEQTrimRotaryInterface::GetValueText()
{
    Bind();
    return GUI_RotaryControlInterface::GetValueText();
}

int32_t GUI_GEQTrimRotaryInterface::GetRingMode()
{
    Bind();
    return GUI_RotaryControlInterface::GetRingMode();
}
