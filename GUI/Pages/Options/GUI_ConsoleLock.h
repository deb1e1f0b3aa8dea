// The console lock. The lock is one console value (mSystemLocked) that the system pane's Lock
// button, the control surface and other clients set and clear; the GUI follows it: while it is
// true a full-screen, top-most window covers every page and shows a slideshow of the pictures in
// the console's "Images" folder with an Unlock button, and the alert windows are hidden.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_Picture.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>
#include <map>

class GUI_ActionButton;
class GUI_Bitmap;
class GUI_ConsoleLockedWindow;

// Sends the console's unlock.
class GUI_UnlockSystemAction : public GUI_ButtonAction
{
public:
    void OnRelease() override;
};

// Follows mSystemLocked: a locked console gets the locked window, an unlocked one loses it.
class GUI_ConsoleLockWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    // Appends itself to the property's behaviours and marks it changed, so that a console locked
    // before the GUI started shows the locked screen at the next notification pass.
    explicit GUI_ConsoleLockWatcher(DM_Property<bool>& inLocked);
    // Goes with its property; a locked window goes with it.
    ~GUI_ConsoleLockWatcher() override;
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

    // One per console lock: a watcher on the property, made when none follows it yet.
    static void Install(DM_Property<bool>& inLocked);
    // The watcher of the console's lock; null when none.
    static GUI_ConsoleLockWatcher* Get();

    GUI_ConsoleLockedWindow* GetWindow() const { return mWindow; }
    // The locked window is gone (with the windows it belongs to, when the GUI ends while locked).
    void WindowGone(const GUI_ConsoleLockedWindow* inWindow);

private:
    DM_Property<bool>& mLocked;
    GUI_ConsoleLockedWindow* mWindow = nullptr;
};

// The slideshow: pictures in a shuffled order, the next every 20 s when there are two or more,
// stepped by Space, Right and Left; the pointer and the Unlock button hide 4 s after the mouse
// last moved.
class GUI_LockScreenPane : public GUI_Pane
{
public:
    static constexpr int32_t cDefaultPicture = -1091;
    static constexpr int32_t cUnlockBitmap = -1093;
    static constexpr uint64_t cPictureTime = 20000;
    static constexpr uint64_t cPointerTime = 4000;
    static constexpr uint32_t cStepInterval = 250;
    static constexpr uint64_t cNever = ~0ull;

    GUI_LockScreenPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       Plt_Size inSize);
    ~GUI_LockScreenPane() override;

    void OnDraw() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool WantsKeyFocus() override { return true; }
    void OnTimer(uint32_t inTimerID) override;

    // The timed work: hiding the pointer, the next picture.
    void Step(uint64_t inNow);
    void ShowPicture(bool inForward);
    // Where a picture of the size is drawn: scaled down to fit, keeping its proportions, centred.
    static Plt_Rect FitPicture(Plt_Size inPicture, Plt_Size inPane);

    const Cmn_String* GetShownFile() const;
    size_t GetNumberFiles() const { return mImages.size(); }
    bool IsPointerShown() const { return mPointerShown; }
    uint64_t GetNextPictureTime() const { return mNextPicture; }
    GUI_ActionButton* GetUnlockButton() const { return mUnlockButton; }

private:
    void ListImages();
    void ShowPointer(bool inShow);
    uint64_t Now() const;

    GUI_Picture mPicture;
    GUI_Bitmap* mDefaultPicture = nullptr;
    std::map<int32_t, Cmn_String> mImages;
    int32_t mShownKey = -1;
    uint64_t mNextPicture = cNever;
    uint64_t mLastMove = 0;
    bool mPointerShown = true;
    uint32_t mTimerID = 0;
    GUI_ActionButton* mUnlockButton = nullptr;
};

// The full-screen, top-most window "Console Locked".
class GUI_ConsoleLockedWindow : public CGUIPage
{
public:
    static constexpr const char* cWindowClass = "GUI Console Locked";

    GUI_ConsoleLockedWindow();
    ~GUI_ConsoleLockedWindow() override;

    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void PostNcDestroy() override;

    GUI_LockScreenPane* GetLockScreen() const { return mLockScreen; }

private:
    GUI_LockScreenPane* mLockScreen = nullptr;
};
