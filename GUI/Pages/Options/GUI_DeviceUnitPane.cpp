/*
 * Shows one device module as a picture with its name, sub-state and progress, and offers its
 * commands in a right-click menu. A console value callback leads to OnModuleStateChanged, which
 * compares the new record with the last one handled, raises loss reports, alerts and the firmware
 * notice from the differences, and invalidates the pane so that OnDraw reads the value afresh.
 * Menu choices come back as text keys to OnPopupText, which mostly requests console values and
 * lets the result return through the callbacks. The reset question, its target and the firmware
 * notice are static and shared by all units. The stage rack unit adds its card slots to the
 * picture and the menu.
 */
#include "GUI/Pages/Options/GUI_DeviceUnitPane.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/Options/GUI_DeviceAlerts.h"
#include "GUI/Pages/Options/GUI_DevicesOptionsPane.h"
#include "GUI/Pages/Options/GUI_MainRackPane.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_Time.h"

#include <algorithm>

namespace
{
constexpr Plt_Colour cUnitGrey = Plt_RGB(150, 150, 150);
constexpr Plt_Colour cBarGreen = Plt_RGB(20, 165, 20);
constexpr Plt_Colour cBarGrey = Plt_RGB(200, 200, 200);
// Height of the band above the picture that holds the name. The picture, the icon and the pane
// height of picture plus 28 all build on it.
constexpr int32_t cTextLine = 14;
constexpr int32_t cBarHeight = 12;

// The loss-warning deadline is set and tested with this one clock; mixing it with another time
// source would make the delay meaningless.
uint64_t UnitNow()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    return system != nullptr ? system->Now() : Cmn_Time::GetInMilliseconds();
}

// The text cut at its end until it fits the width.
std::string FitText(Plt_DC* inDC, std::string inText, int32_t inWidth)
{
    // The width is measured again after each removal. The test for empty text ends the loop even
    // when the width is zero or negative.
    while (!inText.empty() && inDC->GetTextExtent(inText).cx > inWidth)
        inText.pop_back();
    return inText;
}

GUI_KeptAlert<GUI_Alert>& ResetConfirmation()
{
    // One question serves all units, so its text and ResetTarget have to be set together each time
    // before it opens.
    static GUI_KeptAlert<GUI_Alert> sAlert;
    return sAlert;
}

GUI_KeptAlert<GUI_Alert>& FirmwareNotice()
{
    static GUI_KeptAlert<GUI_Alert> sAlert;
    return sAlert;
}

// The unit whose reset the confirmation asks for.
GUI_DeviceUnitPane*& ResetTarget()
{
    static GUI_DeviceUnitPane* sTarget = nullptr;
    return sTarget;
}

// The reset confirmation: "Reset" resets the unit it names.
class ResetAlert : public GUI_Alert
{
public:
    ResetAlert() : GUI_Alert(2, "Reset Module", "", "Cancel", "Reset") {}
    void OnRightButton() override
    {
        Close();
        // The target is null when its pane was destroyed while the question was open; the button
        // then only closes the alert.
        if (GUI_DeviceUnitPane* target = ResetTarget())
            target->RequestReset();
    }
    void OnLeftButton() override { Close(); }
};

// How the notice came back the last time it was taken away: open (true) or as a bar.
bool& FirmwareReopenOpen()
{
    static bool sOpen = true;
    return sOpen;
}

// Neither button ends the notice while modules are updating: it shrinks to its bar, and the
// refresh that follows closes it if the last update has finished in the meantime.
class FirmwareAlert : public GUI_Alert
{
public:
    explicit FirmwareAlert(GUI_DevicesOptionsPane* inDevices)
        : GUI_Alert(2, "Downloading Firmware", "", "Review", "OK"), mDevices(inDevices)
    {
    }
    void OnLeftButton() override
    {
        GUI_Shell::Get().ShowOptionsPane(eOptionsPane_Devices, true);
        Minimize();
        GUI_DeviceUnitPane::RefreshFirmwareNotice(mDevices);
    }
    void OnRightButton() override
    {
        Minimize();
        GUI_DeviceUnitPane::RefreshFirmwareNotice(mDevices);
    }
    // Replaced at each refresh, so the buttons work with the devices pane that refreshed the
    // notice last.
    GUI_DevicesOptionsPane* mDevices;
};

// The texts start with a colon because they follow a slot letter, as in "A: Analog Input Card".
// Types 5 and 6 are the two halves of one A-Net card; the caller leaves out type 0, an empty slot.
const char* CardText(int32_t inType)
{
    switch (inType)
    {
    case 1:
        return ": Analog Input Card";
    case 2:
        return ": Analog Output Card";
    case 3:
        return ": Digital Input Card";
    case 4:
        return ": Digital Output Card";
    case 5:
        return ": A-Net Output Card 1-8";
    case 6:
        return ": A-Net Output Card 9-16";
    default:
        return ": ???";
    }
}

int32_t CardPicture(int32_t inType)
{
    // Entry 0 is the empty slot, whose picture also stands in for types outside 1 to 6.
    static const int32_t cPictures[] = {843, 844, 845, 993, 994, 1074, 1075};
    return inType >= 1 && inType <= 6 ? cPictures[inType] : 843;
}
} // namespace

GUI_DeviceUnitGroup::GUI_DeviceUnitGroup(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
}

void GUI_DeviceUnitGroup::SetShownUnitID(int32_t inID)
{
    if (inID != mShownUnitID)
    {
        mShownUnitID = inID;
        Invalidate(false, true);
    }
}

void GUI_DeviceUnitGroup::SetFaderLabel(const std::string& inLabel)
{
    if (inLabel != mFaderLabel)
    {
        mFaderLabel = inLabel;
        Invalidate(false, true);
    }
}

GUI_DeviceUnitPane::GUI_DeviceUnitPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       GUI_DevicesOptionsPane* inDevices, int32_t inGroup,
                                       int32_t inModule, int32_t inPicture)
    : GUI_DeviceUnitGroup(inOwner, inParent, inPosition, {120, 80}), mDevices(inDevices),
      mGroup(inGroup), mModule(inModule), mPicture(inPicture),
      mLink(std::make_shared<GUI_DeviceUnitPane*>(this))
{
    // The name is kept in the pane because the returned text may be overwritten by the next call.
    mName = BI_CANGroup::GetCANModuleName(inGroup, inModule);
    mDevices->RegisterModule(GetModuleIndex(), this);
    if (DM_SharedConsole* console = GUI_DeviceConsole())
    {
        // The callback holds only a weak link, so a value change arriving after the pane and its
        // link are gone does nothing. Capturing the pane itself would leave a dangling pointer.
        std::weak_ptr<GUI_DeviceUnitPane*> link = mLink;
        GUI_OnValueChanged(console->mModuleStates[GetModuleIndex()],
                           [link](const SModuleStateInformation&)
                           {
                               if (auto pane = link.lock())
                                   (*pane)->OnModuleStateChanged();
                           });
    }
    if (IsStage())
    {
        // This goes to the base class and so loads no picture; OnDraw returns early as long as
        // mBitmap is null. Units outside the stage groups start hidden.
        GUI_Pane::SetVisible(mDevices->IsStageModuleExpected(mGroup, mModule), false);
        if (mModule == eStageModule_StageBox && mDevices->IsStandAlone())
            SetHelpText("Right-click on Stage Rack to change its configuration.");
    }
    else
        GUI_Pane::SetVisible(false, false);
}

GUI_DeviceUnitPane::~GUI_DeviceUnitPane()
{
    // Without this, confirming an open reset question would call into a destroyed pane.
    if (ResetTarget() == this)
        ResetTarget() = nullptr;
}

bool GUI_DeviceUnitPane::SetVisible(bool inVisible, bool inInvalidate)
{
    if (inVisible)
    {
        int32_t picture = mPicture;
        mPictureOffset = 0;
        // Modules 8 and 9 of the even groups depend on the hardware environment. With the
        // switchable surface they get pictures of their own; otherwise the given picture moves
        // right by 105 or 74 pixels. The choice is made anew each time the unit is shown, so a
        // changed environment takes effect only then.
        if (mGroup % 2 == 0 && (mModule == 8 || mModule == 9))
        {
            if (mDevices->GetHWEnvironment().FeatureIsSupported(cDeviceFeatureSurfaceSwitch))
                picture = mModule == 8 ? 1106 : 1107;
            else
                mPictureOffset = mModule == 8 ? 105 : 74;
        }
        mBitmap = gBitmapMap.GetBitmap(picture);
        // The extra 28 pixels are text space above and below the picture: a 52-pixel picture makes
        // an 80-pixel pane. If loading fails the pane keeps its former size.
        if (mBitmap->Load())
            SetSize(mBitmap->GetWidth(), mBitmap->GetHeight() + 28);
        else
            Cmn_Assert::FailedVerify("mBitmap", __FILE__, __LINE__);
    }
    return GUI_Pane::SetVisible(inVisible, inInvalidate);
}

void GUI_DeviceUnitPane::OnPageShown()
{
    // Runs the comparison without waiting for a change, so a module that was already present when
    // the callback was registered is noticed too.
    OnModuleStateChanged();
}

bool GUI_DeviceUnitPane::IsSupplyFailing() const
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return false;
    // Of the stage units only the stage box can show a supply failure. Its status is entry 0 for
    // group 1 and entry 1 for group 3.
    if (IsStage())
        return mModule == eStageModule_StageBox &&
               GUI_PSUWatcher::IsStageSupplyFailing(
                   console->GetImageValue(console->mStageStatus[mGroup == 1 ? 0 : 1]).mValue);
    const uint32_t status = console->GetImageValue(console->mFOHPSUStatus[0]).mValue;
    // For modules 3 to 6 the status bit has the module's own number, so 0x20 marks module 5.
    // Module 0 uses bit 2 instead, and the remaining modules never report a failure.
    if ((mModule >= 3 && mModule <= 5) || mModule == 6)
        return (status >> mModule & 1) != 0;
    if (mModule == 0)
        return (status & 4) != 0;
    return false;
}

void GUI_DeviceUnitPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mBitmap == nullptr)
        return;
    const GUI_ModuleState state = GUI_ReadModuleState(mGroup, mModule);
    uint8_t alpha = 255;
    int32_t icon = 0;
    // In stand-alone mode the module state affects neither fading nor icon, so the picture is
    // drawn in full. Otherwise a state outside 0 to 2 takes precedence, then absence or loss; the
    // supply icon appears only on a present module.
    if (!mDevices->IsStandAlone())
    {
        if (state.mState < 0 || state.mState > 2)
            icon = cMissingIcon;
        else if (state.mState < 2)
        {
            // A missing unit is faded either way. Once its loss has been reported it is drawn
            // somewhat stronger and gets the icon; before that it is just faint.
            const bool reported = mDevices->IsModuleLossReported(GetModuleIndex());
            alpha = reported ? 100 : 50;
            icon = reported ? cMissingIcon : 0;
        }
        else if (IsSupplyFailing())
            icon = cPowerIcon;
    }
    DrawPicture(dc, alpha);
    if (icon != 0)
    {
        GUI_Bitmap* picture = gBitmapMap.GetBitmap(icon);
        // Centres the icon on the picture rather than the pane: the 28 text pixels are taken off
        // the height and the name's line is added back at the top.
        picture->Draw(dc, (GetWidth() - picture->GetWidth()) / 2,
                      cTextLine + (GetHeight() - 28 - picture->GetHeight()) / 2, -1, -1, 0, 0);
    }
    // Text is black only over an unfaded picture. A module in an error state keeps full alpha and
    // therefore black text.
    DrawTexts(dc, alpha == 255, state);
}

// A picture moved right within its box is cut at the box's edge.
void GUI_DeviceUnitPane::DrawPicture(Plt_DC* inDC, uint8_t inAlpha)
{
    const int32_t width = mBitmap->GetWidth() - mPictureOffset;
    if (inAlpha == 255)
        mBitmap->Draw(inDC, mPictureOffset, cTextLine, width, -1, 0, 0);
    else
        mBitmap->DrawBlended(inDC, mPictureOffset, cTextLine, width, mBitmap->GetHeight(), 0, 0,
                             inAlpha);
}

void GUI_DeviceUnitPane::DrawTexts(Plt_DC* inDC, bool inFull, const GUI_ModuleState& inState)
{
    inDC->SelectFont(GUI_DevicesOptionsPane::NormalFont().Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(inFull ? Plt_RGB(0, 0, 0) : cUnitGrey);
    std::string name = mName;
    // In the even groups modules 6 and 8 are drawn without a number. IDs count from 0 and are
    // shown from 1, so ID 0 adds " [1]"; a negative ID adds nothing.
    const bool ownID = IsStage() || (mModule != 6 && mModule != 8);
    if (mShownUnitID >= 0 && ownID)
        name += " [" + std::to_string(mShownUnitID + 1) + "]";
    Plt_Rect top{0, 0, GetWidth(), cTextLine + 2};
    inDC->DrawText(FitText(inDC, name, GetWidth()), top, cPlt_DT_Center | cPlt_DT_SingleLine);
    if (inState.IsPresent())
    {
        const std::string text =
            FitText(inDC, GUI_ModuleSubStateText(inState.mSubState, inState.mProgress), GetWidth());
        // Measured after the text was cut, so a bar of this width cannot be wider than the pane.
        const int32_t textWidth = inDC->GetTextExtent(text).cx;
        // Downloads always get a bar, flashing only while its progress is at most 100. The waiting
        // sub-state shows its percentage without one.
        const bool bar =
            inState.IsDownloading() ||
            (inState.mSubState == eModuleSubState_Flashing && inState.mProgress <= 100);
        Plt_Rect bottom{0, GetHeight() - cBarHeight, GetWidth(), GetHeight()};
        if (bar)
        {
            const int32_t left = (GetWidth() - textWidth) / 2;
            const int32_t progress = inState.mProgress > 99 ? 100 : inState.mProgress;
            // Rounded to the nearest pixel: 40 percent of a 70-pixel text gives (2800 + 50) / 100
            // = 28. Green is painted over the whole width first and grey then covers the rest, so
            // at 100 percent the grey part has no width.
            const int32_t filled = (progress * textWidth + 50) / 100;
            inDC->FillSolidRect({left, bottom.top, left + textWidth, bottom.bottom}, cBarGreen);
            inDC->FillSolidRect({left + filled, bottom.top, left + textWidth, bottom.bottom},
                                cBarGrey);
        }
        inDC->DrawText(text, bottom, cPlt_DT_Center | cPlt_DT_SingleLine | cPlt_DT_VCenter);
    }
    if (!mFaderLabel.empty())
    {
        // The label starts at 55 percent of the pane height and ends above the sub-state line, so
        // the two texts keep apart.
        Plt_Rect lower{0, GetHeight() * 11 / 20, GetWidth(), GetHeight() - cBarHeight};
        inDC->DrawText(mFaderLabel, lower, cPlt_DT_Center | cPlt_DT_SingleLine);
    }
}

// Gives the wording that follows "the" in the alerts, which differs from the drawn name: modules 6
// to 9 of the even groups all read "console", and module 1 reads "Outputs section of the Main
// unit".
std::string GUI_DeviceUnitPane::GetUnitName() const
{
    if (IsStage())
        return mName;
    if (mModule >= 3 && mModule <= 5)
        return "Sidecar [" + std::to_string(mShownUnitID + 1) + "]";
    if (mModule >= 6)
        return "console";
    return mName + " section of the Main unit";
}

void GUI_DeviceUnitPane::SendControl(int32_t inControl)
{
    // This is only a request. Its effect shows when the module's state value changes and the
    // callback runs.
    if (DM_SharedConsole* console = GUI_DeviceConsole())
        console->mModuleControls[GetModuleIndex()].RequestValue(
            static_cast<EModuleControl>(inControl));
}

// Holds back loss reports while a restart is expected. A stage box also marks modules 1 to 9 of
// its group and a ZK rack modules 2 to 9, so units that drop out along with it are not reported as
// lost. Controllers and units of the even groups mark only themselves.
void GUI_DeviceUnitPane::MarkUpdating()
{
    mAwaitingReady = true;
    if (!IsStage() || mModule > eStageModule_ZKRack)
        return;
    for (int32_t module = mModule + 1; module <= eStageModule_LastController; ++module)
        if (GUI_DeviceUnitPane* pane = mDevices->GetModulePane(GUI_ModuleIndex(mGroup, module)))
            pane->mAwaitingReady = true;
}

void GUI_DeviceUnitPane::RequestReset()
{
    SendControl(eModuleControl_Reset);
    // Marking at once covers the time before the module itself reports the reset, during which it
    // may already drop out.
    MarkUpdating();
}

void GUI_DeviceUnitPane::SetHardwareMonitoringDevice()
{
    // The stage boxes map to 2 for group 1 and 4 for group 3. In the even groups modules 6 to 8
    // keep their number and module 9 becomes 10. Other units are reported and request nothing;
    // AddCommandItems offers the command only for the units accepted here.
    int32_t device = 0;
    if (IsStage())
    {
        if (mModule != eStageModule_StageBox)
        {
            Cmn_Assert::FailedVerify("mModuleID == eStageModule_StageBox", __FILE__, __LINE__);
            return;
        }
        device = mGroup == 1 ? 2 : 4;
    }
    else if (mModule >= 6 && mModule <= 9)
        device = mModule == 9 ? 10 : mModule;
    else
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return;
    }
    if (DM_SharedConsole* console = GUI_DeviceConsole())
        console->mHWMonitoringDevice.RequestValue(static_cast<EHWMonitoringDevice>(device));
}

void GUI_DeviceUnitPane::AddStandAloneItems(GUI_PopupMenu& ioMenu)
{
    const GUI_PopupMenuHandle root = ioMenu.GetRoot();
    if (IsStage())
        return;
    DM_SharedConsole* console = GUI_DeviceConsole();
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    if (environment.FeatureIsSupported(cDeviceFeatureSurfaceSwitch))
    {
        // Without a console the current kind is 0, which matches neither choice, so both are
        // offered.
        const int32_t current =
            console != nullptr ? console->GetImageValue(console->mConsoleType).mCSType : 0;
        for (int32_t kind = 1; kind <= 2; ++kind)
        {
            if (kind == current)
                continue;
            DM_FOHCS surface;
            surface.mCSType = kind;
            // The kind travels inside the key as a pushed number, which OnPopupText pops off again
            // to learn the choice.
            Cmn_String key("Switch Console Type");
            key.Push(kind);
            ioMenu.InsertItem(root, Cmn_String("Use ") + surface.GetControlSurfaceName(), key, true,
                              0);
        }
        return;
    }
    if (environment.mMainRackType != eFOHRackType_FOHRack)
        ioMenu.InsertItem(root, "Use FOH Rack", "Use FOH Rack", true, 0);
    if (environment.mMainRackType != eFOHRackType_MixRack)
        ioMenu.InsertItem(root, "Use Mix Rack", "Use Mix Rack", true, 0);
}

void GUI_DeviceUnitPane::AddCommandItems(GUI_PopupMenu& ioMenu, bool inControl,
                                         const GUI_ModuleState& inState)
{
    const GUI_PopupMenuHandle root = ioMenu.GetRoot();
    DM_SharedConsole* console = GUI_DeviceConsole();
    const bool present = inState.IsPresent();
    if (IsStage())
    {
        // Starts as true so that a stage rack can be forgotten when there is no console to ask.
        // With one, both snake words must be zero.
        bool linkless = true;
        if (mModule == eStageModule_StageBox && console != nullptr)
        {
            const CME_SnakeDescription snake =
                console->GetImageValue(console->mSnakes[mGroup == 1 ? 0 : 1]);
            linkless = snake.mWords[0] == 0 && snake.mWords[1] == 0;
        }
        if ((!present && mModule != eStageModule_StageBox) ||
            (mModule == eStageModule_StageBox && linkless))
        {
            static const char* const cKinds[] = {"Stage Rack", "ZK Rack", "ZK Controller"};
            // Modules 2 to 9 share the last entry: module 5 gives min(5, 2) = 2, "ZK Controller".
            const char* kind = cKinds[std::min(mModule, 2)];
            ioMenu.InsertItem(root, Cmn_String("Forget Missing ") + kind, "RemoveUnit", true, 0);
            if (inControl)
                ioMenu.InsertSeparator(root);
        }
    }
    else if (mModule >= 3 && mModule <= 5 && !present)
    {
        ioMenu.InsertItem(root, "Forget Missing Sidecars", "SaveLayout", true, 0);
        if (inControl)
            ioMenu.InsertSeparator(root);
    }
    ioMenu.InsertItem(root, Cmn_String("Reset ") + mName.c_str(), "Reset", present, 0);
    if (inControl)
    {
        ioMenu.InsertItem(root, "Reset to Boot Sector", "ResetToBoot", present, 0);
        ioMenu.InsertSeparator(root);
        // Cancelling uses the same key as a reset, so it asks the same question and then resets
        // the module.
        if (inState.IsDownloading())
            ioMenu.InsertItem(root, "Cancel this Download", "Reset", true, 0);
        else
        {
            ioMenu.InsertItem(root, "Download Boot Firmware", "Boot", present, 0);
            ioMenu.InsertItem(root, "Download Main Firmware", "Main", present, 0);
            if (!IsStage() && mModule != 0)
                ioMenu.InsertItem(root, "Download Fader Firmware", "Fader", present, 0);
        }
    }
    // These are the units that SetHardwareMonitoringDevice can map to a device. The item stays
    // disabled until the module reports ready.
    if ((!IsStage() && mModule >= 6) || (IsStage() && mModule == eStageModule_StageBox))
    {
        ioMenu.InsertSeparator(root);
        ioMenu.InsertItem(root, "Hardware Monitoring", "HWMonitoring",
                          inState.mSubState == eModuleSubState_Ready, 0);
    }
    if ((mModule == 8 || mModule == 9) && console != nullptr)
    {
        // The version is in bits 16 to 23, with the major number in the upper four: 0x210000
        // yields 0x21 and reads "2.1". Zero adds no item.
        const uint32_t version = console->GetImageValue(console->mDaskelStatus).mValue >> 16 & 0xFF;
        if (version != 0)
        {
            ioMenu.InsertSeparator(root);
            Cmn_String text;
            text.Printf("Yarrik Firmware Version %d.%d", static_cast<int>(version >> 4),
                        static_cast<int>(version & 0xF));
            ioMenu.InsertItem(root, text, "", false, 0);
        }
    }
}

std::unique_ptr<GUI_PopupMenu> GUI_DeviceUnitPane::BuildMenu(bool inControl)
{
    auto menu = std::make_unique<GUI_PopupMenu>();
    // The cast requires that stage-box units are built as GUI_StageRackUnitPane, whose constructor
    // fixes that module number. A plain unit pane with this number would make the call undefined.
    if (IsStage() && mModule == eStageModule_StageBox)
        static_cast<GUI_StageRackUnitPane*>(this)->AddCardItems(*menu);
    if (mDevices->IsStandAlone())
    {
        AddStandAloneItems(*menu);
        return menu;
    }
    AddCommandItems(*menu, inControl, GUI_ReadModuleState(mGroup, mModule));
    return menu;
}

bool GUI_DeviceUnitPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    std::unique_ptr<GUI_PopupMenu> menu = BuildMenu((inFlags & kMK_Control) != 0);
    // The press counts as handled even without a menu, and the empty menu is freed here.
    if (menu->GetItemCount() == 0)
        return true;
    // The menu has to outlive this call while it is on screen, so ownership is given up before it
    // is shown.
    GUI_PopupMenu* shown = menu.release();
    return ShowMenuAtPress(*shown, inFlags, inX, inY);
}

void GUI_DeviceUnitPane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    // Keys without a number are compared whole. What matches none of them goes to the last branch,
    // which tries to take a number off.
    const std::string key = inText.c_str();
    if (key == "Reset")
    {
        // The question is built once and reused, so the target and text are replaced on each
        // request; otherwise it would name the unit asked about before.
        if (ResetConfirmation().Get() == nullptr)
            ResetConfirmation().Reset(new ResetAlert);
        GUI_Alert* alert = ResetConfirmation().Get();
        ResetTarget() = this;
        alert->SetText(Cmn_String("Are you sure that you want to reset the ") +
                       GetUnitName().c_str() + "?");
        alert->Open();
    }
    else if (key == "ResetToBoot")
    {
        SendControl(eModuleControl_ResetToBootSector);
        MarkUpdating();
    }
    else if (key == "HWMonitoring")
    {
        SetHardwareMonitoringDevice();
        SendControl(eModuleControl_HardwareMonitoring);
    }
    else if (key == "Boot")
        SendControl(eModuleControl_DownloadBootFirmware);
    else if (key == "Main")
        SendControl(eModuleControl_DownloadMainFirmware);
    else if (key == "Fader")
        SendControl(eModuleControl_DownloadFaderFirmware);
    else if (key == "UpdateLayout")
        mDevices->CheckControlSurface(false);
    else if (key == "SaveLayout")
        GUI_DevicesOptionsPane::FireLayoutTrigger();
    else if (key == "RemoveUnit")
    {
        // Read again because the module may have come back while the menu was open.
        if (!GUI_ReadModuleState(mGroup, mModule).IsPresent())
            mDevices->SetStageModulePresent(mGroup, mModule, false, true);
    }
    else if (key == "Use FOH Rack" || key == "Use Mix Rack")
    {
        // The rack type is changed in a copy, which is then applied as a whole.
        CME_HWEnvironment environment = GUI_MainRackPane::StandAloneEnvironment();
        environment.SetMainRackType(key == "Use FOH Rack" ? eFOHRackType_FOHRack
                                                          : eFOHRackType_MixRack);
        GUI_MainRackPane::ApplyHardwareEnvironment(environment);
    }
    else
    {
        // Pop alters the text, hence the copy. For kind 1 the command carries 1 and a final 1, for
        // kind 2 it carries 2 and a final 0.
        Cmn_String text = inText;
        int32_t kind = 0;
        if (text.Pop(kind) && std::string(text.c_str()) == "Switch Console Type")
            GUI_Shell::Get().SendCommand(1, 11, kind, 0, kind == 1 ? 1 : 0);
    }
}

void GUI_DeviceUnitPane::UpdateControllerMask()
{
    if (!IsStage() || mModule < eStageModule_FirstController || gGUIMixcore == nullptr)
        return;
    // Both stage sides share one bit per controller number, so a bit is cleared only when neither
    // group has that controller. Module 2 is bit 0 and module 9 bit 7; module 4 sets the value 4.
    const int32_t other = mGroup == 1 ? 3 : 1;
    const bool present = GUI_ReadModuleState(mGroup, mModule).IsPresent() ||
                         GUI_ReadModuleState(other, mModule).IsPresent();
    const int32_t bit = 1 << (mModule - eStageModule_FirstController);
    const int32_t old = gGUIMixcore->mPersonalMonitorStatus.Get();
    const int32_t mask = present ? old | bit : old & ~bit;
    // Writing only a changed mask avoids setting the same value again on each state change.
    if (mask != old)
        gGUIMixcore->mPersonalMonitorStatus.Set(mask);
}

void GUI_DeviceUnitPane::OnModuleStateChanged()
{
    const GUI_ModuleState state = GUI_ReadModuleState(mGroup, mModule);
    // This comes before the loss check below, so a record that shows a reset or download together
    // with a vanished module is not reported as a loss. It also covers resets and downloads that
    // were not started from this pane.
    if (state.mSubState == eModuleSubState_Reset || state.IsDownloading())
        MarkUpdating();
    else if (state.mSubState == eModuleSubState_Ready && mAwaitingReady)
    {
        mAwaitingReady = false;
        // Being ready again does not enable loss reports at once: they stay off for
        // cLossWarningDelayMs more, so a module that drops out briefly after its restart raises no
        // alert.
        mLossWarningsFrom = UnitNow() + cLossWarningDelayMs;
        Cmn_Trace("Enabling loss warnings for module %s.\n", mName.c_str());
    }
    if (state.IsPresent())
    {
        mDevices->NotifyModulePresent(mGroup, mModule);
        // A hidden stage unit is added to the layout as soon as its module turns up.
        if (IsStage() && !IsVisible(false))
            mDevices->SetStageModulePresent(mGroup, mModule, true, true);
    }
    UpdateControllerMask();
    if (state.mState != mLastState)
    {
        const bool allowed = !mAwaitingReady && UnitNow() >= mLossWarningsFrom;
        // A loss is a step from present to absent or lost, outside an expected restart and not yet
        // reported. A step to a negative error state does not count, nor does one from absent to
        // lost.
        if (mLastState == eModulePresence_Present && (state.mState == 0 || state.mState == 1) &&
            allowed && !mDevices->IsModuleLossReported(GetModuleIndex()))
        {
            Cmn_Trace("Now reporting %s lost (is actually %s)\n", mName.c_str(),
                      state.mState == 1 ? "Lost" : "Absent");
            mDevices->ReportUnitLost(mGroup, mModule);
        }
        mDevices->CheckControlSurface(false);
        if (IsStage())
            mDevices->Invalidate(false, true);
        mLastState = state.mState;
    }
    if (state.mSubState != mLastSubState)
    {
        // Looks at the old sub-state as well as the new one, so the notice is refreshed both when
        // an update starts and when it ends. Testing only the new one would leave a finished
        // module in the count.
        const bool updating =
            GUI_ModuleState::IsUpdatingSubState(mLastSubState) || state.IsUpdating();
        mLastSubState = state.mSubState;
        if (updating || FirmwareNotice().Get() != nullptr)
            RefreshFirmwareNotice(mDevices);
    }
    if (state.mErrorMask != mLastErrorMask)
    {
        mLastErrorMask = state.mErrorMask;
        UpdateCardOrFaderAlert(state.mErrorMask);
    }
    // The flag is set with the first report and not cleared here, so a condition that persists or
    // returns does not open another alert for this pane.
    if (state.mErrorCondition != 0 && !mErrorConditionReported)
        ReportErrorCondition();
    Invalidate(false, true);
}

void GUI_DeviceUnitPane::UpdateCardOrFaderAlert(uint32_t inMask)
{
    GUI_ModuleAlertText text = IsStage()
                                   ? GUI_ModuleAlertText::ForCards(mName, inMask)
                                   : GUI_ModuleAlertText::ForFaders(mModule, GetUnitName(), inMask);
    GUI_Alert* alert = mModuleAlert.Get();
    if (alert == nullptr)
    {
        // No alert is created before there is something to say. Once it exists it is kept, and an
        // empty text closes it.
        if (text.mText.empty())
            return;
        auto* created = new GUI_ModuleResetAlert(mLink);
        mModuleAlert.Reset(created);
        alert = created;
        if (IsStage())
            alert->SetTitle(Cmn_String("Input/Output Card Issue in ") + mName.c_str());
    }
    // A stage unit's title is set once at creation, while the others take theirs from each new
    // mask. An empty title leaves the last one standing.
    if (!IsStage() && !text.mTitle.empty())
        alert->SetTitle(text.mTitle.c_str());
    alert->SetText(text.mText.c_str());
    if (text.mText.empty())
        alert->Close();
    else if (alert->GetState() == eGUI_AlertState_Closed)
        alert->Open();
}

void GUI_DeviceUnitPane::ReportErrorCondition()
{
    mErrorConditionReported = true;
    const std::string unit = GetUnitName();
    auto* alert = new GUI_Alert(1, "Error Condition",
                                ("The " + unit +
                                 " reported an error condition.\nTry power cycling the unit.\n\n"
                                 "If the issue persists, you may need to have the " +
                                 unit + " serviced.")
                                    .c_str(),
                                "", "OK");
    // No pointer to this alert is kept, so it has to delete itself when closed.
    alert->SetDeleteWhenClosed(true);
    alert->Open();
}

GUI_Alert* GUI_DeviceUnitPane::GetResetConfirmation()
{
    // Null until a reset has been asked for the first time; the firmware notice below likewise
    // appears only with its first refresh.
    return ResetConfirmation().Get();
}

GUI_Alert* GUI_DeviceUnitPane::GetFirmwareNotice()
{
    return FirmwareNotice().Get();
}

void GUI_DeviceUnitPane::RefreshFirmwareNotice(GUI_DevicesOptionsPane* inDevices)
{
    if (FirmwareNotice().Get() == nullptr)
    {
        FirmwareNotice().Reset(new FirmwareAlert(inDevices));
        FirmwareReopenOpen() = true;
    }
    // The cast holds because this function is where the notice is created, and it creates a
    // FirmwareAlert.
    auto* notice = static_cast<FirmwareAlert*>(FirmwareNotice().Get());
    notice->mDevices = inDevices;
    int32_t count = 0;
    const GUI_DeviceUnitPane* updating = nullptr;
    // Counts from the current module states on each call instead of keeping a running number, so a
    // missed change cannot leave the count wrong. Entries without a pane are skipped.
    for (const GUI_DeviceUnitPane* pane : inDevices->GetModulePanes())
        if (pane != nullptr && GUI_ReadModuleState(pane->mGroup, pane->mModule).IsUpdating())
        {
            ++count;
            updating = pane;
        }
    if (count == 0)
    {
        // Remembers whether the notice was open or a bar when the last update ended. A further
        // refresh after closing must not overwrite this, hence the test.
        if (notice->GetState() != eGUI_AlertState_Closed)
            FirmwareReopenOpen() = notice->IsOpen();
        notice->Close();
        return;
    }
    std::string text = count == 1
                           ? "The firmware for " + updating->mName +
                                 " is being updated. During this time, that device is unavailable."
                           : "The firmware for " + std::to_string(count) +
                                 " devices is being updated. During this time, those devices are "
                                 "unavailable.";
    notice->SetText((text + "\n\nThis operation may take a few minutes.").c_str());
    // While the notice is on screen only its text changes, so another module starting its update
    // does not reopen a notice the operator has reduced. After a pause it returns in its
    // remembered form.
    if (notice->GetState() == eGUI_AlertState_Closed)
    {
        if (FirmwareReopenOpen())
            notice->Open();
        else
            notice->Minimize();
    }
}

GUI_StageRackUnitPane::GUI_StageRackUnitPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition,
                                             GUI_DevicesOptionsPane* inDevices, int32_t inGroup,
                                             int32_t inPicture)
    : GUI_DeviceUnitPane(inOwner, inParent, inPosition, inDevices, inGroup, eStageModule_StageBox,
                         inPicture)
{
    if (DM_SharedConsole* console = GUI_DeviceConsole())
    {
        // A second callback besides the base class's: a card change needs only a redraw, since the
        // cards are read anew while drawing.
        std::weak_ptr<GUI_DeviceUnitPane*> link = mLink;
        GUI_OnValueChanged(console->mStageCards[inGroup == 1 ? 0 : 1],
                           [link](const SStageCards<PStageRackCards>&)
                           {
                               if (auto pane = link.lock())
                                   (*pane)->Invalidate(false, true);
                           });
    }
}

int32_t GUI_StageRackUnitPane::InputSlotCount()
{
    // Slots below the returned number take input cards, the rest output cards. Six is the answer
    // without a console and when the console cannot give the split.
    int32_t inputs = 6;
    int32_t outputs = 6;
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console != nullptr && !console->GetStageRackIOCardsSplit(inputs, outputs))
    {
        Cmn_Assert::FailedVerify("gConsole->GetStageRackIOCardsSplit(rack1, rack2)", __FILE__,
                                 __LINE__);
        inputs = 6;
    }
    return inputs;
}

SStageCards<PStageRackCards> GUI_StageRackUnitPane::ReadCards() const
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    return console != nullptr ? console->GetImageValue(console->mStageCards[mGroup == 1 ? 0 : 1])
                              : SStageCards<PStageRackCards>{};
}

bool GUI_StageRackUnitPane::CardFits(int32_t inType, int32_t inSlot)
{
    // An empty slot fits on either side of the split.
    if (inType == 0)
        return true;
    const bool inputSlot = inSlot < InputSlotCount();
    return inputSlot ? DM_PatchBayIO::IsStageIOCardInput(inType)
                     : DM_PatchBayIO::IsStageIOCardOutput(inType);
}

void GUI_StageRackUnitPane::AddCardItems(GUI_PopupMenu& ioMenu)
{
    const GUI_PopupMenuHandle root = ioMenu.GetRoot();
    const SStageCards<PStageRackCards> cards = ReadCards();
    const int32_t split = InputSlotCount();
    const bool standAlone = mDevices->IsStandAlone();
    constexpr int32_t last = PStageRackCards::kNumberCards - 1;
    for (int32_t slot = 0; slot <= last; ++slot)
    {
        if (slot == split)
            ioMenu.InsertSeparator(root);
        const int32_t type = cards.mCards[slot];
        std::string text(1, GUI_CardSlotLetter(slot));
        // An A-Net card fills two neighbouring slots, type 5 and then 6, and gets a single item:
        // slots 8 and 9 read "J & K: A-Net Output Card". A half without its partner is listed by
        // itself.
        const bool pair = type == 5 && slot < last && cards.mCards[slot + 1] == 6;
        if (pair)
            text += std::string(" & ") + GUI_CardSlotLetter(slot + 1) + ": A-Net Output Card";
        else if (type != 0)
            text += CardText(type);
        if (!CardFits(type, slot))
            text += " [I/O ERROR]";
        if (!standAlone)
            ioMenu.InsertItem(root, text.c_str(), "", false, 0);
        else
        {
            GUI_PopupMenuHandle sub = ioMenu.InsertNewSubMenu(root, text.c_str(), true, 0);
            auto add = [&](const char* inItem, bool inEnabled)
            {
                Cmn_String key(inItem);
                // The slot number goes into the key, and OnPopupText takes it off again. For a
                // pair it is the slot of the first half.
                key.Push(slot);
                ioMenu.InsertItem(sub, inItem, key, inEnabled, 0);
            };
            if (slot < split)
            {
                add("Add Analog Input Card", type != 1);
                add("Add Digital Input Card", type != 3);
            }
            else
            {
                add("Add Analog Output Card", type != 2);
                add("Add Digital Output Card", type != 4);
                // Not offered for a slot that already starts a pair, nor for a second half in the
                // last slot, where ChangeCard would step back one slot and build the same pair
                // again.
                add("Add A-Net Output Card", type != 5 && !(slot == last && type == 6));
            }
            add("Remove Card", type != 0);
        }
        // The second half was covered by the joint item.
        if (pair)
            ++slot;
    }
    if (!standAlone)
        ioMenu.InsertSeparator(root);
}

void GUI_StageRackUnitPane::ChangeCard(const std::string& inItem, int32_t inSlot)
{
    if (inSlot < 0 || inSlot >= PStageRackCards::kNumberCards)
        return;
    SStageCards<PStageRackCards> cards = ReadCards();
    constexpr int32_t last = PStageRackCards::kNumberCards - 1;
    // A pair's other half goes with the half that is overwritten.
    auto overwrite = [&cards](int32_t inAt, int32_t inType)
    {
        // With 5 and 6 in neighbouring slots, writing 4 over the 6 leaves 0 and 4, so no half
        // remains without its partner.
        const int32_t old = cards.mCards[inAt];
        if (old == 6 && inAt > 0 && cards.mCards[inAt - 1] == 5)
            cards.mCards[inAt - 1] = 0;
        if (old == 5 && inAt < last && cards.mCards[inAt + 1] == 6)
            cards.mCards[inAt + 1] = 0;
        cards.mCards[inAt] = inType;
    };
    if (inItem == "Remove Card")
        overwrite(inSlot, 0);
    else if (inItem == "Add Analog Input Card")
        overwrite(inSlot, 1);
    else if (inItem == "Add Digital Input Card")
        overwrite(inSlot, 3);
    else if (inItem == "Add Analog Output Card")
        overwrite(inSlot, 2);
    else if (inItem == "Add Digital Output Card")
        overwrite(inSlot, 4);
    else if (inItem == "Add A-Net Output Card")
    {
        // A pair needs two slots, so a choice made in the last one starts the pair one slot
        // earlier.
        const int32_t first = inSlot == last ? last - 1 : inSlot;
        // Both slots are emptied through overwrite before the pair is written, which also removes
        // the outer halves of neighbouring pairs. With 5, 6, 5, 6, adding at the second slot gives
        // 0, 5, 6, 0.
        overwrite(first, 0);
        overwrite(first + 1, 0);
        cards.mCards[first] = 5;
        cards.mCards[first + 1] = 6;
    }
    else
        return;
    // The whole set of cards is requested at once. The picture follows when the console's value
    // changes; an unknown item has already returned without a request.
    if (DM_SharedConsole* console = GUI_DeviceConsole())
        console->mStageCards[mGroup == 1 ? 0 : 1].RequestValue(cards);
}

void GUI_StageRackUnitPane::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    Cmn_String text = inText;
    int32_t slot = -1;
    // The slot is popped from a copy, because other keys carry a number too: "Switch Console Type"
    // has to reach the base class with its kind still attached.
    if (text.Pop(slot))
    {
        const std::string item = text.c_str();
        if (item.rfind("Add ", 0) == 0 || item == "Remove Card")
        {
            ChangeCard(item, slot);
            return;
        }
    }
    GUI_DeviceUnitPane::OnPopupText(inText, inFirst, inSecond);
}

void GUI_StageRackUnitPane::DrawPicture(Plt_DC* inDC, uint8_t inAlpha)
{
    // The rack comes first, as the cards are drawn on top of it.
    GUI_DeviceUnitPane::DrawPicture(inDC, inAlpha);
    const SStageCards<PStageRackCards> cards = ReadCards();
    const int32_t split = InputSlotCount();
    DM_SharedConsole* console = GUI_DeviceConsole();
    CME_ConfigDescriptor configuration{};
    if (console != nullptr)
        configuration = console->GetImageValue(console->mConfiguration);
    // Each stage side has its own block of 48 inputs. With source 1 or 2 the input cards are
    // dimmed and a label names the source instead.
    const int32_t source =
        mGroup == 1 ? configuration.mInputSource1To48 : configuration.mInputSource49To96;
    const bool optionInputs = source == 1 || source == 2;
    int32_t x = 7;
    for (int32_t slot = 0; slot < PStageRackCards::kNumberCards; ++slot)
    {
        const int32_t type = cards.mCards[slot];
        GUI_Bitmap* card = gBitmapMap.GetBitmap(CardPicture(type));
        const int32_t width = card->GetWidth();
        // The red area lies under the card, which is then blended at 100 so that the red shows
        // through.
        if (!CardFits(type, slot))
            inDC->FillSolidRect({x, 22, x + width, 22 + card->GetHeight()}, Plt_RGB(255, 0, 0));
        uint8_t alpha = inAlpha;
        if (!CardFits(type, slot))
            alpha = 100;
        else if (optionInputs && slot < split)
            alpha = static_cast<uint8_t>(inAlpha * 100 / 255);
        card->DrawBlended(inDC, x, 22, width, card->GetHeight(), 0, 0, alpha);
        // Cards stand side by side by their own picture widths, so a wider card moves those after
        // it.
        x += width;
    }
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(Plt_RGB(0, 0, 0));
    if (optionInputs)
    {
        inDC->SelectFont(GUI_DevicesOptionsPane::BoldFont().Get());
        std::string label = source == 1 ? "Jessek" : "MADI ";
        label += mGroup == 1 ? '1' : '2';
        const Plt_Size size = inDC->GetTextExtent(label);
        inDC->TextOut(GetWidth() / 2 - size.cx / 2, GetHeight() / 4, label);
    }
    // Concerns only the second stage side: its rack is still drawn when the configuration leaves
    // that side off, with this note written across it in two lines.
    if (mGroup == 3 && !configuration.mEnableStage2)
    {
        inDC->SelectFont(GUI_DevicesOptionsPane::NormalFont().Get());
        Plt_Rect third{0, GetHeight() / 3, GetWidth(), GetHeight() / 3 + 16};
        inDC->DrawText("Not Enabled", third, cPlt_DT_Center | cPlt_DT_SingleLine);
        Plt_Rect half{0, GetHeight() / 2, GetWidth(), GetHeight() / 2 + 16};
        inDC->DrawText("in System Config", half, cPlt_DT_Center | cPlt_DT_SingleLine);
    }
}
