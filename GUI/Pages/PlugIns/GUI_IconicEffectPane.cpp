/*
 * Draws one cell of the rack table and turns clicks, drags and button presses in it into requests
 * to the shared console. SetValues maps the cell's row and column to a slot number, which the icon
 * receives directly and the buttons' actions look up through their parent pane whenever they need
 * it. State is read back from the console at drawing time instead of being kept here. A press, the
 * moves after it and the release share a few members that decide between click, drag and
 * double-click.
 */
#include "GUI/Pages/PlugIns/GUI_IconicEffectPane.h"

#include "GUI/Pages/PlugIns/GUI_EffectIconPane.h"
#include "GUI/Pages/PlugIns/GUI_RackEffectTable.h"
#include "GUI/Pages/PlugIns/GUI_RackSlotMenus.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <cstdlib>

namespace
{
constexpr Plt_Colour cRowNumberColour = 0xEEEEEE;
constexpr int32_t cFrameWidth = 3;
// In pixels along either axis; the pointer must go beyond this before a press becomes a drag.
constexpr int32_t cDragDistance = 2;
// The feature row of the surfaces whose sections follow the core control mode.
constexpr int32_t cAssignableSectionsFeature = 22;

// Positions of the normal form and of the collapsed form.
struct SlotLayout
{
    Plt_Point inCircuit;
    Plt_Point power;
    Plt_Point output;
    Plt_Point snapshots;
    Plt_Rect frame;
};
constexpr SlotLayout cNormal{{2, 78}, {9, 28}, {177, 26}, {177, 94}, {37, 27, 175, 117}};
constexpr SlotLayout cCollapsed{{58, 28}, {9, 18}, {93, 26}, {177, 26}, {1, 1, 217, 49}};

constexpr const char* cTypeHelp = "When in Config mode, click to add or change the type of plug-in "
                                  "that resides in this rack slot.";

DM_SharedConsole* SlotConsole()
{
    return DM_SharedConsole::GetConsole();
}

// Slots count from 1 and the array from 0. A record that is not null also proves there is a
// console, which is why callers use SlotConsole() without a check after testing the record.
DM_RackSlot* SlotRecord(int32_t inRackSlot)
{
    DM_SharedConsole* console = SlotConsole();
    return console != nullptr && inRackSlot >= 1 && inRackSlot <= cMaxNumberRackEffects
               ? &console->mRackSlots[inRackSlot - 1]
               : nullptr;
}

// The patch buttons' help follows the slot's patch.
class PatchHelpText : public GUI_HelpText
{
public:
    PatchHelpText(GUI_ActionButton& inButton, bool inInput) : mButton(inButton), mInput(inInput) {}
    Cmn_String GetText() const override
    {
        auto* action = dynamic_cast<GUI_RackSlotMenuAction*>(mButton.GetAction());
        DM_RackSlot* record = action != nullptr ? SlotRecord(action->GetRackSlot()) : nullptr;
        // No text is given when the button has no slot menu action, its slot is outside the rack
        // or its menu is disabled; HasText then returns false.
        if (record == nullptr || !action->IsMenuEnabled())
            return Cmn_String();
        if (mInput)
            return "Click to patch the plug-in in this rack slot as either a strip insert or an "
                   "effect fed by a bus.";
        // The output help depends on what feeds the plug-in, so it is chosen at each request and
        // follows a change of patch.
        const DM_EffectPatch patch = SlotConsole()->GetImageValue(record->mEffectPatch);
        return patch.GetInputType() == eEffectsPatchInput_Insert
                   ? "Click to patch this plug-in to a channel insert."
                   : "Click to patch this plug-in to an input channel, FX Return or physical "
                     "output.";
    }
    bool HasText() const override { return !GetText().IsEmpty(); }

private:
    GUI_ActionButton& mButton;
    bool mInput;
};

// False without a console, which leaves the power switch disabled as well.
bool InConfigMode()
{
    DM_SharedConsole* console = SlotConsole();
    return console != nullptr && console->GetImageValue(DM_ConfigModeSwitch(*console));
}

const GUI_Font& RowNumberFont()
{
    static GUI_Font sFont;
    if (!sFont.IsSet())
        sFont.Create(-14, "Arial", false, 700);
    return sFont;
}

void DrawFrame(Plt_DC& inDC, const Plt_Rect& inRect, Plt_Colour inColour)
{
    // Draws nested outlines one pixel thick, going inwards so that the frame never leaves inRect.
    // For a rectangle from 0 to 10 the second outline runs from 1 to 9 and the third from 2 to 8.
    for (int32_t inset = 0; inset < cFrameWidth; ++inset)
    {
        const Plt_Rect r{inRect.left + inset, inRect.top + inset, inRect.right - inset,
                         inRect.bottom - inset};
        inDC.FillSolidRect({r.left, r.top, r.right, r.top + 1}, inColour);
        inDC.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, inColour);
        inDC.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, inColour);
        inDC.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, inColour);
    }
}
} // namespace

// ---- The buttons' actions

int32_t GUI_RackSlotAction::GetRackSlot() const
{
    // Looked up at each call, so an action follows its cell when SetValues gives it another slot.
    // The result is 0 if the button is missing or its parent is not a slot pane.
    GUI_Pane* button = GetOwner();
    auto* slot =
        button != nullptr ? dynamic_cast<GUI_IconicEffectPane*>(button->GetParent()) : nullptr;
    return slot != nullptr ? slot->GetRackSlot() : 0;
}

bool GUI_RackSlotAction::HasValidSlot() const
{
    const int32_t slot = GetRackSlot();
    return slot >= 1 && slot <= cMaxNumberRackEffects;
}

// An empty slot shows its switches off.
int32_t GUI_RackInCircuitAction::GetState()
{
    DM_RackSlot* record = SlotRecord(GetRackSlot());
    return record != nullptr && SlotConsole()->GetImageValue(record->mEffectType) != 0 &&
                   SlotConsole()->GetImageValue(record->mInCircuit)
               ? 1
               : 0;
}

void GUI_RackInCircuitAction::OnPress(uint32_t)
{
    // Asks for the opposite of the value the console holds now. Unlike the power switch, this one
    // also works outside config mode.
    if (DM_RackSlot* record = SlotRecord(GetRackSlot()))
        record->mInCircuit.RequestValue(!SlotConsole()->GetImageValue(record->mInCircuit));
}

bool GUI_RackPowerAction::IsDisabled()
{
    return !InConfigMode();
}

int32_t GUI_RackPowerAction::GetState()
{
    DM_RackSlot* record = SlotRecord(GetRackSlot());
    // Zero stands for off: no slot, no plug-in, or switched off by the user.
    if (record == nullptr || SlotConsole()->GetImageValue(record->mEffectType) == 0 ||
        !SlotConsole()->GetImageValue(record->mUserActive))
        return 0;
    const auto state = static_cast<int32_t>(SlotConsole()->GetImageValue(record->mActiveState));
    // A plug-in that is switched on gives 1 in active states 2 to 6 and 2 otherwise: state 4 gives
    // 1, state 0 gives 2.
    return state >= 2 && state <= 6 ? 1 : 2;
}

void GUI_RackPowerAction::OnPress(uint32_t)
{
    DM_RackSlot* record = SlotRecord(GetRackSlot());
    // The mode is tested here too, so a press outside config mode changes nothing even if it
    // reaches the action.
    if (record == nullptr || IsDisabled())
        return;
    record->mUserActive.RequestValue(!SlotConsole()->GetImageValue(record->mUserActive));
    // Switching the power also makes this slot the target.
    SlotConsole()->mSelectedRackSlot.RequestValue(GetRackSlot());
}

// ---- The slot pane

GUI_IconicEffectPane::GUI_IconicEffectPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition)
    : GUI_ValuePane(inOwner, inParent, inPosition, cNormalSize)
{
    mFirstValue = mSecondValue = -1;
    mInCircuit = new GUI_ActionButton(inOwner, this, cNormal.inCircuit, -488,
                                      new GUI_RackInCircuitAction, 2, true);
    mInCircuit->SetHelpText("Click to place the plug-in in this rack slot in or out of circuit.");
    mPower =
        new GUI_ActionButton(inOwner, this, cNormal.power, -638, new GUI_RackPowerAction, 3, true);
    mPower->SetHelpText("When in Config mode, click to turn the plug-in in this rack on or off. A "
                        "plug-in that is turned off does not take up DSP resources.");
    mIcon = new GUI_EffectIconPane(inOwner, this, {41, 31});
    mTypeButton =
        new GUI_RackMenuButton(inOwner, this, {177, 51}, -893, new GUI_PlugInTypeMenuAction, 1);
    mTypeButton->SetHelpText(cTypeHelp);
    // Both type buttons exist throughout, and SetCollapsed shows one of them at a time.
    mCollapsedTypeButton =
        new GUI_RackMenuButton(inOwner, this, {135, 26}, -648, new GUI_PlugInTypeMenuAction, 1);
    mCollapsedTypeButton->SetHelpText(cTypeHelp);
    mInputButton =
        new GUI_RackMenuButton(inOwner, this, {36, 0}, -649, new GUI_PlugInInputPatchMenuAction, 1);
    // The help text keeps a reference to the button whose action it reads, so it has to be set
    // after the button is made.
    mInputButton->SetHelpTextObject(new PatchHelpText(*mInputButton, true));
    mOutputButton = new GUI_RackMenuButton(inOwner, this, cNormal.output, -648,
                                           new GUI_PlugInOutputPatchMenuAction, 1);
    mOutputButton->SetHelpTextObject(new PatchHelpText(*mOutputButton, false));
    mSnapshotsButton = new GUI_RackMenuButton(inOwner, this, cNormal.snapshots, -1034,
                                              new GUI_PlugInSnapshotsMenuAction, 2);
    // Must stay last, because it moves and hides the children made above. Without the settings
    // object the normal form is used.
    SetCollapsed(gGUIMixcore != nullptr && gGUIMixcore->mRackCollapsed.Get());
}

GUI_RackEffectTable* GUI_IconicEffectPane::Table() const
{
    return dynamic_cast<GUI_RackEffectTable*>(GetParent());
}

void GUI_IconicEffectPane::SetValues(int32_t inRow, int32_t inColumn)
{
    GUI_ValuePane::SetValues(inRow, inColumn);
    // A negative row or column, or a cell past the last slot of the rack, gives slot 0, for which
    // the pane draws nothing of its own.
    const int32_t slot =
        inRow >= 0 && inColumn >= 0 ? GUI_RackEffectTable::SlotOf(inRow, inColumn) : 0;
    mRackSlot = slot <= cMaxNumberRackEffects ? slot : 0;
    mIcon->SetRackSlot(mRackSlot);
}

// Switches between the two forms by moving or hiding children and then setting the pane's height.
// The input button is not touched, as it keeps one place in both forms.
void GUI_IconicEffectPane::SetCollapsed(bool inCollapsed)
{
    mCollapsed = inCollapsed;
    const SlotLayout& layout = inCollapsed ? cCollapsed : cNormal;
    mInCircuit->SetPosition(layout.inCircuit, false);
    mPower->SetPosition(layout.power, false);
    mIcon->SetVisible(!inCollapsed, false);
    mTypeButton->SetVisible(!inCollapsed, false);
    mCollapsedTypeButton->SetVisible(inCollapsed, false);
    mOutputButton->SetPosition(layout.output, false);
    mSnapshotsButton->SetPosition(layout.snapshots, false);
    SetHeight(inCollapsed ? cCollapsedHeight : cNormalSize.cy);
}

// Returns the frame's colour, or -1 for no frame, which is why the type is signed. Each later test
// overrides the earlier ones: the drop cell wins, then observer 1, then 4, 3 and 2. A slot marked
// by observers 2 and 4 therefore gets 0x00FFFF.
int32_t GUI_IconicEffectPane::FrameColour() const
{
    const GUI_RackEffectTable* table = Table();
    DM_SharedConsole* console = SlotConsole();
    if (table == nullptr || console == nullptr || mRackSlot == 0)
        return -1;
    int32_t colour = -1;
    const CME_HWEnvironment environment = console->GetImageValue(console->mCurrentHWEnvironment);
    static const bool sHasAssignableSections =
        environment.FeatureIsSupported(cAssignableSectionsFeature);
    // Where the feature is supported and the control mode is 0, the marks of observers 2 to 4 are
    // left out; observer 1 and the drop cell still show.
    const bool sectionsFollowMode =
        sHasAssignableSections &&
        static_cast<int32_t>(console->GetImageValue(console->mCoreControlMode)) == 0;
    if (!sectionsFollowMode)
    {
        if (table->GetObserverSlot(2) == mRackSlot)
            colour = 0x00FF00;
        if (table->GetObserverSlot(3) == mRackSlot)
            colour = 0xFF0000;
        if (table->GetObserverSlot(4) == mRackSlot)
            colour = 0x00FFFF;
    }
    if (table->GetObserverSlot(1) == mRackSlot)
        colour = 0x0000FF;
    if (table->IsDropCell(GetRow(), GetColumn()))
        colour = 0xFFFFFF;
    return colour;
}

void GUI_IconicEffectPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    const GUI_RackEffectTable* table = Table();
    if (dc == nullptr || mRackSlot == 0)
        return;
    // The target's background covers the whole pane, so it must be drawn before the number and the
    // frame.
    if (table != nullptr && table->GetTarget() == mRackSlot)
        if (GUI_Bitmap* ground =
                gBitmapMap.GetBitmap(mCollapsed ? cCollapsedTargetBackground : cTargetBackground))
            ground->Draw(dc, 0, 0, GetWidth(), GetHeight(), 0, 0);
    dc->SelectFont(RowNumberFont().Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cRowNumberColour);
    Cmn_String number;
    // Rows count from 0 and are shown from 1 with at least two digits: row 0 reads "01".
    number.Printf("%.2d", GetRow() + 1);
    const int32_t down = mCollapsed ? 0 : 3;
    Plt_Rect box{2, down, 34, 18 + down};
    dc->DrawText(number.c_str(), box,
                 cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_NoPrefix);
    const int32_t colour = FrameColour();
    if (colour >= 0)
        DrawFrame(*dc, mCollapsed ? cCollapsed.frame : cNormal.frame,
                  static_cast<Plt_Colour>(colour));
}

uint64_t GUI_IconicEffectPane::Now()
{
    const Plt_WindowSystem* system = Plt_WindowSystem::Get();
    // Without a window system every time is 0, so each press then counts as a quick one.
    return system != nullptr ? system->Now() : 0;
}

bool GUI_IconicEffectPane::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    // Starts a new press and forgets any earlier drag. The time is also the one OnDoubleClick
    // measures from.
    mPressTime = Now();
    mPressPoint = {inX, inY};
    mPressed = true;
    mDragging = false;
    return true;
}

void GUI_IconicEffectPane::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!inCaptured || !mPressed || mDragging)
        return;
    // After a press at (10, 10) a move to (12, 12) is still a click, while one to (13, 10) starts
    // a drag.
    if (std::abs(inX - mPressPoint.x) <= cDragDistance &&
        std::abs(inY - mPressPoint.y) <= cDragDistance)
        return;
    // Set even when the slot cannot be dragged, so that a release after such a move does not
    // select the slot.
    mDragging = true;
    DM_RackSlot* record = SlotRecord(mRackSlot);
    // A drag needs config mode and a plug-in in the slot.
    if (record != nullptr && InConfigMode() &&
        SlotConsole()->GetImageValue(record->mEffectType) != 0)
    {
        // Cleared before the drag starts, so the release that ends it is not taken for a click.
        mPressed = false;
        BeginDrag(mPressPoint, {inX, inY});
    }
}

void GUI_IconicEffectPane::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    // Counts as a click only if the press began here, never turned into a drag and lasted less
    // than cSlowClick.
    const bool click = mPressed && !mDragging && Now() - mPressTime < cSlowClick;
    mPressed = false;
    if (!click)
        return;
    if (mRackSlot < 1 || mRackSlot > cMaxNumberRackEffects)
    {
        Cmn_Assert::FailedVerify("IsRackSlotValid(mRackSlot)", __FILE__, __LINE__);
        return;
    }
    // The target is not changed here but requested from the console.
    SlotConsole()->mSelectedRackSlot.RequestValue(mRackSlot);
}

bool GUI_IconicEffectPane::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    // mDragging and mPressTime are still those of the last press, so a drag or a slow press does
    // not open the window.
    if (mDragging || Now() - mPressTime >= cSlowClick || SlotConsole() == nullptr)
        return true;
    // Asks for the window to be shown, not toggled, so a double-click while it is open leaves it
    // open.
    DM_RackPlugInWindowIsShowing(*SlotConsole()).RequestValue(true);
    return true;
}
