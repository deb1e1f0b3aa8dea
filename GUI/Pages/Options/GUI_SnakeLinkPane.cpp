/*
 * Shows the snake of one stage rack as four arrows, and raises alerts about its CRC errors and its
 * clock cable. A value callback on the console's snake leads to UpdateSnake, which runs the
 * watches and then invalidates the pane; OnDraw reads the snake afresh. The CRC watch keeps base
 * counts and saturated flags that the test-mode texts also use. The context menu answers through
 * OnPopupText, which sends requests to the console.
 */
#include "GUI/Pages/Options/GUI_SnakeLinkPane.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Options/GUI_DeviceModules.h"
#include "GUI/Pages/Options/GUI_DeviceUnitPane.h"
#include "GUI/Pages/Options/GUI_DevicesOptionsPane.h"
#include "GUI/Pages/Options/GUI_MainRackPane.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"

namespace
{
constexpr Plt_Colour cTestRed = Plt_RGB(224, 64, 64);
// The snake's value as the status polling lays it out: the link state in its type, the four link
// lines, the clock state and the two CRC counts in its words, the counters' saturated flags and
// the four revisions in its flag bytes.
uint32_t LinkState(const CME_SnakeDescription& inSnake)
{
    return static_cast<uint32_t>(inSnake.mType);
}
// inLine 1-4.
uint32_t LinkLine(const CME_SnakeDescription& inSnake, int32_t inLine)
{
    return inSnake.mWords[inLine - 1];
}
uint32_t ClockState(const CME_SnakeDescription& inSnake)
{
    return inSnake.mWords[4];
}
// inWay 0 the FOH side, 1 the stage side.
uint32_t CRCCount(const CME_SnakeDescription& inSnake, int32_t inWay)
{
    return inSnake.mWords[5 + inWay];
}
bool CRCSaturated(const CME_SnakeDescription& inSnake, int32_t inWay)
{
    return inSnake.mFlags[4 + inWay] != 0;
}
uint32_t Revision(const CME_SnakeDescription& inSnake, int32_t inWhich)
{
    // inWhich runs from 0 to 3, flag bytes 6 to 9, in the order of the names in BuildMenu.
    return inSnake.mFlags[6 + inWhich];
}

CME_SnakeDescription ReadSnake(int32_t inSide)
{
    // Side 1 is the console's first snake, any other side the second. Without a console the result
    // is all zeros, which reads as link state 0 with no lines and no errors.
    DM_SharedConsole* console = GUI_DeviceConsole();
    return console != nullptr ? console->GetImageValue(console->mSnakes[inSide == 1 ? 0 : 1])
                              : CME_SnakeDescription{};
}
} // namespace

GUI_SnakeLinkPane::GUI_SnakeLinkPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, GUI_DevicesOptionsPane* inDevices,
                                     int32_t inSide, GUI_StageRackUnitPane* inStageRack)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mDevices(inDevices), mSide(inSide),
      mStageRack(inStageRack), mLink(std::make_shared<GUI_SnakeLinkPane*>(this))
{
    if (DM_SharedConsole* console = GUI_DeviceConsole())
    {
        // The callback may outlive the pane, so it holds a weak pointer to mLink. Once the pane
        // and its mLink are gone, lock gives null and the call does nothing.
        std::weak_ptr<GUI_SnakeLinkPane*> link = mLink;
        GUI_OnValueChanged(console->mSnakes[inSide == 1 ? 0 : 1],
                           [link](const CME_SnakeDescription&)
                           {
                               if (auto pane = link.lock())
                                   (*pane)->UpdateSnake();
                           });
    }
}

// Reports when the errors of both ways together have risen enough, or when a counter is saturated.
// The counters are not reset here; mBase holds the count from which each way's rise is measured.
void GUI_SnakeLinkPane::WatchCRCErrors(const CME_SnakeDescription& inSnake)
{
    const uint32_t counts[2] = {CRCCount(inSnake, 0), CRCCount(inSnake, 1)};
    const bool saturated[2] = {CRCSaturated(inSnake, 0), CRCSaturated(inSnake, 1)};
    if (counts[0] != mSeenCount[0] || counts[1] != mSeenCount[1] ||
        saturated[0] != mSeenSaturated[0] || saturated[1] != mSeenSaturated[1])
    {
        // For a way not saturated at the last report, a count below its base means the counter
        // started again, so the base drops to 0: with base 500 and count 20 the rise is 20. Left
        // at 500, the unsigned subtraction below would wrap to a huge number and raise an alert.
        for (int32_t way = 0; way < 2; ++way)
        {
            mSeenCount[way] = counts[way];
            mSeenSaturated[way] = saturated[way];
            if (mSaturatedAtAlert[way])
                mBase[way] = saturated[way] ? 0 : counts[way];
            else if (saturated[way] || counts[way] < mBase[way])
                mBase[way] = 0;
        }
    }
    // In test mode one new error is enough. A saturated counter passes the test below whatever the
    // sum of the rises is.
    const uint32_t threshold = Cmn_InTestMode() ? 1 : cCRCThreshold;
    const uint32_t rise[2] = {counts[0] - mBase[0], counts[1] - mBase[1]};
    if (rise[0] + rise[1] < threshold && !saturated[0] && !saturated[1])
        return;
    if (mCRCAlert.Get() == nullptr)
    {
        const char side = SideCharacter();
        mCRCAlert.Reset(new GUI_Alert(2,
                                      (std::string("CRC Errors Detected on Snake ") + side).c_str(),
                                      (std::string("The Snake connecting Stage Rack ") + side +
                                       " is detecting an unusually high number of CRC errors.")
                                          .c_str(),
                                      "", "OK"));
    }
    GUI_Alert* alert = mCRCAlert.Get();
    if (alert->GetState() == eGUI_AlertState_Closed)
    {
        alert->Open();
        Cmn_Trace("Snake %c had CRC errors: %u on the FOH side%s, %u on the Stage side%s.\n",
                  SideCharacter(), rise[0], saturated[0] ? " (counter maxed out)" : "", rise[1],
                  saturated[1] ? " (counter maxed out)" : "");
    }
    // Done even when the alert was already up, so the next rise counts from here: after a report
    // at 150, a count of 160 is a rise of 10.
    for (int32_t way = 0; way < 2; ++way)
    {
        mBase[way] = counts[way];
        mSaturatedAtAlert[way] = saturated[way];
    }
}

void GUI_SnakeLinkPane::WatchClockCable(const CME_SnakeDescription& inSnake)
{
    // The cable is missed only with link state 0 and a clock state other than 3. Otherwise an
    // earlier alert is withdrawn, and none is made just to be closed.
    if (LinkState(inSnake) != 0 || ClockState(inSnake) == 3)
    {
        if (GUI_Alert* alert = mClockAlert.Get())
            alert->Close();
        return;
    }
    if (mClockAlert.Get() == nullptr)
        mClockAlert.Reset(new GUI_Alert(
            2, "Missing Clock Cable",
            "The clocks of the two Snake cards in the FOH rack must be locked together. A cable "
            "is needed between the Stage 1 word clock Out and the Stage 2 word clock In.",
            "", "OK"));
    GUI_Alert* alert = mClockAlert.Get();
    // Updates keep arriving, so an alert that is open or minimized is left as it is. A closed one
    // comes back at the next update that still finds the cable missing.
    if (alert->GetState() != eGUI_AlertState_Closed)
        return;
    DM_SharedConsole* console = GUI_DeviceConsole();
    // The console's control value of the second snake's clock alert.
    if (console != nullptr && console->GetImageValue(console->mAlerts5[2]) == 1)
        alert->Minimize();
    else
        alert->Open();
}

void GUI_SnakeLinkPane::UpdateSnake()
{
    const CME_SnakeDescription snake = ReadSnake(mSide);
    // This goes before the redraw, since OnDraw shows the bases that the watch sets.
    WatchCRCErrors(snake);
    if (mSide == 1 && LinkState(snake) != 2 &&
        mDevices->GetHWEnvironment().mMainRackType == eFOHRackType_FOHRack)
        if (GUI_MainRackPane* rack = mDevices->GetMainRack())
            rack->GetWordClock()->SetState(ClockState(snake));
    if (mSide == 3)
        WatchClockCable(snake);
    Invalidate(false, true);
}

void GUI_SnakeLinkPane::DrawLine(Plt_DC* inDC, int32_t inY, uint32_t inState, bool inPointsRight)
{
    // State 0 draws nothing, 1 a red and 2 a blue dashed line, and any other a solid black one.
    if (inState == 0)
        return;
    const int32_t width = GetWidth();
    if (inState == 1 || inState == 2)
        GUI_DrawDashedLinkLine(inDC, 0, width, inY,
                               inState == 1 ? cDeviceLinkRed : cDeviceLinkBlue);
    else
    {
        inDC->SelectPen(Plt_Pen::Solid(Plt_RGB(0, 0, 0)));
        inDC->MoveTo(0, inY);
        inDC->LineTo(width, inY);
    }
    // The head is two strokes meeting at the tip. For a width of 100 pointing right they run from
    // x 94 to 99 and back to 94.
    const int32_t tip = inPointsRight ? width - 1 : 0;
    const int32_t back = inPointsRight ? -5 : 5;
    inDC->SelectPen(Plt_Pen::Solid(Plt_RGB(0, 0, 0)));
    inDC->MoveTo(tip + back, inY - 4);
    inDC->LineTo(tip, inY);
    inDC->LineTo(tip + back, inY + 5);
}

void GUI_SnakeLinkPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    const CME_SnakeDescription snake = ReadSnake(mSide);
    const bool expected = mDevices->IsStageModuleExpected(mSide, eStageModule_StageBox);
    const int32_t sixth = GetHeight() / 6;
    uint32_t lines[4] = {LinkLine(snake, 1), LinkLine(snake, 3), LinkLine(snake, 2),
                         LinkLine(snake, 4)};
    // Stand-alone, the snake's own line states are not used: an expected stage box gets four solid
    // lines.
    if (mDevices->IsStandAlone())
    {
        if (!expected)
            return;
        for (uint32_t& line : lines)
            line = 3;
    }
    else
    {
        if (LinkState(snake) == 2 ||
            (!expected && LinkLine(snake, 1) == 0 && LinkLine(snake, 2) == 0))
            return;
        // Drawing changes the devices pane here: lines seen where no stage box was expected mark
        // the box as present.
        if (!expected)
            mDevices->SetStageModulePresent(mSide, eStageModule_StageBox, true, true);
    }
    // Side 1 lies left of the rack: the lines toward the rack point right there.
    const bool side1 = mSide == 1;
    // A height of 60 puts the lines at 10, 20, 40 and 50, which leaves a gap between the pairs.
    const int32_t ys[4] = {sixth, 2 * sixth, 4 * sixth, 5 * sixth};
    for (int32_t line = 0; line < 4; ++line)
        DrawLine(dc, ys[line], lines[line], (line % 2 == 0) == side1);
    if (!Cmn_InTestMode())
        return;
    dc->SelectFont(GUI_DevicesOptionsPane::NormalFont().Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cTestRed);
    if (mSaturatedAtAlert[0] || mBase[0] != 0)
    {
        const std::string text = mSaturatedAtAlert[0] ? "Too many errors to FOH"
                                                      : std::to_string(mBase[0]) + " errors to FOH";
        const int32_t top = LinkLine(snake, 2) == 3 ? 3 * sixth : 0;
        Plt_Rect rect{0, top, GetWidth(), top + sixth};
        dc->DrawText(text, rect, cPlt_DT_Center | cPlt_DT_SingleLine);
    }
    if (mSaturatedAtAlert[1] || mBase[1] != 0)
    {
        const std::string text = mSaturatedAtAlert[1]
                                     ? "Too many errors to Stage"
                                     : std::to_string(CRCCount(snake, 1)) + " errors to Stage";
        const int32_t top = LinkLine(snake, 4) == 3 ? 5 * sixth : 2 * sixth;
        Plt_Rect rect{0, top, GetWidth(), top + sixth};
        dc->DrawText(text, rect, cPlt_DT_Center | cPlt_DT_SingleLine);
    }
}

std::unique_ptr<GUI_PopupMenu> GUI_SnakeLinkPane::BuildMenu(bool inShift, bool inControl)
{
    auto menu = std::make_unique<GUI_PopupMenu>();
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (mDevices->IsStandAlone() || console == nullptr || !mStageRack->IsVisible(false))
        return menu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    // The one item clears both switches, so it is enabled while either is set.
    const bool warning = console->GetImageValue(console->mSnakeSwitches[0]) ||
                         console->GetImageValue(console->mSnakeSwitches[1]);
    menu->InsertItem(root, "Clear Stage Link Warning", "ClearWarning", warning, 0);
    // The error generators need test mode and Shift; Control as well adds the revisions, which are
    // disabled items with no key.
    if (!Cmn_InTestMode() || !inShift)
        return menu;
    menu->InsertSeparator(root);
    if (inControl)
    {
        const CME_SnakeDescription snake = ReadSnake(mSide);
        static const char* const cRevisions[] = {"FOH PCB rev ", "FOH PFGA rev ", "Stage PCB rev ",
                                                 "Stage PFGA rev "};
        for (int32_t word = 0; word < 4; ++word)
            menu->InsertItem(
                root,
                (std::string(cRevisions[word]) + std::to_string(Revision(snake, word))).c_str(), "",
                false, 0);
        menu->InsertSeparator(root);
    }
    menu->InsertItem(root, "Generate FOH CRC erorrs", "GenerateFOH", true, 0);
    menu->InsertItem(root, "Generate Stage CRC errors", "GenerateStage", true, 0);
    menu->InsertItem(root, "Stop Generate CRC errors", "GenerateStop", true, 0);
    return menu;
}

bool GUI_SnakeLinkPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    std::unique_ptr<GUI_PopupMenu> menu =
        BuildMenu((inFlags & kMK_Shift) != 0, (inFlags & kMK_Control) != 0);
    // An empty menu leaves the press untaken. Otherwise release gives up the menu, and
    // ShowMenuAtPress has to take it over.
    if (menu->GetItemCount() == 0)
        return false;
    return ShowMenuAtPress(*menu.release(), inFlags, inX, inY);
}

void GUI_SnakeLinkPane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    const std::string key = inText.c_str();
    if (key == "ClearWarning")
    {
        console->mSnakeSwitches[0].RequestValue(false);
        console->mSnakeSwitches[1].RequestValue(false);
        return;
    }
    // The keys are those BuildMenu gave its items. An unknown or empty key gives 0 and sends
    // nothing; GenerateStage on side 3 requests 2 from the second control.
    const int32_t control = key == "GenerateFOH"     ? 1
                            : key == "GenerateStage" ? 2
                            : key == "GenerateStop"  ? 3
                                                     : 0;
    if (control != 0)
        console->mSnakeControls[mSide == 1 ? 0 : 1].RequestValue(
            static_cast<ESnakeControl>(control));
}
