// The window of one alert: a page window of 450 x 258 while its alert is open, a bar 24 pixels
// high while it is minimised. Every shown alert window stands in one list, in the order shown: the
// minimised ones lie side by side as bars along the bottom of the GUI's main window, the one open
// alert stands above them at the bottom left. The first listed window is the indicator window,
// linked to the footer's rack status, whose timer steps the blink phase of the minimised bars.
// The window carries the alert's frame in the colour of its type, its title, its message, a
// minimise button and up to three text buttons whose releases go to the alert. Main thread only.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_BlinkPhaseTarget.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <vector>

class GUI_Alert;
class GUI_AlertFrame;
class GUI_CaptionPane;
class GUI_MomentaryTextButton;
class GUI_TextPane;
class GUI_TwoStateActionButton;

class GUI_AlertPage : public CGUIPage, public GUI_BlinkPhaseTarget
{
public:
    static constexpr const char* cWindowClass = "GUI Alert";
    static constexpr int32_t cWidth = 450;
    static constexpr int32_t cHeight = 258;
    static constexpr int32_t cBarHeight = 24;
    static constexpr int32_t cButtonY = 198;

    // Creates the window (a failure is traced and leaves a window object without a window).
    explicit GUI_AlertPage(GUI_Alert* inAlert);
    ~GUI_AlertPage() override;

    GUI_Alert* GetAlert() const { return mAlert; }
    void SetTitle(const Cmn_String& inTitle);
    void SetText(const Cmn_String& inText);
    void SetExpandTabs(bool inExpand);
    void SetType(int32_t inType);
    void SetLeftButton(const Cmn_String& inLabel);
    void SetRightButton(const Cmn_String& inLabel);
    void SetFarLeftButton(const Cmn_String& inLabel);
    static int32_t GetButtonBitmap(int32_t inType);

    // Enters or leaves the list of shown windows and lays the windows out.
    void Show(bool inShow);
    // Hides the window at once; it is destroyed (with its alert) from its own message queue.
    void Close();
    // The alert was deleted other than by this window.
    void ForgetAlert() { mAlert = nullptr; }
    bool IsListed() const { return mShown; }
    bool IsIndicator() const { return mIndicator; }

    // The panes, for tests and keyboard shortcuts; null buttons before their first label.
    GUI_TextPane* GetTitlePane() const { return mTitlePane; }
    GUI_CaptionPane* GetMessagePane() const { return mMessagePane; }
    GUI_MomentaryTextButton* GetLeftButtonPane() const { return mLeftButton; }
    GUI_MomentaryTextButton* GetRightButtonPane() const { return mRightButton; }
    GUI_MomentaryTextButton* GetFarLeftButtonPane() const { return mFarLeftButton; }
    GUI_TwoStateActionButton* GetMinimiseButton() const { return mMinimiseButton; }

    void SetBlinkPhase(int32_t inPhase) override { SetAlertsBlinkPhase(inPhase); }

    // Lays out every listed window (inAll) or only inWindow.
    static void LayoutAlerts(bool inAll, GUI_AlertPage* inWindow);
    static void SetAlertsVisible(bool inVisible);
    static bool AreAlertsVisible();
    static void SetAlertsBlinkPhase(int32_t inPhase);
    static int32_t GetBlinkPhase();
    static GUI_Alert* GetOpenAlert();
    static std::vector<GUI_Alert*> CollectActiveAlerts();
    static const std::vector<GUI_AlertPage*>& GetShownWindows();
    // Destroys every alert window now, with its alert (the program's end).
    static void DestroyAll();

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void PostNcDestroy() override;

private:
    enum EButton
    {
        eButton_Left,
        eButton_Right,
        eButton_FarLeft,
    };
    void OnSize(int32_t inWidth, int32_t inHeight);
    void SetButton(EButton inWhich, const Cmn_String& inLabel);
    void PlaceButtons();
    void BecomeIndicator(bool inIndicator);

    GUI_Alert* mAlert;
    GUI_TextPane* mTitlePane = nullptr;
    GUI_AlertFrame* mFramePane = nullptr;
    GUI_TwoStateActionButton* mMinimiseButton = nullptr;
    GUI_CaptionPane* mMessagePane = nullptr;
    GUI_MomentaryTextButton* mLeftButton = nullptr;
    GUI_MomentaryTextButton* mRightButton = nullptr;
    GUI_MomentaryTextButton* mFarLeftButton = nullptr;
    bool mShown = false;
    bool mIndicator = false;
    bool mClosing = false;
};
