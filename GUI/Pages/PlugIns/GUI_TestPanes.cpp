/*
 * Draws the plug-in rack's developer view and turns mouse presses into requests on the shared
 * console. GUI_RackTestPane builds its child panes once and SetMode shows one group at a time. The
 * header and the slot list work on a single first-slot number that lives in that pane, so paging
 * in one moves the other. The observer panes read the console through ReadObserver, which brings
 * four page types into one ObserverPage, and they send effect and page back packed into one value.
 * Menus carry a slot, type or page number as text, which the OnPopupText methods turn back into a
 * number.
 */
#include "GUI/Pages/PlugIns/GUI_TestPanes.h"

#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleBlocks.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{
constexpr Plt_Colour cTestGreen = Plt_RGB(0, 64, 0);
constexpr Plt_Colour cTestBlue = Plt_RGB(0, 0, 64);
constexpr Plt_Colour cTestSelected = Plt_RGB(32, 32, 255);
constexpr Plt_Colour cTestWhite = Plt_RGB(255, 255, 255);
// Controls per observer, indexed by observer - 1; the sub panel makes this many knobs. The
// largest, 36, is also the array size in ObserverPage, so a greater count here needs larger arrays
// there.
constexpr int32_t cObserverControls[4] = {16, 36, 19, 20};
constexpr const char* cDisplayModes[4] = {"Dot", "Cut", "Wrap", "Sprd"};

// The panes fetch the console at each use and keep no pointer to it. The result can be null, so
// draw and press handlers test it first; DrawControl relies on the test in its caller.
DM_SharedConsole* TestConsole()
{
    return DM_SharedConsole::GetConsole();
}

// A framed cell of white Arial 13 on its ground.
void TestCell(GUI_Pane& inPane, const Plt_Rect& inRect, const Cmn_String& inText,
              Plt_Colour inGround, uint32_t inFormat = cPlt_DT_Center)
{
    Plt_DC* dc = inPane.GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect(inRect, inGround);
    // The frame is four filled strips one pixel thick, laid just inside the rectangle. Cells that
    // overlap by one pixel therefore share a border line.
    for (const Plt_Rect& edge :
         {Plt_Rect{inRect.left, inRect.top, inRect.right, inRect.top + 1},
          Plt_Rect{inRect.left, inRect.bottom - 1, inRect.right, inRect.bottom},
          Plt_Rect{inRect.left, inRect.top, inRect.left + 1, inRect.bottom},
          Plt_Rect{inRect.right - 1, inRect.top, inRect.right, inRect.bottom}})
        dc->FillSolidRect(edge, cTestWhite);
    GUI_Font font;
    font.Create(-13, "Arial", false, 0);
    // If creating the font yields nothing, the platform's default font is used, so the text is
    // still drawn.
    dc->SelectFont(font.Get() ? font.Get() : Plt_Font::Default());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cTestWhite);
    // Two pixels are kept free on each side so that left-aligned text does not touch the frame.
    Plt_Rect text{inRect.left + 2, inRect.top, inRect.right - 2, inRect.bottom};
    // The caller gives only the horizontal alignment. NoPrefix keeps an ampersand in an effect
    // name as a plain character.
    dc->DrawText(inText.c_str(), text,
                 inFormat | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_NoPrefix);
}

// A text of the host's, cut at its field's end.
Cmn_String TestFieldText(const char* inText, size_t inSize)
{
    // A text that fills its whole field has no terminator. strnlen stops at the field's size, and
    // the std::string supplies the terminator that the Cmn_String constructor is given.
    return Cmn_String(std::string(inText, strnlen(inText, inSize)).c_str());
}

// The effect page of observer 1 to 4 and its controls, as the view reads them.
struct ObserverPage
{
    // The target, setValue and trigger pointers lead into the console itself, while the infos,
    // values and texts are copies from the moment of reading. Entries from count on stay zero or
    // null, so check an index against count before using its pointers.
    DM_Property<DM_TargetEffectPage>* target = nullptr;
    int32_t count = 0;
    DM_ObservedControlInfo info[36] = {};
    int32_t value[36] = {};
    Cmn_String shortText[36];
    Cmn_String longText[36];
    DM_Property<int32_t>* setValue[36] = {};
    DM_TriggerProperty* trigger[36] = {};
};

// The four page types differ in their number of controls, so a template copies each into the
// common form. A page with more than 36 controls would write past the arrays of ObserverPage.
template <class Page> void ReadPage(Page& inPage, ObserverPage& outPage)
{
    outPage.target = &inPage.mTargetPage;
    outPage.count = Page::cNumberControls;
    for (int32_t control = 0; control < Page::cNumberControls; ++control)
    {
        auto& item = inPage.mControls[control];
        // The value is fetched once into a local copy, so the number and its two texts come from
        // the same read.
        const auto value = item.mValue.GetValue();
        outPage.info[control] = item.mInfo.GetValue();
        outPage.value[control] = value.mValue;
        outPage.shortText[control] = TestFieldText(value.mShortText, sizeof(value.mShortText));
        outPage.longText[control] = TestFieldText(value.mLongText, sizeof(value.mLongText));
        outPage.setValue[control] = &item.mSetValue;
        outPage.trigger[control] = &item.mDefault;
    }
}

// Reads the entire page, texts included, even for a caller that needs just the target. The
// observer must be 1 to 4: for another number the page comes back with count 0 and a null target,
// and callers use the target without testing it.
ObserverPage ReadObserver(DM_SharedConsole& inConsole, int32_t inObserver)
{
    ObserverPage page;
    switch (inObserver)
    {
    case 1:
        ReadPage(inConsole.mSurfaceMainPage, page);
        break;
    case 2:
        ReadPage(inConsole.mSurfaceEQPage, page);
        break;
    case 3:
        ReadPage(inConsole.mSurfaceCompPage, page);
        break;
    case 4:
        ReadPage(inConsole.mSurfaceGatePage, page);
        break;
    default:
        Cmn_Assert::FailedVerify("inObserver >= 1 && inObserver <= 4", __FILE__, __LINE__);
        break;
    }
    return page;
}

Cmn_String TestNumber(int32_t inValue)
{
    Cmn_String text;
    text.Printf("%d", inValue);
    return text;
}

// The width of the page pane's "P" and "N" boxes.
constexpr int32_t cStepBoxWidth = 16;

// The observer's target page becomes the effect and page given, the total left to the data model.
void RequestObserverTarget(DM_SharedConsole& inConsole, int32_t inObserver, int32_t inEffect,
                           int32_t inPage)
{
    ReadObserver(inConsole, inObserver)
        .target->RequestValue(GUI_RackTest::PackTargetPage(inEffect, inPage, 0));
}
} // namespace

// ---- Texts and packing

Cmn_String GUI_RackTest::EffectStateName(int32_t inState)
{
    static const char* const cNames[] = {"Ready", "U Off", "Last",  "noPI", "nDSP",  "NoTDM",
                                         "Error", "Rack",  "Const", "Dest", "DstPr", "Wait"};
    if (inState == -1)
        return "undef";
    // The bound 12 is the number of names above; a name added to the table needs the bound raised
    // with it.
    if (inState >= 0 && inState < 12)
        return cNames[inState];
    Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    return "?";
}

Cmn_String GUI_RackTest::RackStateName(int32_t inState)
{
    static const char* const cNames[] = {"Active - Ready",          "Active - Busy",
                                         "Active - Busy Pending",   "Inactive - Off",
                                         "Inactive - No HW",        "Inactive - Can't Start",
                                         "Inactive - Constructing", "Inactive - Reconnecting",
                                         "Inactive - Destructing",  "Inactive - Connection Lost",
                                         "Inactive - Palisk Died"};
    // The bound 11 must likewise match the table, whose order is the numeric order of the states.
    if (inState >= 0 && inState < 11)
        return cNames[inState];
    Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    return "?";
}

// Types count from 1 and their records from 0, hence the - 1. Two channels on either side are
// enough: a type with one input and two outputs is stereo. Type 0, an unknown type and a missing
// record give false, the same answer as for mono.
bool GUI_RackTest::IsStereoType(const DM_SharedConsole& inConsole, int32_t inType)
{
    if (inType < 1 || inType > inConsole.GetNumberEffectTypes())
        return false;
    const DM_SharedEffectType* record = inConsole.GetNthEffectTypeRecord(inType - 1);
    return record != nullptr && std::max(record->mNumberInputs, record->mNumberOutputs) >= 2;
}

// The name is copied out of the record, so the returned text does not depend on the record
// afterwards.
Cmn_String GUI_RackTest::EffectTypeText(const DM_SharedConsole& inConsole, int32_t inType)
{
    if (inType < 1 || inType > inConsole.GetNumberEffectTypes())
        return "";
    const DM_SharedEffectType* record = inConsole.GetNthEffectTypeRecord(inType - 1);
    if (record == nullptr)
        return "";
    return TestFieldText(record->mName, sizeof(record->mName)) +
           (IsStereoType(inConsole, inType) ? " (stereo)" : " (mono)");
}

// Effect 5, page 2 and 3 total pages give 0x050203. An unset page of -1 is masked to 0xFF, so
// effect 5 with no page and no total gives 0x05FF00. That is why 255 is refused as a page number:
// it could not be told from unset.
DM_TargetEffectPage GUI_RackTest::PackTargetPage(int32_t inEffect, int32_t inPage,
                                                 int32_t inTotalPages)
{
    // FailedVerify runs only for a failed test, and its result decides what follows: on false the
    // field is set to 0, on true the value given is kept.
    const auto check = [](bool inValid, const char* inExpression)
    {
        return inValid || Cmn_Assert::FailedVerify(inExpression, __FILE__, __LINE__);
    };
    if (!check(inEffect >= 0 && inEffect <= cMaxNumberRackEffects,
               "inEffectNumber >= 0 && inEffectNumber <= cMaxNumberRackEffects"))
        inEffect = 0;
    if (!check(inPage >= -1 && inPage < 255, "inPageNumber >= -1 && inPageNumber < 255"))
        inPage = 0;
    if (!check(inTotalPages >= 0 && inTotalPages < 255, "inTotalPages >= 0 && inTotalPages < 255"))
        inTotalPages = 0;
    return DM_TargetEffectPage(static_cast<uint32_t>(inTotalPages) |
                               (static_cast<uint32_t>(inPage & 0xFF) << 8) |
                               (static_cast<uint32_t>(inEffect) << 16));
}

// The mask drops bits 24 to 31, so the result lies between 0 and 255.
int32_t GUI_RackTest::TargetEffect(DM_TargetEffectPage inTarget)
{
    return static_cast<int32_t>((inTarget.mValue >> 16) & 0xFF);
}

int32_t GUI_RackTest::TargetPage(DM_TargetEffectPage inTarget)
{
    // The byte is read as unsigned, so 0xFF arrives as 255 and has to be turned back into -1 by
    // hand.
    const int32_t page = static_cast<int32_t>((inTarget.mValue >> 8) & 0xFF);
    return page == 0xFF ? -1 : page;
}

int32_t GUI_RackTest::TargetTotalPages(DM_TargetEffectPage inTarget)
{
    return static_cast<int32_t>(inTarget.mValue & 0xFF);
}

// Spreads the steps over the full signed 32-bit range, so the low end is the int32_t minimum
// rather than 0. Inner steps are worked out in the half range 0 to 2^31, then moved down by 2^30
// and doubled. For step 1 of 4 the width is 536870911, the middle 536870911 + 268435455 =
// 805306366, and the result 2 * (805306366 - 1073741824) = -536870916.
int32_t GUI_RackTest::StepValue(int32_t inStep, int32_t inSteps)
{
    constexpr int32_t kMaximum = std::numeric_limits<int32_t>::max();
    // Fewer than two steps also end here, which keeps a step count of 0 away from the division
    // below.
    if (inSteps < 2 || inStep <= 0)
        return std::numeric_limits<int32_t>::min();
    if (inStep >= inSteps - 1)
        return kMaximum;
    const int64_t width = kMaximum / inSteps;
    return static_cast<int32_t>(2 * (inStep * width + width / 2 - 1073741824));
}

// ---- Header

GUI_RackTestHeader::GUI_RackTestHeader(CGUIPage* inOwner, GUI_Pane* inParent, int32_t& ioFirstSlot)
    : GUI_Pane(inOwner, inParent, {0, 16}, {300, 18}), mFirstSlot(ioFirstSlot)
{
}

// The cell edges at 26 and 62 are repeated as the press limits in OnLButtonDown; move them
// together.
void GUI_RackTestHeader::OnDraw()
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return;
    TestCell(*this, {0, 0, 26, 18}, "Pg", cTestBlue);
    TestCell(*this, {26, 0, 62, 18}, DM_PlugInRacksOn(*console).GetValue() ? "+" : "-", cTestBlue);
    TestCell(*this, {62, 0, 300, 18},
             GUI_RackTest::RackStateName(static_cast<int32_t>(console->mRackState.GetValue())),
             cTestBlue);
}

bool GUI_RackTestHeader::OnLButtonDown(uint32_t, int32_t inX, int32_t)
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return true;
    if (inX <= 25)
    {
        // Steps by the 40 rows of the slot list. With 100 slots the first slot goes 0, 40, 80 and
        // then back to 0, since 120 is past the end.
        mFirstSlot = mFirstSlot + 40 >= cMaxNumberRackEffects ? 0 : mFirstSlot + 40;
        // The list is a sibling that reads the same number by reference and is not told of the
        // change, so the repaint is asked of the common parent.
        if (GetParent() != nullptr)
            GetParent()->Invalidate(false, true);
    }
    else if (inX <= 61)
        DM_PlugInRacksOn(*console).RequestValue(!DM_PlugInRacksOn(*console).GetValue());
    else if (inX > 299)
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    return true;
}

// ---- Slot list

GUI_RackSlotTestList::GUI_RackSlotTestList(CGUIPage* inOwner, GUI_Pane* inParent,
                                           const int32_t& inFirstSlot)
    : GUI_Pane(inOwner, inParent, {0, 34}, {300, 695}), mFirstSlot(inFirstSlot)
{
}

// With mFirstSlot at 80, a y of 50 is row 3 and slot 84, while row 20 would be slot 101 and gives
// 0. Negative y needs its own test because division rounds toward zero, which would put -5 in row
// 0. The pane is 695 high but its rows end at 640, so the strip below them is no slot either.
int32_t GUI_RackSlotTestList::SlotAt(int32_t inY) const
{
    const int32_t row = inY / cRowHeight;
    const int32_t slot = mFirstSlot + 1 + row;
    return inY >= 0 && row < cRows && slot <= cMaxNumberRackEffects ? slot : 0;
}

void GUI_RackSlotTestList::OnDraw()
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return;
    // Held until the method returns, since the type names are read through record pointers for
    // each row.
    DM_EffectTypesLock lock;
    // Read once before the loop, so one draw marks at most one row as selected.
    const int32_t selected = console->mSelectedRackSlot.GetValue();
    for (int32_t row = 0; row < cRows; ++row)
    {
        const int32_t slot = mFirstSlot + 1 + row;
        // The last page starts at slot 81 and ends after 20 rows; the rest of the pane is left
        // undrawn here.
        if (slot > cMaxNumberRackEffects)
            break;
        const DM_RackSlot& record = console->mRackSlots[slot - 1];
        const int32_t top = row * cRowHeight;
        const Plt_Colour ground = slot == selected ? cTestSelected : cTestBlue;
        TestCell(*this, {0, top, 26, top + cRowHeight}, TestNumber(slot), ground);
        TestCell(*this, {26, top, 44, top + cRowHeight}, record.mUserActive.GetValue() ? "A" : "I",
                 ground);
        TestCell(*this, {44, top, 62, top + cRowHeight}, record.mInCircuit.GetValue() ? "I" : "-",
                 ground);
        TestCell(*this, {62, top, 260, top + cRowHeight},
                 GUI_RackTest::EffectTypeText(*console, record.mEffectType.GetValue()), ground,
                 cPlt_DT_Left);
        TestCell(
            *this, {260, top, 300, top + cRowHeight},
            GUI_RackTest::EffectStateName(static_cast<int32_t>(record.mActiveState.GetValue())),
            ground);
    }
}

// Each item carries its type number as text, which OnPopupText reads back with atoi. The number is
// the type's place in the whole list, so dividing the types between two sub menus does not affect
// it.
GUI_PopupMenu* GUI_RackSlotTestList::BuildEffectMenu() const
{
    auto* menu = new GUI_PopupMenu;
    const DM_SharedConsole* console = TestConsole();
    menu->InsertItem(menu->GetRoot(), "None", "0", true, 0);
    menu->InsertSeparator(menu->GetRoot());
    const GUI_PopupMenuHandle mono = menu->InsertNewSubMenu(menu->GetRoot(), "Mono", true, 0);
    const GUI_PopupMenuHandle stereo = menu->InsertNewSubMenu(menu->GetRoot(), "Stereo", true, 0);
    // Without a console the menu still offers "None", above two empty sub menus.
    if (console == nullptr)
        return menu;
    for (int32_t type = 1; type <= console->GetNumberEffectTypes(); ++type)
    {
        const DM_SharedEffectType* record = console->GetNthEffectTypeRecord(type - 1);
        menu->InsertItem(GUI_RackTest::IsStereoType(*console, type) ? stereo : mono,
                         TestFieldText(record->mName, sizeof(record->mName)), TestNumber(type),
                         true, 0);
    }
    return menu;
}

// The columns follow the cells of OnDraw: the number to x 25, the active switch to 43, the circuit
// switch to 61 and the effect to 259. A press on the state column beyond that changes nothing.
bool GUI_RackSlotTestList::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    DM_SharedConsole* console = TestConsole();
    const int32_t slot = SlotAt(inY);
    // A row past slot 100 of the last page is no slot.
    if (slot == 0 && inY / cRowHeight < cRows)
        Cmn_Assert::FailedVerify("IsRackSlotValid(effectNum)", __FILE__, __LINE__);
    if (console == nullptr || slot == 0)
        return true;
    // Taken before the branches because building the effect menu reads the type records.
    DM_EffectTypesLock lock;
    const bool control = GUI_Utilities::IsControlKeyDownNow();
    DM_RackSlot& record = console->mRackSlots[slot - 1];
    // Pressing the number of the selected slot requests 0, which clears the selection.
    if (inX <= 25)
        console->mSelectedRackSlot.RequestValue(
            console->mSelectedRackSlot.GetValue() == slot ? 0 : slot);
    else if (inX <= 61)
    {
        // The same new value for this slot and, with Control, every later one.
        const bool active = inX <= 43;
        // The new value comes from the pressed slot alone, so the later slots are made equal to it
        // rather than each being flipped. With Control on slot 98 while it is active, 98, 99 and
        // 100 are all asked to be inactive, whatever 99 and 100 were.
        const bool value = !(active ? record.mUserActive : record.mInCircuit).GetValue();
        for (int32_t next = slot; next <= (control ? cMaxNumberRackEffects : slot); ++next)
            (active ? console->mRackSlots[next - 1].mUserActive
                    : console->mRackSlots[next - 1].mInCircuit)
                .RequestValue(value);
    }
    else if (inX <= 259)
    {
        const int32_t types = console->GetNumberEffectTypes();
        // With an empty type list there is nothing to deal out, so the press falls through to the
        // menu.
        if (control && GUI_Utilities::IsShiftKeyDownNow() && types >= 1)
        {
            // Every type in turn from this slot on.
            int32_t type = 1;
            // The types repeat once the list is used up: with three types, slots 97 to 100 get 1,
            // 2, 3 and 1.
            for (int32_t next = slot; next <= cMaxNumberRackEffects; ++next)
            {
                console->mRackSlots[next - 1].mEffectType.RequestValue(type);
                type = type >= types ? 1 : type + 1;
            }
            return true;
        }
        // The menu opens at the lower edge of the pressed row: slot 84 with mFirstSlot at 80 gives
        // y = 64. The slot and the state of Control at the press are handed over with the menu,
        // matching the last two parameters of OnPopupText.
        if (GUI_PopupMenu* menu = BuildEffectMenu())
            menu->Show(this, {62, (slot - mFirstSlot) * cRowHeight}, slot, control ? 1 : 0);
    }
    return true;
}

void GUI_RackSlotTestList::OnPopupText(const Cmn_String& inText, int32_t inSlot, int32_t inControl)
{
    DM_SharedConsole* console = TestConsole();
    // An empty text has to be stopped here, as atoi would make it 0 and so choose "None".
    if (console == nullptr || inSlot < 1 || inSlot > cMaxNumberRackEffects || inText.IsEmpty())
        return;
    const int32_t type = std::atoi(inText.c_str());
    for (int32_t next = inSlot; next <= (inControl != 0 ? cMaxNumberRackEffects : inSlot); ++next)
        console->mRackSlots[next - 1].mEffectType.RequestValue(type);
}

// ---- Observers

GUI_ObserverTestKnob::GUI_ObserverTestKnob(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, int32_t inObserver,
                                           int32_t inControl)
    // The picture strip holds a second row of 16 (the ring switched off), not used here.
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {37, 37}, cBitmap, 32, true),
      mObserver(inObserver), mControl(inControl)
{
}

// Adding 2^31 moves the signed value to 0 through 2^32 - 1, and scaling by 16 / 2^32 gives a
// picture from 0 to 15. The minimum gives 0, a value of 0 gives 8 and the maximum gives 15. The
// arithmetic is 64-bit because the shifted value no longer fits an int32_t.
int32_t GUI_ObserverTestKnob::GetState()
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return 0;
    const ObserverPage page = ReadObserver(*console, mObserver);
    const int64_t value = static_cast<int64_t>(page.value[mControl - 1]) + 2147483648LL;
    return static_cast<int32_t>(value * 16 / 4294967296LL);
}

bool GUI_ObserverTestKnob::OnLButtonDown(uint32_t, int32_t, int32_t inY)
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return true;
    const ObserverPage page = ReadObserver(*console, mObserver);
    const int32_t index = mControl - 1;
    // Ends the press for a control the page lacks or marks as not valid. The count is tested first
    // because entries beyond it have null property pointers.
    if (index >= page.count || page.info[index].mValid == 0)
        return true;
    if (GUI_Utilities::IsControlKeyDownNow())
    {
        // A Control press fires the control's default trigger and returns before a drag can start.
        page.trigger[index]->RequestValue(true);
        return true;
    }
    const DM_ObservedControlInfo& info = page.info[index];
    if (info.mDiscrete != 0)
    {
        // When FailedVerify returns false, the lowest value is requested and the press ends here,
        // ahead of the modulo below, which cannot take 0.
        if (info.mNumberSteps < 1 &&
            !Cmn_Assert::FailedVerify("numberSteps >= 1", __FILE__, __LINE__))
        {
            page.setValue[index]->RequestValue(std::numeric_limits<int32_t>::min());
            return true;
        }
        // Each press moves on one step and wraps after the last. With 4 steps, index 0 goes to 1,
        // and index 3 goes to 0, for which StepValue gives the minimum.
        const int32_t step =
            (DM_ValueToStepIndex(page.value[index], info.mNumberSteps) + 1) % info.mNumberSteps;
        page.setValue[index]->RequestValue(GUI_RackTest::StepValue(step, info.mNumberSteps));
    }
    // A stepped control gets here too, but OnMouseMove ignores it, so dragging affects continuous
    // controls only.
    mDragging = true;
    mPressY = inY;
    return true;
}

void GUI_ObserverTestKnob::OnMouseMove(uint32_t, int32_t, int32_t inY, bool inCaptured)
{
    DM_SharedConsole* console = TestConsole();
    if (!mDragging || !inCaptured || console == nullptr)
        return;
    const ObserverPage page = ReadObserver(*console, mObserver);
    const int32_t index = mControl - 1;
    // The checks of the press are made again because the observer's page can change while the
    // button is held.
    if (index >= page.count || page.info[index].mValid == 0 || page.info[index].mDiscrete != 0)
        return;
    // The distance is measured from the press point, which stays fixed during the drag, and moving
    // up is positive. Ten pixels up give 536870910 and 40 give 2147483640, just under the maximum.
    // The product is 64-bit since 41 pixels already exceed an int32_t.
    page.setValue[index]->RequestValue(
        DM_SaturatingAdd(0, cValuePerPixel * static_cast<int64_t>(mPressY - inY)));
}

void GUI_ObserverTestKnob::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    mDragging = false;
}

GUI_ObserverTitlePane::GUI_ObserverTitlePane(CGUIPage* inOwner, GUI_Pane* inParent,
                                             int32_t inObserver)
    : GUI_Pane(inOwner, inParent, {22, 0}, {170, 18}), mObserver(inObserver)
{
}

void GUI_ObserverTitlePane::OnDraw()
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return;
    DM_EffectTypesLock lock;
    const int32_t effect =
        GUI_RackTest::TargetEffect(ReadObserver(*console, mObserver).target->GetValue());
    Cmn_String title = Cmn_String("# ") + TestNumber(effect);
    // Effect 0 means no target and has no slot, so it must not reach the index effect - 1. The
    // title is then just "# 0".
    if (effect != 0)
        title += Cmn_String(" - ") +
                 GUI_RackTest::EffectTypeText(
                     *console, console->mRackSlots[effect - 1].mEffectType.GetValue());
    TestCell(*this, {0, 0, GetWidth(), GetHeight()}, title, cTestGreen, cPlt_DT_Left);
}

GUI_PopupMenu* GUI_ObserverTitlePane::BuildTargetMenu() const
{
    auto* menu = new GUI_PopupMenu;
    const DM_SharedConsole* console = TestConsole();
    menu->InsertItem(menu->GetRoot(), "None", "0", true, 0);
    menu->InsertSeparator(menu->GetRoot());
    // The ranges are written out and together cover slots 1 to 100; they do not follow
    // cMaxNumberRackEffects, so a change of that number has to be made here too.
    const struct
    {
        const char* title;
        int32_t first;
        int32_t last;
    } ranges[] = {{"1-40", 1, 40}, {"41-80", 41, 80}, {"81-100", 81, 100}};
    for (const auto& range : ranges)
    {
        const GUI_PopupMenuHandle sub =
            menu->InsertNewSubMenu(menu->GetRoot(), range.title, true, 0);
        for (int32_t slot = range.first; slot <= range.last; ++slot)
        {
            Cmn_String text = DM_SharedConsole::GetRackSlotLabel(slot) + ": ";
            // Type 0 also stands for a missing console, which keeps the dereference below from
            // being reached with a null pointer.
            const int32_t type =
                console != nullptr ? console->mRackSlots[slot - 1].mEffectType.GetValue() : 0;
            if (type != 0)
                text += Cmn_String(" - ") + GUI_RackTest::EffectTypeText(*console, type);
            menu->InsertItem(sub, text, TestNumber(slot), true, 0);
        }
    }
    return menu;
}

bool GUI_ObserverTitlePane::OnLButtonDown(uint32_t, int32_t, int32_t)
{
    if (TestConsole() == nullptr)
        return false;
    // The menu opens at the pane's lower edge. The two zeros are fillers, as OnPopupText here
    // ignores its last two arguments.
    if (GUI_PopupMenu* menu = BuildTargetMenu())
        menu->Show(this, {0, GetHeight()}, 0, 0);
    return true;
}

void GUI_ObserverTitlePane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr || inText.IsEmpty())
        return;
    const int32_t number = std::atoi(inText.c_str());
    // The page is sent as unset, since a page number of the former target need not exist on the
    // new one.
    RequestObserverTarget(*console, mObserver, number, -1);
    // Choosing "None" clears the target but leaves the rack's selected slot as it was.
    if (number != 0)
        console->mSelectedRackSlot.RequestValue(number);
}

GUI_ObserverPagePane::GUI_ObserverPagePane(CGUIPage* inOwner, GUI_Pane* inParent,
                                           int32_t inObserver)
    : GUI_Pane(inOwner, inParent, {194, 0}, {100, 18}), mObserver(inObserver)
{
}

// The page is shown as the raw number, so an unset page reads "Pg -1". The step boxes take 16
// pixels at each end of the 100, leaving 68 for the text.
void GUI_ObserverPagePane::OnDraw()
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return;
    const DM_TargetEffectPage target = ReadObserver(*console, mObserver).target->GetValue();
    TestCell(*this, {0, 0, cStepBoxWidth, 18}, "P", cTestGreen);
    TestCell(*this, {cStepBoxWidth, 0, GetWidth() - cStepBoxWidth, 18},
             Cmn_String("Pg ") + TestNumber(GUI_RackTest::TargetPage(target)) + " of " +
                 TestNumber(GUI_RackTest::TargetTotalPages(target)),
             cTestGreen);
    TestCell(*this, {GetWidth() - cStepBoxWidth, 0, GetWidth(), 18}, "N", cTestGreen);
}

GUI_PopupMenu* GUI_ObserverPagePane::BuildPageMenu() const
{
    auto* menu = new GUI_PopupMenu;
    const DM_SharedConsole* console = TestConsole();
    menu->InsertItem(menu->GetRoot(), "Page #0", "0", true, 0);
    menu->InsertSeparator(menu->GetRoot());
    if (console == nullptr)
        return menu;
    // ReadObserver needs a console that is not const because it collects pointers to settable
    // properties; this method only reads through them.
    const int32_t total = GUI_RackTest::TargetTotalPages(
        ReadObserver(*const_cast<DM_SharedConsole*>(console), mObserver).target->GetValue());
    for (int32_t number = 1; number <= total; ++number)
        menu->InsertItem(menu->GetRoot(), Cmn_String("Page # ") + TestNumber(number),
                         TestNumber(number), true, 0);
    return menu;
}

bool GUI_ObserverPagePane::OnLButtonDown(uint32_t, int32_t inX, int32_t)
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return false;
    const DM_TargetEffectPage target = ReadObserver(*console, mObserver).target->GetValue();
    const int32_t effect = GUI_RackTest::TargetEffect(target);
    const int32_t page = GUI_RackTest::TargetPage(target);
    // Stepping down stops at 0 and leaves an unset page unset, so 3 becomes 2, while 0 and -1
    // stay. Stepping up stops at the total: of 3 pages, 2 becomes 3 and 3 stays, and an unset page
    // becomes 0. At either limit the request is still sent with the page unchanged.
    if (inX < cStepBoxWidth)
        RequestObserverTarget(*console, mObserver, effect, page < 0 ? page : std::max(page - 1, 0));
    else if (inX >= GetWidth() - cStepBoxWidth)
        RequestObserverTarget(*console, mObserver, effect,
                              page < GUI_RackTest::TargetTotalPages(target) ? page + 1 : page);
    else if (GUI_PopupMenu* menu = BuildPageMenu())
        menu->Show(this, {cStepBoxWidth, GetHeight()}, 0, 0);
    return true;
}

void GUI_ObserverPagePane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr || inText.IsEmpty())
        return;
    // The effect is read again when the page is chosen, so the page goes to the target of that
    // moment, even if it changed while the menu was open.
    RequestObserverTarget(
        *console, mObserver,
        GUI_RackTest::TargetEffect(ReadObserver(*console, mObserver).target->GetValue()),
        std::atoi(inText.c_str()));
}

GUI_ObserverTestSubPanel::GUI_ObserverTestSubPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   int32_t inObserver)
    : GUI_Pane(inOwner, inParent, {0, 6}, {300, 694}), mObserver(inObserver)
{
    // Rows are 39 pixels apart and each knob sits two pixels above its text cells: control 1 is at
    // y 24 with its text at 26, control 2 at 63 with its text at 65. DrawControl repeats the 26
    // and 39, so change both places together. The observer must be 1 to 4, as it indexes the table
    // of counts.
    for (int32_t control = 1; control <= cObserverControls[inObserver - 1]; ++control)
        new GUI_ObserverTestKnob(inOwner, this, {6, 26 + 39 * (control - 1) - 2}, inObserver,
                                 control);
    mTitle = new GUI_ObserverTitlePane(inOwner, this, inObserver);
    mPage = new GUI_ObserverPagePane(inOwner, this, inObserver);
}

// Expects a console, which OnDraw has tested. It reads the page afresh for its row, so the texts
// can be newer than the page from which OnDraw took the count.
void GUI_ObserverTestSubPanel::DrawControl(int32_t inControl)
{
    DM_SharedConsole* console = TestConsole();
    const ObserverPage page = ReadObserver(*console, mObserver);
    const int32_t index = inControl - 1;
    // Control 3 gets y = 104, with its two lines of cells starting at 104 and 121.
    const int32_t y = 26 + 39 * index;
    const DM_ObservedControlInfo& info = page.info[index];
    // The kind over the display mode.
    const Cmn_String kind =
        info.mDiscrete != 0 ? Cmn_String("D: ") + TestNumber(info.mNumberSteps) : Cmn_String("C");
    const int32_t display = info.mInfo;
    // Neighbouring cells overlap by one pixel, at x 82 and 231 and at y + 17, so that their white
    // frames merge into single lines.
    TestCell(*this, {46, y, 83, y + 18}, kind, cTestGreen);
    // The display number comes from the console and is checked against the four names before it is
    // used as an index; other numbers show "?".
    TestCell(*this, {46, y + 17, 83, y + 35},
             display >= 0 && display < 4 ? Cmn_String(cDisplayModes[display]) : Cmn_String("?"),
             cTestGreen);
    TestCell(*this, {82, y, 232, y + 18}, TestFieldText(info.mName, sizeof(info.mName)), cTestGreen,
             cPlt_DT_Left);
    TestCell(*this, {231, y, 281, y + 18}, page.shortText[index], cTestGreen);
    TestCell(*this, {82, y + 17, 281, y + 35}, page.longText[index], cTestGreen, cPlt_DT_Left);
}

void GUI_ObserverTestSubPanel::OnDraw()
{
    DM_SharedConsole* console = TestConsole();
    if (console == nullptr)
        return;
    DM_EffectTypesLock lock;
    const ObserverPage page = ReadObserver(*console, mObserver);
    // The rows follow the page's own count, while the knobs were made from cObserverControls; the
    // two must agree for each row to have its knob.
    for (int32_t control = 1; control <= page.count; ++control)
        DrawControl(control);
}

GUI_ObserverTestPanel::GUI_ObserverTestPanel(CGUIPage* inOwner, GUI_Pane* inParent)
    : GUI_Pane(inOwner, inParent, {0, 16}, {300, 700})
{
    // All four sub panels are made up front and then only shown or hidden. The one left visible
    // has to match the initial mObserver of 1.
    for (int32_t observer = 1; observer <= 4; ++observer)
    {
        mSubPanels[static_cast<size_t>(observer - 1)] =
            new GUI_ObserverTestSubPanel(inOwner, this, observer);
        mSubPanels[static_cast<size_t>(observer - 1)]->SetVisible(observer == 1, false);
    }
}

void GUI_ObserverTestPanel::OnDraw()
{
    if (Plt_DC* dc = GetDC())
        dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cTestGreen);
    TestCell(*this, {2, 6, 18, 24}, TestNumber(mObserver), cTestGreen);
}

bool GUI_ObserverTestPanel::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    // These limits are the number box drawn in OnDraw; a press outside it is reported as not
    // handled.
    if (inX < 2 || inX >= 18 || inY < 6 || inY >= 24)
        return false;
    // The order matters: the old panel is hidden while mObserver still names it, then the number
    // moves on, then the new panel is shown. The modulo takes 1 to 2 and 4 back to 1.
    mSubPanels[static_cast<size_t>(mObserver - 1)]->SetVisible(false, false);
    mObserver = mObserver % 4 + 1;
    mSubPanels[static_cast<size_t>(mObserver - 1)]->SetVisible(true, false);
    Invalidate(false, true);
    return true;
}

// ---- Settings

GUI_EffectSettingButton::GUI_EffectSettingButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 int32_t inCommand)
    : GUI_Pane(inOwner, inParent, {20 + 60 * inCommand, 16}, {inCommand == 2 ? 130 : 40, 24}),
      mCommand(inCommand)
{
}

void GUI_EffectSettingButton::OnDraw()
{
    // The order of the labels follows mCommand, which is also cast straight to the command's enum
    // on a press. A reordered label would name a different command from the one sent.
    static const char* const cLabels[3] = {"Get", "Set", "Set as Reference"};
    TestCell(*this, {0, 0, GetWidth(), GetHeight()}, cLabels[mCommand], cTestGreen);
}

bool GUI_EffectSettingButton::OnLButtonDown(uint32_t, int32_t, int32_t)
{
    if (DM_SharedConsole* console = TestConsole())
        console->mEffectSettingCommand.RequestValue(static_cast<EEffectSettingCommand>(mCommand));
    return true;
}

// ---- The view

GUI_RackTestPane::GUI_RackTestPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition)
    : GUI_Pane(inOwner, inParent, inPosition, cSize)
{
    // The header writes mFirstSlot through its reference and the list reads it through a const
    // one. Both refer to this pane's member, so neither may be used after this pane is gone.
    mHeader = new GUI_RackTestHeader(inOwner, this, mFirstSlot);
    mList = new GUI_RackSlotTestList(inOwner, this, mFirstSlot);
    mObservers = new GUI_ObserverTestPanel(inOwner, this);
    // A plain pane serves as the container, so a single SetVisible call covers the three buttons.
    mSettings = new GUI_Pane(inOwner, this, {0, 16}, {300, 700});
    // The buttons start at x 20, 80 and 140; the third is 130 wide for its longer label and ends
    // at 270.
    for (int32_t command = 0; command < 3; ++command)
        new GUI_EffectSettingButton(inOwner, mSettings, command);
    // Must come last, because SetMode uses the four child pointers without testing them.
    SetMode(eMode_Rack);
}

// Sets the visibility of each of the four children on every call, so the outcome does not depend
// on the former mode. Header and list belong together and appear in rack mode.
void GUI_RackTestPane::SetMode(EMode inMode)
{
    mMode = inMode;
    mHeader->SetVisible(inMode == eMode_Rack, false);
    mList->SetVisible(inMode == eMode_Rack, false);
    mObservers->SetVisible(inMode == eMode_Observer, false);
    mSettings->SetVisible(inMode == eMode_Settings, false);
    Invalidate(false, true);
}

void GUI_RackTestPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, Plt_RGB(0, 0, 0));
    static const char* const cModes[3] = {"Rack", "Observer", "Settings"};
    TestCell(*this, {0, 0, GetWidth(), 16}, cModes[mMode], cTestGreen);
    // The settings container has no drawing code of its own here, so its green ground is painted
    // by this pane, over the same area from y 16 to 716.
    if (mMode == eMode_Settings)
        dc->FillSolidRect({0, 16, GetWidth(), 716}, cTestGreen);
}

bool GUI_RackTestPane::OnLButtonDown(uint32_t, int32_t, int32_t inY)
{
    // Only the mode bar at the top takes presses here; lower ones are reported as not handled.
    if (inY < 1 || inY > 15)
        return false;
    // With Control the bar toggles the console's flag for the rack plug-in window and leaves the
    // mode alone.
    if (GUI_Utilities::IsControlKeyDownNow())
    {
        if (DM_SharedConsole* console = TestConsole())
            DM_RackPlugInWindowIsShowing(*console).RequestValue(
                !DM_RackPlugInWindowIsShowing(*console).GetValue());
        return true;
    }
    // Goes from rack to observer to settings and back to rack, as (2 + 1) % 3 is 0. The 3 is the
    // number of modes and of names in OnDraw.
    SetMode(static_cast<EMode>((mMode + 1) % 3));
    return true;
}
