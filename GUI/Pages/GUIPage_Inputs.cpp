// The Inputs page's construction: the root's panes, the input section, the inserts, the buses and
// the pan. The processing sections are built in GUIPage_InputsSections.cpp.
#include "GUI/Pages/GUIPage_Inputs.h"

#include "GUI/Client/GUI_ControlEditInterface.h"
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Pages/GUIPage_InputsActions.h"
#include "GUI/Pages/GUI_FilingButton.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DirectOutButton.h"
#include "GUI/Strips/GUI_DynResponseGraph.h"
#include "GUI/Strips/GUI_EQResponseGraph.h"
#include "GUI/Strips/GUI_InputGainInterfaces.h"
#include "GUI/Strips/GUI_InsertsPopup.h"
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Strips/GUI_TargetStripPanes.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

#include <cstring>

namespace
{
constexpr Plt_Colour cEntryColour = 0xFDE3BB;
constexpr Plt_Colour cEntryHighlight = 0x997F61;
constexpr Plt_Colour cNameColour = 0xFEC997;
constexpr int32_t cEntryFont = 862;
constexpr int32_t cNameFont = 1172;
constexpr int32_t cEntryBackground = -550;
constexpr Plt_Size cEntrySize = {63, 22};
constexpr GUI_TextMargins cStandardMargins{2, 0, 2, 0};
constexpr GUI_TextMargins cAlternativeMargins{6, 0, 2, 0};
// The range is inclusive at both ends, 46 to 69, so it covers 24 control numbers, two for each of
// the header's 12 aux pairs. EditInterface, AddEntry and AddRotary all test it and must agree,
// because the last two choose pane classes that depend on it.
constexpr int32_t cFirstAuxLevel = 46;
constexpr int32_t cLastAuxLevel = 69;

// The target's hardware-insert position (continuous control 3) for the five radio buttons.
class GUI_InsertPositionInterface : public GUI_RadioControlInterface
{
public:
    // Returns -1 when there is no target or the target lacks the control. That lies outside the
    // values 0 to 4 that BuildInserts gives the five buttons.
    int32_t GetValue() override
    {
        const DM_Control* control = Control();
        return control != nullptr ? control->GetValue() : -1;
    }
    // The change goes to the console as a request and is not written to the control here. Without
    // a console, or when the target has no such control, the press has no effect. A control that
    // is not null also proves there was a target, since Control() looks it up through
    // GUI_InputTarget().
    void SetValue(int32_t inValue) override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        DM_InputStrip* strip = GUI_InputTarget();
        if (DM_Control* control = Control(); control != nullptr && console != nullptr)
            console->RequestStripControlAbsolute(strip, control,
                                                 eExtIntControlType_HWInsertPosition, inValue);
    }
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    // Two conditions disable the buttons: the flag set through SetDisabled, and a target without
    // the control. SetDisabled(false) therefore does not enable them while the control is missing.
    bool IsDisabled() override { return mDisabled || Control() == nullptr; }

private:
    // Looks the control up afresh at each call instead of caching it, so a change of target needs
    // no rebinding here and no pointer to the previous strip's control is kept.
    static DM_Control* Control()
    {
        DM_InputStrip* strip = GUI_InputTarget();
        return strip != nullptr ? DM_GetStripIntControl(*strip, eExtIntControlType_HWInsertPosition)
                                : nullptr;
    }
    bool mDisabled = false;
};

// Turns bitmap numbers into the images a meter source draws with. BuildInputSection makes one set
// and passes it to the sources of both sides.
GUI_MeterImages InputMeterImages(int32_t inBackground, int32_t inLEDs, int32_t inClip,
                                 Plt_Point inOffset)
{
    return {gBitmapMap.GetBitmap(inBackground),
            gBitmapMap.GetBitmap(inLEDs),
            gBitmapMap.GetBitmap(inClip),
            inOffset.x,
            inOffset.y,
            3};
}
} // namespace

// The root has no parent and sits at {0, 0}, so positions given to its direct children are also
// positions in the page.
GUI_InputsRootPane::GUI_InputsRootPane(GUIPage_Inputs* inPage, Plt_Size inSize)
    : GUI_Pane(inPage, nullptr, {0, 0}, inSize)
{
}

GUIPage_Inputs::GUIPage_Inputs()
{
    SetBackgroundBitmapID(cBackgroundBitmap);
    // The callback captures the bare page pointer, so the observer must not outlive the page; it
    // is a member for that reason. When gGUIMixcore is null at this point, the page runs without
    // following the setting.
    if (gGUIMixcore != nullptr)
        mSideChainObserver = std::make_unique<GUI_SettingCallback>(
            &gGUIMixcore->mSideChainSection, [this] { OnSideChainSetting(); });
}

// The vectors hold plain pointers, so clearing them forgets the panes and deletes none. Resetting
// the observer here ends its callbacks into the page before the destruction of the members begins.
GUIPage_Inputs::~GUIPage_Inputs()
{
    mSoftwareInsertInButtons.clear();
    mSoftwareInsertAssignButtons.clear();
    mSoftwareInsertDisplays.clear();
    mHardwareInsertPanes.clear();
    mSideChainObserver.reset();
}

// The page keeps no record of the image. A caller that must show, hide or move it later has to
// store the returned pointer, as BuildRootPanes does for mOptionsLabel.
GUI_ImagePane* GUIPage_Inputs::AddImage(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                        int32_t inImage)
{
    return new GUI_ImagePane(this, inParent, inAt, inSize, inImage);
}

// Makes the edit binding of a control on first use and returns the same one afterwards. The switch
// counts at that first call alone: a later call with another inSwitch still gets the binding
// already made. The control number indexes the array unchecked, so it must be from 0 to
// cNumberStripIntControlTypes - 1.
GUI_StripControlEditInterface* GUIPage_Inputs::EditInterface(int32_t inControl, int32_t inSwitch)
{
    GUI_StripControlEditInterface*& slot = mEditInterfaces[inControl];
    if (slot != nullptr)
        return slot;
    // The order of the tests matters. Delay time comes with a switch number (10), so testing
    // inSwitch first would give it the plain switched binding instead of the scaled one. Control
    // 29 with switch 13 falls through to the switched binding, and control 1 with -1 reaches the
    // plain one.
    if (inControl == eExtIntControlType_DelayTime)
        slot = Own<GUI_ScaledStripControlEditInterface>(inControl, inSwitch);
    else if (inControl >= cFirstAuxLevel && inControl <= cLastAuxLevel)
        slot = Own<GUI_NamedStripControlEditInterface>(inControl, inSwitch);
    else if (inSwitch >= 0)
        slot = Own<GUI_SwitchedStripControlEditInterface>(inControl, inSwitch);
    else
        slot = Own<GUI_StripControlEditInterface>(inControl);
    return slot;
}

// Works like EditInterface, with one rotary binding for each control number and the switch fixed
// by the first call. A control's entry and its rotary thus have separate bindings that address the
// same control.
GUI_PlainStripRotaryControlInterface* GUIPage_Inputs::RotaryInterface(int32_t inControl,
                                                                      int32_t inSwitch)
{
    GUI_PlainStripRotaryControlInterface*& slot = mRotaryInterfaces[inControl];
    if (slot != nullptr)
        return slot;
    // Own creates each binding under its exact type, and the shared pointer keeps that type's
    // deleter even when stored as shared_ptr<void>. Deleting through the base pointer in the array
    // would be undefined, as the interfaces have no virtual destructor.
    if (inSwitch >= 0)
        slot = Own<GUI_StripRotaryControlInterface>(inControl, inSwitch);
    else
        slot = Own<GUI_PlainStripRotaryControlInterface>(inControl);
    return slot;
}

// The sign of inScale picks the kind of entry: negative gives the mode-dependent decimal one
// (delay time passes -1), positive a decimal one with that scale (control 0 passes 10), and zero
// the plain numeric one (control 29). Aux levels take the name-and-value entry whatever the scale.
GUI_NumericTextEntry* GUIPage_Inputs::AddEntry(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                               int32_t inControl, int32_t inSwitch, int32_t inScale,
                                               int32_t inBackground, bool inAlternativeMargins)
{
    GUI_StripControlEditInterface* edit = EditInterface(inControl, inSwitch);
    const GUI_TextMargins margins = inAlternativeMargins ? cAlternativeMargins : cStandardMargins;
    GUI_NumericTextEntry* entry = nullptr;
    // The downcast holds because EditInterface makes a named binding for this same range, provided
    // that eExtIntControlType_DelayTime, which it tests first, stays outside it. Changing the
    // range in one place and not the other would make the cast invalid.
    if (inControl >= cFirstAuxLevel && inControl <= cLastAuxLevel)
        entry = new GUI_NameValueTextEntry(
            this, inParent, inAt, inSize, static_cast<GUI_NamedStripControlEditInterface*>(edit),
            cEntryFont, cNameFont, cEntryColour, inBackground, margins, 1, 10);
    else if (inScale < 0)
        entry = new GUI_ModeDecimalTextEntry(this, inParent, inAt, inSize, edit, cEntryFont,
                                             cEntryColour, inBackground, margins, 1);
    else if (inScale > 0)
        entry = new GUI_DecimalTextEntry(this, inParent, inAt, inSize, edit, cEntryFont,
                                         cEntryColour, inBackground, margins, 1, inScale);
    else
        entry = new GUI_NumericTextEntry(this, inParent, inAt, inSize, edit, cEntryFont,
                                         cEntryColour, inBackground, margins, 1, cEntryHighlight);
    // One entry is remembered for each control number, so a second entry for the same control
    // would replace the first here. AddRotary reads this slot for aux levels.
    mNumericTextEntryPanes[inControl] = entry;
    return entry;
}

// For an aux level, AddEntry must already have run for the same control, because the rotary is
// given the entry found in mNumericTextEntryPanes. In the opposite order it would be handed a null
// pointer. Other controls have no such dependency, though the builders here keep the same order.
GUI_RotaryPane* GUIPage_Inputs::AddRotary(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                                          int32_t inPositions, int32_t inControl, int32_t inSwitch,
                                          bool inFlag)
{
    GUI_PlainStripRotaryControlInterface* rotary = RotaryInterface(inControl, inSwitch);
    GUI_RotaryPane* pane = nullptr;
    if (inControl >= cFirstAuxLevel && inControl <= cLastAuxLevel)
        pane = new GUI_RotaryPropertyPane(this, inParent, inAt, inBitmap,
                                          static_cast<uint16_t>(inPositions), rotary,
                                          mNumericTextEntryPanes[inControl], inFlag);
    else
        pane = new GUI_RotaryPane(this, inParent, inAt, inBitmap,
                                  static_cast<uint16_t>(inPositions), rotary, inFlag);
    mACSRotaryPanes[inControl] = pane;
    return pane;
}

GUI_ActionButton* GUIPage_Inputs::AddBoolButton(GUI_Pane* inParent, Plt_Point inAt,
                                                int32_t inBitmap, int32_t inControl,
                                                GUI_ButtonAction* inAction, int32_t inStatesPerRow)
{
    // Without an action of its own, the button gets the standard one for its control number. A
    // caller that passes a negative inControl should therefore pass an action as well.
    if (inAction == nullptr)
        inAction = new GUI_StripBoolControlAction(inControl, 0);
    auto* button =
        new GUI_ActionButton(this, inParent, inAt, inBitmap, inAction, inStatesPerRow, false);
    // A negative number means that the button stands for no strip control; it is left out of the
    // array, which it would index out of bounds.
    if (inControl >= 0)
        mACSBoolPanes[inControl] = button;
    return button;
}

// Builds the whole page in an order that later steps rely on: base class, root, panes, graph and
// side-chain choice, then the refresh. If the base class fails, its -1 is passed on before any
// pane exists.
int32_t GUIPage_Inputs::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    mRoot = new GUI_InputsRootPane(this, {inCreate->rect.Width(), inCreate->rect.Height()});
    SetRootPane(mRoot);
    BuildRootPanes();
    // Every alternative is built visible: the refresh at the end picks what the target shows.
    mGraphMode = cDynamicsGraph;
    // mGraphMode was moved off its initial value cEQGraph just above, so this call is a change of
    // mode as well as a forced one.
    ShowGraph(cEQGraph, true);
    // The observer made in the constructor calls the same method; this direct call applies the
    // setting to the panes that have just been built.
    OnSideChainSetting();
    mStripsPane = new GUI_StripsPane(this, mRoot, {0, 433}, {1024, 244}, true, false, false);
    mFilingButtons[0] = new GUI_FilingButton(this, mRoot, {250, 55}, 7, DM_StripType(), 0);
    mFilingButtons[0]->SetHelpText("Click to manage the input channel presets.");
    // The link is a shared cell holding the page's address, and the page has the one lasting
    // strong reference. The callback below takes a weak reference, so once the page is gone lock()
    // returns null and the call is dropped. It must be set before the callback is registered, or
    // the weak reference would be empty from the start.
    mSelfLink = std::make_shared<GUIPage_Inputs*>(this);
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
    {
        // The core control mode says which section the surface works on; the page may go first.
        GUI_OnValueChanged(
            console->mCoreControlMode,
            [page = std::weak_ptr<GUIPage_Inputs*>(mSelfLink)](ECoreControlMode inMode)
            {
                if (const std::shared_ptr<GUIPage_Inputs*> live = page.lock())
                    (*live)->OnCoreControlMode(inMode);
            });
    }
    // Comes last because it works on the finished page; the panes made above still show all
    // alternatives at once.
    RefreshPanes();
    return 0;
}

void GUIPage_Inputs::BuildRootPanes()
{
    // This pane spans the width of the upper part and is created before its siblings. Its pointer
    // is not kept, so the page has no member through which to hide or move it.
    new GUI_TargetStripMenuPane(this, mRoot, {0, 0}, {1024, 439}, true);
    mACSStripNamePane = new GUI_ACSNamePane(this, mRoot, {15, 14}, {259, 38}, cNameColour, 20, 0);
    mACSStripNamePane->SetHelpText("Double-click to edit the strip's name.");
    mPatchbayInputButton = new GUI_ACSRoutingButton(this, mRoot, {7, 56}, -1037, 0);
    mPatchbayInputButton->SetHelpText("Click to view Patchbay input assignment.");
    // The action's first flag is true for the previous strip and false for the next one, the
    // reverse of the sense of inNext in StepTarget.
    mPreviousStripButton = new GUI_TwoStateActionButton(this, mRoot, {182, 61}, -504,
                                                        new GUI_ACSStepTargetAction(true, false));
    mPreviousStripButton->SetHelpText("Click to target the previous strip.");
    mNextStripButton = new GUI_TwoStateActionButton(this, mRoot, {216, 61}, -505,
                                                    new GUI_ACSStepTargetAction(false, false));
    mNextStripButton->SetHelpText("Click to target the next strip.");

    mStripOptionsImage = AddImage(mRoot, {872, 4}, {148, 32}, -508);
    AddBoolButton(mStripOptionsImage, {9, 2}, -488, 11, new GUI_InputDirectAction);
    AddBoolButton(mStripOptionsImage, {108, 2}, -901, 26, nullptr);
    mOptionsLabel = AddImage(mStripOptionsImage, {93, 24}, {52, 7}, -870);

    // Must exist before BuildInserts runs, which takes it from the member as the parent of its
    // panes.
    mInsertsSectionPane = new GUI_TargetStripHeaderPane(this, mRoot, {872, 41}, {148, 167}, true);
    BuildInserts();
    BuildBusesAndPan();

    mInputSection = new GUI_Pane(this, mRoot, {4, 94}, {184, 341});
    BuildInputSection(mInputSection);
    mAuxSendsPane = new GUI_Pane(this, mRoot, {295, 4}, {198, 431});
    BuildAuxSends(mAuxSendsPane);
    mEQSection =
        new GUI_ACSSectionPane(this, mRoot, {502, 4}, {131, 431}, GUI_ACSSectionPane::eSection_EQ);
    BuildEQSection(mEQSection);
    // The two graphs cover nearly the same area, from {654, 15} and {651, 17}, so they are
    // alternatives: mGraphMode records which one is in front.
    mACSEQResponseGraph = new GUI_EQResponseGraph(this, mRoot, {654, 15}, {201, 188});
    mACSDynResponseGraph = new GUI_DynResponseGraph(this, mRoot, {651, 17}, {197, 191});
    mDynamicsSection = new GUI_ACSSectionPane(this, mRoot, {642, 217}, {378, 218},
                                              GUI_ACSSectionPane::eSection_Dynamics);
    BuildDynamicsSection(mDynamicsSection);

    mInputOnlyPanes = {mPreviousStripButton,
                       mNextStripButton,
                       mPatchbayInputButton,
                       mInsertsSectionPane,
                       mDirectOutPane,
                       mStripOptionsImage,
                       mACSBoolPanes[11],
                       mAuxSendsPane,
                       mPanPane,
                       mBusLabel,
                       mBusAssignPane};
}

void GUIPage_Inputs::BuildInserts()
{
    GUI_Pane* inserts = mInsertsSectionPane;
    AddImage(inserts, {53, 2}, {42, 9}, -1149);
    // The order of these pushes is relied on: 0 is the in button, 1 the assignment display and 2
    // the assign button, which GetInsertAssignButton fetches by that index.
    mHardwareInsertPanes.push_back(
        AddBoolButton(inserts, {17, 21}, -902, 25, new GUI_ACSHWInsertAction(0)));
    auto* hardware = new GUI_HWInsertButton(this, inserts, {48, 15}, -570, 0);
    hardware->SetHelpText("Click to view this hardware insert assignment in the Patchbay.");
    mHardwareInsertPanes.push_back(hardware);
    auto* assign = new GUI_ActionButton(this, inserts, {124, 15}, -571,
                                        new GUI_HWInsertPopupAction(true, 0), 1, false);
    assign->SetHelpText("Click to assign a hardware insert.");
    mHardwareInsertPanes.push_back(assign);
    // Inserts are counted from 1 here, as the help texts show them. The display and the popup
    // action take that number, while GUI_ACSInsertAction and the positions in the three vectors
    // start at 0. Insert 3, for example, is passed to the in button's action as 2 and lies at
    // index 2.
    for (int32_t n = 1; n <= cNumberSWInserts; ++n)
    {
        // Rows are 28 apart below the hardware row: the first is at 49, the second at 77, the
        // third at 105.
        const int32_t y = 49 + 28 * (n - 1);
        mSoftwareInsertInButtons.push_back(new GUI_ActionButton(
            this, inserts, {17, y + 4}, -904, new GUI_ACSInsertAction(0, n - 1), 2, false));
        auto* display = new GUI_SWInsertButton(this, inserts, {48, y}, -570, 0, n);
        Cmn_String help = "Click to view the plug-in assigned to Insert ";
        help += n;
        help += " in the Plug-Ins page.";
        display->SetHelpText(help);
        mSoftwareInsertDisplays.push_back(display);
        auto* plugIn = new GUI_ActionButton(this, inserts, {124, y}, -571,
                                            new GUI_SWInsertPopupAction(true, 0, n), 1, false);
        Cmn_String assignHelp = "Click to assign a plug-in to Insert ";
        assignHelp += n;
        assignHelp += ".";
        plugIn->SetHelpText(assignHelp);
        mSoftwareInsertAssignButtons.push_back(plugIn);
    }
    // All five radio buttons share this one binding, which the page owns through Own. Each button
    // differs in the value it stands for.
    auto* position = Own<GUI_InsertPositionInterface>();
    // Value 0 sits at 39, between the hardware row and the first plug-in row at 49. From value 1
    // on, each lies 7 above the next row's place: 70 before 77, 98 before 105. Changing the row
    // spacing means changing these numbers too.
    const int32_t positionY[] = {39, 70, 98, 126, 154};
    for (int32_t value = 0; value < 5; ++value)
        mHWInsertPositionButtons[value] = new GUI_RadioButton(
            this, inserts, {1, positionY[value]}, {12, 12}, value, position, nullptr, -567, 0);
}

void GUIPage_Inputs::BuildBusesAndPan()
{
    mPanPane = new GUI_Pane(this, mRoot, {192, 350}, {94, 85});
    // The three captions overlap around the middle of the 94-wide pane: 25 + 46 / 2 = 48, 19 + 57
    // / 2 = 47.5 and 36 + 21 / 2 = 46.5. They are alternatives, and one at a time can be read.
    mPanLabels = {AddImage(mPanPane, {25, 5}, {46, 10}, -548),
                  AddImage(mPanPane, {19, 5}, {57, 10}, -549),
                  AddImage(mPanPane, {36, 5}, {21, 10}, -574)};
    AddEntry(mPanPane, {1, 44}, {44, 39}, 1, -1, 0, -553, false);
    AddRotary(mPanPane, {3, 25}, -573, 15, 1, -1, false);
    AddEntry(mPanPane, {49, 44}, {44, 39}, 2, -1, 0, -553, false);
    AddRotary(mPanPane, {51, 25}, -579, 15, 2, -1, false);

    mBusLabel = AddImage(mRoot, {208, 98}, {62, 12}, -497);
    mBusAssignPane = new GUI_Pane(this, mRoot, {203, 118}, {75, 29});
    AddBoolButton(mBusAssignPane, {0, 0}, -496, 91, new GUI_StripBoolControlOrConsoleAction(true));
    mACSBoolLabels[91] = AddImage(mBusAssignPane, {8, 23}, {15, 6}, -498);
    AddBoolButton(mBusAssignPane, {41, 0}, -496, 92,
                  new GUI_StripBoolControlOrConsoleAction(false));
    mACSBoolLabels[92] = AddImage(mBusAssignPane, {38, 23}, {37, 6}, -499);
    mGroupBusPane = AddImage(mRoot, {192, 155}, {94, 123}, -500);
    // Two columns, filled row by row. Bus 5 falls in column 5 % 2 = 1 and row 5 / 2 = 2, which
    // places it at {11 + 41, 23 * 2} = {52, 46}.
    for (int32_t bus = 0; bus < 8; ++bus)
        mGroupBusButtons[bus] =
            new GUI_ActionButton(this, mGroupBusPane, {11 + 41 * (bus % 2), 23 * (bus / 2)}, -906,
                                 new GUI_ACSBusAssignAction(bus), 3, false);
    mNoGroupsLabel = AddImage(mRoot, {210, 271}, {58, 7}, -940);
    // Buttons A and B are placed at the same point and differ in image and action, so showing both
    // would stack one on the other.
    mBusButtonA =
        new GUI_ActionButton(this, mRoot, {224, 249}, -906, new GUI_GroupAssignAction, 3, false);
    mBusButtonB =
        new GUI_ActionButton(this, mRoot, {224, 249}, -496, new GUI_ACSVarGroupsAction, 2, false);
    // Placed after the group buses, the label and both bus buttons are built; further up, their
    // members would still be null.
    ShowBusesOfConfiguration();

    mDirectOutPane = new GUI_Pane(this, mRoot, {192, 287}, {94, 58});
    AddImage(mDirectOutPane, {15, 4}, {65, 10}, -503);
    mDirectOutButton = new GUI_DirectOutButton(this, mDirectOutPane, {2, 24}, -502, 0);
    mDirectOutButton->SetHelpText("Click to view this direct out assignment in the Patchbay.");
    AddBoolButton(mDirectOutPane, {61, 29}, -904, 143, nullptr);
}

void GUIPage_Inputs::BuildInputSection(GUI_Pane* inSection)
{
    GUI_Pane* label = AddImage(inSection, {73, 4}, {36, 11}, -485);
    GUI_Pane* scale = AddImage(inSection, {70, 31}, {21, 239}, -554);
    GUI_Pane* faderEntry = AddEntry(inSection, {50, 275}, {46, 22}, 0, -1, 10, -716, false);
    mInputSectionFader = new GUI_TargetStripFader(this, inSection, {62, 26}, {29, 253}, 0);
    AddBoolButton(inSection, {6, 307}, -486, 5, new GUI_StripHoldBoolAction(0));
    AddBoolButton(inSection, {56, 307}, -487, 3, new GUI_TargetStripMuteAction(0));
    // Controls 3 and 4 share one button, so looking up either number in mACSBoolPanes finds the
    // same pane. The line must follow the one that builds the button for 3.
    mACSBoolPanes[4] = mACSBoolPanes[3];
    // Both backgrounds start at the same corner. The wide one is 18 wider (38 against 20), which
    // is the distance between the two meters below (23 - 5), so it suits a pair and the narrow one
    // a single meter.
    mWideMeterBackground = AddImage(inSection, {20, 23}, {38, 247}, -566);
    mNarrowMeterBackground = AddImage(inSection, {20, 23}, {20, 247}, -565);
    const GUI_MeterImages meter = InputMeterImages(557, 556, 800, {1, 2});
    for (int32_t side = 0; side < 2; ++side)
    {
        auto* source = new GUI_StripMeterImageSource(DM_StripType(), side, meter, meter);
        // mMeterSources takes ownership of the source; mInputMeterSources and the meter hold plain
        // pointers to it.
        mMeterSources.emplace_back(source);
        mInputMeterSources[side] = source;
        mInputSectionMeters[side] = new GUI_StripLEDMeter(this, inSection, {side == 0 ? 5 : 23, 23},
                                                          GUI_MeterScale::Strip(), 0);
        mInputSectionMeters[side]->SetSource(source);
    }
    mInputOnlyPanes.insert(mInputOnlyPanes.end(), {label, scale, faderEntry, mInputSectionFader,
                                                   mACSBoolPanes[5], mACSBoolPanes[3]});

    // The microphone and digital options occupy the same rectangle, so they are alternatives and
    // need to be shown one at a time.
    mMicOptionsPane = new GUI_Pane(this, inSection, {104, 2}, {80, 76});
    mDigitalOptionsPane = new GUI_Pane(this, inSection, {104, 2}, {80, 76});
    mDigitalLock = new GUI_DigitalLockPane(this, mDigitalOptionsPane, {55, 4});
    AddImage(mDigitalOptionsPane, {26, 7}, {24, 6}, -998);
    mDigitalSRCDefeated = new GUI_ActionButton(this, mDigitalOptionsPane, {45, 26}, -914,
                                               new GUI_SRCDefeatAction, 2, false);
    mDigitalModeLabel = AddImage(mDigitalOptionsPane, {1, 33}, {38, 6}, -1000);
    mDigitalModeADATNotAES = new GUI_ActionButton(this, mDigitalOptionsPane, {45, 51}, -488,
                                                  new GUI_DigitalModeAction, 2, false);
    mDigitalModeStateLabel = AddImage(mDigitalOptionsPane, {0, 58}, {39, 6}, -999);
    // One action class serves both switches: false selects the phantom power and true, further
    // down, the pad.
    mPhantomPowerEnabled = new GUI_ActionButton(this, mMicOptionsPane, {45, 26}, -914,
                                                new GUI_StageInputSwitchAction(false), 2, false);
    AddImage(mMicOptionsPane, {22, 33}, {17, 6}, -494);
    m20dBPadEnabled = new GUI_ActionButton(this, mMicOptionsPane, {45, 51}, -488,
                                           new GUI_StageInputSwitchAction(true), 2, false);
    AddImage(mMicOptionsPane, {21, 58}, {18, 6}, -491);
    mInputOnlyPanes.push_back(AddBoolButton(inSection, {7, 276}, -718, 9, nullptr));

    mGainPane = new GUI_Pane(this, inSection, {97, 71}, {87, 138});
    AddBoolButton(mGainPane, {52, 7}, -900, 12, new GUI_InputStripMomentaryAction);
    mACSBoolLabels[12] = AddImage(mGainPane, {17, 14}, {29, 6}, -493);
    auto* body = new GUI_Pane(this, mGainPane, {1, 31}, {87, 107});
    AddImage(body, {3, 4}, {26, 10}, -520);
    mRightGainPane = new GUI_Pane(this, body, {-1, 20}, {87, 87});
    // Mode 1 sits directly in the body and mode 0 in mRightGainPane, so hiding that pane removes
    // the mode 0 pair alone. Its offset {-1, 20} lines the pairs up: the mode 0 entry lands at {2,
    // 83} in the body, 49 below the other at {2, 34}, and the knobs at {46, 66} and {46, 17} are
    // 49 apart too.
    for (int32_t mode : {0, 1})
    {
        auto* edit = Own<GUI_InputGainEditInterface>(mode);
        auto* rotary = Own<GUI_InputGainRotaryInterface>(mode);
        GUI_Pane* parent = mode == 0 ? mRightGainPane : body;
        const Plt_Point entryAt = mode == 0 ? Plt_Point{3, 63} : Plt_Point{2, 34};
        auto* entry =
            new GUI_DecimalTextEntry(this, parent, entryAt, cEntrySize, edit, cEntryFont,
                                     cEntryColour, cEntryBackground, cStandardMargins, 1, 10);
        auto* knob =
            new GUI_RotaryPane(this, parent, mode == 0 ? Plt_Point{47, 46} : Plt_Point{46, 17},
                               mode == 0 ? -576 : -517, mode == 0 ? 15 : 16, rotary, false);
        (mode == 0 ? mACSInputGainRightTextEntry : mACSInputGainTextEntry) = entry;
        (mode == 0 ? mACSInputGainRightRotary : mACSInputGainRotary) = knob;
    }
    mInputOnlyPanes.push_back(mGainPane);

    mDelayPane = new GUI_Pane(this, inSection, {99, 211}, {85, 65});
    AddImage(mDelayPane, {3, 3}, {72, 11}, -519);
    // The entry is recorded twice: here under its switch number, 10, and by AddEntry under its own
    // control number. It can thus be reached from either control; the rotary below is stored in
    // the same way.
    mSwitchedEntryPanes[10] =
        AddEntry(mDelayPane, {1, 33}, cEntrySize, eExtIntControlType_DelayTime, 10, -1,
                 cEntryBackground, false);
    mSwitchedRotaryPanes[10] =
        AddRotary(mDelayPane, {45, 16}, -517, 16, eExtIntControlType_DelayTime, 10, false);
    AddBoolButton(mDelayPane, {53, 44}, -518, 10, nullptr);
    mInputOnlyPanes.push_back(mDelayPane);

    mHPFPane = new GUI_Pane(this, inSection, {99, 278}, {85, 63});
    AddImage(mHPFPane, {2, 3}, {75, 9}, -516);
    // Control 29 depends on switch 13, so both panes are also filed under 13. The scale of 0
    // selects the plain numeric entry, unlike the delay's -1.
    mSwitchedEntryPanes[13] =
        AddEntry(mHPFPane, {1, 30}, cEntrySize, 29, 13, 0, cEntryBackground, false);
    mSwitchedRotaryPanes[13] = AddRotary(mHPFPane, {45, 13}, -517, 16, 29, 13, false);
    AddBoolButton(mHPFPane, {53, 41}, -518, 13, nullptr);
}

// A negative number asks for the hardware insert; otherwise inInsert counts the plug-in inserts
// from 0, so 0 gives Insert 1. The casts hold because BuildInserts puts GUI_ActionButton objects
// in these places. Calling it before the inserts are built, or with too large a number, makes at()
// throw.
GUI_ActionButton* GUIPage_Inputs::GetInsertAssignButton(int32_t inInsert) const
{
    if (inInsert < 0)
        return static_cast<GUI_ActionButton*>(mHardwareInsertPanes.at(2));
    return static_cast<GUI_ActionButton*>(mSoftwareInsertAssignButtons.at(inInsert));
}

// Finds a pane by comparing the name with a table filled from the members at each call, so it
// returns their current pointers. A null result means an unknown name or a pane not yet built.
// inName itself must not be null, since strcmp reads it. Some names are aliases for array
// elements: aux groups count from 1 (mAuxGroup1 is element 0), pan labels from 0.
GUI_Pane* GUIPage_Inputs::GetNamedPane(const char* inName) const
{
    const std::pair<const char*, GUI_Pane*> panes[] = {
        {"mACSStripNamePane", mACSStripNamePane},
        {"mPatchbayInputButton", mPatchbayInputButton},
        {"mInsertsSectionPane", mInsertsSectionPane},
        {"mPanPane", mPanPane},
        {"mBusAssignPane", mBusAssignPane},
        {"mGroupBusPane", mGroupBusPane},
        {"mNoGroupsLabel", mNoGroupsLabel},
        {"mBusButtonA", mBusButtonA},
        {"mBusButtonB", mBusButtonB},
        {"mDirectOutPane", mDirectOutPane},
        {"mInputSection", mInputSection},
        {"mAuxSendsPane", mAuxSendsPane},
        {"mEQSection", mEQSection},
        {"mDynamicsSection", mDynamicsSection},
        {"mCompLimPane", mCompLimPane},
        {"mHPFPane", mHPFPane},
        {"mDelayPane", mDelayPane},
        {"mGainPane", mGainPane},
        {"mRightGainPane", mRightGainPane},
        {"mMicOptionsPane", mMicOptionsPane},
        {"mDigitalOptionsPane", mDigitalOptionsPane},
        {"mWideMeterBackground", mWideMeterBackground},
        {"mNarrowMeterBackground", mNarrowMeterBackground},
        {"mSideChainCompLimSectionPane", mSideChainCompLimSectionPane},
        {"mSideChainExpGateSectionPane", mSideChainExpGateSectionPane},
        {"mACSInputGainRotary", mACSInputGainRotary},
        {"mACSInputGainTextEntry", mACSInputGainTextEntry},
        {"mAuxGroup1", mAuxGroupPanes[0]},
        {"mAuxGroup2", mAuxGroupPanes[1]},
        {"mAuxGroup3", mAuxGroupPanes[2]},
        {"mPanLabel0", mPanLabels[0]},
        {"mPanLabel1", mPanLabels[1]},
        {"mPanLabel2", mPanLabels[2]},
    };
    for (const auto& [name, pane] : panes)
        if (std::strcmp(name, inName) == 0)
            return pane;
    return nullptr;
}
