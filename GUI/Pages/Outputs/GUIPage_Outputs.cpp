// The Outputs page's construction: the header, the fader section with its meters, delay, limiter
// and bus buttons, the pan and direct-out panes, the inserts, the mix area with its twelve matrix
// columns and the matrix mix pane, the members panel, the graphic-EQ area with its tabs, and the
// strips overview.
#include "GUI/Pages/Outputs/GUIPage_Outputs.h"

#include "GUI/Client/GUI_MembersOfInterfaces.h"
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/Outputs/GUI_OutputMixMenuAction.h"
#include "GUI/Pages/Outputs/GUI_OutputsPanes.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/ACS/GUI_ACSInsertsSection.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DirectOutButton.h"
#include "GUI/Strips/GUI_GEQPanes.h"
#include "GUI/Strips/GUI_MeterScale.h"
#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Strips/GUI_RoutingPopup.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Strips/GUI_TargetStripPanes.h"
#include "GUI/Strips/GUI_ZKLEDs.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "GUI/Toolkit/Tables/GUI_TextListTable.h"

namespace
{
constexpr Plt_Colour cOutputNameColour = 0xFEC997;
constexpr Plt_Colour cOutputEntryColour = 0xFDE3BB;
constexpr int32_t cOutputEntryFont = 862;
constexpr GUI_TextMargins cOutputEntryMargins{2, 0, 2, 0};
constexpr GUI_TextMargins cFaderLevelMargins{2, 4, 2, 2};
constexpr Plt_Colour cSourcePopupColour = 0xF3F3F3;
// The members list's scroll pane is 360 pixels high, so 18 rows of this height fit.
constexpr int32_t cMembersRowHeight = 20;
constexpr int32_t cScrollBarWidth = 22;

// Fetches the three bitmaps of a meter by their ids. The fader section's two meters and the twelve
// matrix meters all take their images from here and differ just in the ids; the closing 1, 2 and 3
// are common to them.
GUI_MeterImages OutputMeterImages(int32_t inBackground, int32_t inLEDs, int32_t inClip)
{
    return {gBitmapMap.GetBitmap(inBackground),
            gBitmapMap.GetBitmap(inLEDs),
            gBitmapMap.GetBitmap(inClip),
            1,
            2,
            3};
}

// The horizontal offset of matrix column i: 58 pixels apart, with 22 more after column 7.
int32_t MatrixColumnOffset(int32_t inColumn)
{
    // Columns count from 0: column 7 lies at 406, column 8 at 464 + 22 = 486 and column 11 at 638
    // + 22 = 660. The step from 7 to 8 is therefore 80 pixels instead of 58.
    return 58 * inColumn + (inColumn >= 8 ? 22 : 0);
}
} // namespace

// Prepares the background and the setting observers; the panes themselves are built later, in
// OnCreate. Without gGUIMixcore the page has its background but no observers, so changes of these
// settings do not reach it through them.
GUIPage_Outputs::GUIPage_Outputs()
{
    SetBackgroundBitmapID(cBackgroundBitmap);
    if (gGUIMixcore == nullptr)
        return;
    // The callbacks of all three observers capture the bare page pointer, so no observer may
    // outlive the page. The destructor sees to that.
    mTabObserver = std::make_unique<GUI_SettingCallback>(&gGUIMixcore->mGraphicEQOrMixerTab,
                                                         [this] { OnTabSetting(); });
    mZKLEDObserver = std::make_unique<GUI_SettingCallback>(&gGUIMixcore->mPersonalMonitorStatus,
                                                           [this] { OnZKLEDSetting(); });
    mMatrixMixObserver = std::make_unique<GUI_SettingCallback>(&gGUIMixcore->mOutputPageFlag,
                                                               [this] { OnMatrixMixSetting(); });
}

// Drops the observers in the body, while the page's other members still exist. Left to the
// automatic destruction, a callback could reach a page that is already partly taken down.
GUIPage_Outputs::~GUIPage_Outputs()
{
    mTabObserver.reset();
    mZKLEDObserver.reset();
    mMatrixMixObserver.reset();
}

// Builds the pane tree from the root downwards. The order matters: the builders hang their panes
// on mRoot, and BuildMixArea needs the editor area pane that BuildHeader makes. RefreshPanes comes
// last, when the panes of every section exist.
int32_t GUIPage_Outputs::OnCreate(const Plt_CreateStruct* inCreate)
{
    // A result of -1 tells the window system that creation failed; nothing of the page has been
    // built at that point.
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    // The shared object holds a copy of the page's address, not the page: releasing the last
    // reference does not delete the page.
    mSelfLink = std::make_shared<GUIPage_Outputs*>(this);
    mRoot = new GUI_OutputsRootPane(this, {inCreate->rect.Width(), inCreate->rect.Height()});
    SetRootPane(mRoot);
    BuildHeader();
    BuildPanAndDirectOut();
    BuildFaderSection();
    // Hung on the root rather than on the fader section, though it lies partly over it: it covers
    // x 110 to 286 and y 99 to 278. The delay pane starts below it, at y 94 + 193 = 287.
    mInsertsSectionPane =
        new GUI_ACSInsertsSection(this, mRoot, {110, 99}, {176, 179}, mControls, 1);
    BuildMixArea();
    BuildMembersPanel();
    BuildGEQArea();
    mStripsPane = new GUI_StripsPane(this, mRoot, {0, 433}, {1024, 244}, false, true, false);
    RefreshPanes();
    return 0;
}

// Builds the strip's name, its routing button and the two stepping buttons. It also creates the
// editor area pane, on which BuildMixArea later hangs its contents.
void GUIPage_Outputs::BuildHeader()
{
    // Covers the full width of the page's upper part and is made before the panes that lie in the
    // same area. The page keeps no pointer to it.
    new GUI_TargetStripMenuPane(this, mRoot, {0, 0}, {1024, 439}, false);
    // Reaches from x 295 to 1021. The graphic-EQ area starts at the same point but ends at 813,
    // which leaves room for the members panel at 816.
    mEditorAreaPane = new GUI_ImagePane(this, mRoot, {295, 25}, {726, 410}, -722);
    mACSStripNamePane =
        new GUI_ACSNamePane(this, mRoot, {15, 14}, {259, 38}, cOutputNameColour, 20, 1);
    mACSStripNamePane->SetHelpText("Double-click to edit the strip's name.");
    mPatchbayOutputButton = new GUI_ACSRoutingButton(this, mRoot, {7, 56}, -563, 1);
    mPatchbayOutputButton->SetHelpText("Click to view Patchbay output assignment.");
    // The two stepping buttons share one action class; its first argument gives the direction,
    // true for the previous strip and false for the next.
    mPreviousStripButton = new GUI_TwoStateActionButton(this, mRoot, {216, 61}, -504,
                                                        new GUI_ACSStepTargetAction(true, true));
    mPreviousStripButton->SetHelpText("Click to target the previous strip.");
    mNextStripButton = new GUI_TwoStateActionButton(this, mRoot, {250, 61}, -505,
                                                    new GUI_ACSStepTargetAction(false, true));
    mNextStripButton->SetHelpText("Click to target the next strip.");
}

void GUIPage_Outputs::BuildPanAndDirectOut()
{
    mPanPane = new GUI_Pane(this, mRoot, {192, 350}, {94, 85});
    // These three images overlap in one line (x 25 to 71, 19 to 76 and 36 to 57, all at y 5), so
    // they are alternatives for one place and are not meant to be seen together.
    mPanLabels = {mControls.AddImage(mPanPane, {25, 5}, {46, 10}, -548),
                  mControls.AddImage(mPanPane, {19, 5}, {57, 10}, -549),
                  mControls.AddImage(mPanPane, {36, 5}, {21, 10}, -574)};
    // Makes the same entry and rotary twice, for balance on the left and width on the right. The
    // entries cover x 1 to 45 and 49 to 93 of the 94-pixel pane. Neither control has a switch,
    // hence cNoSwitch, unlike the delay and the limiter.
    for (int32_t control : {eExtIntControlType_MainPanBalance, eExtIntControlType_MainPanWidth})
    {
        const int32_t x = control == eExtIntControlType_MainPanBalance ? 1 : 49;
        mControls.AddEntry(mPanPane, {x, 44}, {44, 39}, control, GUI_ACSControls::cNoSwitch,
                           GUI_ACSControls::cPlainScale, -553, false);
        mControls.AddRotary(mPanPane, {x + 2, 25},
                            control == eExtIntControlType_MainPanBalance ? -573 : -579, 15, control,
                            GUI_ACSControls::cNoSwitch, false);
    }

    // Ends at y 287 + 58 = 345, just above the pan pane at 350, and has the same left edge and
    // width.
    mDirectOutPane = new GUI_Pane(this, mRoot, {192, 287}, {94, 58});
    mControls.AddImage(mDirectOutPane, {15, 4}, {65, 10}, -503);
    auto* directOut = new GUI_DirectOutButton(this, mDirectOutPane, {2, 24}, -502, 1);
    directOut->SetHelpText("Click to view this direct out assignment in the Patchbay.");
    mControls.AddBoolButton(mDirectOutPane, {61, 29}, -904, eBoolControlType_DirectOutIn, nullptr);
}

// Builds everything that belongs to the strip's level: scale, fader, meters, solo and mute, phase,
// delay, limiter and bus buttons. Positions are relative to the section, so its left and top, 4
// and 94, must be added to compare them with panes on the root.
void GUIPage_Outputs::BuildFaderSection()
{
    auto* section = new GUI_Pane(this, mRoot, {4, 94}, {184, 341});
    mFaderSectionLabel = mControls.AddImage(section, {28, 4}, {41, 11}, -706);
    mFaderScale = mControls.AddImage(section, {70, 31}, {21, 239}, -554);
    mControls.AddEntry(section, {50, 275}, {46, 22}, eExtIntControlType_Fader,
                       GUI_ACSControls::cNoSwitch, 10, -716, cFaderLevelMargins);
    mInputSectionFader = new GUI_TargetStripFader(this, section, {62, 26}, {29, 253}, 1);
    // The solo and mute images lie side by side under the two buttons: the first ends at x 13 + 37
    // = 50, where the second begins.
    mSoloStrip = mControls.AddImage(section, {13, 332}, {37, 6}, -851);
    mMuteStrip = mControls.AddImage(section, {50, 332}, {37, 6}, -852);
    mControls.AddBoolButton(section, {6, 307}, -486, eBoolControlType_Solo,
                            new GUI_StripHoldBoolAction(1));
    GUI_Pane* mute = mControls.AddBoolButton(section, {56, 307}, -487, eBoolControlType_Mute,
                                             new GUI_TargetStripMuteAction(1));
    // One button answers for both mute states.
    mControls.SetBoolPane(eBoolControlType_ExplicitMute, mute);
    // The wide and the narrow scale start at the same point with the same height and differ in
    // width, 38 against 20. They are alternatives, one for each meter layout, so moving one means
    // moving the other.
    mWideMeterScale = mControls.AddImage(section, {20, 23}, {38, 247}, -566);
    mNarrowMeterScale = mControls.AddImage(section, {20, 23}, {20, 247}, -565);
    const GUI_MeterImages meter = OutputMeterImages(557, 556, 800);
    // The source is created with a default strip type, so construction does not tie the meter to a
    // strip. The 0 here and the 1 of the right meter's source tell the two channels apart.
    mInputSectionLeftMeter_IF =
        std::make_unique<GUI_StripMeterImageSource>(DM_StripType(), 0, meter, meter);
    mInputSectionLeftMeter =
        new GUI_StripLEDMeter(this, section, {5, 23}, GUI_MeterScale::Strip(), 0);
    // The meter gets a bare pointer while the page keeps ownership, so the source must not be
    // replaced or released while the meter still uses it. The same holds for the right meter and
    // the matrix meters.
    mInputSectionLeftMeter->SetSource(mInputSectionLeftMeter_IF.get());
    mInputSectionRightMeter_IF =
        std::make_unique<GUI_StripMeterImageSource>(DM_StripType(), 1, meter, meter);
    mInputSectionRightMeter =
        new GUI_StripLEDMeter(this, section, {23, 23}, GUI_MeterScale::Strip(), 0);
    mInputSectionRightMeter->SetSource(mInputSectionRightMeter_IF.get());
    mControls.AddBoolButton(section, {7, 276}, -718, eBoolControlType_PhaseInvert, nullptr);
    // Passes the section on as parent, so the delay and limiter panes count their positions from
    // its corner too.
    BuildDelayAndLimiter(section);

    // The bus label and the bus buttons lie within the limiter pane's rectangle (x 99 to 184, y
    // 268 to 341): the label at y 272 to 284, the buttons at y 300 to 329. The two groups compete
    // for one place, so whoever shows one has to hide the other.
    mGroupBusLabel = mControls.AddImage(section, {102, 272}, {62, 12}, -497);
    mBusAssignPane = new GUI_Pane(this, section, {104, 300}, {75, 29});
    // Both bus buttons use the same bitmap and the same action class; the flag is true for the
    // left/right bus and false for the other. The small images below them tell the user which is
    // which.
    mControls.AddBoolButton(mBusAssignPane, {0, 0}, -496, eBoolControlType_LRBus,
                            new GUI_StripBoolControlOrConsoleAction(true, 1));
    mControls.AddBoolButton(mBusAssignPane, {41, 0}, -496, eBoolControlType_CMonoBus,
                            new GUI_StripBoolControlOrConsoleAction(false, 1));
    mControls.AddImage(mBusAssignPane, {8, 23}, {15, 6}, -498);
    mControls.AddImage(mBusAssignPane, {38, 23}, {37, 6}, -499);
}

// Builds two panes of the same pattern: a numeric entry, a rotary for the same value and a button
// for the in/out switch. They stand one above the other, and the limiter pane ends exactly at the
// section's right and bottom edges, 184 and 341.
void GUIPage_Outputs::BuildDelayAndLimiter(GUI_Pane* inFaderSection)
{
    mDelayPane = new GUI_Pane(this, inFaderSection, {99, 193}, {85, 70});
    mControls.AddImage(mDelayPane, {3, 4}, {34, 11}, -720);
    // The entry is made first and kept in a variable, because the AddSwitched call below needs it
    // together with the rotary that is created inside that call.
    GUI_NumericTextEntry* delay = mControls.AddEntry(
        mDelayPane, {1, 37}, {63, 22}, eExtIntControlType_DelayTime, eBoolControlType_DelayIn,
        GUI_ACSControls::cModeScale, -550, GUI_ACSControls::cAlternativeMargins);
    // Registers rotary and entry together under their switch. The same switch is also named in the
    // entry, the rotary and the button, so a different switch has to be entered in all four
    // places.
    mControls.AddSwitched(eBoolControlType_DelayIn,
                          mControls.AddRotary(mDelayPane, {45, 20}, -517, 16,
                                              eExtIntControlType_DelayTime,
                                              eBoolControlType_DelayIn, false),
                          delay);
    mControls.AddBoolButton(mDelayPane, {53, 48}, -518, eBoolControlType_DelayIn, nullptr);

    mZKLimiterPane = new GUI_Pane(this, inFaderSection, {99, 268}, {85, 73});
    mControls.AddImage(mZKLimiterPane, {3, 4}, {43, 10}, -719);
    // Follows the delay's pattern with the limiter's own value and switch, but passes 10 where the
    // delay passes cModeScale.
    GUI_NumericTextEntry* limiter = mControls.AddEntry(
        mZKLimiterPane, {1, 30}, {63, 22}, eExtIntControlType_ZKLimiterLevel,
        eBoolControlType_ZKLimiterIn, 10, -550, GUI_ACSControls::cAlternativeMargins);
    mControls.AddSwitched(eBoolControlType_ZKLimiterIn,
                          mControls.AddRotary(mZKLimiterPane, {45, 13}, -517, 16,
                                              eExtIntControlType_ZKLimiterLevel,
                                              eBoolControlType_ZKLimiterIn, false),
                          limiter);
    mControls.AddBoolButton(mZKLimiterPane, {53, 41}, -518, eBoolControlType_ZKLimiterIn, nullptr);
}

// Builds the matrix view of the editor area. The pan row must exist before the columns, which put
// their pan controls into it, and the setting is applied at the end, when the columns, the matrix
// mix pane and its button are in place.
void GUIPage_Outputs::BuildMixArea()
{
    // Fills the editor area completely from its corner, so positions in the two panes mean the
    // same point. That makes it possible to compare the children of one with those of the other
    // directly.
    mMixAreaPane = new GUI_Pane(this, mEditorAreaPane, {0, 0}, {726, 410});
    // With the pane's height of 410 the button stands at y 373.
    mMixMenuButton = new GUI_ActionButton(this, mMixAreaPane, {3, mMixAreaPane->GetHeight() - 37},
                                          -571, new GUI_OutputMixMenuAction, 1, false);
    // The pan controls get a pane of their own, so that the whole row can be handled as one. It
    // ends at y 203 + 58 = 261, right above the level rotaries at 262.
    mMatrixPanRowPane = new GUI_Pane(this, mMixAreaPane, {0, 203}, {726, 58});
    // A child of the editor area and not of the mix area, so it does not follow the mix area pane
    // when that is hidden.
    mMatrixLabelStrip = mControls.AddImage(mEditorAreaPane, {90, 374}, {312, 30}, -871);
    for (int32_t column = 0; column < cNumberMatrixColumns; ++column)
        BuildMatrixColumn(column);

    // Has the same position and size as the label strip above, so the two are alternatives for one
    // place. The LEDs and the two lockout buttons are its children, placed from its corner, and
    // they appear and disappear with it.
    mZKLockoutPane = mControls.AddImage(mMixAreaPane, {90, 374}, {312, 30}, -724);
    mZKLEDs = new GUI_ZKLEDs(this, mZKLockoutPane, {8, 9}, -795, 0);
    mControls.AddBoolButton(mZKLockoutPane, {98, 5}, -496, eBoolControlType_ZKConsoleLockout,
                            nullptr);
    mControls.AddBoolButton(mZKLockoutPane, {217, 9}, -567, eBoolControlType_ZKControllerLockout,
                            nullptr);
    BuildMatrixMixPane();
    // Lies inside the matrix mix pane's rectangle (x 489 to 723, y 3 to 404) but is a child of the
    // editor area, so it does not depend on that pane being visible.
    mMatrixMixButton = new GUI_ActionButton(this, mEditorAreaPane, {492, 377}, -487,
                                            new GUI_MatrixMixAction, 2, false);
    ApplyMatrixMixSetting();
}

// Builds one matrix column from top to bottom: source popup, meter, pan, level, send button and,
// on every second column, the stereo link. Control numbers are the first one of a kind plus the
// column, so the enumerators of each kind must follow one another without gaps, twelve of each and
// six for the links.
void GUIPage_Outputs::BuildMatrixColumn(int32_t inColumn)
{
    const int32_t d = MatrixColumnOffset(inColumn);
    const int32_t on = eBoolControlType_FirstMatrixOn + inColumn;
    mACSMatrixMeter_IF[inColumn] = std::make_unique<GUI_MasterMeterSource>(
        DM_StripType(), inColumn, OutputMeterImages(725, 726, 802));
    mACSMatrixMeter[inColumn] =
        new GUI_StripLEDMeter(this, mMixAreaPane, {25 + d, 46}, GUI_MeterScale::Strip(), 0);
    mACSMatrixMeter[inColumn]->SetSource(mACSMatrixMeter_IF[inColumn].get());
    const int32_t pan = eExtIntControlType_FirstMatrixPan + inColumn;
    // Placed in the pan row pane, so y counts from that row: 19 here is 203 + 19 = 222 in the mix
    // area. Level controls go straight into the mix area pane.
    mControls.AddEntry(mMatrixPanRowPane, {11 + d, 19}, {44, 39}, pan, on,
                       GUI_ACSControls::cPlainScale, -553, false);
    mControls.AddRotary(mMatrixPanRowPane, {13 + d, 0}, -573, 15, pan, on, false);
    const int32_t level = eExtIntControlType_FirstMatrixLevel + inColumn;
    mControls.AddEntry(mMixAreaPane, {11 + d, 281}, {44, 39}, level, on, 10, -553, false);
    mControls.AddRotary(mMixAreaPane, {13 + d, 262}, -517, 16, level, on, false);
    GUI_Pane* send = mControls.AddBoolButton(mMixAreaPane, {18 + d, 322}, -489,
                                             eBoolControlType_FirstMatrixSolo + inColumn,
                                             new GUI_MatrixSendAction(inColumn));
    // The button was added under the column's solo control and is registered under its on control
    // as well. For column 3 it thus answers for FirstMatrixSolo + 3 and FirstMatrixOn + 3.
    mControls.SetBoolPane(on, send);
    // One link button serves a pair and is made with the even column: columns 4 and 5 share link
    // 2, with the button at x 49 + 232 = 281, before column 5 begins. The wider gap after column 7
    // falls between two pairs and splits none.
    if (inColumn % 2 == 0)
        mControls.AddBoolButton(mMixAreaPane, {49 + d, 343}, -1070,
                                eBoolControlType_FirstMatrixSourcePairStereoLink + inColumn / 2,
                                nullptr);
    // Action, button and popup need each other: the button takes the action, and the popup takes
    // the button as parent. The action is therefore made first and receives its pane at the end;
    // without that last step the button would have no popup to work on.
    auto* enable = new GUI_PopupEnabledAction;
    auto* button = new GUI_ActionButton(this, mMixAreaPane, {5 + d, 21}, -1023, enable, 1, false);
    // As wide as the button but 2 pixels short of it at the top and at the bottom.
    auto* popup = new GUI_MatrixSourcePopup(this, button, {0, 2},
                                            {button->GetWidth(), button->GetHeight() - 4},
                                            cSourcePopupColour, 11, "Arial Bold", inColumn);
    enable->mPane = popup;
    // Columns are built in ascending order, so the popup at index i belongs to column i.
    mMatrixSourcePopups.push_back(popup);
}

// Builds the pane that takes the place of matrix columns 8 to 11: it starts at x 489, and column
// 8's leftmost control is at 5 + 486 = 491. Columns 0 to 7 lie to the left of it.
void GUIPage_Outputs::BuildMatrixMixPane()
{
    mMatrixMixPane = new GUI_MatrixMixPane(this, mMixAreaPane, {489, 3}, {234, 401});
    mMatrixMixPane->PropagateVisibilityFromAncestors();
    const struct
    {
        Plt_Point at;
        int32_t bitmap;
    } buttons[] = {{{23, 42}, -1069}, {{160, 42}, -1027}};
    // Each row of the table yields a button with a popup inside it, joined in the same three steps
    // as in a matrix column.
    for (const auto& [at, bitmap] : buttons)
    {
        auto* enable = new GUI_PopupEnabledAction;
        auto* button = new GUI_ActionButton(this, mMatrixMixPane, at, bitmap, enable, 1, false);
        const Plt_Point inset{2, 2};
        // Leaves a border of 2 pixels on all four sides, so 4 are taken off each dimension.
        const Plt_Size size{button->GetWidth() - 4, button->GetHeight() - 4};
        // The bitmap number doubles as the mark of the row: -1069 gets the source popup, the other
        // the pick-off popup. Changing that number in the table means changing it here as well.
        if (bitmap == -1069)
        {
            mUserSourcePopup = new GUI_UserSourcePopup(this, button, inset, size);
            enable->mPane = mUserSourcePopup;
        }
        else
        {
            mUserPickOffPopup = new GUI_UserSourcePickOffPopup(this, button, inset, size);
            enable->mPane = mUserPickOffPopup;
        }
    }
}

// Builds the panel at the right edge, with the list of members, its scroll bar and two buttons. It
// covers x 816 to 1020, a stretch that the 726-pixel editor area also reaches but the graphic-EQ
// area leaves free.
void GUIPage_Outputs::BuildMembersPanel()
{
    mMembersPanel = new GUI_ImagePane(this, mRoot, {816, 0}, {204, 441}, -711);
    // Made before the table, which receives a bare pointer to it; the page stays the owner, so the
    // model has to live as long as the table uses it.
    mMembersModel = std::make_unique<GUI_MembersOfInterfaces>();
    mFaderMixButton = new GUI_ActionButton(this, mMembersPanel, {12, 407}, -496,
                                           new GUI_FaderMixAction, 2, false);
    mFaderMixLabel = mControls.AddImage(mMembersPanel, {47, 413}, {75, 12}, -712);
    // A second way to the mix menu, with the same bitmap and action class as mMixMenuButton. No
    // pointer is kept, so GetNamedPane cannot find it.
    new GUI_ActionButton(this, mMembersPanel, {145, 402}, -571, new GUI_OutputMixMenuAction, 1,
                         false);
    auto* scroll = new GUI_ScrollPane(this, mMembersPanel, {14, 38}, {163, 360});
    // The rows are as wide as the scroll pane, 163 pixels, so the list has to scroll in the
    // vertical direction alone.
    mMembersOfList = new GUI_TextListTable(this, scroll, {0, 0}, {163, cMembersRowHeight}, 1, 1,
                                           mMembersModel.get());
    // Starts where the scroll pane ends, at x 14 + 163 = 177.
    auto* bar = new GUI_VScrollBar(this, mMembersPanel, {177, 36}, {cScrollBarWidth, 363});
    bar->AttachScrollPane(scroll);
    for (int32_t part = 1; part <= 6; ++part)
        bar->InvalidatePart(part);
}

// Builds the graphic EQ's view and, last of all, the tabs that switch between it and the mixer.
void GUIPage_Outputs::BuildGEQArea()
{
    // Has the same rectangle as the tabs made at the end of this method and ends at y 25, where
    // the graphic-EQ area begins. Moving the tabs means moving this background too.
    mTabBackground = new GUI_ImagePane(this, mRoot, {295, 4}, {518, 21}, -710);
    mGEQAreaPane = new GUI_ImagePane(this, mRoot, {295, 25}, {518, 410}, -709);
    new GUI_GEQSectionPane(this, mGEQAreaPane, {0, 0}, {518, 410});
    mGEQTitle = new GUI_ImagePane(this, mGEQAreaPane, {359, 16}, {113, 11}, -728);
    // Joined as in the matrix columns: the action exists before the popup and gets it as its pane
    // afterwards.
    auto* enable = new GUI_PopupEnabledAction;
    mGEQSelectButton = new GUI_ActionButton(this, mGEQAreaPane, {5, 33}, -715, enable, 1, false);
    mGEQSelectPopup = new GUI_GEQAssignPopup(
        this, mGEQSelectButton, {2, 2},
        {mGEQSelectButton->GetWidth() - 4, mGEQSelectButton->GetHeight() - 4}, 0);
    enable->mPane = mGEQSelectPopup;
    mGEQInButton =
        new GUI_ActionButton(this, mGEQAreaPane, {373, 40}, -488, new GUI_GEQInAction, 2, false);
    // The entry and the rotary beside it each take their own interface object from mControls, one
    // made for editing text and one for turning.
    mGEQMasterEntry = new GUI_DecimalTextEntry(
        this, mGEQAreaPane, {429, 39}, {63, 22}, mControls.Own<GUI_GEQTrimEditInterface>(),
        cOutputEntryFont, cOutputEntryColour, -550, cOutputEntryMargins, 1, 10);
    mGEQMasterRotary = new GUI_RotaryPane(this, mGEQAreaPane, {473, 22}, -576, 15,
                                          mControls.Own<GUI_GEQTrimRotaryInterface>(), false);
    mFilingButton =
        new GUI_FilingButton(this, mGEQAreaPane, {313, 31}, cGEQFilingKind, 0,
                             GUI_FilingWindowRect(eGUI_FilingWindowPlace_Outputs), -721);
    mGEQFaders = new GUI_GEQBandsPane(this, mGEQAreaPane, {0, 66}, {518, 276});
    mPanelIndicatorsPane = new GUI_Pane(this, mGEQAreaPane, {1, 336}, {502, 18});
    // Listed by bank and not by number: bank 1 uses -753 and bank 4 uses -752. Sorting the list
    // would give the banks the wrong lamps.
    const int32_t lamps[] = {-753, -754, -751, -752};
    const int32_t lampX[] = {0, 128, 257, 385};
    // Banks count from 1 and the arrays from 0, hence the bank - 1.
    for (int32_t bank = 1; bank <= 4; ++bank)
        new GUI_GEQBankIndicator(this, mPanelIndicatorsPane, {lampX[bank - 1], 0}, lamps[bank - 1],
                                 bank);
    const int32_t tabs[] = {-704, -703};
    // The tabs work directly on the setting that mTabObserver watches, so choosing a tab reaches
    // the page through OnTabSetting. Without gGUIMixcore they get no setting.
    mMixTabs = new GUI_TabListPane(
        this, mRoot, {295, 4}, {518, 21}, 2, tabs,
        gGUIMixcore != nullptr ? &gGUIMixcore->mGraphicEQOrMixerTab : nullptr, false);
}

// Finds a pane by the name of its member. The table is built anew on each call, so it holds the
// pointers as they are at that moment. A new pane can be found here once it has its own row; the
// matrix columns' panes, for instance, have none.
GUI_Pane* GUIPage_Outputs::GetNamedPane(const char* inName) const
{
    return GUI_ACSFindPane(inName, {{"mPreviousStripButton", mPreviousStripButton},
                                    {"mNextStripButton", mNextStripButton},
                                    {"mPatchbayOutputButton", mPatchbayOutputButton},
                                    {"mACSStripNamePane", mACSStripNamePane},
                                    {"mPanPane", mPanPane},
                                    {"mPanLabel0", mPanLabels[0]},
                                    {"mPanLabel1", mPanLabels[1]},
                                    {"mPanLabel2", mPanLabels[2]},
                                    {"mDirectOutPane", mDirectOutPane},
                                    {"mFaderSectionLabel", mFaderSectionLabel},
                                    {"mFaderScale", mFaderScale},
                                    {"mSoloStrip", mSoloStrip},
                                    {"mMuteStrip", mMuteStrip},
                                    {"mWideMeterScale", mWideMeterScale},
                                    {"mNarrowMeterScale", mNarrowMeterScale},
                                    {"mInputSectionFader", mInputSectionFader},
                                    {"mInputSectionLeftMeter", mInputSectionLeftMeter},
                                    {"mInputSectionRightMeter", mInputSectionRightMeter},
                                    {"mDelayPane", mDelayPane},
                                    {"mZKLimiterPane", mZKLimiterPane},
                                    {"mGroupBusLabel", mGroupBusLabel},
                                    {"mBusAssignPane", mBusAssignPane},
                                    {"mInsertsSectionPane", mInsertsSectionPane},
                                    {"mEditorAreaPane", mEditorAreaPane},
                                    {"mMixAreaPane", mMixAreaPane},
                                    {"mMatrixPanRowPane", mMatrixPanRowPane},
                                    {"mMixMenuButton", mMixMenuButton},
                                    {"mMatrixLabelStrip", mMatrixLabelStrip},
                                    {"mZKLockoutPane", mZKLockoutPane},
                                    {"mMatrixMixPane", mMatrixMixPane},
                                    {"mMatrixMixButton", mMatrixMixButton},
                                    {"mMembersPanel", mMembersPanel},
                                    {"mMembersOfList", mMembersOfList},
                                    {"mFaderMixButton", mFaderMixButton},
                                    {"mFaderMixLabel", mFaderMixLabel},
                                    {"mTabBackground", mTabBackground},
                                    {"mGEQAreaPane", mGEQAreaPane},
                                    {"mGEQTitle", mGEQTitle},
                                    {"mGEQSelectPopup", mGEQSelectPopup},
                                    {"mGEQInButton", mGEQInButton},
                                    {"mGEQMasterEntry", mGEQMasterEntry},
                                    {"mGEQMasterRotary", mGEQMasterRotary},
                                    {"mGEQFaders", mGEQFaders},
                                    {"mPanelIndicatorsPane", mPanelIndicatorsPane},
                                    {"mFilingButton", mFilingButton},
                                    {"mMixTabs", mMixTabs},
                                    {"mStripsPane", mStripsPane}});
}
