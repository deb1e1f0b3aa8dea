/*
 * Covers the screen with a topmost window of changing pictures while the console's locked property
 * is true. The watcher follows the property and creates or closes the window, whose OnCreate
 * builds the lock screen pane. That pane's timer drives Step, which hides an idle pointer and
 * moves on to the next picture. The unlock button merely requests the property to be false; the
 * window goes when that change reaches the watcher. Window and watcher know each other only
 * through the static watcher pointer and WindowGone.
 */
#include "GUI/Pages/Options/GUI_ConsoleLock.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_FolderFinder.h"

#include <filesystem>
#include <random>

namespace
{
// Each lock builds its order from the same start.
constexpr uint32_t cLockShuffleSeed = 2;
std::minstd_rand sLockShuffle{cLockShuffleSeed};
// The one watcher (a second pane of the same console adds none).
GUI_ConsoleLockWatcher* sLockWatcher = nullptr;

void TraceLockTime(const char* inFormat)
{
    Cmn_Trace(inFormat, Cmn_Time::GetAsString(nullptr, "H:mm:ss", nullptr).c_str());
}
} // namespace

// Does not close the window itself; OnValueChanged does that once the property has changed.
void GUI_UnlockSystemAction::OnRelease()
{
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        console->mSystemLocked.RequestValue(false);
}

GUI_ConsoleLockWatcher::GUI_ConsoleLockWatcher(DM_Property<bool>& inLocked) : mLocked(inLocked)
{
    sLockWatcher = this;
    inLocked.AddValueChangedBehavior(this, true);
}

GUI_ConsoleLockWatcher::~GUI_ConsoleLockWatcher()
{
    // Cleared before the window is destroyed, so that the window's destructor does not call back
    // into a watcher being torn down. The comparison protects a newer watcher that has already
    // taken over the pointer.
    if (sLockWatcher == this)
        sLockWatcher = nullptr;
    if (mWindow != nullptr)
        mWindow->Destroy();
}

// Nothing happens for the property already watched; for another one the new watcher's constructor
// takes over the static pointer.
void GUI_ConsoleLockWatcher::Install(DM_Property<bool>& inLocked)
{
    if (sLockWatcher == nullptr || &sLockWatcher->mLocked != &inLocked)
        new GUI_ConsoleLockWatcher(inLocked);
}

GUI_ConsoleLockWatcher* GUI_ConsoleLockWatcher::Get()
{
    return sLockWatcher;
}

// The comparison matters after a quick unlock and relock: the old window may be destroyed when
// mWindow already points to its successor, which must not be forgotten.
void GUI_ConsoleLockWatcher::WindowGone(const GUI_ConsoleLockedWindow* inWindow)
{
    if (mWindow == inWindow)
        mWindow = nullptr;
}

// A null value means the property has to be asked. A repeated value changes nothing, because
// mWindow tells whether a window is already up.
void GUI_ConsoleLockWatcher::OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue)
{
    const bool locked = inValue != nullptr ? *inValue : inProperty->GetValue();
    if (!locked && mWindow != nullptr)
    {
        // Hidden at once because the close is only posted and is handled later. Dropping the
        // pointer right away lets a relock in between create a fresh window.
        mWindow->ShowWindow(kSW_Hide);
        mWindow->PostMessage(kWM_Close);
        mWindow = nullptr;
    }
    else if (locked && mWindow == nullptr)
        mWindow = new GUI_ConsoleLockedWindow;
    // The shell's mode watchers hide the alert windows while the console is locked.
}

GUI_ConsoleLockedWindow::GUI_ConsoleLockedWindow()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system != nullptr && !system->FindClass(cWindowClass))
        system->RegisterClass({cWindowClass, 0, false, ePlt_Cursor_Arrow});
    // Without a window system the display's fixed size stands in for the frame buffer's.
    const Plt_Size screen = system != nullptr ? Plt_Size{system->Display().FrameBuffer().Width(),
                                                         system->Display().FrameBuffer().Height()}
                                              : Plt_Size{Plt_Display::kWidth, Plt_Display::kHeight};
    if (!Create(cWindowClass, "Console Locked", kWS_Popup, kWS_EX_ToolWindow | kWS_EX_TopMost,
                {0, 0, screen.cx, screen.cy}, GUI_Shell::Get().GetMainWindow()))
    {
        Cmn_Trace("Failed to create the Console Locked Window\n");
        return;
    }
    // The zero position and size are ignored because of the no-move and no-size flags; the call
    // only raises and shows the window.
    SetWindowPos(kPlt_HWND_TopMost, 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize | kSWP_ShowWindow);
    TraceLockTime("Console Locked at %s.\n");
}

GUI_ConsoleLockedWindow::~GUI_ConsoleLockedWindow()
{
    if (sLockWatcher != nullptr)
        sLockWatcher->WindowGone(this);
    TraceLockTime("Console Unlocked at %s.\n");
}

// Returning -1 tells the caller that creation failed, before any pane is built. The root comes
// first because the lock screen is its child; both fill the client area.
int32_t GUI_ConsoleLockedWindow::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    const Plt_Rect client = GetClientRect();
    const Plt_Size size = {client.right - client.left, client.bottom - client.top};
    auto* root = new GUI_Pane(this, nullptr, {0, 0}, size);
    SetRootPane(root);
    AttachOffscreenDC();
    mLockScreen = new GUI_LockScreenPane(this, root, {0, 0}, size);
    return 0;
}

// The window frees itself here, so it must be created with new and not touched after its native
// window is gone.
void GUI_ConsoleLockedWindow::PostNcDestroy()
{
    delete this;
}

GUI_LockScreenPane::GUI_LockScreenPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize),
      mDefaultPicture(gBitmapMap.GetBitmap(cDefaultPicture))
{
    // The list has to exist before ShowPicture picks from it.
    ListImages();
    mLastMove = Now();
    // Reset after the listing, not before: this list was drawn from the start state, and the next
    // lock's list begins there again.
    sLockShuffle.seed(cLockShuffleSeed);
    ShowPicture(true);
    GUI_KeyHandler::SetFocus(this);
    mUnlockButton = new GUI_TwoStateActionButton(inOwner, this, {inSize.cx - 140, inSize.cy - 80},
                                                 cUnlockBitmap, new GUI_UnlockSystemAction);
    mTimerID = inOwner->SetPaneTimer(this, cStepInterval);
}

GUI_LockScreenPane::~GUI_LockScreenPane()
{
    if (mTimerID != 0)
        GetOwner()->KillPaneTimer(this, mTimerID);
    // Gives the pointer back if the lock ends while it is hidden.
    if (!mPointerShown)
        ShowPointer(true);
}

// The one clock of this pane: mLastMove and mNextPicture are taken from it, so the time passed to
// Step must be too.
uint64_t GUI_LockScreenPane::Now() const
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    return system != nullptr ? system->Now() : Cmn_Time::GetInMilliseconds();
}

void GUI_LockScreenPane::ListImages()
{
    mImages.clear();
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eLS_Folder_Images, false))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(folder, eLS_Folder_Images)", __FILE__,
                                 __LINE__);
        return;
    }
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.c_str(), error))
    {
        // Other files are listed whatever their type; ShowPicture removes those that do not load.
        if (entry.is_directory(error))
            continue;
        // One draw is discarded, then the first key not taken wins: a shuffled order.
        (void)sLockShuffle();
        // The mask keeps keys within 0 to 32767, so -1 is free to mean no picture. The map sorts
        // by key: files A, B, C with keys 500, 20, 9000 are shown as B, A, C.
        int32_t key = 0;
        do
            key = static_cast<int32_t>(sLockShuffle() & 0x7FFF);
        while (mImages.count(key) != 0);
        mImages[key] = entry.path().string().c_str();
    }
}

// The pointer leads into mImages and is good only until that entry is erased or the list is
// rebuilt.
const Cmn_String* GUI_LockScreenPane::GetShownFile() const
{
    const auto shown = mImages.find(mShownKey);
    return shown != mImages.end() ? &shown->second : nullptr;
}

void GUI_LockScreenPane::ShowPicture(bool inForward)
{
    // With fewer than two files and a picture already loaded there is nothing to change to.
    if (!(mImages.size() < 2 && mPicture.IsLoaded()))
    {
        // Ends with a loaded picture or an empty list, since each failing file is erased.
        // mShownKey moves only on success, so the next round starts again from the last picture
        // shown.
        while (!mImages.empty())
        {
            // Steps wrap at both ends: with keys 20, 500, 9000, forward from 9000 gives 20 and
            // back from 20 gives 9000. An unknown key starts at the first or the last file.
            auto at = mImages.find(mShownKey);
            if (inForward)
                at = at == mImages.end() || std::next(at) == mImages.end() ? mImages.begin()
                                                                           : std::next(at);
            else
                at = at == mImages.end() || at == mImages.begin() ? std::prev(mImages.end())
                                                                  : std::prev(at);
            if (mPicture.LoadFromFile(at->second) && mPicture.IsLoaded())
            {
                mShownKey = at->first;
                break;
            }
            // A file that is not a picture is not offered again in this lock.
            mImages.erase(at);
            mPicture.Release();
        }
        if (mImages.empty())
            mShownKey = -1;
    }
    // Every change restarts the full period, including one made by key; a single picture is never
    // replaced by time.
    mNextPicture = mImages.size() >= 2 ? Now() + cPictureTime : cNever;
    Invalidate(false, true);
}

// Shrinks a picture that is too large, keeping its proportions, and centres it; smaller ones are
// not enlarged. A 2000x1000 picture in a 1000x800 pane gets height 1000 * 1000 / 2000 = 500, so it
// is 1000x500 at top 150. A 1000x2000 one would be 2000 high, so the height is set to 800 and the
// width becomes 400, at left 300.
Plt_Rect GUI_LockScreenPane::FitPicture(Plt_Size inPicture, Plt_Size inPane)
{
    // Rules out a division by zero below; such a picture is given the whole pane.
    if (!Cmn_VERIFY(inPicture.cx > 0 && inPicture.cy > 0))
        return {0, 0, inPane.cx, inPane.cy};
    Plt_Size size = inPicture;
    if (size.cx > inPane.cx || size.cy > inPane.cy)
    {
        if (int32_t height = int32_t(int64_t(size.cy) * inPane.cx / size.cx); height <= inPane.cy)
            size = {inPane.cx, height};
        else if (int32_t width = int32_t(int64_t(size.cx) * inPane.cy / size.cy);
                 width <= inPane.cx)
            size = {width, inPane.cy};
    }
    const int32_t left = (inPane.cx - size.cx) / 2;
    const int32_t top = (inPane.cy - size.cy) / 2;
    return {left, top, left + size.cx, top + size.cy};
}

void GUI_LockScreenPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    const Plt_Size pane = {GetWidth(), GetHeight()};
    // Filled first because a centred picture can leave margins uncovered.
    dc->FillSolidRect({0, 0, pane.cx, pane.cy}, 0);
    if (!mPicture.IsLoaded())
    {
        if (mDefaultPicture != nullptr)
            mDefaultPicture->Draw(dc, (pane.cx - mDefaultPicture->GetWidth()) / 2,
                                  (pane.cy - mDefaultPicture->GetHeight()) / 2,
                                  mDefaultPicture->GetWidth(), mDefaultPicture->GetHeight(), 0, 0);
        return;
    }
    const Plt_Rect at = FitPicture(mPicture.GetSizeInPixels(dc), pane);
    mPicture.Render(dc, at.left, at.top, at.right, at.bottom, nullptr);
}

// The callers test mPointerShown first, so hiding and showing alternate. The unlock button appears
// and disappears with the pointer.
void GUI_LockScreenPane::ShowPointer(bool inShow)
{
    mPointerShown = inShow;
    if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
        system->ShowCursor(inShow);
    if (mUnlockButton != nullptr)
        mUnlockButton->SetVisible(inShow, true);
}

void GUI_LockScreenPane::OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!mPointerShown)
        ShowPointer(true);
    mLastMove = Now();
    GUI_Pane::OnMouseMove(inFlags, inX, inY, inCaptured);
}

// Returns false for other keys to mark them as not handled.
bool GUI_LockScreenPane::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey == kVK_Space || inKey == kVK_Right)
        ShowPicture(true);
    else if (inKey == kVK_Left)
        ShowPicture(false);
    else
        return false;
    return true;
}

void GUI_LockScreenPane::OnTimer(uint32_t inTimerID)
{
    if (inTimerID == mTimerID)
        Step(Now());
}

// The two deadlines are independent. ShowPicture sets the next picture time itself, so nothing is
// advanced here.
void GUI_LockScreenPane::Step(uint64_t inNow)
{
    if (mPointerShown && inNow > mLastMove + cPointerTime)
        ShowPointer(false);
    if (mNextPicture != cNever && inNow >= mNextPicture)
        ShowPicture(true);
}
