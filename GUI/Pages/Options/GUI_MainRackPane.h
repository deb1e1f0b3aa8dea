// The front-of-house main rack in the middle of the devices pane: the rack of the console's type
// with its hub card slots and option cards, a power-supply warning and the list of DSP cards. Its
// menu shows firmware versions and opens the hardware monitor on the console; in stand-alone mode
// it chooses the rack type and adds or removes option cards and hub cards, always through a
// confirmation when the configuration has to shrink. Beside it stand the word-clock link and the
// studio-link option.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <cstdint>
#include <memory>
#include <string>

class GUI_Bitmap;
class GUI_DevicesOptionsPane;
class GUI_DSPCardList;
class GUI_PopupMenu;

// The word-clock link to the I/O hubs (rack types 1 and 2: the hub's word-clock state; rack type
// 0: the first snake's clock state).
class GUI_WordClockLinkPane : public GUI_Pane
{
public:
    GUI_WordClockLinkPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);
    void OnDraw() override;
    // A new state also sets the footer's link-status indicator.
    void SetState(uint32_t inState);
    uint32_t GetState() const { return mState; }
    // The footer indicator's state for a link state: 3 for a lost or failing clock, 2 for a
    // moment's loss, else 1.
    static int32_t FooterIndicatorState(uint32_t inState);

private:
    uint32_t mState = 0;
};

// The studio-link option: shown while a Jessek card reports a link or the Yarrik card works.
class GUI_StudioLinkPane : public GUI_Pane
{
public:
    GUI_StudioLinkPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       GUI_DevicesOptionsPane* inDevices);
    void OnDraw() override;
    // Reads the card statuses again; true when the link shows.
    bool Update();
    bool IsLinkShown() const { return mShown; }

private:
    GUI_DevicesOptionsPane* mDevices;
    bool mShown = false;
    bool mJessek = false;
};

class GUI_MainRackPane : public GUI_Pane
{
public:
    GUI_MainRackPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                     GUI_DevicesOptionsPane* inDevices);
    ~GUI_MainRackPane() override;

    void OnDraw() override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    // The menu of a right click at (x, y) of the rack picture.
    std::unique_ptr<GUI_PopupMenu> BuildMenu(int32_t inX, int32_t inY);
    // The option-card label's menu (firmware versions), on the console only.
    std::unique_ptr<GUI_PopupMenu> BuildOptionCardMenu();
    void UpdateForRackType(int32_t inRackType);
    void RefreshCardList();
    bool IsStudioLinkShown() const;
    GUI_DSPCardList* GetCardList() const { return mCardList; }
    GUI_WordClockLinkPane* GetWordClock() const { return mWordClock; }
    std::string GetOptionCardLabel() const;

    // The stand-alone edits start from the console's environment and end here: sent at once when
    // the configuration still fits, else after the confirmation.
    static CME_HWEnvironment StandAloneEnvironment();
    static void ApplyHardwareEnvironment(const CME_HWEnvironment& inEnvironment);
    static GUI_Alert* GetConfirmation();
    // The change lines of the confirmation between two configurations.
    static std::string ChangeLines(const CME_ConfigDescriptor& inCurrent,
                                   const CME_ConfigDescriptor& inBest,
                                   const CME_HWEnvironment& inConsoleEnvironment);

private:
    class OptionCardLabel;

    void DrawHubSlots(Plt_DC* inDC);
    void AddHubItems(GUI_PopupMenu& ioMenu, bool inStandAlone);
    void AddOptionItems(GUI_PopupMenu& ioMenu);
    void AddVersions(GUI_PopupMenu& ioMenu, bool inFirstCard);
    void EditOption(const std::string& inKey);
    void ChangeHubCard(int32_t inSlot, int32_t inType);

    GUI_DevicesOptionsPane* mDevices;
    int32_t mRackType = -1;
    GUI_Bitmap* mBitmap = nullptr;
    Plt_Point mHome;
    Plt_Rect mCard1{};
    Plt_Rect mCard2{};
    GUI_DSPCardList* mCardList = nullptr;
    GUI_Pane* mOptionLabel = nullptr;
    GUI_Pane* mVelmarLabel = nullptr;
    GUI_WordClockLinkPane* mWordClock = nullptr;
    GUI_StudioLinkPane* mStudioLink = nullptr;
    std::shared_ptr<GUI_MainRackPane*> mLink;
};
