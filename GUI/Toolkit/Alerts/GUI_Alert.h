// An alert: a titled message with up to three buttons, shown in an alert window of its own that is
// either open (the whole message) or minimised to a bar along the bottom of the screen. At most one
// alert is open at a time: opening one minimises the open one. The state machine is shared by
// every alert; derived alerts change the response codes, replace the button operations or act on
// their state changes. Main thread only.
//
// Ownership: an alert that has a window belongs to it (the window's destruction deletes the
// alert); Dispose goes through the window when there is one. Every alert is also listed, so that
// the program's end can dispose of what is left (DestroyAll).
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <vector>

class GUI_AlertPage;

enum EGUI_AlertState : int32_t
{
    eGUI_AlertState_Closed = 0,
    eGUI_AlertState_Minimized = 1,
    eGUI_AlertState_Open = 2,
};

class GUI_Alert
{
public:
    static constexpr int32_t cTypeFirst = 1;
    static constexpr int32_t cTypeLast = 3;

    // Closed, response codes 0 (every button closes), not deleted when closed, no window.
    GUI_Alert(int32_t inType, const Cmn_String& inTitle, const Cmn_String& inText,
              const Cmn_String& inLeft, const Cmn_String& inRight,
              const Cmn_String& inFarLeft = Cmn_String());
    virtual ~GUI_Alert();
    GUI_Alert(const GUI_Alert&) = delete;
    GUI_Alert& operator=(const GUI_Alert&) = delete;

    virtual void OnLeftButton() { Respond(mLeftResponse); }
    virtual void OnRightButton() { Respond(mRightResponse); }
    virtual void OnFarLeftButton() { Respond(mFarLeftResponse); }
    // 0 close, 1 open unless minimised, 2 minimise unless open, 3 open, 4 minimise; others nothing.
    virtual void Respond(int32_t inCode);
    // After every change of state.
    virtual void OnStateChanged() {}
    // Makes the window on first use and shows the alert in its state.
    virtual void UpdateWindow();

    // Each setter does nothing for an unchanged value, else stores it and passes it to the window.
    void SetTitle(const Cmn_String& inTitle);
    void SetText(const Cmn_String& inText);
    void SetLeftButton(const Cmn_String& inLabel);
    void SetRightButton(const Cmn_String& inLabel);
    void SetFarLeftButton(const Cmn_String& inLabel);
    void SetType(int32_t inType);
    void SetExpandTabs(bool inExpand);
    void SetResponses(int32_t inLeft, int32_t inRight, int32_t inFarLeft);
    void SetDeleteWhenClosed(bool inDelete) { mDeleteWhenClosed = inDelete; }

    Cmn_String GetTitle() const { return mTitle; }
    Cmn_String GetText() const { return mText; }
    Cmn_String GetLeftButton() const { return mLeftLabel; }
    Cmn_String GetRightButton() const { return mRightLabel; }
    Cmn_String GetFarLeftButton() const { return mFarLeftLabel; }
    int32_t GetType() const { return mType; }
    bool GetExpandTabs() const { return mExpandTabs; }
    int32_t GetLeftResponse() const { return mLeftResponse; }
    int32_t GetRightResponse() const { return mRightResponse; }
    int32_t GetFarLeftResponse() const { return mFarLeftResponse; }
    int32_t GetState() const { return mState; }
    bool IsOpen() const { return mState == eGUI_AlertState_Open; }
    bool IsMinimized() const { return mState == eGUI_AlertState_Minimized; }
    GUI_AlertPage* GetWindow() const { return mWindow; }

    void Open();
    void Minimize();
    void Close();
    // Deletes the alert, through its window when it has one (later, from the window's queue).
    void Dispose();
    // Opens the alert unless an open alert has a lower type than inLevel (negative: this alert's
    // type); it is minimised then.
    void ShowByPriority(int32_t inLevel);

    // Disposes of every alert window and every alert without a window (the program's end).
    static void DestroyAll();
    // Every alert alive, in creation order.
    static const std::vector<GUI_Alert*>& GetAllAlerts();
    // The alert's number, unique in the process; with IsAlive it tells a kept alert from a newer
    // one made at its old address.
    uint64_t GetSerial() const { return mSerial; }
    static bool IsAlive(const GUI_Alert* inAlert, uint64_t inSerial);

private:
    friend class GUI_AlertPage;
    void ChangeState(int32_t inState);

    bool mDeleteWhenClosed = false;
    Cmn_String mTitle;
    Cmn_String mText;
    Cmn_String mLeftLabel;
    Cmn_String mRightLabel;
    Cmn_String mFarLeftLabel;
    int32_t mType;
    int32_t mState = eGUI_AlertState_Closed;
    int32_t mLeftResponse = 0;
    int32_t mRightResponse = 0;
    int32_t mFarLeftResponse = 0;
    bool mExpandTabs = false;
    GUI_AlertPage* mWindow = nullptr;
    uint64_t mSerial;
};

// An alert that a pane makes on first use and keeps for its own life: deleted with its holder,
// unless something else already took it (the program's end, or its window's, which deletes it).
template <class T> class GUI_KeptAlert
{
public:
    GUI_KeptAlert() = default;
    ~GUI_KeptAlert() { Reset(nullptr); }
    GUI_KeptAlert(const GUI_KeptAlert&) = delete;
    GUI_KeptAlert& operator=(const GUI_KeptAlert&) = delete;

    void Reset(T* inAlert)
    {
        delete Get();
        mAlert = inAlert;
        mBase = inAlert;
        mSerial = inAlert != nullptr ? inAlert->GetSerial() : 0;
    }
    // Asks nothing of T, which its holders may know by name only.
    T* Get() const { return GUI_Alert::IsAlive(mBase, mSerial) ? mAlert : nullptr; }

private:
    T* mAlert = nullptr;
    const GUI_Alert* mBase = nullptr;
    uint64_t mSerial = 0;
};

// The operations on the open alert (the first shown window's alert that is open) that keyboard
// shortcuts use; each answers true when it acted.
namespace GUI_Alerts
{
bool PressAlertButtonByLabel(const Cmn_String& inLabel);
bool CopyAlertToClipboard();
// 0 close, 2 minimise, 5/6/7 the left, right, far-left button when it has a label.
bool PressAlertButton(int32_t inCode);
bool OpenNextAlert();
bool OpenPreviousAlert();
// The clipboard text of an alert: the title and message, then the button labels.
Cmn_String ClipboardText(const GUI_Alert& inAlert);
} // namespace GUI_Alerts
