/*
 * Builds the pop-up menus that route sources into mixes and side chains, shows the present source
 * as the popup's label, and turns a choice into a request to the console. Each menu item carries
 * its value as a decimal text; the chosen text comes back through OnPopupText and SetChoice to
 * Apply, which forms a source or control value. Source and pick-off popups then pass it to
 * ApplySource and the GUI_Request functions. The popups here keep no routing state: they look up
 * the console and its current target anew for each label, menu and choice, so a target that
 * changes in between is met by null and enabled tests.
 */
#include "GUI/Strips/GUI_RoutingPopup.h"

#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "Platform/GUI/Plt_Menu.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr Plt_Colour cUserSourceColour = 0x4C4C4C;
constexpr int32_t cUserSourceFontHeight = 12;
constexpr int32_t cSideChainFontHeight = 10;
// Matrix source values: the mains from 1, the groups from 4, the auxes from 12 (20 with eight
// auxes and stereo groups), the user sources from 28.
constexpr int32_t cFirstMainsValue = 1;
constexpr int32_t cFirstGroupValue = 4;
constexpr int32_t cFirstAuxValue = 12;
// Added to the aux values when the bus configuration mode is 0, which moves the first aux from 12
// to 20; BusValue applies it.
constexpr int32_t cEightAuxOffset = 8;
constexpr int32_t cUserSources = 8;
constexpr int32_t cSeparatorEvery = 8;
// The mains as the menu lists them: left, centre or mono, right.
constexpr int32_t cMainsOrder[] = {0, 2, 1};
// Stage I/O group 3's inputs start at 16 where the rack lacks its front-of-house numbering.
constexpr int32_t cFOHNumberingFeature = 11;
constexpr int32_t cFOHFirstInputWithout = 16;
constexpr int32_t cFOHWrap = 24;
// Compared with a counter kept for the whole console, not per channel, when a key source tapped
// inside a strip is added.
constexpr int32_t cMaxInsideKeys = cMaxNumberExpGateSpecialSidechainSources;
// The plug-in side chains' popups: light bold text beside their own arrow.
constexpr Plt_Colour cPlugInSideChainColour = 0xEEEEEE;
constexpr int32_t cPlugInSideChainFontHeight = 12;
constexpr int32_t cPlugInSideChainArrow = -637;
// Used twice: as the popup's help text while Config mode is off, and as the footer message when a
// request is refused for the same reason.
constexpr const char* cConfigModeNeeded =
    "You must be in Config mode to add or remove a plug-in's sidechain input.";

// The result can be null, so callers test it before they use it.
DM_SharedConsole* PopupConsole()
{
    return DM_SharedConsole::GetConsole();
}

bool IsMatrixOrZK(EStripType inKind)
{
    return inKind == eStripType_Output_Matrix || inKind == eStripType_Output_ZK;
}

// The output target when it is a matrix or personal mix.
DM_MatrixMasterStrip* MixTarget(DM_SharedConsole& inConsole)
{
    const DM_StripType target = inConsole.GetLastTarget(1);
    // This test has to come before the lookup: GUI_UserSourceStrip takes only a matrix-or-not
    // flag, so an aux target would otherwise be looked up as the personal mix of the same index.
    if (!IsMatrixOrZK(target.GetType()))
        return nullptr;
    return GUI_UserSourceStrip(inConsole, target.GetType() == eStripType_Output_Matrix,
                               target.GetIndex());
}

// The channel comes from last target 0, while MixTarget reads last target 1, so the two selections
// are independent. Null when the target is another kind of strip or the strip does not exist.
DM_MicLineInputStrip* ChannelTarget(DM_SharedConsole& inConsole)
{
    const DM_StripType target = inConsole.GetLastTarget(0);
    if (target.GetType() != eStripType_Input_MicLine)
        return nullptr;
    return dynamic_cast<DM_MicLineInputStrip*>(inConsole.GetStrip(target));
}

// The item's value as text, which OnPopupText reads back with AsInt32. Raw sources pass through
// here as signed numbers and are cast back to unsigned in GUI_ExternalSourcePopup::Apply, so their
// bits survive the trip.
Cmn_String Answer(int32_t inValue)
{
    Cmn_String text;
    text += inValue;
    return text;
}

Cmn_String StripName(DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    const DM_Strip* strip = inConsole.GetStrip(inStrip);
    return strip != nullptr ? strip->GetDisplayName() : Cmn_String();
}

bool IsStereo(DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    const DM_Strip* strip = inConsole.GetStrip(inStrip);
    return strip != nullptr && strip->mIsStereo.GetValue();
}

// The group goes above the low eight bits and the index into them: group 2, index 5 gives 0x205.
// An index above 255 would spill into the group's bits.
DM_PatchBayIO InputOf(int32_t inGroup, int32_t inIndex)
{
    DM_PatchBayIO input;
    input.SetFrom12Bits(static_cast<uint16_t>((inGroup << 8) | inIndex), true);
    return input;
}

DM_ExternalSource RawSource(DM_PatchBayIO inInput)
{
    DM_ExternalSource source;
    source.InitFromRawInput(inInput.GetRaw());
    return source;
}

// The text of a source as the popups and the user-source items show it.
Cmn_String DescribeSource(DM_SharedConsole& inConsole, const DM_ExternalSource& inSource,
                          const char* inNone, bool inWithPickOff, bool& outUnavailable)
{
    // Set on every path, so callers need not clear it. Only a raw input can turn it true; a source
    // taken from a strip is not checked for hardware here.
    outUnavailable = false;
    if (inSource.IsNone())
        return inNone;
    if (inSource.IsRawInputNotStrip())
    {
        const DM_PatchBayIO input = inSource.GetRawInput();
        outUnavailable = !input.IsHardwarePresent();
        return DM_PatchBayIO::FormatRangeLabel(input, input, false, false, false);
    }
    const DM_StripType strip = inSource.GetStripType();
    Cmn_String text = StripName(inConsole, strip);
    // A mono strip gets no side suffix, whatever side the source holds.
    if (IsStereo(inConsole, strip))
        text += inSource.IsLeftSide() ? " - L" : " - R";
    if (inWithPickOff)
    {
        text += " - ";
        text += inConsole.GetPickOffPointName(strip, inSource.GetPickOffPoint(), false, false);
    }
    return text;
}

// A pick-off point that a source strip of that kind offers.
bool PickOffAllowed(DM_StripType inStrip, int32_t inPoint)
{
    // The last pick-off point gets a second test with the final argument false, so it may be
    // offered where the first test refuses it. The other points have to pass the first test.
    return DM_IsPickOffValidForStripType(inStrip, inPoint, true) ||
           (inPoint == eExternalSourcePickOffPoint_LastChoice &&
            DM_IsPickOffValidForStripType(inStrip, inPoint, false));
}

// A submenu under construction: its items, whether one is current, and how it is inserted.
struct SourceSubMenu
{
    // A reference, so the menu has to outlive this helper. The handle belongs to that same menu
    // and stays unattached until it is inserted under the root.
    GUI_PopupMenu& menu;
    GUI_PopupMenuHandle handle;
    bool holdsCurrent = false;
    int32_t items = 0;

    // Marks and enabling are separate: an unavailable source is marked but can still be chosen
    // unless inEnabled is false. One current item is enough to set holdsCurrent for good, and
    // later items do not clear it.
    void Add(const Cmn_String& inText, int32_t inValue, bool inCurrent, bool inUnavailable,
             bool inEnabled)
    {
        uint32_t marks = inCurrent ? GUI_RoutingPopup::cCurrent : 0;
        marks |= inUnavailable ? GUI_RoutingPopup::cUnavailable : 0;
        menu.InsertItem(handle, inText, Answer(inValue), inEnabled, marks);
        holdsCurrent = holdsCurrent || inCurrent;
        ++items;
    }
};

// Builds the external-source menu's submenus and inserts them.
class ExternalSourceMenu
{
public:
    ExternalSourceMenu(DM_SharedConsole& inConsole, GUI_PopupMenu& inMenu,
                       const DM_ExternalSource& inPresent)
        : mConsole(inConsole), mMenu(inMenu), mPresent(inPresent)
    {
    }

    void AddStrips(EStripType inKind);
    void AddStageGroup(int32_t inGroup);
    void AddFOHGroups();
    void AddAssignables();
    // Valid once all the submenus have been inserted, because Insert is what gathers it. It
    // decides whether the menu's first item is marked as current and which items are greyed
    // outside Config mode.
    bool AnyCurrent() const { return mAnyCurrent; }
    // Submenus that hold the present source, in order; the Config-mode rule greys around them.
    const std::vector<bool>& HoldsCurrent() const { return mHoldsCurrent; }

private:
    // The aggregate form leaves holdsCurrent false and items 0, so each submenu starts its own
    // tally.
    SourceSubMenu NewSubMenu() { return {mMenu, mMenu.NewSubMenu()}; }
    void Insert(SourceSubMenu& inSub, const Cmn_String& inTitle, bool inUnavailable);
    void AddInput(SourceSubMenu& inSub, DM_PatchBayIO inInput);
    int32_t StripPickOff(EStripType inKind) const;

    DM_SharedConsole& mConsole;
    GUI_PopupMenu& mMenu;
    // A copy taken when the builder is made, so all items are compared with the same source even
    // if the console's value changes meanwhile.
    DM_ExternalSource mPresent;
    bool mAnyCurrent = false;
    std::vector<bool> mHoldsCurrent;
};

// Call this after the submenu's items have been added: it reads holdsCurrent to repeat the current
// mark on the title, and that mark leads the user from the root to the present source.
void ExternalSourceMenu::Insert(SourceSubMenu& inSub, const Cmn_String& inTitle, bool inUnavailable)
{
    uint32_t marks = inSub.holdsCurrent ? GUI_RoutingPopup::cCurrent : 0;
    marks |= inUnavailable ? GUI_RoutingPopup::cUnavailable : 0;
    mMenu.InsertSubMenu(mMenu.GetRoot(), inTitle, inSub.handle, true, marks);
    mAnyCurrent = mAnyCurrent || inSub.holdsCurrent;
    mHoldsCurrent.push_back(inSub.holdsCurrent);
}

// Keeps the present pick-off point when another strip is chosen, provided strips of the new kind
// offer it; otherwise the new source starts at point 0. Strip 0 stands for its whole kind in the
// test, and a raw input, having no pick-off, counts as 0.
int32_t ExternalSourceMenu::StripPickOff(EStripType inKind) const
{
    const int32_t present = mPresent.IsRawInputNotStrip() ? 0 : mPresent.GetPickOffPoint();
    return PickOffAllowed(DM_StripType(inKind, 0), present) ? present : 0;
}

void ExternalSourceMenu::AddStrips(EStripType inKind)
{
    // A kind without strips gets no submenu at all, rather than an empty one.
    const int32_t count = mConsole.GetNumberStrips(inKind);
    if (count <= 0)
        return;
    int32_t groups = 1;
    int32_t size = count;
    // Only the mic/line inputs are split over several submenus; other kinds keep one group that
    // holds the full count.
    if (inKind == eStripType_Input_MicLine)
        GUI_Utilities::ComputeGridCells(count, groups, size);
    const int32_t pickOff = StripPickOff(inKind);
    const Cmn_String typeName = DM_StripType::GetTypeName(inKind, false);
    for (int32_t group = 0; group < groups; ++group)
    {
        SourceSubMenu sub = NewSubMenu();
        const int32_t first = group * size;
        // The last group may be short. With 40 strips in groups of 16, group 2 starts at 32 and
        // ends at min(40, 48) - 1 = 39, and its title reads "33-40".
        const int32_t last = std::min(count, first + size) - 1;
        for (int32_t index = first; index <= last; ++index)
        {
            // Counted from the kind's first strip, not from the group's, so lines fall before
            // indexes 8, 16 and so on. The first item of a submenu never gets one above it.
            if (index != first && index % cSeparatorEvery == 0)
                mMenu.InsertSeparator(sub.handle);
            const DM_StripType strip(inKind, index);
            const Cmn_String name = StripName(mConsole, strip);
            const bool stereo = IsStereo(mConsole, strip);
            for (int32_t side = 0; side < (stereo ? 2 : 1); ++side)
            {
                // The item's value is a complete source: strip, side and the pick-off point
                // carried over. A mono strip is always entered as the left side.
                DM_ExternalSource source;
                source.InitFromStrip(strip.mValue, side == 0, pickOff);
                // Strip and side decide the mark, and the pick-off point is left out, so an item
                // stays current even when StripPickOff had to fall back to 0. For a mono strip the
                // stored side is ignored as well.
                const bool current = !mPresent.IsRawInputNotStrip() && !mPresent.IsNone() &&
                                     mPresent.GetStripType() == strip &&
                                     (!stereo || mPresent.IsLeftSide() == (side == 0));
                sub.Add(stereo ? name + (side == 0 ? " - L" : " - R") : name,
                        static_cast<int32_t>(source.GetRaw()), current, false, true);
            }
        }
        Cmn_String title = typeName;
        if (groups > 1)
        {
            title += " ";
            title += first + 1;
            title += "-";
            title += last + 1;
        }
        Insert(sub, title, false);
    }
}

// The whole source is compared here, unlike in AddStrips, since a raw input has no side or
// pick-off to allow for. An input without its hardware is marked unavailable yet stays enabled, so
// routing can be set up ahead of the hardware.
void ExternalSourceMenu::AddInput(SourceSubMenu& inSub, DM_PatchBayIO inInput)
{
    const DM_ExternalSource source = RawSource(inInput);
    inSub.Add(DM_PatchBayIO::FormatRangeLabel(inInput, inInput, false, false, false),
              static_cast<int32_t>(source.GetRaw()), mPresent == source,
              !inInput.IsHardwarePresent(), true);
}

void ExternalSourceMenu::AddStageGroup(int32_t inGroup)
{
    const int32_t count = DM_PatchBayIO::GetNumberInputsInGroup(inGroup);
    // A group without inputs gets no submenu; a group that has inputs but is not present is still
    // listed, with its title marked unavailable.
    if (count <= 0)
        return;
    int32_t blocks = 1;
    int32_t size = count;
    // Splits a large group into blocks in the same way as the mic/line strips, and the title gets
    // a range only when there is more than one block.
    GUI_Utilities::ComputeGridCells(count, blocks, size);
    const bool present = DM_PatchBayIO::IsGroupPresent(inGroup);
    for (int32_t block = 0; block < blocks; ++block)
    {
        SourceSubMenu sub = NewSubMenu();
        const int32_t first = block * size;
        const int32_t last = std::min(count, first + size) - 1;
        for (int32_t index = first; index <= last; ++index)
        {
            // Counted from the start of the block, so each submenu has its lines after 8, 16 and
            // so on of its own items, whatever size the blocks have.
            if (index != first && (index - first) % cSeparatorEvery == 0)
                mMenu.InsertSeparator(sub.handle);
            AddInput(sub, InputOf(inGroup, index));
        }
        Cmn_String title = DM_PatchBayIO::GetIOGroupLabel(true, inGroup);
        if (blocks > 1)
        {
            title += " ";
            title += first + 1;
            title += "-";
            title += last + 1;
        }
        Insert(sub, title, !present);
    }
}

// Puts two patch-bay groups into one submenu: the front-of-house inputs first, then the
// miscellaneous ones after a separator. The title is the front-of-house label for both.
void ExternalSourceMenu::AddFOHGroups()
{
    SourceSubMenu sub = NewSubMenu();
    const int32_t foh = DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_FOH);
    const bool numbered =
        mConsole.mCurrentHWEnvironment.GetValue().FeatureIsSupported(cFOHNumberingFeature);
    const int32_t start = numbered ? 0 : cFOHFirstInputWithout;
    for (int32_t step = 0; step < foh; ++step)
    {
        // Without the feature the list starts at input 16 and wraps at 24: steps 0 to 7 give 16 to
        // 23, and step 8 gives (16 + 8) % 24 = 0. With the feature, the step is the index.
        const int32_t index = numbered ? step : (start + step) % cFOHWrap;
        const DM_PatchBayIO input = InputOf(ePatchBayType_FOH, index);
        // An input that is not available is left out altogether, whereas one that is available but
        // lacks its hardware is listed and marked by AddInput.
        if (!input.IsAvailable())
            continue;
        // The item count keeps a separator from opening the submenu: a list that starts at index
        // 16 would otherwise begin with one, as 16 is a multiple of 8.
        if (index != 0 && index % cSeparatorEvery == 0 && sub.items > 0)
            mMenu.InsertSeparator(sub.handle);
        AddInput(sub, input);
    }
    const int32_t misc = DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_FOHMisc);
    if (foh > 0 && misc > 0)
        mMenu.InsertSeparator(sub.handle);
    for (int32_t index = 0; index < misc; ++index)
    {
        const DM_PatchBayIO input = InputOf(ePatchBayType_FOHMisc, index);
        if (!input.IsAvailable())
            continue;
        if (index != 0 && index % cSeparatorEvery == 0)
            mMenu.InsertSeparator(sub.handle);
        AddInput(sub, input);
    }
    // Either group is enough for the title to count as available; the items still carry their own
    // marks.
    const bool present = DM_PatchBayIO::IsGroupPresent(ePatchBayType_FOH) ||
                         DM_PatchBayIO::IsGroupPresent(ePatchBayType_FOHMisc);
    Insert(sub, DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_FOH), !present);
}

// One submenu without blocks. It is inserted even when the group has no inputs, in contrast to the
// stage groups.
void ExternalSourceMenu::AddAssignables()
{
    SourceSubMenu sub = NewSubMenu();
    const int32_t count = DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Assignables);
    for (int32_t index = 0; index < count; ++index)
    {
        if (index != 0 && index % cSeparatorEvery == 0)
            mMenu.InsertSeparator(sub.handle);
        AddInput(sub, InputOf(ePatchBayType_Assignables, index));
    }
    Insert(sub, DM_PatchBayIO::GetIOGroupLabel(true, ePatchBayType_Assignables),
           !DM_PatchBayIO::IsGroupPresent(ePatchBayType_Assignables));
}

// The matrix source value of a bus strip's side (0 left, 1 right).
int32_t BusValue(EStripType inKind, int32_t inIndex, int32_t inSide, int32_t inBusConfig)
{
    // In bus mode 0 a group takes two values, left and right: group index 2 gives 4 + 2 * 2 = 8
    // and 9, and aux index 0 gives 12 + 8 = 20. In any other mode the same group's left side is 4
    // + 2 = 6 and aux index 0 is 12. The mode has to be the console's current one, or the numbers
    // name other buses.
    switch (inKind)
    {
    case eStripType_Output_LCR:
        return cFirstMainsValue + inIndex + inSide;
    case eStripType_Output_Group:
        return cFirstGroupValue + (inBusConfig != 0 ? inIndex : 2 * inIndex) + inSide;
    default:
        return cFirstAuxValue + inIndex + (inBusConfig == 0 ? cEightAuxOffset : 0) + inSide;
    }
}
} // namespace

// ---- Base ----

GUI_RoutingPopup::GUI_RoutingPopup(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, Plt_Colour inTextColour, int32_t inCharHeight,
                                   const char* inFaceName, int32_t inBitmapID)
    : GUI_PopupMenuPane(inOwner, inParent, inPosition, inSize, inTextColour, inCharHeight,
                        inFaceName, inBitmapID, ePlacement_AboveOrBelow)
{
}

// The last two numbers are not used; the choice alone says what to route.
void GUI_RoutingPopup::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    // Tested again although BuildMenu did so, because the target can change while the menu is
    // open. The choice is then reported and dropped instead of being applied to something else.
    if (!DetermineEnabled())
    {
        Cmn_Assert::FailedVerify("this->DetermineEnabled()", __FILE__, __LINE__);
        return;
    }
    Apply(inChoice);
}

// Gives back a new menu on each call and keeps no pointer to it. A popup that is not enabled gives
// an empty menu rather than null, so subclasses can build theirs knowing the enabled test has
// passed.
GUI_PopupMenu* GUI_RoutingPopup::BuildMenu(uint32_t, int32_t& outA, int32_t& outB)
{
    outA = 0;
    outB = 0;
    if (!DetermineEnabled())
        return new GUI_PopupMenu;
    return BuildRoutingMenu();
}

void GUI_RoutingPopup::OnPopupText(const Cmn_String& inText, int32_t inA, int32_t inB)
{
    // An empty text carries no choice and must not be read as a number, since 0 could be taken for
    // a value.
    if (!inText.IsEmpty())
        SetChoice(inText.AsInt32(), inA, inB);
}

// Italic text is how a label shows that its source is unavailable.
void GUI_RoutingPopup::SetLabel(const Cmn_String& inText, bool inUnavailable)
{
    mText = inText;
    mItalic = inUnavailable;
}

// ---- Matrix source ----

GUI_MatrixSourcePopup::GUI_MatrixSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition, Plt_Size inSize,
                                             Plt_Colour inTextColour, int32_t inCharHeight,
                                             const char* inFaceName, int32_t inSource)
    : GUI_RoutingPopup(inOwner, inParent, inPosition, inSize, inTextColour, inCharHeight,
                       inFaceName),
      mSource(inSource)
{
}

// The popup works on whatever matrix or personal mix is the output target; without one there is no
// send to show or change.
bool GUI_MatrixSourcePopup::DetermineEnabled()
{
    DM_SharedConsole* console = PopupConsole();
    return console != nullptr && MixTarget(*console) != nullptr;
}

int32_t GUI_MatrixSourcePopup::GetCurrentValue()
{
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    // The range test guards the index into mSends. An mSource outside it reads as no source.
    if (strip == nullptr || mSource < 0 || mSource >= cNumberMatrixSends)
        return cNone;
    const int32_t value = strip->mSends[mSource].mSource.GetValue();
    // The console stores 0 for no source and the menu uses cNone; Apply makes the opposite change
    // for negative values.
    return value == 0 ? cNone : value;
}

// Finds a bus by trying every strip and side through BusValue until the number matches, so menu
// and label share one numbering and there is no separate decoding to keep in step. User sources
// are handled first, as they have no bus strip.
Cmn_String GUI_MatrixSourcePopup::LabelOf(DM_SharedConsole& inConsole, bool inMatrix,
                                          int32_t inValue, bool& outUnavailable)
{
    outUnavailable = false;
    if (inValue <= 0)
        return "None";
    if (inValue >= cFirstUserSource)
    {
        // The user number is counted from 0 inside and from 1 on screen. With the user sources
        // starting at 28, value 30 is user 2, and its label begins with "3 - ".
        const int32_t user = inValue - cFirstUserSource;
        DM_MatrixMasterStrip* owner = GUI_UserSourceStrip(inConsole, inMatrix, user);
        Cmn_String text;
        text += user + 1;
        text += " - ";
        bool unavailable = false;
        // The label goes on with what the owning strip's user source is set to, pick-off point
        // included. If that strip is missing, only the number and dash remain.
        if (owner != nullptr)
            text +=
                DescribeSource(inConsole, owner->mUserSource.GetValue(), "None", true, unavailable);
        outUnavailable = unavailable;
        return text;
    }
    const int32_t busConfig = inConsole.GetBusConfigMode();
    for (EStripType kind : {eStripType_Output_LCR, eStripType_Output_Group, eStripType_Output_Aux})
        for (int32_t index = 0; index < inConsole.GetNumberStrips(kind); ++index)
        {
            const DM_StripType strip(kind, index);
            // The mains have no sides here because left, right and centre are strips with their
            // own values. A right side of main 0 would give 1 + 0 + 1 = 2, which is already the
            // value of main 1.
            const bool stereo = IsStereo(inConsole, strip) && kind != eStripType_Output_LCR;
            for (int32_t side = 0; side < (stereo ? 2 : 1); ++side)
                if (BusValue(kind, index, side, busConfig) == inValue)
                {
                    Cmn_String text = StripName(inConsole, strip);
                    if (stereo)
                        text += side == 0 ? " - L" : " - R";
                    return text;
                }
        }
    // The value belongs to no bus that the console has now, for instance after a change of bus
    // mode or strip count. It reads "None" but is flagged, so it can be told from a send that has
    // no source.
    outUnavailable = true;
    return "None";
}

void GUI_MatrixSourcePopup::UpdateLabel()
{
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    if (strip == nullptr)
    {
        SetLabel("", false);
        return;
    }
    bool unavailable = false;
    // The strip's kind is passed on because matrices and personal mixes each have their own user
    // sources.
    const Cmn_String label =
        LabelOf(*console, strip->GetStripType().GetType() == eStripType_Output_Matrix,
                GetCurrentValue(), unavailable);
    SetLabel(label, unavailable);
}

void GUI_MatrixSourcePopup::Apply(int32_t inValue)
{
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    // Each send has its own control number, counted from the first matrix source, so send 2 uses
    // that number plus 2.
    const int32_t number = eExtIntControlType_FirstMatrixSourceIndex + mSource;
    DM_Control* control = strip != nullptr ? DM_GetStripIntControl(*strip, number) : nullptr;
    // This one test covers a missing console, strip and control, since a control is looked up only
    // when the strip was found, and the strip only when the console was.
    if (control == nullptr)
        return;
    // Any negative value, as the None item may give, is sent as 0, which the console stores for no
    // source.
    console->RequestStripControlAbsolute(strip, control, number, inValue < 0 ? 0 : inValue);
}

// Lists None, then one submenu for each kind of bus, then the user sources. Item values come from
// BusValue and cFirstUserSource, the same numbers that GetCurrentValue returns and Apply sends, so
// no translation is needed.
GUI_PopupMenu* GUI_MatrixSourcePopup::BuildRoutingMenu()
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    if (strip == nullptr)
        return menu;
    const int32_t current = GetCurrentValue();
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(root, "None", Answer(cNone), true, current == cNone ? cCurrent : 0);
    menu->InsertSeparator(root);
    const int32_t busConfig = console->GetBusConfigMode();
    const struct
    {
        const char* title;
        EStripType kind;
    } buses[] = {{"Aux", eStripType_Output_Aux},
                 {"Group", eStripType_Output_Group},
                 {"Mains", eStripType_Output_LCR}};
    for (const auto& [title, kind] : buses)
    {
        SourceSubMenu sub{*menu, menu->NewSubMenu()};
        const int32_t count = console->GetNumberStrips(kind);
        for (int32_t nth = 0; nth < count; ++nth)
        {
            // Swaps the last two mains: the second item is strip 2 with value 3, and the third is
            // strip 1 with value 2. The nth < 3 test keeps the lookup inside the three-entry
            // table.
            const int32_t index = kind == eStripType_Output_LCR && nth < 3 ? cMainsOrder[nth] : nth;
            const DM_StripType bus(kind, index);
            const Cmn_String name = StripName(*console, bus);
            const bool stereo = IsStereo(*console, bus) && kind != eStripType_Output_LCR;
            for (int32_t side = 0; side < (stereo ? 2 : 1); ++side)
            {
                const int32_t value = BusValue(kind, index, side, busConfig);
                sub.Add(stereo ? name + (side == 0 ? " - L" : " - R") : name, value,
                        value == current, false, true);
            }
        }
        menu->InsertSubMenu(root, title, sub.handle, true, sub.holdsCurrent ? cCurrent : 0);
    }
    menu->InsertSeparator(root);
    const bool matrix = strip->GetStripType().GetType() == eStripType_Output_Matrix;
    SourceSubMenu users{*menu, menu->NewSubMenu()};
    // There is one item per user source, even where it is set to nothing, so a send can be routed
    // to it before its own source is chosen.
    for (int32_t user = 0; user < cUserSources; ++user)
    {
        bool unavailable = false;
        const int32_t value = cFirstUserSource + user;
        users.Add(LabelOf(*console, matrix, value, unavailable), value, value == current,
                  unavailable, true);
    }
    menu->InsertSubMenu(root, "User", users.handle, true, users.holdsCurrent ? cCurrent : 0);
    return menu;
}

// ---- Pick-off ----

int32_t GUI_PickOffPopup::GetCurrentValue()
{
    const DM_ExternalSource source = GetSource();
    // The menu value is the point plus 1, which leaves 0 free for a raw input that has no
    // pick-off. Point 2 is answered as 3, and Apply subtracts the 1 again.
    return source.IsRawInputNotStrip() ? 0 : source.GetPickOffPoint() + 1;
}

void GUI_PickOffPopup::UpdateLabel()
{
    DM_SharedConsole* console = PopupConsole();
    const DM_ExternalSource source = GetSource();
    // A raw input or an empty source has no pick-off point, so the label is blank, not "None".
    if (console == nullptr || source.IsRawInputNotStrip() || source.IsNone())
    {
        SetLabel("", false);
        return;
    }
    SetLabel(
        console->GetPickOffPointName(source.GetStripType(), source.GetPickOffPoint(), true, false),
        false);
}

void GUI_PickOffPopup::Apply(int32_t inValue)
{
    const int32_t point = inValue - 1;
    // Rejects a value outside the known points, including one made from a 0 answer if that falls
    // below the first choice, before a source is built from it.
    if (point < eExternalSourcePickOffPoint_FirstChoice ||
        point > eExternalSourcePickOffPoint_LastChoice)
    {
        Cmn_Assert::FailedVerify("pickOffValue >= eExternalSourcePickOffPoint_FirstChoice && "
                                 "CMN_VERIFY(pickOffValue <= "
                                 "eExternalSourcePickOffPoint_LastChoice)",
                                 __FILE__, __LINE__);
        return;
    }
    // Only the pick-off point changes: strip and side are read from the source as it is now and
    // put into the new one. The result then takes the same path as a change of source.
    const DM_ExternalSource present = GetSource();
    DM_ExternalSource source;
    source.InitFromStrip(present.GetStripType().mValue, present.IsLeftSide(), point);
    ApplySource(source);
}

GUI_PopupMenu* GUI_PickOffPopup::BuildRoutingMenu()
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = PopupConsole();
    const DM_ExternalSource source = GetSource();
    // The pick-off popups below are disabled for a raw input, so arriving here with one is
    // reported and gives an empty menu.
    if (source.IsRawInputNotStrip())
    {
        Cmn_Assert::FailedVerify("!curExtSrc.IsRawInputNotStrip()", __FILE__, __LINE__);
        return menu;
    }
    if (console == nullptr)
        return menu;
    const DM_StripType strip = source.GetStripType();
    for (int32_t point = eExternalSourcePickOffPoint_FirstChoice;
         point <= eExternalSourcePickOffPoint_LastChoice; ++point)
        if (PickOffAllowed(strip, point))
            menu->InsertItem(
                menu->GetRoot(), console->GetPickOffPointName(strip, point, false, false),
                Answer(point + 1), true, point == source.GetPickOffPoint() ? cCurrent : 0);
    return menu;
}

// ---- External source ----

GUI_ExternalSourcePopup::GUI_ExternalSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize,
                                                 Plt_Colour inTextColour, int32_t inCharHeight,
                                                 const char* inFaceName, int32_t inBitmapID,
                                                 bool inFirstIsSelf)
    : GUI_RoutingPopup(inOwner, inParent, inPosition, inSize, inTextColour, inCharHeight,
                       inFaceName, inBitmapID),
      mFirstIsSelf(inFirstIsSelf)
{
}

void GUI_ExternalSourcePopup::UpdateLabel()
{
    DM_SharedConsole* console = PopupConsole();
    if (console == nullptr)
    {
        SetLabel("", false);
        return;
    }
    bool unavailable = false;
    // A source of none shows the text of the menu's first item, so label and menu use the same
    // words.
    const Cmn_String label =
        DescribeSource(*console, GetSource(), FirstItemText(), false, unavailable);
    SetLabel(label, unavailable);
    const bool refused = mNeedsConfigMode && !DM_ConfigModeSwitch(*console).GetValue();
    // Written on every update, also with an empty text, so the hint disappears once Config mode is
    // switched on.
    SetHelpText(refused ? cConfigModeNeeded : "");
}

void GUI_ExternalSourcePopup::Apply(int32_t inValue)
{
    DM_ExternalSource source;
    // The answer is the source's raw form cast to a signed number, so it is cast back here. A
    // number that is not accepted as a source is dropped without a request.
    if (!source.SetFromRaw(static_cast<uint32_t>(inValue), true))
        return;
    ApplySource(source);
}

GUI_PopupMenu* GUI_ExternalSourcePopup::BuildRoutingMenu()
{
    auto* menu = new GUI_PopupMenu;
    DM_SharedConsole* console = PopupConsole();
    if (console == nullptr)
        return menu;
    const DM_ExternalSource present = GetSource();
    ExternalSourceMenu sources(*console, *menu, present);
    // The submenus are built first because only they can tell whether one of them holds the
    // present source, which the first item's mark depends on.
    sources.AddStrips(eStripType_Input_MicLine);
    sources.AddStrips(eStripType_Input_FXReturn);
    sources.AddStageGroup(ePatchBayType_Stage1);
    sources.AddStageGroup(ePatchBayType_Stage2);
    sources.AddFOHGroups();
    sources.AddAssignables();
    const GUI_PopupMenuHandle root = menu->GetRoot();
    // The separator is inserted at position 0, then the first item also at 0, which pushes the
    // separator down to 1. In the other order the separator would end up on top.
    menu->InsertSeparator(root, 0);
    menu->InsertItem(root, FirstItemText(),
                     Answer(static_cast<int32_t>(DM_ExternalSource().GetRaw())), true,
                     sources.AnyCurrent() ? 0 : cCurrent, 0);
    if (mNeedsConfigMode && !DM_ConfigModeSwitch(*console).GetValue())
    {
        // Outside Config mode a side chain can change, not come or go.
        if (!sources.AnyCurrent())
        {
            // With no side chain set, everything after position 0 is greyed, so none can be added.
            // In the opposite case only position 0 is greyed: the source can be swapped but not
            // removed.
            for (int32_t position = 1; position < menu->GetRoot().mMenu->GetItemCount(); ++position)
                menu->EnableItemAt(root, position, false);
        }
        else
            menu->EnableItemAt(root, 0, false);
    }
    return menu;
}

// ---- User sources ----

DM_MatrixMasterStrip* GUI_UserSourceStrip(DM_SharedConsole& inConsole, bool inMatrix,
                                          int32_t inIndex)
{
    // User source n is held by the matrix or personal mix strip with index n. The cast gives null
    // for a missing strip or one of another class, so callers test the result.
    const DM_StripType strip(inMatrix ? eStripType_Output_Matrix : eStripType_Output_ZK, inIndex);
    return dynamic_cast<DM_MatrixMasterStrip*>(inConsole.GetStrip(strip));
}

// Sets the user source on the given kind and, if any strip of the other kind is selected, on the
// same index there too. Changing matrix user source 2 while a personal mix is selected also
// changes personal mix user source 2.
void GUI_RequestUserSource(DM_SharedConsole& inConsole, bool inMatrix, int32_t inIndex,
                           const DM_ExternalSource& inSource)
{
    if (DM_MatrixMasterStrip* strip = GUI_UserSourceStrip(inConsole, inMatrix, inIndex))
        strip->mUserSource.RequestValue(inSource);
    const EStripType other = inMatrix ? eStripType_Output_ZK : eStripType_Output_Matrix;
    bool mirrored = false;
    // One selected strip is enough, so the search stops at the first. Which strip it is does not
    // matter, because the copy goes to inIndex and not to the selected strip.
    for (int32_t index = 0; index < inConsole.GetNumberStrips(other) && !mirrored; ++index)
        if (const DM_Strip* strip = inConsole.GetStrip(DM_StripType(other, index)))
            mirrored = strip->mIsSelected.GetValue();
    if (!mirrored)
        return;
    if (DM_MatrixMasterStrip* strip = GUI_UserSourceStrip(inConsole, !inMatrix, inIndex))
        strip->mUserSource.RequestValue(inSource);
}

GUI_UserSourcePopup::GUI_UserSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_ExternalSourcePopup(inOwner, inParent, inPosition, inSize, cUserSourceColour,
                              cUserSourceFontHeight, "Arial Bold", 0, false)
{
}

// The source edited is that of the targeted matrix or personal mix itself, so one has to be
// targeted.
bool GUI_UserSourcePopup::DetermineEnabled()
{
    DM_SharedConsole* console = PopupConsole();
    return console != nullptr && MixTarget(*console) != nullptr;
}

DM_ExternalSource GUI_UserSourcePopup::GetSource()
{
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    // Without a target the result is a default source, which the popup treats as none.
    return strip != nullptr ? strip->mUserSource.GetValue() : DM_ExternalSource();
}

void GUI_UserSourcePopup::ApplySource(const DM_ExternalSource& inSource)
{
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    if (strip == nullptr)
        return;
    // Goes through the shared request rather than setting the property here, so that the copy to
    // the other kind of mix is made as well.
    GUI_RequestUserSource(*console, strip->GetStripType().GetType() == eStripType_Output_Matrix,
                          strip->GetStripType().GetIndex(), inSource);
}

GUI_UserSourcePickOffPopup::GUI_UserSourcePickOffPopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                       Plt_Point inPosition, Plt_Size inSize)
    : GUI_PickOffPopup(inOwner, inParent, inPosition, inSize, cUserSourceColour,
                       cUserSourceFontHeight, "Arial Bold")
{
}

// A pick-off point exists only on a strip, so a raw input or an empty source disables this popup
// while the source popup beside it stays usable.
bool GUI_UserSourcePickOffPopup::DetermineEnabled()
{
    const DM_ExternalSource source = GetSource();
    DM_SharedConsole* console = PopupConsole();
    return console != nullptr && MixTarget(*console) != nullptr && !source.IsRawInputNotStrip() &&
           !source.IsNone();
}

DM_ExternalSource GUI_UserSourcePickOffPopup::GetSource()
{
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    return strip != nullptr ? strip->mUserSource.GetValue() : DM_ExternalSource();
}

// A new pick-off point arrives as a complete source and is copied to the other kind of mix under
// the same condition as a new source.
void GUI_UserSourcePickOffPopup::ApplySource(const DM_ExternalSource& inSource)
{
    DM_SharedConsole* console = PopupConsole();
    DM_MatrixMasterStrip* strip = console != nullptr ? MixTarget(*console) : nullptr;
    if (strip == nullptr)
        return;
    GUI_RequestUserSource(*console, strip->GetStripType().GetType() == eStripType_Output_Matrix,
                          strip->GetStripType().GetIndex(), inSource);
}

// ---- Side chains ----

void GUI_RequestSideChainSource(DM_SharedConsole& inConsole, DM_MicLineInputStrip& inChannel,
                                const DM_ExternalSource& inSource)
{
    DM_Property<DM_ExternalSource>& key = inChannel.mExpGate.mSidechain.mKeySource;
    // True only when the key goes from outside to inside a strip. Replacing one inside source with
    // another adds nothing to the count, so it is allowed even at the limit.
    const bool addsInside = inSource.IsTappedInsideStrip() && !key.GetValue().IsTappedInsideStrip();
    // At the limit the request is refused, because it would add one more: with the counter at the
    // maximum, the new key would exceed it.
    if (addsInside &&
        inConsole.mConsoleCounters[cDM_InsideExpGateKeysCounter].GetValue() >= cMaxInsideKeys)
    {
        GUI_Shell::Get().SetFooterMessage(
            0, "Can't add the sidechain as it would exceed the number allowed.", -1);
        return;
    }
    key.RequestValue(inSource);
}

// ---- Plug-in side chains ----

int32_t GUI_SideChainRackSlot(DM_SharedConsole& inConsole)
{
    // Held until the function returns, since the type's record is read from the list in the last
    // line.
    DM_EffectTypesLock lock;
    const int32_t slot = inConsole.mSelectedRackSlot.GetValue();
    // Slots count from 1 and 0 is the answer for none, so slot 1 is entry 0 of mRackSlots. The
    // test also protects that index.
    if (slot < 1 || slot > cMaxNumberRackEffects)
        return 0;
    const int32_t type = inConsole.mRackSlots[slot - 1].mEffectType.GetValue();
    // Types count from 1 as well: type 1 is record 0. A slot without a type, or with one beyond
    // the list, has no record to read and answers 0.
    if (type < 1 || type > inConsole.GetNumberEffectTypes())
        return 0;
    // The slot is returned only if the type's first flag is set; any other type leaves the plug-in
    // side-chain popups disabled and their source empty.
    return inConsole.GetNthEffectTypeRecord(type - 1)->mFlags[0] != 0 ? slot : 0;
}

void GUI_RequestPlugInSideChain(DM_SharedConsole& inConsole, const DM_ExternalSource& inSource)
{
    DM_EffectTypesLock lock;
    const int32_t slot = inConsole.mSelectedRackSlot.GetValue();
    if (slot < 1 || slot > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify("IsRackSlotValid(displayEffectNumber)", __FILE__, __LINE__);
        return;
    }
    DM_Property<DM_ExternalSource>& sideChain = inConsole.mRackSlots[slot - 1].mExternalSource;
    const bool hadOne = !sideChain.GetValue().IsNone();
    const bool hasOne = !inSource.IsNone();
    // Only adding or removing a side chain needs Config mode. Changing from one source to another
    // leaves both flags true and passes, which matches what the menu leaves enabled.
    if (hadOne != hasOne && !DM_ConfigModeSwitch(inConsole).GetValue())
    {
        GUI_Shell::Get().SetFooterMessage(1, cConfigModeNeeded, -1);
        return;
    }
    // A side chain takes a TDM slot of the racks' sends on the console's hardware.
    if (!hadOne && hasOne && !LS_Startel::IsStandAlone() &&
        inConsole.mTDMSlotsAvailableForFXSends.GetValue() < 1)
    {
        GUI_Shell::Get().SetFooterMessage(
            0, "There are not enough TDM slots to add a plug-in sidechain input.", -1);
        return;
    }
    sideChain.RequestValue(inSource);
}

// ---- Side-chain popups ----

namespace
{
// One reader for both side-chain popups: the selected rack slot's external source in plug-in mode,
// otherwise the key source of the targeted channel's expander/gate. With no usable slot or channel
// the result is an empty source.
DM_ExternalSource SideChainSource(DM_SharedConsole& inConsole, bool inPlugInMode)
{
    if (inPlugInMode)
    {
        const int32_t slot = GUI_SideChainRackSlot(inConsole);
        return slot != 0 ? inConsole.mRackSlots[slot - 1].mExternalSource.GetValue()
                         : DM_ExternalSource();
    }
    DM_MicLineInputStrip* channel = ChannelTarget(inConsole);
    return channel != nullptr ? channel->mExpGate.mSidechain.mKeySource.GetValue()
                              : DM_ExternalSource();
}

// Uses the same slot and channel lookups as SideChainSource, so an enabled popup has a real place
// to read from.
bool SideChainEnabled(DM_SharedConsole* inConsole, bool inPlugInMode)
{
    if (inConsole == nullptr)
        return false;
    return inPlugInMode ? GUI_SideChainRackSlot(*inConsole) != 0
                        : ChannelTarget(*inConsole) != nullptr;
}

// Limits and footer messages belong to the two request functions; this only picks between them. A
// missing channel is reported, as an enabled popup should have one.
void ApplySideChain(bool inPlugInMode, const DM_ExternalSource& inSource)
{
    DM_SharedConsole* console = PopupConsole();
    if (console == nullptr)
        return;
    if (inPlugInMode)
    {
        GUI_RequestPlugInSideChain(*console, inSource);
        return;
    }
    DM_MicLineInputStrip* channel = ChannelTarget(*console);
    if (channel == nullptr)
    {
        Cmn_Assert::FailedVerify("stripType.IsAMicLineInput()", __FILE__, __LINE__);
        return;
    }
    GUI_RequestSideChainSource(*console, *channel, inSource);
}
} // namespace

// The mode is fixed when the popup is made and decides its look, what it passes for the first
// item, and later which side chain it reads and writes.
GUI_SideChainSourcePopup::GUI_SideChainSourcePopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize,
                                                   bool inPlugInMode)
    : GUI_ExternalSourcePopup(inOwner, inParent, inPosition, inSize,
                              inPlugInMode ? cPlugInSideChainColour : cUserSourceColour,
                              inPlugInMode ? cPlugInSideChainFontHeight : cSideChainFontHeight,
                              inPlugInMode ? "Arial Bold" : "Arial",
                              inPlugInMode ? cPlugInSideChainArrow : 0, !inPlugInMode),
      mPlugInMode(inPlugInMode)
{
}

bool GUI_SideChainSourcePopup::DetermineEnabled()
{
    return SideChainEnabled(PopupConsole(), mPlugInMode);
}

// Plug-in mode takes the effect-type lock for the length of the slot lookup, so it is taken again
// on each read.
DM_ExternalSource GUI_SideChainSourcePopup::GetSource()
{
    DM_SharedConsole* console = PopupConsole();
    return console != nullptr ? SideChainSource(*console, mPlugInMode) : DM_ExternalSource();
}

void GUI_SideChainSourcePopup::ApplySource(const DM_ExternalSource& inSource)
{
    ApplySideChain(mPlugInMode, inSource);
}

GUI_SideChainPickOffPopup::GUI_SideChainPickOffPopup(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize,
                                                     bool inPlugInMode)
    : GUI_PickOffPopup(inOwner, inParent, inPosition, inSize,
                       inPlugInMode ? cPlugInSideChainColour : cUserSourceColour,
                       inPlugInMode ? cPlugInSideChainFontHeight : cSideChainFontHeight,
                       inPlugInMode ? "Arial Bold" : "Arial",
                       inPlugInMode ? cPlugInSideChainArrow : 0),
      mPlugInMode(inPlugInMode)
{
}

// The source can be read before the console is tested because GetSource answers an empty source
// when there is no console.
bool GUI_SideChainPickOffPopup::DetermineEnabled()
{
    const DM_ExternalSource source = GetSource();
    return SideChainEnabled(PopupConsole(), mPlugInMode) && !source.IsRawInputNotStrip() &&
           !source.IsNone();
}

DM_ExternalSource GUI_SideChainPickOffPopup::GetSource()
{
    DM_SharedConsole* console = PopupConsole();
    return console != nullptr ? SideChainSource(*console, mPlugInMode) : DM_ExternalSource();
}

// Sent as a normal source request, so a new point that taps inside the strip is held to the same
// console-wide limit. In plug-in mode it neither adds nor removes a side chain, so it does not
// need Config mode.
void GUI_SideChainPickOffPopup::ApplySource(const DM_ExternalSource& inSource)
{
    ApplySideChain(mPlugInMode, inSource);
}
