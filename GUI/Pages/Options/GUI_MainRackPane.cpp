/*
 * Shows the main rack on the devices page, with its hub cards, option cards and links, and lets
 * the user inspect or change them from popup menus. UpdateForRackType picks the picture and lays
 * the panes out; callbacks on console properties then repaint, and drawing reads the current
 * values again. A chosen menu item comes back to OnPopupText as its key text, which leads to
 * ChangeHubCard, EditOption or ApplyHardwareEnvironment. The last sends the new environment at
 * once or, when the configuration would change, keeps it in a static object until the user
 * confirms.
 */
#include "GUI/Pages/Options/GUI_MainRackPane.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Pages/Options/GUI_DSPCardList.h"
#include "GUI/Pages/Options/GUI_DeviceModules.h"
#include "GUI/Pages/Options/GUI_DevicesOptionsPane.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Vocabulary/DM_StageHub.h"
#include "Platform/GUI/Plt_DC.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int32_t cFeatureVelmar = 13;
constexpr int32_t cFeatureYarrik = 19;
constexpr int32_t cHubSlots = PBrel48Cards::kNumberCards;

// One alert serves the whole program; it is made by the first ApplyHardwareEnvironment that finds
// a console and is reused after that.
GUI_KeptAlert<GUI_Alert>& Confirmation()
{
    static GUI_KeptAlert<GUI_Alert> sAlert;
    return sAlert;
}

// The environment that waits for the confirmation. Each new request overwrites it, so the button
// sends the latest one.
CME_HWEnvironment& KeptEnvironment()
{
    static CME_HWEnvironment sEnvironment;
    return sEnvironment;
}

void SendEnvironment(const CME_HWEnvironment& inEnvironment)
{
    if (DM_SharedConsole* console = GUI_DeviceConsole())
        console->mCurrentHWEnvironment.RequestValue(inEnvironment);
}

// The confirmation of a configuration that must shrink: "Change Configuration" sends the kept
// environment.
class ConfirmationAlert : public GUI_Alert
{
public:
    // Starts with a plain "OK", which only closes; ApplyHardwareEnvironment sets the real texts
    // before it opens the alert.
    ConfirmationAlert() : GUI_Alert(3, "Alert", "", "", "OK") {}
    void OnRightButton() override
    {
        // The label decides what the button does, so this text must stay the same as the one
        // ApplyHardwareEnvironment sets.
        if (GetRightButton() == Cmn_String("Change Configuration"))
            SendEnvironment(KeptEnvironment());
        Close();
    }
    void OnLeftButton() override { Close(); }
};

// The option cards' state, decoded from three console properties. The defaults mean no card, and
// that is also the result without a console.
struct CardStatus
{
    bool mYarrikPresent = false;
    bool mYarrikWorking = false;
    uint32_t mYarrikVersion = 0;
    uint16_t mJessekVersions[2] = {};
    uint8_t mJessekLinks[2] = {};
    uint16_t mMADIVersions[2] = {};
};

CardStatus ReadCardStatus()
{
    CardStatus status;
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return status;
    const uint32_t yarrik = console->GetImageValue(console->mDaskelStatus).mValue;
    // Bits 16 to 23 hold the version and bits 0 to 3 a state. For example 0x00230002 gives version
    // 0x23, which is not zero and so means present, and state 2, which means working.
    status.mYarrikVersion = yarrik >> 16 & 0xFF;
    status.mYarrikPresent = status.mYarrikVersion != 0;
    status.mYarrikWorking = status.mYarrikPresent && (yarrik & 0xF) == 2;
    const CME_JessekStatus jessek = console->GetImageValue(console->mJessekStatus);
    // The words are split as they lie in memory: the first gives two 16-bit versions and the
    // second starts with two link bytes, index 0 being the first card. The split therefore follows
    // the machine's byte order.
    std::memcpy(status.mJessekVersions, &jessek.mWords[0], sizeof status.mJessekVersions);
    std::memcpy(status.mJessekLinks, &jessek.mWords[1], sizeof status.mJessekLinks);
    const CME_LurrenStatus madi = console->GetImageValue(console->mLurrenStatus);
    std::memcpy(status.mMADIVersions, &madi.mWords[0], sizeof status.mMADIVersions);
    return status;
}

// The high byte is the major number and the low byte the minor one, both printed in decimal:
// 0x010A becomes "1.10".
Cmn_String VersionText(const char* inLabel, uint16_t inVersion)
{
    Cmn_String text;
    text.Printf("%s%d.%d", inLabel, inVersion >> 8, inVersion & 0xFF);
    return text;
}

// Unlike the other cards' versions this one is split into half bytes: 0x23 becomes "2.3".
Cmn_String YarrikVersionText(uint32_t inVersion)
{
    Cmn_String text;
    text.Printf("Yarrik Firmware Version %d.%d", static_cast<int>(inVersion >> 4),
                static_cast<int>(inVersion & 0xF));
    return text;
}

// The suffix after the slot's letter. Only type 0 counts as empty here; a -1 gets the question
// marks, although HubCardFits accepts it.
const char* HubCardText(int32_t inType)
{
    switch (inType)
    {
    case 0:
        return "";
    case 7:
        return ": Analog Input Card";
    case 8:
        return ": Analog Output Card";
    case 9:
        return ": Analog/Digital Output Card";
    case 11:
        return ": A-Net Output Card";
    default:
        return ": ???";
    }
}

// Slots 0 to 2 take only the input card, type 7; later slots take only the output cards 8, 9 and
// 11. An empty slot, 0 or -1, is right anywhere.
bool HubCardFits(int32_t inType, int32_t inSlot)
{
    if (inType == 0 || inType == -1)
        return true;
    return inSlot < 3 ? inType == 7 : inType == 8 || inType == 9 || inType == 11;
}

// Both picture sets have the same order, so only the base differs: an output card of type 8 is
// 1101, or 1121 on the TN48. Empty and unknown types share the last picture, base + 5.
int32_t HubPicture(int32_t inRackType, int32_t inType)
{
    const int32_t base = inRackType == eFOHRackType_TN48 ? 1119 : 1099;
    switch (inType)
    {
    case 7:
        return base;
    case 8:
        return base + 2;
    case 9:
        return base + 3;
    case 11:
        return base + 4;
    default:
        return base + 5;
    }
}

// For 64, 48 and the channel text the line reads "64 input channels are currently used, only 48
// will be used". A larger new number drops the "only", and zero reads "none". The leading line
// break and dash also matter to ApplyHardwareEnvironment, which looks for them to tell one change
// from several.
std::string CountLine(int32_t inCurrent, int32_t inNew, const char* inWhat)
{
    std::string line = "\n - " + std::to_string(inCurrent) + inWhat;
    if (inNew == 0)
        line += "none";
    else
        line += (inNew < inCurrent ? "only " : "") + std::to_string(inNew);
    return line + " will be used";
}
} // namespace

// The option-card label of the FOH rack: which cards it holds, and their versions on a click.
class GUI_MainRackPane::OptionCardLabel : public GUI_Pane
{
public:
    OptionCardLabel(CGUIPage* inOwner, GUI_MainRackPane* inRack)
        : GUI_Pane(inOwner, inRack, {188, 343}, {85, 22}), mRack(inRack)
    {
    }
    void OnDraw() override
    {
        const std::string text = mRack->GetOptionCardLabel();
        Plt_DC* dc = GetDC();
        // With no card the label paints nothing, not even its frame.
        if (dc == nullptr || text.empty())
            return;
        dc->FrameRect({0, 0, GetWidth(), GetHeight()}, Plt_Brush::Solid(Plt_RGB(255, 255, 255)));
        dc->SelectFont(GUI_DevicesOptionsPane::BoldFont().Get());
        dc->SetBkMode(ePlt_BkMode_Transparent);
        dc->SetTextColor(Plt_RGB(255, 255, 255));
        Plt_Rect rect{0, 0, GetWidth(), GetHeight()};
        dc->DrawText(text, rect, cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine);
    }
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override
    {
        return ShowVersions(inFlags, inX, inY);
    }
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override
    {
        return ShowVersions(inFlags, inX, inY);
    }

private:
    bool ShowVersions(uint32_t inFlags, int32_t inX, int32_t inY)
    {
        std::unique_ptr<GUI_PopupMenu> menu = mRack->BuildOptionCardMenu();
        // The menu is null in the stand-alone software and empty when no card is present; the
        // click counts as handled in both cases.
        if (menu == nullptr || menu->GetItemCount() == 0)
            return true;
        // Ownership is given up here, so the menu is not destroyed when this method returns.
        return ShowMenuAtPress(*menu.release(), inFlags, inX, inY);
    }
    GUI_MainRackPane* mRack;
};

namespace
{
// The Velmar label of the FOH rack.
class VelmarLabel : public GUI_Pane
{
public:
    VelmarLabel(CGUIPage* inOwner, GUI_Pane* inParent)
        : GUI_Pane(inOwner, inParent, {108, 343}, {62, 22})
    {
    }
    void OnDraw() override
    {
        DM_SharedConsole* console = GUI_DeviceConsole();
        Plt_DC* dc = GetDC();
        // The label has no callback of its own; the rack's redraw on mFOHAEPresent makes it appear
        // and vanish.
        if (dc == nullptr || console == nullptr || !console->GetImageValue(console->mFOHAEPresent))
            return;
        dc->FrameRect({0, 0, GetWidth(), GetHeight()}, Plt_Brush::Solid(Plt_RGB(255, 255, 255)));
        dc->SelectFont(GUI_DevicesOptionsPane::BoldFont().Get());
        dc->SetBkMode(ePlt_BkMode_Transparent);
        dc->SetTextColor(Plt_RGB(255, 255, 255));
        Plt_Rect rect{0, 0, GetWidth(), GetHeight()};
        dc->DrawText("Velmar", rect, cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine);
    }
};
} // namespace

GUI_WordClockLinkPane::GUI_WordClockLinkPane(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition)
    : GUI_Pane(inOwner, inParent, inPosition, {90, 60})
{
}

// Translates the link state into the footer's own numbering: 1 and 2 become 3, 3 becomes 2, and
// the rest, 0 included, become 1.
int32_t GUI_WordClockLinkPane::FooterIndicatorState(uint32_t inState)
{
    return inState == 1 || inState == 2 ? 3 : inState == 3 ? 2 : 1;
}

void GUI_WordClockLinkPane::SetState(uint32_t inState)
{
    // The status callback may bring the same state again; the pane and the footer are then left
    // alone.
    if (inState == mState)
        return;
    mState = inState;
    Invalidate(false, true);
    // The cast yields null when there is no footer window or it is of another class, and the
    // indicator is then skipped.
    if (auto* footer = dynamic_cast<GUIFooter*>(GUI_Shell::Get().GetFooterWindow()))
        footer->SetIndicatorState(FooterIndicatorState(inState));
}

void GUI_WordClockLinkPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mState == 0)
        return;
    dc->SelectFont(GUI_DevicesOptionsPane::NormalFont().Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(Plt_RGB(0, 0, 0));
    dc->TextOut(0, 0, "Word Clock");
    gBitmapMap.GetBitmap(819)->Draw(dc, 0, 16, -1, -1, 0, 0);
    // State 1 gives the red link and state 2 the blue one. Any other state that gets this far, 0
    // having returned above, gives a plain black line.
    if (mState == 1 || mState == 2)
        GUI_DrawDashedLinkLine(dc, 0, GetWidth(), GetHeight() - 4,
                               mState == 1 ? cDeviceLinkRed : cDeviceLinkBlue);
    else
    {
        dc->SelectPen(Plt_Pen::Solid(Plt_RGB(0, 0, 0)));
        dc->MoveTo(0, GetHeight() - 4);
        dc->LineTo(GetWidth(), GetHeight() - 4);
    }
}

GUI_StudioLinkPane::GUI_StudioLinkPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       GUI_DevicesOptionsPane* inDevices)
    : GUI_Pane(inOwner, inParent, inPosition, {120, 70}), mDevices(inDevices)
{
}

// Works out whether the link is to be seen, repaints on a change and returns the result; the rack
// compares it with the earlier state to learn whether the unit row must be laid out again.
bool GUI_StudioLinkPane::Update()
{
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    const CardStatus status = ReadCardStatus();
    mJessek = environment.mJessek1Present || environment.mJessek2Present;
    // With a Jessek card, one non-zero link byte is enough and the Yarrik card is not asked;
    // without one, the Yarrik card must report that it is working.
    const bool shown = mJessek ? status.mJessekLinks[0] != 0 || status.mJessekLinks[1] != 0
                               : status.mYarrikWorking;
    if (shown != mShown)
    {
        mShown = shown;
        Invalidate(false, true);
    }
    return mShown;
}

void GUI_StudioLinkPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || !mShown)
        return;
    gBitmapMap.GetBitmap(mJessek ? 938 : 833)->Draw(dc, 10, 0, -1, -1, 0, 0);
    dc->SelectPen(Plt_Pen::Solid(Plt_RGB(0, 0, 0)));
    // The line runs from the pane's left edge to the picture at x = 10, halfway down: at 35 of the
    // 70 pixels.
    dc->MoveTo(0, GetHeight() / 2);
    dc->LineTo(10, GetHeight() / 2);
}

GUI_MainRackPane::GUI_MainRackPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   GUI_DevicesOptionsPane* inDevices)
    : GUI_Pane(inOwner, inParent, inPosition, {300, 379}), mDevices(inDevices), mHome(inPosition),
      mLink(std::make_shared<GUI_MainRackPane*>(this))
{
    mCardList = new GUI_DSPCardList(inOwner, this, {15, 8}, {270, 321});
    mOptionLabel = new OptionCardLabel(inOwner, this);
    mVelmarLabel = new VelmarLabel(inOwner, this);
    // These two panes are children of the rack's parent, since they lie outside the rack's
    // picture. Moving the rack does not move them; UpdateForRackType places them.
    mWordClock = new GUI_WordClockLinkPane(inOwner, inParent, {0, 0});
    mStudioLink = new GUI_StudioLinkPane(inOwner, inParent, {0, 0}, inDevices);
    DM_SharedConsole* console = GUI_DeviceConsole();
    // Without a console the panes exist but nothing is registered, so no callback will repaint
    // them.
    if (console == nullptr)
        return;
    // The callbacks hold only a weak link. Once the rack and its mLink are gone, lock() fails and
    // they do nothing, where a plain pointer would lead to a destroyed pane.
    std::weak_ptr<GUI_MainRackPane*> link = mLink;
    auto redraw = [link](const auto&)
    {
        if (auto rack = link.lock())
        {
            // The unit row makes room for the link when it comes or goes.
            const bool shown = (*rack)->mStudioLink->IsLinkShown();
            if ((*rack)->mStudioLink->Update() != shown)
                (*rack)->mDevices->CheckControlSurface(false);
            (*rack)->Invalidate(false, true);
        }
    };
    GUI_OnValueChanged(console->mDaskelStatus, redraw);
    // The studio-link option is there while the Yarrik card says it is present.
    GUI_OnValueChanged(console->mDaskelStatus,
                       [](const DM_DaskelStatus& inStatus)
                       {
                           if (gGUIMixcore != nullptr)
                               gGUIMixcore->mDevicesFlag.Set((inStatus.mValue >> 16 & 0xFF) != 0);
                       });
    GUI_OnValueChanged(console->mJessekStatus, redraw);
    GUI_OnValueChanged(console->mLurrenStatus, redraw);
    GUI_OnValueChanged(console->mFOHAEPresent, redraw);
    GUI_OnValueChanged(DM_HubCards(*console), redraw);
    GUI_OnValueChanged(console->mFOHPSUStatus[0], redraw);
    GUI_OnValueChanged(console->mBrel48Status[0],
                       [link](const CME_Brel48Status& inStatus)
                       {
                           // For racks with hubs the word clock follows this status; for the FOH
                           // rack UpdateForRackType takes it from the first snake, so the update
                           // is ignored here.
                           auto rack = link.lock();
                           if (rack && (*rack)->mRackType != eFOHRackType_FOHRack)
                               (*rack)->mWordClock->SetState(inStatus.mWords[1]);
                       });
}

GUI_MainRackPane::~GUI_MainRackPane() = default;

// Lays the pane out for a rack type. The order counts: the picture sets the size, the size is used
// to centre the rack, and only then are the other panes placed.
void GUI_MainRackPane::UpdateForRackType(int32_t inRackType)
{
    mRackType = inRackType;
    static const int32_t cBitmaps[] = {846, 1094, 1116};
    // The rack type is the index, so the pictures must stay in the order of the type values. An
    // invalid type shows the first picture.
    mBitmap = gBitmapMap.GetBitmap(
        cBitmaps[CME_HWEnvironment::IsMainRackTypeValid(inRackType) ? inRackType : 0]);
    // If the picture does not load, the pane keeps the size it had.
    if (mBitmap->Load())
        SetSize(mBitmap->GetWidth(), mBitmap->GetHeight());
    if (inRackType == eFOHRackType_MixRack)
        SetPosition({90, 26}, true);
    else if (inRackType == eFOHRackType_TN48)
        SetPosition({(GetParent()->GetWidth() - GetWidth()) / 2, 20}, true);
    else
        SetPosition(mHome, true);
    const Plt_Point list = inRackType == eFOHRackType_MixRack ? Plt_Point{374, 29}
                           : inRackType == eFOHRackType_TN48  ? Plt_Point{506, 29}
                                                              : Plt_Point{15, 8};
    mCardList->SetPosition(list, true);
    mCardList->ResizeHeight(inRackType == eFOHRackType_TN48 ? 401 : 321, false);
    // The word clock under the first snake, or left of a rack with hubs; the studio link at the
    // end of the unit row, in the room the row leaves it.
    const GUI_Pane* devices = GetParent();
    mWordClock->SetPosition(
        inRackType == eFOHRackType_FOHRack ? Plt_Point{250, 170} : Plt_Point{0, 300}, true);
    mStudioLink->SetPosition({devices->GetWidth() - 280, devices->GetHeight() - 205}, true);
    // Only the FOH rack has these labels. For the other racks OnDraw paints the Velmar picture
    // among the hub slots, and on the MixRack the option cards too.
    mOptionLabel->SetVisible(inRackType == eFOHRackType_FOHRack, false);
    mVelmarLabel->SetVisible(inRackType == eFOHRackType_FOHRack, false);
    const std::string name = CME_HWEnvironment::GetMainRackTypeName(inRackType);
    // Only the stand-alone software lets the menu change the rack, so the help promises no more
    // than a look at it otherwise.
    SetHelpText(mDevices->IsStandAlone()
                    ? ("Right-click on " + name +
                       " to change its configuration or to select another system.")
                          .c_str()
                    : ("Right-click on " + name + " to see its configuration.").c_str());
    // The callback on the hub status skips the FOH rack, so its word clock state is fetched here.
    if (inRackType == eFOHRackType_FOHRack)
        if (DM_SharedConsole* console = GUI_DeviceConsole())
            mWordClock->SetState(console->GetImageValue(console->mSnakes[0]).mWords[4]);
    if (gGUIMixcore != nullptr)
    {
        const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
        gGUIMixcore->mDevicesFlag.Set(environment.mJessek1Present || environment.mJessek2Present ||
                                      environment.mMADI1Present || environment.mMADI2Present);
    }
    mStudioLink->Update();
    Invalidate(false, true);
}

void GUI_MainRackPane::RefreshCardList()
{
    mCardList->Rebuild(false);
}

bool GUI_MainRackPane::IsStudioLinkShown() const
{
    return mStudioLink->IsLinkShown();
}

// Names the cards by position, the first one leading: Jessek1 with MADI 2 gives "Jessek1 & MADI
// 2". Yarrik is named only when none of the four others is present.
std::string GUI_MainRackPane::GetOptionCardLabel() const
{
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    const bool j1 = environment.mJessek1Present;
    const bool j2 = environment.mJessek2Present;
    const bool m1 = environment.mMADI1Present;
    const bool m2 = environment.mMADI2Present;
    if (j1)
        return j2 ? "Jessek 1&2" : m2 ? "Jessek1 & MADI 2" : "Jessek1";
    if (m1)
        return m2 ? "MADI 1&2" : j2 ? "MADI 1 & Jessek2" : "MADI 1";
    if (j2)
        return "Jessek2";
    if (m2)
        return "MADI 2";
    return ReadCardStatus().mYarrikPresent ? "Yarrik" : "";
}

void GUI_MainRackPane::DrawHubSlots(Plt_DC* inDC)
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    // The cards are read once, so the search for the Velmar slot and the drawing below use the
    // same state.
    const SStageCards<PBrel48Cards> cards = console->GetImageValue(DM_HubCards(*console));
    const bool velmar = console->GetImageValue(console->mFOHAEPresent);
    const CME_ConfigDescriptor configuration = console->GetImageValue(console->mConfiguration);
    const bool tn48 = mRackType == eFOHRackType_TN48;
    // The Velmar takes a free slot, and -1 means there is none. The TN48 is searched from the last
    // slot down to slot 1, never slot 0; other racks are searched from slot 0 up, so if only slots
    // 0 to 2 are filled it lands in slot 3.
    int32_t velmarSlot = -1;
    if (velmar)
        for (int32_t slot = tn48 ? cHubSlots - 1 : 0; tn48 ? slot >= 1 : slot < cHubSlots;
             slot += tn48 ? -1 : 1)
            if (cards.mCards[slot] == 0 || cards.mCards[slot] == -1)
            {
                velmarSlot = slot;
                break;
            }
    const int32_t source = configuration.mInputSource1To48;
    for (int32_t slot = 0; slot < cHubSlots; ++slot)
    {
        GUI_Bitmap* picture = gBitmapMap.GetBitmap(HubPicture(mRackType, cards.mCards[slot]));
        const int32_t height = picture->GetHeight();
        // The TN48 has two columns, slots 0 to 2 at x = 268 and the later ones at 46, each three
        // rows high: slot 4 is in the second row of the left column. Other racks have one column
        // with a step of 30, so slot 4 lies at y = 57 + 120 = 177.
        const int32_t x = tn48 ? (slot < 3 ? 268 : 46) : 39;
        const int32_t y = tn48 ? 35 + height * (slot % 3) : 57 + 30 * slot;
        // The slot's own picture is left out here. The TN48's Velmar picture has a fixed place and
        // follows after the loop, on top of the slots.
        if (slot == velmarSlot)
        {
            if (!tn48)
                gBitmapMap.GetBitmap(1170)->Draw(inDC, x, y, -1, -1, 0, 0);
            continue;
        }
        uint8_t alpha = 255;
        // A card of the wrong kind is drawn half-transparent over red, so that the red shows
        // through.
        if (!HubCardFits(cards.mCards[slot], slot))
        {
            inDC->FillSolidRect({x, y, x + picture->GetWidth(), y + height}, Plt_RGB(255, 0, 0));
            alpha = 100;
        }
        // The input slots are dimmed while an option card supplies inputs 1 to 48; the card's name
        // is written over them below.
        if (!tn48 && slot < 3 && (source == 1 || source == 2))
            alpha = 100;
        picture->DrawBlended(inDC, x, y, picture->GetWidth(), height, 0, 0, alpha);
    }
    if (tn48 && velmarSlot >= 0)
        gBitmapMap.GetBitmap(1171)->Draw(inDC, 46, 35, -1, -1, 0, 0);
    if (!tn48 && (source == 1 || source == 2))
    {
        GUI_Font font;
        font.Create(-30, "Arial", false, 0);
        inDC->SelectFont(font.Get());
        inDC->SetBkMode(ePlt_BkMode_Transparent);
        inDC->SetTextColor(Plt_RGB(0, 0, 0));
        inDC->TextOut(45, 80, source == 1 ? "Jessek1" : "MADI 1");
    }
}

void GUI_MainRackPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mBitmap == nullptr)
        return;
    mBitmap->Draw(dc, 0, 0, -1, -1, 0, 0);
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    // Cleared on each draw, because BuildMenu tests clicks against them. An empty rectangle
    // contains no point, so a card that has gone no longer takes a click.
    mCard1 = mCard2 = Plt_Rect{};
    if (mRackType != eFOHRackType_FOHRack)
        DrawHubSlots(dc);
    if (mRackType == eFOHRackType_MixRack)
    {
        // The first position shows one card only, and MADI 1 goes before Yarrik and Yarrik before
        // Jessek1. Zero means that nothing is drawn.
        int32_t card1 = environment.mMADI1Present         ? 1161
                        : ReadCardStatus().mYarrikPresent ? 1098
                        : environment.mJessek1Present     ? 1097
                                                          : 0;
        // In the second position Jessek2 goes before MADI 2; Yarrik is not looked for here.
        const int32_t card2 = environment.mJessek2Present ? 1097
                              : environment.mMADI2Present ? 1161
                                                          : 0;
        // Draws each card in its row and writes the area it covers through the pointer, for the
        // hit test in BuildMenu.
        for (auto [picture, y, rect] :
             {std::tuple{card1, 221, &mCard1}, std::tuple{card2, 245, &mCard2}})
            if (picture != 0)
            {
                GUI_Bitmap* bitmap = gBitmapMap.GetBitmap(picture);
                bitmap->Draw(dc, 200, y, -1, -1, 0, 0);
                *rect = {200, y, 200 + bitmap->GetWidth(), y + bitmap->GetHeight()};
            }
    }
    DM_SharedConsole* console = GUI_DeviceConsole();
    // The icon appears while the lowest bit of the power supply status is set; the other bits are
    // not looked at.
    if (console != nullptr && (console->GetImageValue(console->mFOHPSUStatus[0]).mValue & 1) != 0)
    {
        GUI_Bitmap* icon = gBitmapMap.GetBitmap(854);
        // On the FOH rack the icon is measured from the lower edge: in a pane 379 high, an icon of
        // 20 would start at 354.
        const Plt_Point at = mRackType == eFOHRackType_MixRack ? Plt_Point{232, 290}
                             : mRackType == eFOHRackType_TN48
                                 ? Plt_Point{229, 45}
                                 : Plt_Point{60, GetHeight() - icon->GetHeight() - 5};
        icon->Draw(dc, at.x, at.y, -1, -1, 0, 0);
    }
}

// Adds the versions of one card position as disabled items with an empty key, so they inform but
// trigger nothing.
void GUI_MainRackPane::AddVersions(GUI_PopupMenu& ioMenu, bool inFirstCard)
{
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    const CardStatus status = ReadCardStatus();
    const GUI_PopupMenuHandle root = ioMenu.GetRoot();
    const int32_t card = inFirstCard ? 0 : 1;
    if (inFirstCard ? environment.mJessek1Present : environment.mJessek2Present)
        ioMenu.InsertItem(
            root,
            VersionText(inFirstCard ? "Jessek1 Firmware Version " : "Jessek2 Firmware Version ",
                        status.mJessekVersions[card]),
            "", false, 0);
    if (inFirstCard ? environment.mMADI1Present : environment.mMADI2Present)
        ioMenu.InsertItem(
            root,
            VersionText(inFirstCard ? "MADI 1 Firmware Version " : "MADI 2 Firmware Version ",
                        status.mMADIVersions[card]),
            "", false, 0);
    // Yarrik is listed under the first card only, which is where OnDraw shows it.
    if (inFirstCard && status.mYarrikVersion != 0)
        ioMenu.InsertItem(root, YarrikVersionText(status.mYarrikVersion), "", false, 0);
}

// The click menu of the FOH rack's label. It lists both positions together, since the label is one
// area for all cards.
std::unique_ptr<GUI_PopupMenu> GUI_MainRackPane::BuildOptionCardMenu()
{
    // The stand-alone software gets null instead of a menu, so a caller has to test for that as
    // well as for no items.
    if (mDevices->IsStandAlone())
        return nullptr;
    auto menu = std::make_unique<GUI_PopupMenu>();
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    const CardStatus status = ReadCardStatus();
    const GUI_PopupMenuHandle root = menu->GetRoot();
    if (environment.mJessek1Present)
        menu->InsertItem(root, VersionText("Jessek1 Firmware Version ", status.mJessekVersions[0]),
                         "", false, 0);
    if (environment.mJessek2Present)
        menu->InsertItem(root, VersionText("Jessek2 Firmware Version ", status.mJessekVersions[1]),
                         "", false, 0);
    if (environment.mMADI1Present)
        menu->InsertItem(root, VersionText("MADI 1 Firmware Version ", status.mMADIVersions[0]), "",
                         false, 0);
    if (environment.mMADI2Present)
        menu->InsertItem(root, VersionText("MADI 2 Firmware Version ", status.mMADIVersions[1]), "",
                         false, 0);
    if (status.mYarrikVersion != 0)
        menu->InsertItem(root, YarrikVersionText(status.mYarrikVersion), "", false, 0);
    return menu;
}

void GUI_MainRackPane::AddHubItems(GUI_PopupMenu& ioMenu, bool inStandAlone)
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    const SStageCards<PBrel48Cards> cards = console->GetImageValue(DM_HubCards(*console));
    const GUI_PopupMenuHandle root = ioMenu.GetRoot();
    for (int32_t slot = 0; slot < cHubSlots; ++slot)
    {
        // Separates the input slots A to C from the output slots that follow.
        if (slot == 3)
            ioMenu.InsertSeparator(root);
        const int32_t type = cards.mCards[slot];
        // Slot 1 holding type 7 reads "B: Analog Input Card"; an empty slot shows its letter
        // alone.
        std::string text = std::string(1, static_cast<char>('A' + slot)) + HubCardText(type);
        if (!HubCardFits(type, slot))
            text += " [I/O ERROR]";
        // Outside the stand-alone software the slots are only listed, as disabled items without a
        // submenu.
        if (!inStandAlone)
        {
            ioMenu.InsertItem(root, text.c_str(), "", false, 0);
            continue;
        }
        GUI_PopupMenuHandle sub = ioMenu.InsertNewSubMenu(root, text.c_str(), true, 0);
        auto add = [&](const char* inItem, int32_t inType)
        {
            // The slot is pushed before the type, and OnPopupText takes them off in the reverse
            // order; the two places must be changed together.
            Cmn_String key("ChangeStageCard");
            key.Push(slot);
            key.Push(inType);
            // The card already in the slot cannot be chosen again. In the same way "Remove Card"
            // is disabled for type 0, though not for -1.
            ioMenu.InsertItem(sub, inItem, key, type != inType, 0);
        };
        if (slot < 3)
            add("Add Analog Input Card", 7);
        else
        {
            add("Add Analog Output Card", 8);
            add("Add Analog/Digital Output Card", 9);
            add("Add A-Net Output Card", 11);
        }
        add("Remove Card", 0);
    }
}

void GUI_MainRackPane::AddOptionItems(GUI_PopupMenu& ioMenu)
{
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    const GUI_PopupMenuHandle root = ioMenu.GetRoot();
    DM_SharedConsole* console = GUI_DeviceConsole();
    const bool velmar = console != nullptr && console->GetImageValue(console->mFOHAEPresent);
    // The FOH rack takes a second card at any time, the MixRack only once Jessek1 or MADI 1 is
    // present, and the TN48 never.
    const bool secondOffered = mRackType == eFOHRackType_FOHRack ||
                               (mRackType == eFOHRackType_MixRack &&
                                (environment.mJessek1Present || environment.mMADI1Present));
    // Set by the first item added, so the options get a single separator and a menu without
    // options gets none.
    bool any = false;
    auto offer = [&](int32_t inFeature, bool inPresent, const char* inName, bool inOffered)
    {
        // Only a feature the environment calls optional can be added or removed; one with any
        // other support is left out of the menu.
        if (!inOffered || environment.GetFeatureSupport(inFeature) != eFeatureSupport_Optional)
            return;
        if (!any)
            ioMenu.InsertSeparator(root);
        any = true;
        const std::string text = std::string(inPresent ? "Remove " : "Add ") + inName + " Option";
        // The text serves as the key too, and EditOption compares it word for word, so a change of
        // wording has to be made in both places.
        ioMenu.InsertItem(root, text.c_str(), text.c_str(), true, 0);
    };
    if (environment.GetFeatureSupport(cFeatureVelmar) == eFeatureSupport_Optional)
    {
        if (!any)
            ioMenu.InsertSeparator(root);
        any = true;
        const char* verb = velmar ? "Remove" : "Add";
        const std::string key = std::string(verb) + " Velmar Option";
        // The TN48 shows the name KV16, but the key keeps the Velmar wording that EditOption
        // knows.
        const std::string text =
            mRackType == eFOHRackType_TN48 ? std::string(verb) + " KV16 Option" : key;
        ioMenu.InsertItem(root, text.c_str(), key.c_str(), true, 0);
    }
    offer(eFeature_Jessek1, environment.mJessek1Present, "Jessek1", true);
    offer(eFeature_Jessek2, environment.mJessek2Present, "Jessek2", secondOffered);
    offer(eFeature_MADI1, environment.mMADI1Present, "MADI 1", true);
    offer(eFeature_MADI2, environment.mMADI2Present, "MADI 2", secondOffered);
    // Yarrik does not go through offer, because its presence comes from the card status and not
    // from the environment.
    if (environment.GetFeatureSupport(cFeatureYarrik) == eFeatureSupport_Optional)
    {
        if (!any)
            ioMenu.InsertSeparator(root);
        const char* text =
            ReadCardStatus().mYarrikPresent ? "Remove Yarrik Option" : "Add Yarrik Option";
        ioMenu.InsertItem(root, text, text, true, 0);
    }
}

// Builds the menu for a point in the pane: choices that change the system in the stand-alone
// software, mostly information otherwise. The result is never null but may have no items.
std::unique_ptr<GUI_PopupMenu> GUI_MainRackPane::BuildMenu(int32_t inX, int32_t inY)
{
    auto menu = std::make_unique<GUI_PopupMenu>();
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const CME_HWEnvironment& environment = mDevices->GetHWEnvironment();
    const bool leftHalf = inX < GetWidth() / 2;
    if (mDevices->IsStandAlone())
    {
        // Offers each rack type but the current one. OnPopupText builds the same "Use ..." text
        // again to recognise the choice.
        for (int32_t type = eFOHRackType_FirstChoice; type <= eFOHRackType_LastChoice; ++type)
            if (type != mRackType)
            {
                const std::string text =
                    std::string("Use ") + CME_HWEnvironment::GetMainRackTypeName(type);
                menu->InsertItem(root, text.c_str(), text.c_str(), true, 0);
            }
        if (leftHalf && environment.mBrel48APresent)
        {
            menu->InsertSeparator(root);
            AddHubItems(*menu, true);
        }
        // On the FOH rack the options are offered wherever the click falls, on the others only in
        // the left half, along with the hub slots.
        if (mRackType == eFOHRackType_FOHRack || leftHalf)
            AddOptionItems(*menu);
        return menu;
    }
    const Plt_Point at{inX, inY};
    auto inside = [&at](const Plt_Rect& inRect)
    {
        // The right and lower edges are outside, so an empty rectangle matches nothing, not even
        // at 0, 0.
        return at.x >= inRect.left && at.x < inRect.right && at.y >= inRect.top &&
               at.y < inRect.bottom;
    };
    // The two areas are filled by OnDraw on the MixRack alone. On the other racks both tests fail
    // and the general menu is built.
    if (inside(mCard1))
        AddVersions(*menu, true);
    else if (inside(mCard2))
        AddVersions(*menu, false);
    else
    {
        menu->InsertItem(root, "Hardware Monitoring", "HWMonitoring", true, 0);
        if (leftHalf && environment.mBrel48APresent)
        {
            menu->InsertSeparator(root);
            AddHubItems(*menu, false);
        }
        DM_SharedConsole* console = GUI_DeviceConsole();
        if (console != nullptr && console->GetImageValue(console->mFOHAEPresent))
        {
            menu->InsertSeparator(root);
            menu->InsertItem(root, mRackType == eFOHRackType_TN48 ? "KV16" : "Velmar", "", false,
                             0);
        }
        const uint32_t version = ReadCardStatus().mYarrikVersion;
        // The TN48 has neither the clickable card areas nor the FOH rack's label, so its Yarrik
        // version is listed here.
        if (mRackType == eFOHRackType_TN48 && version != 0)
        {
            menu->InsertSeparator(root);
            menu->InsertItem(root, YarrikVersionText(version), "", false, 0);
        }
    }
    return menu;
}

bool GUI_MainRackPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    std::unique_ptr<GUI_PopupMenu> menu = BuildMenu(inX, inY);
    // An empty menu is not opened, but the click still counts as handled.
    if (menu->GetItemCount() == 0)
        return true;
    return ShowMenuAtPress(*menu.release(), inFlags, inX, inY);
}

// Puts a card type into a slot or, with type 0, empties it, and asks the console for the matching
// slot connection as well.
void GUI_MainRackPane::ChangeHubCard(int32_t inSlot, int32_t inType)
{
    if (inSlot < 0 || inSlot >= cHubSlots)
    {
        Cmn_Assert::FailedVerify("slot >= 0 && slot < cBrel48SlotCount", __FILE__, __LINE__);
        return;
    }
    // Checks the range only; whether the card suits the slot is left to HubCardFits when the rack
    // is drawn and the menu is built.
    if (inType < 0 || inType > 11)
    {
        Cmn_Assert::FailedVerify(
            "cardType >= eStageIOCard_FirstChoice && cardType <= eStageIOCard_LastChoice", __FILE__,
            __LINE__);
        return;
    }
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    // Both properties hold all slots, so the whole value is read, one entry is changed and
    // everything is sent back; the other slots keep what they had.
    SStageCards<PBrel48Cards> cards = console->GetImageValue(DM_HubCards(*console));
    SBrel48SlotConnections connections = console->GetImageValue(console->mBrel48SlotConnections);
    cards.mCards[inSlot] = inType;
    connections.mSlots[inSlot] = inType == 0 ? static_cast<uint32_t>(eStageHubSlot_Empty) : 0u;
    console->mBrel48SlotConnections.RequestValue(connections);
    DM_HubCards(*console).RequestValue(cards);
}

// Carries out an option item chosen in the menu, known by its key. Velmar and Yarrik have console
// properties of their own; the Jessek and MADI cards are fields of the environment and go through
// ApplyHardwareEnvironment.
void GUI_MainRackPane::EditOption(const std::string& inKey)
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    // A copy: the changes below reach the console only through ApplyHardwareEnvironment.
    CME_HWEnvironment environment = StandAloneEnvironment();
    const bool yarrik = ReadCardStatus().mYarrikPresent;
    // Yarrik does not share the rack with Jessek or MADI cards, so adding one of those withdraws
    // it; when it is not present, nothing is sent.
    auto yarrikOff = [&]
    {
        if (yarrik)
            console->mDaskelStatus.RequestValue(DM_DaskelStatus{0});
    };
    if (inKey == "Add Velmar Option" || inKey == "Remove Velmar Option")
    {
        console->mFOHAEPresent.RequestValue(inKey == "Add Velmar Option");
        return;
    }
    if (inKey == "Add Yarrik Option")
    {
        // Has to be read before the four flags are cleared, as it decides whether the environment
        // changes at all.
        const bool hadCard = environment.mJessek1Present || environment.mJessek2Present ||
                             environment.mMADI1Present || environment.mMADI2Present;
        environment.SetJessek1Present(false);
        environment.SetJessek2Present(false);
        environment.SetMADI1Present(false);
        environment.SetMADI2Present(false);
        // Sets the version bits to 0xFF and leaves the state at 0, so ReadCardStatus reports the
        // card as present but not working.
        console->mDaskelStatus.RequestValue(DM_DaskelStatus{0xFFFF0000u});
        if (hadCard)
            ApplyHardwareEnvironment(environment);
        return;
    }
    if (inKey == "Remove Yarrik Option")
    {
        console->mDaskelStatus.RequestValue(DM_DaskelStatus{0});
        return;
    }
    const bool mixRack = environment.mMainRackType == eFOHRackType_MixRack;
    if (inKey == "Add Jessek1 Option" || inKey == "Add MADI 1 Option")
    {
        yarrikOff();
        const bool madi = inKey == "Add MADI 1 Option";
        // One card takes each position: adding MADI 1 sets its flag and clears Jessek1, and adding
        // Jessek1 does the reverse. The second position below works alike.
        environment.SetJessek1Present(!madi);
        environment.SetMADI1Present(madi);
    }
    else if (inKey == "Add Jessek2 Option" || inKey == "Add MADI 2 Option")
    {
        yarrikOff();
        const bool madi = inKey == "Add MADI 2 Option";
        environment.SetJessek2Present(!madi);
        environment.SetMADI2Present(madi);
    }
    else if (inKey == "Remove Jessek1 Option" || inKey == "Remove MADI 1 Option")
    {
        if (inKey == "Remove Jessek1 Option")
            environment.SetJessek1Present(false);
        else
            environment.SetMADI1Present(false);
        // On the MixRack a second card depends on the first, as the menu's offer also has it, so
        // both go together.
        if (mixRack)
        {
            environment.SetJessek2Present(false);
            environment.SetMADI2Present(false);
        }
    }
    else if (inKey == "Remove Jessek2 Option")
        environment.SetJessek2Present(false);
    else if (inKey == "Remove MADI 2 Option")
        environment.SetMADI2Present(false);
    else
        return;
    // Reached only with a key known above; any other text has returned without a change.
    ApplyHardwareEnvironment(environment);
}

// Receives the key of the chosen item and tries the rack types first, then the monitoring item,
// then the hub cards; the rest goes to EditOption.
void GUI_MainRackPane::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    const std::string key = inText.c_str();
    for (int32_t type = eFOHRackType_FirstChoice; type <= eFOHRackType_LastChoice; ++type)
        if (key == std::string("Use ") + CME_HWEnvironment::GetMainRackTypeName(type))
        {
            CME_HWEnvironment environment = StandAloneEnvironment();
            environment.SetMainRackType(type);
            ApplyHardwareEnvironment(environment);
            return;
        }
    if (key == "HWMonitoring")
    {
        if (DM_SharedConsole* console = GUI_DeviceConsole())
            console->mHWMonitoringDevice.RequestValue(static_cast<EHWMonitoringDevice>(1));
        return;
    }
    // Pop takes the values off the text itself, so it works on a copy of the constant argument.
    Cmn_String text = inText;
    int32_t type = 0;
    int32_t slot = 0;
    // Only the beginning is compared, because the slot and the type follow the word.
    if (key.rfind("ChangeStageCard", 0) == 0)
    {
        // The last value pushed comes off first: for slot 2 and type 7, Pop yields 7 and then 2.
        // If either is absent, nothing is changed.
        if (text.Pop(type) && text.Pop(slot))
            ChangeHubCard(slot, type);
        return;
    }
    EditOption(key);
}

// The environment to start an edit from: the console's current one, or a default one without a
// console.
CME_HWEnvironment GUI_MainRackPane::StandAloneEnvironment()
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    return console != nullptr ? console->GetImageValue(console->mCurrentHWEnvironment)
                              : CME_HWEnvironment();
}

GUI_Alert* GUI_MainRackPane::GetConfirmation()
{
    return Confirmation().Get();
}

// Lists what differs between two configurations, one line for each difference, every line starting
// with a line break and a dash. The result is empty when none of the compared fields differs.
std::string GUI_MainRackPane::ChangeLines(const CME_ConfigDescriptor& inCurrent,
                                          const CME_ConfigDescriptor& inBest,
                                          const CME_HWEnvironment& inConsoleEnvironment)
{
    std::string lines;
    if (inBest.mNumChannels != inCurrent.mNumChannels)
        lines += CountLine(inCurrent.mNumChannels, inBest.mNumChannels,
                           " input channels are currently used, ");
    if (inBest.mNumFXReturns != inCurrent.mNumFXReturns)
        lines += CountLine(inCurrent.mNumFXReturns, inBest.mNumFXReturns,
                           " FX Returns are currently used, ");
    if (inBest.mNumGEQs != inCurrent.mNumGEQs)
        lines +=
            CountLine(inCurrent.mNumGEQs, inBest.mNumGEQs, " Graphic EQs are currently used, ");
    if (inBest.mLCRNotLRMPanning != inCurrent.mLCRNotLRMPanning)
        lines += std::string("\n - ") + inBest.GetPanningModeName() + " will be used";
    if (inBest.mBusConfigMode != inCurrent.mBusConfigMode)
        lines += std::string("\n - ") +
                 CME_ConfigDescriptor::GetBusConfigModeName(inBest.mBusConfigMode) +
                 " will be used";
    if (inBest.mEnableStage2 != inCurrent.mEnableStage2)
        lines +=
            inBest.mEnableStage2 ? "\n - Stage 2 will be enabled" : "\n - Stage 2 will be disabled";
    // The card's name comes from the environment the console has now, not from the one being asked
    // for.
    if (inBest.mEnableOrvend2 != inCurrent.mEnableOrvend2)
        lines += std::string("\n - ") + inConsoleEnvironment.GetSecondOptionCardName() +
                 (inBest.mEnableOrvend2 ? " will be enabled" : " will be disabled");
    // The codes are those DrawHubSlots uses: 1 is Jessek1 and 2 is MADI 1; any other value names
    // the stage.
    if (inBest.mInputSource1To48 != inCurrent.mInputSource1To48)
        lines += inBest.mInputSource1To48 == 1   ? "\n - Inputs 1-48 will come from Jessek1"
                 : inBest.mInputSource1To48 == 2 ? "\n - Inputs 1-48 will come from MADI 1"
                                                 : std::string("\n - Inputs 1-48 will come from ") +
                                                       inConsoleEnvironment.GetStageName();
    if (inBest.mInputSource49To96 != inCurrent.mInputSource49To96)
        lines += inBest.mInputSource49To96 == 1   ? "\n - Inputs 49-96 will come from Jessek2"
                 : inBest.mInputSource49To96 == 2 ? "\n - Inputs 49-96 will come from MADI 2"
                                                  : "\n - Inputs 49-96 will come from Stage 2";
    return lines;
}

// Sends the environment at once if the present configuration can stay as it is. Otherwise it keeps
// the environment, lists the changes and leaves the decision to the alert.
void GUI_MainRackPane::ApplyHardwareEnvironment(const CME_HWEnvironment& inEnvironment)
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    if (console == nullptr)
        return;
    if (Confirmation().Get() == nullptr)
        Confirmation().Reset(new ConfirmationAlert);
    GUI_Alert* alert = Confirmation().Get();
    // Kept before the alert opens, because the button's handler takes the environment from here
    // and gets no argument.
    KeptEnvironment() = inEnvironment;
    const CME_ConfigDescriptor current = console->GetImageValue(console->mConfiguration);
    // Starts from the current configuration, so that whatever MakeBestConfig leaves alone compares
    // equal below.
    CME_ConfigDescriptor best = current;
    if (!best.MakeBestConfig(inEnvironment))
        Cmn_Assert::FailedVerify("bestConfig.MakeBestConfig(mHWEnvironment)", __FILE__, __LINE__);
    if (best == current)
    {
        SendEnvironment(inEnvironment);
        // An earlier question may still be open; its environment has just been replaced, so the
        // question no longer applies.
        alert->Close();
        return;
    }
    const std::string lines =
        ChangeLines(current, best, console->GetImageValue(console->mCurrentHWEnvironment));
    // Starting at index 1 skips the dash that opens the first line, so a hit means a second
    // change. "\n - Stage 2 will be enabled" alone has none and reads "The following change is
    // required".
    const bool one = lines.find("\n - ", 1) == std::string::npos;
    alert->SetType(2);
    alert->SetLeftButton("Cancel");
    // ConfirmationAlert compares this label to decide whether to send, so it is more than a
    // caption.
    alert->SetRightButton("Change Configuration");
    alert->SetTitle("Confirm Configuration Change");
    alert->SetText(
        (std::string("The following change") + (one ? " is" : "s are") + " required:\n" + lines)
            .c_str());
    // No environment has been sent so far: "Cancel" just closes the alert, and only the right
    // button sends the kept one.
    alert->Open();
}
