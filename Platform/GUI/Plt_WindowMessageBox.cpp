/*
 * Shows message boxes as windows and hands the chosen button's index back to the asker. Show makes
 * one State per box and shares it with mOpen, the proxy and the deferred calls, so that a call
 * that runs late still finds it. The window is made, changed and dropped on the GUI's thread; the
 * asker waits until State's ended flag is set. Buttons, keys and closing all lead to
 * State::Finish, which removes the window and wakes the asker. Whichever ending comes first fixes
 * the answer, and -1 means that no button was chosen.
 */
#include "Platform/GUI/Plt_WindowMessageBox.h"

#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <condition_variable>
#include <string>
#include <utility>

namespace
{
constexpr const char* kBoxClass = "#32770";
// The window is a plain popup, so the caption is painted inside its client area. Layout,
// ButtonRect and Paint share these measures and must agree on them.
constexpr int32_t kCaptionHeight = 20;
constexpr int32_t kMargin = 12;
constexpr int32_t kButtonWidth = 75;
constexpr int32_t kButtonHeight = 23;
constexpr int32_t kButtonGap = 8;
constexpr Plt_Colour kFace = Plt_RGB(212, 208, 200);
constexpr Plt_Colour kCaption = Plt_RGB(10, 36, 106);
// Used both to measure and to paint the text, so that the lines break at the same places.
constexpr uint32_t kTextFormat = cPlt_DT_WordBreak | cPlt_DT_NoPrefix;
} // namespace

struct Plt_WindowMessageBox::State
{
    std::mutex lock;
    // Signalled when ended becomes true. The lock covers ended and answer, not the window, which
    // is kept to one thread instead.
    std::condition_variable changed;
    bool ended = false;
    int answer = -1;
    std::unique_ptr<class Plt_BoxWindow> window; // made, used and dropped on the GUI's thread

    void Finish(int inAnswer);
};

// The box's window: caption, text and a row of buttons.
class Plt_BoxWindow : public Plt_Window
{
public:
    // The texts are copied, with null taken as empty. The State is held by reference: it owns this
    // window and so outlives it.
    Plt_BoxWindow(const Plt_MessageBoxRequest& inRequest, Plt_WindowMessageBox::State& inState)
        : mState(inState), mText(inRequest.mText ? inRequest.mText : ""),
          mCaption(inRequest.mCaption ? inRequest.mCaption : ""),
          mDefault(inRequest.mDefaultButton), mEscape(inRequest.mEscapeButton)
    {
        for (int i = 0; i < inRequest.mButtonCount; ++i)
        {
            // A null label still takes its place, so a button's index stays the one the asker gave
            // it.
            mLabels.emplace_back(inRequest.mLabels[i] ? inRequest.mLabels[i] : "");
        }
    }
    // Destroy is called here, while virtual calls still reach this class's WindowProc; from the
    // base class's destructor they no longer would.
    ~Plt_BoxWindow() override { Destroy(); }

    bool Open(Plt_HWND inOwner);
    void SetTexts(const std::string& inText, const std::string& inCaption);

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    Plt_Size Layout() const;
    Plt_Rect ButtonRect(int inButton) const;
    int ButtonAt(intptr_t inPoint) const;
    void Paint();

    Plt_WindowMessageBox::State& mState;
    std::string mText;
    std::string mCaption;
    std::vector<std::string> mLabels;
    int mDefault;
    int mEscape;
    int mPressed = -1;
    // Kept as a handle and looked up again at the end, since that window may be gone by then.
    Plt_HWND mFocusBefore = kPlt_NoHWND;
};

// Finds the window size from the text and the buttons. Three buttons need 3 * 75 + 2 * 8 = 241, so
// a text 100 wide gets 241 and the window 241 + 24 = 265. A longer text is wrapped at 576.
Plt_Size Plt_BoxWindow::Layout() const
{
    Plt_DC measure;
    measure.SelectFont(Plt_Font::Default());
    const int32_t buttons = static_cast<int32_t>(mLabels.size());
    const int32_t buttonRow = buttons * kButtonWidth + std::max(0, buttons - 1) * kButtonGap;
    const int32_t textWidth =
        std::clamp(measure.GetTextExtent(mText).cx, std::max(216, buttonRow), 576);
    Plt_Rect text{0, 0, textWidth, 0};
    // Draws nothing: it only sets the rectangle's height to that of the wrapped text.
    measure.DrawText(mText, text, kTextFormat | cPlt_DT_CalcRect);
    const int32_t height = kCaptionHeight + kMargin + text.Height() + kMargin +
                           (buttons > 0 ? kButtonHeight + kMargin : 0);
    return {textWidth + 2 * kMargin, height};
}

// Centres the row in the present client area, so the buttons follow a change of size. With two
// buttons in a width of 240 the row is 158 wide, and they start at 41 and 124.
Plt_Rect Plt_BoxWindow::ButtonRect(int inButton) const
{
    const Plt_Rect client = GetClientRect();
    const int32_t buttons = static_cast<int32_t>(mLabels.size());
    const int32_t row = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
    const int32_t left = (client.Width() - row) / 2 + inButton * (kButtonWidth + kButtonGap);
    const int32_t top = client.bottom - kMargin - kButtonHeight;
    return {left, top, left + kButtonWidth, top + kButtonHeight};
}

// Answers -1 for a point in a gap or outside the buttons.
int Plt_BoxWindow::ButtonAt(intptr_t inPoint) const
{
    const auto where = static_cast<uintptr_t>(inPoint);
    for (int i = 0; i < static_cast<int>(mLabels.size()); ++i)
    {
        if (ButtonRect(i).Contains(Plt_LowWord(where), Plt_HighWord(where)))
        {
            return i;
        }
    }
    return -1;
}

// Centres the box over its owner, or over the whole frame buffer when the handle names no window.
// On false there is no window, and the caller has to end the box itself.
bool Plt_BoxWindow::Open(Plt_HWND inOwner)
{
    const Plt_Size size = Layout();
    Plt_Window* owner = Plt_Window::FromHandle(inOwner);
    const Plt_Rect area =
        owner ? owner->GetWindowRect() : Plt_WindowSystem::Get()->Display().FrameBuffer().Bounds();
    const int32_t left = area.left + (area.Width() - size.cx) / 2;
    const int32_t top = area.top + (area.Height() - size.cy) / 2;
    if (!Create(kBoxClass, mCaption, kWS_Popup | kWS_Visible, kWS_EX_TopMost,
                {left, top, left + size.cx, top + size.cy}, owner))
    {
        return false;
    }
    // Keys go to the focus window, so the box takes the focus and remembers who had it for
    // kWM_Destroy.
    mFocusBefore = SetFocus();
    return true;
}

void Plt_BoxWindow::SetTexts(const std::string& inText, const std::string& inCaption)
{
    mText = inText;
    mCaption = inCaption;
    SetText(mCaption);
    const Plt_Size size = Layout();
    const Plt_Rect now = GetWindowRect();
    // Keeps the box's centre in place: growing from 240 to 300 wide moves the left edge by (240 -
    // 300) / 2 = -30.
    SetWindowPos(kPlt_HWND_Top, now.left + (now.Width() - size.cx) / 2,
                 now.top + (now.Height() - size.cy) / 2, size.cx, size.cy,
                 kSWP_NoZOrder | kSWP_NoActivate);
    Invalidate();
}

void Plt_BoxWindow::Paint()
{
    // Taking the update region validates it; without this the box would go on being asked to
    // paint.
    Plt_PaintDC paint(*this);
    Plt_WindowDC& dc = paint.DC();
    const Plt_Rect client = GetClientRect();
    dc.FillSolidRect(client, kFace);
    dc.FrameRect(client, Plt_Brush::Solid(Plt_RGB(64, 64, 64)));
    dc.FillSolidRect({1, 1, client.right - 1, kCaptionHeight}, kCaption);
    dc.SelectFont(Plt_Font::Default());
    dc.SetBkMode(ePlt_BkMode_Transparent);
    dc.SetTextColor(Plt_RGB(255, 255, 255));
    Plt_Rect caption{6, 1, client.right - 6, kCaptionHeight};
    dc.DrawText(mCaption, caption,
                cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix | cPlt_DT_EndEllipsis);
    dc.SetTextColor(0);
    // The width left between the margins equals the text width that Layout measured, so the height
    // it reserved fits.
    Plt_Rect text{kMargin, kCaptionHeight + kMargin, client.right - kMargin, client.bottom};
    dc.DrawText(mText, text, kTextFormat);
    for (int i = 0; i < static_cast<int>(mLabels.size()); ++i)
    {
        const Plt_Rect button = ButtonRect(i);
        dc.FillSolidRect(button, i == mPressed ? Plt_RGB(190, 186, 178) : kFace);
        dc.FrameRect(button, Plt_Brush::Solid(0));
        if (i == mDefault)
        {
            dc.FrameRect({button.left + 1, button.top + 1, button.right - 1, button.bottom - 1},
                         Plt_Brush::Solid(0));
        }
        Plt_Rect label = button;
        dc.DrawText(mLabels[i], label,
                    cPlt_DT_SingleLine | cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_NoPrefix);
    }
}

intptr_t Plt_BoxWindow::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    switch (inMessage)
    {
    case kWM_Paint:
        Paint();
        return 0;
    case kWM_LButtonDown:
        mPressed = ButtonAt(inLParam);
        // With the capture, the release arrives even when the pointer has left the box, and
        // mPressed is always cleared.
        SetCapture();
        Invalidate();
        return 0;
    case kWM_LButtonUp:
    {
        const int pressed = std::exchange(mPressed, -1);
        ReleaseCapture();
        Invalidate();
        // Counts only when pressed and released on the same button, so sliding off before letting
        // go cancels the click. Finish comes last because it destroys the window; the object
        // itself stays until Show drops it.
        if (pressed >= 0 && pressed == ButtonAt(inLParam))
        {
            mState.Finish(pressed);
        }
        return 0;
    }
    case kWM_KeyDown:
        // The comparison also keeps Return from answering a box without buttons.
        if (inWParam == kVK_Return && mDefault < static_cast<int>(mLabels.size()))
        {
            mState.Finish(mDefault);
        }
        else if (inWParam == kVK_Escape && mEscape >= 0)
        {
            mState.Finish(mEscape);
        }
        else if ((inWParam == kVK_Tab || inWParam == kVK_Right) && !mLabels.empty())
        {
            mDefault = (mDefault + 1) % static_cast<int>(mLabels.size());
            Invalidate();
        }
        else if (inWParam == kVK_Left && !mLabels.empty())
        {
            // Adding the count less one steps back without going negative: with three buttons, 0
            // becomes (0 + 3 - 1) % 3 = 2.
            mDefault = (mDefault + static_cast<int>(mLabels.size()) - 1) %
                       static_cast<int>(mLabels.size());
            Invalidate();
        }
        return 0;
    case kWM_Close:
        // Unlike the Escape key, closing ends the box even when mEscape is negative; that value is
        // then the answer.
        mState.Finish(mEscape);
        return 0;
    case kWM_Destroy:
        if (Plt_Window* before = Plt_Window::FromHandle(mFocusBefore))
        {
            before->SetFocus();
        }
        return 0;
    default:
        return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
    }
}

// Runs on the GUI's thread. The window leaves the modal list and is destroyed before the lock is
// taken, so its handlers do not run under the lock. A second call finds no window and leaves the
// first answer alone.
void Plt_WindowMessageBox::State::Finish(int inAnswer)
{
    if (window && window->Exists())
    {
        Plt_WindowSystem::Get()->PopModal(window.get());
        window->Destroy();
    }
    std::lock_guard<std::mutex> guard(lock);
    if (!ended)
    {
        ended = true;
        answer = inAnswer;
        changed.notify_all();
    }
}

namespace
{
// The box as its asker sees it: changes go to the GUI's thread.
class Plt_BoxProxy : public Plt_MessageBoxWindow
{
public:
    Plt_BoxProxy(Plt_WindowSystem& inSystem, std::shared_ptr<Plt_WindowMessageBox::State> inState)
        : mSystem(inSystem), mState(std::move(inState))
    {
    }
    void SetTexts(const char* inText, const char* inCaption) override
    {
        // The texts are copied because the caller's pointers need not last until the call runs.
        // Whether the window exists is tested only then, as it may have been answered meanwhile.
        mSystem.Queue().Defer(
            [state = mState, text = std::string(inText ? inText : ""),
             caption = std::string(inCaption ? inCaption : "")]
            {
                if (state->window && state->window->Exists())
                {
                    state->window->SetTexts(text, caption);
                }
            });
    }
    void End() override
    {
        // The asker learns at once that the box has ended, even while the GUI's thread is busy
        // (waiting for the asker, say); the window goes when that thread runs its loop again.
        {
            std::lock_guard<std::mutex> guard(mState->lock);
            if (!mState->ended)
            {
                mState->ended = true;
                mState->answer = -1;
                mState->changed.notify_all();
            }
        }
        // The answer is settled above, so this call only takes the window away. It is queued after
        // the lock is released.
        mSystem.Queue().Defer([state = mState] { state->Finish(-1); });
    }

private:
    Plt_WindowSystem& mSystem;
    std::shared_ptr<Plt_WindowMessageBox::State> mState;
};
} // namespace

Plt_WindowMessageBox::Plt_WindowMessageBox(Plt_WindowSystem& inSystem) : mSystem(inSystem)
{
    // The class does not ask for double clicks, so RouteMouse turns a quick second click into a
    // plain press, which the buttons understand. It is registered before the backend is installed,
    // so the first box finds it.
    mSystem.RegisterClass({kBoxClass, kCS_DropShadow, true, ePlt_Cursor_Arrow});
    mPrevious = Plt_SetMessageBoxBackend(this);
}

Plt_WindowMessageBox::~Plt_WindowMessageBox()
{
    // The previous backend goes back first, so that new questions no longer come here while the
    // open boxes are ended.
    Plt_SetMessageBoxBackend(mPrevious);
    std::lock_guard<std::mutex> guard(mLock);
    for (const auto& state : mOpen)
    {
        if (state->window)
        {
            state->window->Destroy();
        }
        std::lock_guard<std::mutex> stateGuard(state->lock);
        // The answer is left as it is: -1 unless the box had already been answered.
        state->ended = true;
        state->changed.notify_all();
    }
}

int Plt_WindowMessageBox::Show(const Plt_MessageBoxRequest& inRequest)
{
    auto state = std::make_shared<State>();
    {
        std::lock_guard<std::mutex> guard(mLock);
        mOpen.push_back(state);
    }
    const auto open = [this, state, request = inRequest]
    {
        {
            std::lock_guard<std::mutex> guard(state->lock);
            if (state->ended)
            {
                return; // ended before its window could be made
            }
        }
        state->window = std::make_unique<Plt_BoxWindow>(request, *state);
        const auto owner = reinterpret_cast<uintptr_t>(request.mOwner);
        // Window handles have 32 bits. A larger owner value cannot be one, and the box is then
        // centred on the screen.
        if (state->window->Open(owner <= 0xFFFFFFFFu ? static_cast<Plt_HWND>(owner) : kPlt_NoHWND))
        {
            mSystem.PushModal(state->window.get());
            return;
        }
        // Without this a failed window would leave the asker waiting for ever; it gets -1 instead.
        std::lock_guard<std::mutex> guard(state->lock);
        state->ended = true;
        state->changed.notify_all();
    };
    Plt_BoxProxy proxy(mSystem, state);
    if (mSystem.OnWindowThread())
    {
        open();
        if (inRequest.mOnWindow && !state->ended)
        {
            inRequest.mOnWindow(&proxy);
        }
        // The box is modal: messages go on flowing until it is answered.
        Plt_Msg message;
        while (!state->ended)
        {
            if (!Plt_GetMessage(message))
            {
                // The quit message was meant for the outer loop, so it is posted again with its
                // exit code before this box ends.
                Plt_PostQuitMessage(static_cast<int32_t>(message.wParam));
                state->Finish(-1);
                break;
            }
            Plt_DispatchMessage(message);
        }
    }
    else
    {
        // The box counts as shown at once: the GUI's thread makes its window when it next runs
        // its loop, which may be after this thread has been waited for.
        mSystem.Queue().Defer(open);
        if (inRequest.mOnWindow)
        {
            inRequest.mOnWindow(&proxy);
        }
        std::unique_lock<std::mutex> guard(state->lock);
        // The condition also covers a box that ended before the wait began, and wake-ups without
        // cause.
        state->changed.wait(guard, [&] { return state->ended; });
    }
    if (inRequest.mOnWindow)
    {
        // The proxy lives only as long as this call, so the asker is told to forget its pointer.
        inRequest.mOnWindow(nullptr);
    }
    {
        std::lock_guard<std::mutex> guard(mLock);
        std::erase(mOpen, state);
    }
    // The window object goes on the GUI's thread, where it was made.
    if (mSystem.OnWindowThread())
    {
        // Done here and not in Finish, which can be running inside the window's own WindowProc.
        state->window.reset();
    }
    else
    {
        mSystem.Queue().Defer([state] { state->window.reset(); });
    }
    std::lock_guard<std::mutex> guard(state->lock);
    return state->answer;
}
