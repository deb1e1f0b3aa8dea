/*
 * Chooses, shows and opens the hardware and software inserts of the audio strip targeted on one
 * side. A press builds a menu whose items carry numeric answers; the result is parsed back to a
 * number and, unless it is 0, goes to the same action's ExecuteChoice, which requests new property
 * values. Menus, choices and button texts share the helpers that pick the properties, PointsOf for
 * hardware and GUI_SWInsertOf for software, so they agree on which strip of a linked pair is
 * meant. The target is looked up anew at each step.
 */
#include "GUI/Strips/GUI_InsertsPopup.h"

#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_RackSlots.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Messages/DM_StatusProperties.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"
#include "Shared/LS_Startel.h"

#include <vector>

namespace
{
constexpr Plt_Colour cInsertTextColour = Plt_RGB(76, 76, 76);
constexpr int32_t cInsertFontHeight = 10;
constexpr uint32_t cInsertTextFormat =
    cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix | cPlt_DT_Center;
constexpr uint32_t cTrackRightAlign = 0x8;
// This is the answer for "None" in the hardware menu and also the number of an empty output. It
// cannot be 0, because OnPopupResult takes 0 as no choice; the real outputs therefore start at 2.
constexpr int32_t cNoInsert = 1;
// The software menu's answer for "None". The property itself holds 0 for no plug-in, but 0 as an
// answer would be dropped, so ExecuteChoice translates -1 to 0.
constexpr int32_t cNoPlugIn = -1;
constexpr int32_t cFOHGroup = 3;
constexpr uint16_t cInputBit = 0x800;
constexpr int32_t cRevealHWInsert = 3;
// Without feature row 11 the front-of-house analog outputs of the inserts start at 16.
constexpr int32_t cInsertFeatureRow = 11;
constexpr int32_t cLateStart = 16;
constexpr uint32_t cUnavailableStyle = GUI_PopupMenuItem::eStyle_Italic;

GUI_Font sInsertFont;
GUI_Font sInsertItalicFont;

DM_SharedConsole* InsertConsole()
{
    return DM_SharedConsole::GetConsole();
}

// Both fonts are shared by all the insert buttons and made together by the first one constructed,
// so testing one of them is enough. OnDraw relies on a constructor having called this.
void MakeInsertFonts()
{
    if (sInsertFont.IsSet())
        return;
    sInsertFont.Create(cInsertFontHeight, "Arial Bold", false, 700);
    sInsertItalicFont.Create(cInsertFontHeight, "Arial Bold Italic", true, 700);
}

// Null without a console, for a target that is not audio, or when the console has no such audio
// strip; callers have to test for it. The dynamic_cast passes a null strip through as null.
DM_AudioStrip* TargetOfSide(int32_t inSide)
{
    DM_SharedConsole* console = InsertConsole();
    if (console == nullptr)
        return nullptr;
    const DM_StripType target = console->GetLastTarget(inSide);
    return target.IsAnAudio() ? dynamic_cast<DM_AudioStrip*>(console->GetStrip(target)) : nullptr;
}

// Front-of-house analog output n (0-based).
DM_PatchBayIO FOHOutput(int32_t inIndex)
{
    // The group sits above the low eight index bits: output 5 gives (3 << 8) | 5 = 0x305. The
    // index must stay below 256, or it would change the group bits.
    return DM_PatchBayIO::FromRaw(static_cast<uint16_t>((cFOHGroup << 8) | inIndex));
}

int32_t CountFOHAnalogInputs()
{
    int32_t count = 0;
    const int32_t inputs = DM_PatchBayIO::GetNumberInputsInGroup(cFOHGroup);
    // Each analog input adds 1 through the bool result of IsAnalog. The input bit makes the raw
    // number name an input; without it the same group and index would name an output, as in
    // FOHOutput.
    for (int32_t index = 0; index < inputs; ++index)
        count += DM_PatchBayIO::FromRaw(static_cast<uint16_t>(cInputBit | (cFOHGroup << 8) | index))
                     .IsAnalog();
    return count;
}

// The strips whose hardware inserts a target's choice sets: the target's two sides, or the two
// strips of a linked pair (first, second); a mono strip's one.
struct InsertPoints
{
    DM_Property<DM_PatchBayIO>* left = nullptr;
    DM_Property<DM_PatchBayIO>* right = nullptr;
    bool paired = false;
};

// left is set in every case, and right is set exactly when paired is true, so callers may use
// right after testing paired. A stereo strip is taken as its own pair before any link is looked
// at.
InsertPoints PointsOf(DM_SharedConsole& inConsole, DM_AudioStrip& inStrip)
{
    InsertPoints points;
    points.left = &inStrip.mHWInsertPatch[eSide_Left];
    if (inStrip.mIsStereo.GetValue())
    {
        points.right = &inStrip.mHWInsertPatch[eSide_Right];
        points.paired = true;
        return points;
    }
    DM_StripType partner;
    bool first = true;
    // Here first tells whether inStrip itself is the first of the pair. The points are ordered by
    // that and not by which strip is targeted, so either strip of the pair yields the same left
    // and right. If the partner is not an audio strip, the strip is treated as mono.
    if (inConsole.GetLinkedPartnerStrip(inStrip.GetStripType(), partner, first))
        if (auto* other = dynamic_cast<DM_AudioStrip*>(inConsole.GetStrip(partner)))
        {
            DM_Property<DM_PatchBayIO>* mine = &inStrip.mHWInsertPatch[eSide_Left];
            DM_Property<DM_PatchBayIO>* theirs = &other->mHWInsertPatch[eSide_Left];
            points.left = first ? mine : theirs;
            points.right = first ? theirs : mine;
            points.paired = true;
        }
    return points;
}

// The insert number an insert output stands for: pairs for paired points, else single outputs.
int32_t OutputNumberOf(DM_PatchBayIO inOutput, bool inPaired)
{
    if (inOutput.IsNone())
        return cNoInsert;
    // The 2 skips 0 (no choice) and 1 (none). Output index 6 is number 8 as a single output and
    // number 5 as part of a pair, and so is index 7 in a pair: 7 / 2 + 2 = 5. ExecuteChoice undoes
    // this with k - 2, or 2k - 4 and 2k - 3.
    return (inPaired ? inOutput.GetIndex() / 2 : inOutput.GetIndex()) + 2;
}

// The users of the outputs, joined, in brackets; empty when none has one.
Cmn_String UsersText(const DM_OutputAssignments& inAssignments,
                     std::initializer_list<DM_PatchBayIO> inOutputs)
{
    Cmn_String users;
    for (DM_PatchBayIO output : inOutputs)
    {
        DM_OutputUser user;
        if (!inAssignments.GetAssignment(output, user))
            continue;
        if (!users.IsEmpty())
            users += ", ";
        users += user.GetOwnerName(false);
    }
    return users.IsEmpty() ? users : Cmn_String(" (") + users + ")";
}

// The first occurrence of "FOH " removed from the text.
void RemoveFOHWord(Cmn_String& ioText)
{
    const int32_t at = ioText.Find("FOH ");
    if (at >= 0)
        ioText.Trim(at, 4);
}
} // namespace

// Linked audio masters share the software inserts of the pair's first strip, so for the second one
// the partner's property is returned. Other strips, linked or not, use their own. The result
// points into the strip and is not the caller's to delete.
DM_Property<int32_t>* GUI_SWInsertOf(DM_SharedConsole& inConsole, DM_AudioStrip& inStrip,
                                     int32_t inInsertSlot)
{
    if (!(inInsertSlot >= eInsertSlot_FirstSWInsert))
        Cmn_Assert::FailedVerify("slot >= eInsertSlot_FirstSWInsert", __FILE__, __LINE__);
    if (!(inInsertSlot <= eInsertSlot_LastSWInsert))
        Cmn_Assert::FailedVerify("slot <= eInsertSlot_LastSWInsert", __FILE__, __LINE__);
    // The checks above only report a bad slot; this test keeps it from indexing outside mSWInsert.
    if (inInsertSlot < eInsertSlot_FirstSWInsert || inInsertSlot > eInsertSlot_LastSWInsert)
        return nullptr;
    DM_AudioStrip* owner = &inStrip;
    DM_StripType partner;
    bool first = true;
    if (inStrip.GetStripType().IsAnAudioMaster() &&
        inConsole.GetLinkedPartnerStrip(inStrip.GetStripType(), partner, first) && !first)
        if (auto* pairFirst = dynamic_cast<DM_AudioStrip*>(inConsole.GetStrip(partner)))
            owner = pairFirst;
    return &owner->mSWInsert[inInsertSlot - eInsertSlot_FirstSWInsert];
}

DM_AudioStrip* GUI_PopupButtonAction::GetTarget() const
{
    return TargetOfSide(mSide);
}

bool GUI_PopupButtonAction::IsDisabled()
{
    return GetTarget() == nullptr;
}

// BuildMenu gives its menu to this method. When the menu cannot be shown it is deleted here, which
// is harmless for a null pointer. The builders return an empty menu when the target is gone, so
// that case does not end in the failed check.
void GUI_PopupButtonAction::OnPress(uint32_t)
{
    GUI_Pane* owner = GetOwner();
    GUI_PopupMenu* menu = BuildMenu();
    if (menu == nullptr || owner == nullptr)
    {
        Cmn_Assert::FailedVerify("menu", __FILE__, __LINE__);
        delete menu;
        return;
    }
    if (mOpenToTheLeft)
        menu->Show(owner, {0, 0}, 0, 0, cTrackRightAlign);
    else
        menu->Show(owner, {owner->GetWidth(), 0}, 0, 0);
}

// The item's answer arrives as text. The popup pane is cleared before the choice is applied, and
// also when the answer is 0 and nothing is applied.
void GUI_PopupButtonAction::OnPopupResult(const Cmn_String& inText, int32_t, int32_t)
{
    const int32_t choice = inText.AsInt32();
    GUI_Pane::SetPopupPane(nullptr);
    if (choice != 0)
        ExecuteChoice(choice);
}

// Lists the outputs as single ones or as pairs, depending on PointsOf, with their present users.
// Absent hardware only turns an item italic; it stays selectable.
GUI_PopupMenu* GUI_HWInsertPopupAction::BuildMenu()
{
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = GetTarget();
    if (console == nullptr || strip == nullptr)
        return new GUI_PopupMenu;
    const InsertPoints points = PointsOf(*console, *strip);
    const int32_t inputs = CountFOHAnalogInputs();
    const int32_t start = console->IsFeatureAvailable(cInsertFeatureRow) ? 0 : cLateStart;
    // The two sides are numbered separately. If a pair's sides lie on outputs of different pairs,
    // such as indexes 0 and 5, numbers 2 and 4 are both checked. "None" is checked only when both
    // sides are empty.
    const int32_t current[2] = {OutputNumberOf(points.left->GetValue(), points.paired),
                                points.right != nullptr
                                    ? OutputNumberOf(points.right->GetValue(), points.paired)
                                    : cNoInsert};
    const DM_OutputAssignments assignments = console->GetOutputAssignments();

    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const bool none = current[0] == cNoInsert && current[1] == cNoInsert;
    menu->InsertItem(root, "None", "1", true, none ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    menu->InsertSeparator(root);
    // The number of analog inputs limits how many outputs are offered. For pairs an odd input is
    // left over and dropped by the division.
    const int32_t count = points.paired ? inputs / 2 : inputs;
    for (int32_t i = 0; i < count; ++i)
    {
        // The list starts at the offset and wraps around after 24 outputs or 12 pairs. With a
        // start of 16 the first single item is k = 18, output index 16, and item i = 8 wraps to k
        // = 2, index 0. For pairs the first is k = 10, indexes 16 and 17, and i = 4 wraps to k =
        // 2.
        const int32_t k = points.paired ? (i + start / 2) % 12 + 2 : (i + start) % 24 + 2;
        Cmn_String text;
        bool present = true;
        if (points.paired)
        {
            const DM_PatchBayIO left = FOHOutput(2 * k - 4), right = FOHOutput(2 * k - 3);
            text = DM_PatchBayIO::FormatRangeLabel(left, right, true, false, false) +
                   UsersText(assignments, {left, right});
            present = left.IsHardwarePresent() && right.IsHardwarePresent();
        }
        else
        {
            const DM_PatchBayIO output = FOHOutput(k - 2);
            text = DM_PatchBayIO::FormatRangeLabel(output, output, false, false, false) +
                   UsersText(assignments, {output});
            present = output.IsHardwarePresent();
        }
        Cmn_String answer;
        answer += k;
        uint32_t style =
            current[0] == k || current[1] == k ? GUI_PopupMenuItem::eStyle_Checked : 0u;
        if (!present)
            style |= cUnavailableStyle;
        menu->InsertItem(root, text, answer, true, style);
    }
    return menu;
}

// Expects an answer written by BuildMenu. The points are worked out again from the current target,
// so the same number means a pair or a single output according to the strip's state now: 5 sets
// indexes 6 and 7 on a pair, but index 3 on a mono strip.
void GUI_HWInsertPopupAction::ExecuteChoice(int32_t inChoice)
{
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = GetTarget();
    if (console == nullptr || strip == nullptr)
        return;
    const InsertPoints points = PointsOf(*console, *strip);
    const bool none = inChoice == cNoInsert;
    if (!points.paired)
    {
        points.left->RequestValue(none ? DM_PatchBayIO() : FOHOutput(inChoice - 2));
        return;
    }
    points.left->RequestValue(none ? DM_PatchBayIO() : FOHOutput(2 * inChoice - 4));
    points.right->RequestValue(none ? DM_PatchBayIO() : FOHOutput(2 * inChoice - 3));
}

GUI_SWInsertPopupAction::GUI_SWInsertPopupAction(bool inOpenToTheLeft, int32_t inSide,
                                                 int32_t inInsertSlot)
    : GUI_PopupButtonAction(inOpenToTheLeft, inSide), mInsertSlot(inInsertSlot)
{
}

// Builds one submenu per rack column. The answers are slot numbers counted through all racks,
// while the item texts count from 1 within each rack.
GUI_PopupMenu* GUI_SWInsertPopupAction::BuildMenu()
{
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = GetTarget();
    DM_Property<int32_t>* insert = console != nullptr && strip != nullptr
                                       ? GUI_SWInsertOf(*console, *strip, mInsertSlot)
                                       : nullptr;
    if (insert == nullptr)
        return new GUI_PopupMenu;
    const int32_t current = insert->GetValue();
    const bool standAlone = LS_Startel::IsStandAlone();
    // Held until the menu is complete, because the loop reads effect types through pointers that
    // GUI_RackSlotType returns.
    DM_EffectTypesLock lock;
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    menu->InsertItem(root, "None", "-1", true,
                     current < 1 ? GUI_PopupMenuItem::eStyle_Checked : 0u);
    menu->InsertSeparator(root);
    DM_EffectPatch patch;
    // The patch describes this insert, with its slot made zero-based, and is then asked about each
    // rack slot. A slot that is not valid for it is still listed, with that result passed to
    // InsertItem.
    patch.InitAsInsert(strip->GetStripType(), mInsertSlot - eInsertSlot_FirstSWInsert);
    for (int32_t rack = 1; rack <= cMaxNumberRackColumns; ++rack)
    {
        // Slots are numbered from 1, so rack 1 starts at slot 1 and rack 2 at cGUI_SlotsPerRack +
        // 1. The rack that holds the current slot is checked too, which shows the way to the
        // checked item.
        const int32_t first = cGUI_SlotsPerRack * (rack - 1) + 1;
        const bool holdsCurrent = current >= first && current < first + cGUI_SlotsPerRack;
        const GUI_PopupMenuHandle sub =
            menu->InsertNewSubMenu(root, console->GetRackColumnName(rack), true,
                                   holdsCurrent ? GUI_PopupMenuItem::eStyle_Checked : 0u);
        for (int32_t slot = first; slot < first + cGUI_SlotsPerRack; ++slot)
        {
            if (!GUI_IsRackSlotAvailable(*console, slot))
                continue;
            Cmn_String text;
            text += slot - first + 1;
            text += ": ";
            // A slot without a known effect type keeps just its number and colon.
            if (const DM_SharedEffectType* type = GUI_RackSlotType(*console, slot))
                text += GUI_PlugInTypeName(*type) +
                        DM_ChannelFormatText(type->mNumberInputs, type->mNumberOutputs);
            uint32_t style = slot == current ? GUI_PopupMenuItem::eStyle_Checked : 0u;
            // A stand-alone run does not mark missing plug-ins in this menu.
            if (!standAlone && GUI_IsRackSlotPlugInUnavailable(*console, slot))
                style |= cUnavailableStyle;
            Cmn_String answer;
            answer += slot;
            menu->InsertItem(sub, text, answer, patch.IsValidForRackPos(slot), style);
        }
    }
    return menu;
}

// Only -1 and the valid slot numbers request anything; any other number is ignored. For the second
// of two linked masters the request goes to the first strip's property.
void GUI_SWInsertPopupAction::ExecuteChoice(int32_t inChoice)
{
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = GetTarget();
    if (console == nullptr || strip == nullptr)
        return;
    DM_Property<int32_t>* insert = GUI_SWInsertOf(*console, *strip, mInsertSlot);
    if (insert == nullptr)
        return;
    if (inChoice == cNoPlugIn)
        insert->RequestValue(0);
    else if (inChoice >= 1 && inChoice <= cMaxNumberRackEffects)
        insert->RequestValue(inChoice);
}

GUI_HWInsertButton::GUI_HWInsertButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       int32_t inBitmapID, int32_t inSide)
    : GUI_Button(inOwner, inParent, inPosition, {76, 31}, inBitmapID, 1,
                 cFlag_DisabledRow | cFlag_HoverRow),
      mSide(inSide)
{
    MakeInsertFonts();
}

// outUnavailable is set when an assigned output on either side lacks its hardware; an empty side
// does not count. Without a target the text is empty and the flag false.
Cmn_String GUI_HWInsertButton::BuildText(bool& outUnavailable) const
{
    outUnavailable = false;
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = TargetOfSide(mSide);
    if (console == nullptr || strip == nullptr)
        return "";
    const InsertPoints points = PointsOf(*console, *strip);
    const DM_PatchBayIO left = points.left->GetValue();
    const DM_PatchBayIO right =
        points.right != nullptr ? points.right->GetValue() : DM_PatchBayIO();
    outUnavailable = (!left.IsNone() && !left.IsHardwarePresent()) ||
                     (!right.IsNone() && !right.IsHardwarePresent());
    Cmn_String text = points.paired
                          ? DM_PatchBayIO::FormatRangeLabel(left, right, true, false, false)
                          : DM_PatchBayIO::FormatRangeLabel(left, left, false, false, false);
    RemoveFOHWord(text);
    // A pair's label can carry the word for each of its two outputs, and one call removes one
    // occurrence. A call that finds none changes nothing.
    if (points.paired)
        RemoveFOHWord(text);
    return text;
}

void GUI_HWInsertButton::OnDraw()
{
    // The base class draws first, so that the text lands on top of the button's picture; the
    // transparent background mode keeps that picture visible around the letters.
    GUI_Button::OnDraw();
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    bool unavailable = false;
    const Cmn_String text = BuildText(unavailable);
    dc->SelectFont(unavailable ? sInsertItalicFont.Get() : sInsertFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cInsertTextColour);
    Plt_Rect box{4, 0, GetWidth() - 17, GetHeight()};
    dc->DrawText(text.c_str(), box, cInsertTextFormat);
}

// Releasing the button changes no insert. It sends a command whose first value is 0 for an input
// strip and 1 for any other audio strip.
void GUI_HWInsertButton::OnRelease()
{
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = TargetOfSide(mSide);
    if (console == nullptr || strip == nullptr)
        return;
    DM_GUICommander(*console).RequestValue(
        DM_Command{0, cRevealHWInsert, {strip->GetStripType().IsAnInput() ? 0 : 1, 0, 0}});
}

GUI_SWInsertButton::GUI_SWInsertButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       int32_t inBitmapID, int32_t inSide, int32_t inInsertSlot)
    : GUI_Button(inOwner, inParent, inPosition, {76, 31}, inBitmapID, 1,
                 cFlag_DisabledRow | cFlag_HoverRow),
      mSide(inSide), mInsertSlot(inInsertSlot)
{
    MakeInsertFonts();
}

// Gives one of four texts: empty without an insert property, "None" for a number outside the rack,
// the slot's label in angle brackets when its effect type is not known, or else the plug-in's
// name.
Cmn_String GUI_SWInsertButton::BuildText(bool& outUnavailable) const
{
    outUnavailable = false;
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = TargetOfSide(mSide);
    DM_Property<int32_t>* insert = console != nullptr && strip != nullptr
                                       ? GUI_SWInsertOf(*console, *strip, mInsertSlot)
                                       : nullptr;
    if (insert == nullptr)
        return "";
    const int32_t slot = insert->GetValue();
    if (slot < 1 || slot > cMaxNumberRackEffects)
        return "None";
    outUnavailable = GUI_IsRackSlotPlugInUnavailable(*console, slot);
    // Taken before the type is fetched and kept until the returned text is built, so the type
    // pointer is used only under the lock.
    DM_EffectTypesLock lock;
    const DM_SharedEffectType* type = GUI_RackSlotType(*console, slot);
    if (type == nullptr)
        return Cmn_String("<") + GUI_RackSlotLabel(slot) + ">";
    return Cmn_String(" ") + GUI_PlugInTypeName(*type);
}

void GUI_SWInsertButton::OnDraw()
{
    GUI_Button::OnDraw();
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    bool unavailable = false;
    Cmn_String text = BuildText(unavailable);
    dc->SelectFont(unavailable ? sInsertItalicFont.Get() : sInsertFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cInsertTextColour);
    Plt_Rect box{4, 0, GetWidth() - 17, GetHeight()};
    // A plug-in name may be wider than the button's text area. The cut comes after SelectFont so
    // that it works with the font the text is drawn in, upright or italic.
    text = GUI_CutToWidth(*dc, text, box.Width());
    dc->DrawText(text.c_str(), box, cInsertTextFormat);
}

void GUI_SWInsertButton::OnRelease()
{
    DM_SharedConsole* console = InsertConsole();
    DM_AudioStrip* strip = TargetOfSide(mSide);
    DM_Property<int32_t>* insert = console != nullptr && strip != nullptr
                                       ? GUI_SWInsertOf(*console, *strip, mInsertSlot)
                                       : nullptr;
    if (insert == nullptr)
        return;
    const int32_t slot = insert->GetValue();
    // Slot 0, an empty insert, passes the check and is handed on as well; a number outside the
    // rack opens nothing.
    if (Cmn_VERIFY(slot >= 0 && slot <= cMaxNumberRackEffects))
        GUI_OpenRackSlot(*console, slot, true);
}
