/*
 * Asks the user to accept an agreement and turns the pressed button into the installer's answer.
 * GUI_ShowLicenseAgreement makes a window on the GUI's thread; RunModal then creates the page,
 * loads the text and dispatches messages for as long as mResult is still none. A button's action
 * calls Accept or Decline, which store the result through End, and that ends the loop. The page's
 * panes are made in OnCreate, so its other methods first test that they exist.
 */
#include "GUI/Pages/Options/GUI_LicenseWindow.h"

#include "GUI/Pages/Options/GUI_LicenseTextScroller.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Text/GUI_RichText.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace
{
constexpr int32_t cLicenseButtonCap = 24;
// The text is 642 wide and 313 high. The bar stands at its right edge, from 672 to 694, so it ends
// in line with cAcceptRight.
constexpr Plt_Rect cLicenseTextRect{30, 52, 672, 365};
constexpr int32_t cLicenseBarWidth = 22;
constexpr Plt_Colour cLicensePanel = Plt_RGB(0x2B, 0x2E, 0x34);
constexpr Plt_Colour cLicenseCaptionBar = Plt_RGB(0x50, 0x53, 0x5C);

// Turns one button's release into the window's answer. It keeps a reference, so the window must
// outlive the page that carries the buttons.
class LicenseButtonAction : public GUI_ButtonAction
{
public:
    LicenseButtonAction(GUI_LicenseWindow& inWindow, bool inAccept)
        : mWindow(inWindow), mAccept(inAccept)
    {
    }
    void OnRelease() override
    {
        if (mAccept)
            mWindow.Accept();
        else
            mWindow.Decline();
    }

private:
    GUI_LicenseWindow& mWindow;
    bool mAccept;
};

// The page's ground: a dark panel with the caption's bar across its top and a frame round the
// text.
class LicensePanel : public GUI_Pane
{
public:
    using GUI_Pane::GUI_Pane;
    void OnDraw() override
    {
        Plt_DC* dc = GetDC();
        if (dc == nullptr)
            return;
        dc->FillSolidRect({0, 0, GetWidth(), GetHeight()}, cLicensePanel);
        dc->FillSolidRect({0, 0, GetWidth(), 22}, cLicenseCaptionBar);
        // The text's ground below its last line.
        dc->FillSolidRect(cLicenseTextRect, GUI_RichTextPane::cBackground);
        // One pixel outside the text and its bar taken together: from 29, 51 to 695, 366.
        const Plt_Rect frame{cLicenseTextRect.left - 1, cLicenseTextRect.top - 1,
                             cLicenseTextRect.right + cLicenseBarWidth + 1,
                             cLicenseTextRect.bottom + 1};
        // The outline is drawn as four strips one pixel thick, so the ground just filled inside it
        // stays visible.
        for (const Plt_Rect& edge :
             {Plt_Rect{frame.left, frame.top, frame.right, frame.top + 1},
              Plt_Rect{frame.left, frame.bottom - 1, frame.right, frame.bottom},
              Plt_Rect{frame.left, frame.top, frame.left + 1, frame.bottom},
              Plt_Rect{frame.right - 1, frame.top, frame.right, frame.bottom}})
            dc->FillSolidRect(edge, cLicenseCaptionBar);
    }
};

// The file's bytes, at most the window's limit; empty when it cannot be read.
std::string ReadAgreement(const Cmn_String& inPath)
{
    // Binary mode keeps line ends as they are in the file, so the parser gets the bytes unchanged.
    std::ifstream file(Cmn_FS::ToSystemPath(inPath.c_str()), std::ios::binary);
    if (!file)
        return {};
    // The buffer has the full limit's size whatever the file's length; a longer file is cut at the
    // limit without a message.
    std::string bytes(GUI_LicenseAgreementPage::cMaximumTextSize, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reading a shorter file sets the stream's failure state, but gcount() still tells what
    // arrived: a file of 100 bytes leaves a string of 100.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
}
} // namespace

// ---- The page

GUI_LicenseAgreementPage::GUI_LicenseAgreementPage(GUI_LicenseWindow& inWindow,
                                                   const Plt_Rect& inCentre, Plt_Window* inParent)
    : mWindow(inWindow)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    // The class is registered for the first agreement only; later pages find it.
    if (system != nullptr && !system->FindClass(cWindowClass))
        system->RegisterClass({cWindowClass, kCS_OwnDC, false, ePlt_Cursor_Arrow});
    // On the fallback area of 1024 by 768 this gives x = (1024 - 724) / 2 = 150 and y = (768 -
    // 450) / 2 = 159.
    const int32_t x = (inCentre.left + inCentre.right - cWidth) / 2;
    const int32_t y = (inCentre.top + inCentre.bottom - cHeight) / 2;
    // A constructor cannot return the failure, so whoever makes a page has to test Exists() before
    // using it.
    if (!Create(cWindowClass, "License Agreement", kWS_Popup | kWS_Visible, kWS_EX_TopMost,
                {x, y, x + cWidth, y + cHeight}, inParent))
        Cmn_Trace("Failed to create an License Agreement Window\n");
}

// The right edge is fixed and the left one follows the label: a width of 80 gives 694 - 80 = 614.
int32_t GUI_LicenseAgreementPage::AcceptX(int32_t inAcceptWidth)
{
    return cAcceptRight - inAcceptWidth;
}

// Leaves cButtonGap between the two buttons: with Accept 80 and Decline 90 wide, Decline starts at
// 494 and ends at 584, which is 30 before Accept's 614.
int32_t GUI_LicenseAgreementPage::DeclineX(int32_t inAcceptWidth, int32_t inDeclineWidth)
{
    return cAcceptRight - cButtonGap - inAcceptWidth - inDeclineWidth;
}

int32_t GUI_LicenseAgreementPage::OnCreate(const Plt_CreateStruct* inCreate)
{
    // The base page is set up before any pane is made on it, and its failure is passed on as -1.
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    auto* root = new LicensePanel(this, nullptr, {0, 0}, {cWidth, cHeight});
    SetRootPane(root);
    AttachOffscreenDC();
    const auto button = [&](bool inAccept, const char* inLabel)
    {
        auto* made = new GUI_MomentaryTextButton(this, root, {0, cButtonY}, cButtonBitmap,
                                                 new LicenseButtonAction(mWindow, inAccept),
                                                 cLicenseButtonCap, cLicenseButtonCap);
        // The value SetLabel returns serves as the width the label needs; a short label still gets
        // a button of the minimum width.
        made->SetWidth(std::max(made->SetLabel(inLabel), cMinimumButtonWidth));
        return made;
    };
    mAccept = button(true, "Accept");
    mDecline = button(false, "Decline");
    // Both buttons were made at x = 0, because Decline's place depends on both widths, which are
    // known only once both labels are set.
    mAccept->SetX(AcceptX(mAccept->GetWidth()), false);
    mDecline->SetX(DeclineX(mAccept->GetWidth(), mDecline->GetWidth()), false);
    mCaption = new GUI_CaptionPane(
        this, root, {0, 0}, {cWidth, 22}, Plt_RGB(255, 255, 255), 14, "Arial Bold",
        cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_NoPrefix);
    mCaption->SetText("License Agreement");
    const Plt_Size text{cLicenseTextRect.right - cLicenseTextRect.left,
                        cLicenseTextRect.bottom - cLicenseTextRect.top};
    mScroller = new GUI_LicenseTextScroller(this, root,
                                            {cLicenseTextRect.left, cLicenseTextRect.top}, text);
    mScrollBar = new GUI_VScrollBar(this, root, {cLicenseTextRect.right, cLicenseTextRect.top},
                                    {cLicenseBarWidth, text.cy});
    // Needs both the scroller and the bar, so it comes last. The text is still empty here; SetText
    // synchronises the bar again when it is loaded.
    mScroller->SetVerticalBar(mScrollBar);
    return 0;
}

bool GUI_LicenseAgreementPage::LoadText(const Cmn_String& inPath)
{
    if (mScroller == nullptr)
        return false;
    return mScroller->SetText(ReadAgreement(inPath));
}

void GUI_LicenseAgreementPage::SetCaption(const Cmn_String& inCaption)
{
    if (mCaption != nullptr)
        mCaption->SetText(inCaption);
}

bool GUI_LicenseAgreementPage::OnPageKey(uint32_t inKey)
{
    // Stays -1 for a key that does not scroll, which is how the test below tells such a key from a
    // scroll code.
    int32_t code = -1;
    switch (inKey)
    {
    case kVK_Prior:
        code = eGUI_Scroll_PageUp;
        break;
    case kVK_Next:
        code = eGUI_Scroll_PageDown;
        break;
    case kVK_Home:
        code = eGUI_Scroll_Home;
        break;
    case kVK_End:
        code = eGUI_Scroll_End;
        break;
    case kVK_Up:
        code = eGUI_Scroll_Up;
        break;
    case kVK_Down:
        code = eGUI_Scroll_Down;
        break;
    default:
        break;
    }
    // The keys go through the bar's wheel handling, with Shift and Ctrl passed along.
    if (code >= 0 && mScrollBar != nullptr)
        mScrollBar->OnWheel(code, GUI_Utilities::IsShiftKeyDown(),
                            GUI_Utilities::IsControlKeyDown());
    return true;
}

intptr_t GUI_LicenseAgreementPage::WindowProc(uint32_t inMessage, uintptr_t inWParam,
                                              intptr_t inLParam)
{
    // Key presses, releases and characters end here and do not reach the base page; other
    // messages, system keys among them, go on to it.
    switch (inMessage)
    {
    case kWM_KeyDown:
        OnPageKey(static_cast<uint32_t>(inWParam));
        return 0;
    case kWM_KeyUp:
    case kWM_Char:
        return 0;
    default:
        return CGUIPage::WindowProc(inMessage, inWParam, inLParam);
    }
}

// ---- The window

GUI_LicenseWindow::GUI_LicenseWindow(const Cmn_String& inPath, Plt_Window* inParent)
    : mPath(inPath), mParent(inParent)
{
}

GUI_LicenseWindow::~GUI_LicenseWindow()
{
    // The page goes before the redraw, so that the GUI's page is painted without it. Deleting does
    // nothing when Initialise never ran.
    delete mPage;
    if (CGUIPage* page = GUI_Shell::Get().GetPageOnScreen())
    {
        page->Invalidate();
        page->UpdateWindow();
    }
}

bool GUI_LicenseWindow::Initialise()
{
    // Makes a second call harmless, so a caller may call Initialise itself and then RunModal.
    if (mPage != nullptr)
        return true;
    const Plt_Rect centre = mParent != nullptr && mParent->Exists() ? mParent->GetWindowRect()
                                                                    : Plt_Rect{0, 0, 1024, 768};
    mPage = new GUI_LicenseAgreementPage(*this, centre, mParent);
    // True is returned here as well, so the return value does not tell whether there is a window;
    // RunModal tests Exists() for that.
    if (!mPage->Exists())
        return true;
    mPage->LoadText(mPath);
    // Without a title the caption keeps the "License Agreement" that OnCreate gave it.
    if (!mTitle.IsEmpty())
        mPage->SetCaption(mTitle);
    return true;
}

GUI_LicenseWindow::EResult GUI_LicenseWindow::RunModal()
{
    Initialise();
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    // Without a window the result stays none, which GUI_ShowLicenseAgreement answers as refused.
    if (system == nullptr || mPage == nullptr || !mPage->Exists())
        return mResult;
    // Has to be paired with PopModal; both ways out of the loop below lead to it.
    system->PushModal(mPage);
    // The qualified name calls Plt_Window's own SetFocus and bypasses any override in the page's
    // class.
    mPage->Plt_Window::SetFocus();
    Plt_Msg message;
    // The result is tested only between messages, so setting it does not end the loop while
    // Plt_GetMessage is waiting.
    while (mResult == eResult_None)
    {
        if (!Plt_GetMessage(message))
        {
            // The program is ending: the question is declined and the end passed on.
            Plt_PostQuitMessage(static_cast<int32_t>(message.wParam));
            mResult = eResult_Decline;
            break;
        }
        Plt_DispatchMessage(message);
    }
    system->PopModal(mPage);
    // The page is hidden, not deleted: it stays reachable through GetPage until the window's
    // destructor.
    mPage->ShowWindow(kSW_Hide);
    return mResult;
}

// The modal loop wakes for the posted message and sees the answer.
void GUI_LicenseWindow::End(EResult inResult)
{
    // Stored before the message is posted, so the loop finds the answer when it wakes. Without the
    // message, a call from outside a dispatched message would be noticed only when some other
    // message came.
    mResult = inResult;
    if (mPage != nullptr && mPage->Exists())
        mPage->PostMessage(kWM_Null);
}

void GUI_LicenseWindow::Accept()
{
    End(Cmn_InTestMode() && GUI_Utilities::IsAltKeyDownNow() ? eResult_AcceptForAll
                                                             : eResult_Accept);
}

LS_InstallerCollection::ELicenseAnswer GUI_ShowLicenseAgreement(const Cmn_String& inFile,
                                                                const Cmn_String& inTitle)
{
    // The strings are captured by value, because a copy of this function may run later on the
    // other thread.
    const auto ask = [inFile, inTitle]
    {
        // The window is a local object, so it has been removed and the page below redrawn before
        // the answer is returned.
        GUI_LicenseWindow window(inFile, GUI_Shell::Get().GetMainWindow());
        window.SetTitle(inTitle);
        switch (window.RunModal())
        {
        case GUI_LicenseWindow::eResult_Accept:
            return LS_InstallerCollection::eLicenseAnswer_Accepted;
        case GUI_LicenseWindow::eResult_AcceptForAll:
            return LS_InstallerCollection::eLicenseAnswer_AcceptedForAll;
        // Takes in both Decline and the none of a window that could not be made: without an
        // explicit Accept the answer is a refusal.
        default:
            return LS_InstallerCollection::eLicenseAnswer_Refused;
        }
    };
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system == nullptr)
    {
        Cmn_Trace("No window system: the licence '%s' is refused.\n", inFile.c_str());
        return LS_InstallerCollection::eLicenseAnswer_Refused;
    }
    // The GUI's thread must ask directly. If it deferred the question and waited, it would block
    // the very thread that has to run it.
    if (system->OnWindowThread())
        return ask();
    // Another thread waits while the GUI's thread asks.
    struct Answer
    {
        std::mutex lock;
        std::condition_variable done;
        bool given = false;
        LS_InstallerCollection::ELicenseAnswer answer =
            LS_InstallerCollection::eLicenseAnswer_Refused;
    };
    // Shared by the waiting thread and the deferred function, so it lives until the later of the
    // two lets go of it.
    auto answer = std::make_shared<Answer>();
    system->Queue().Defer(
        [answer, ask]
        {
            // Asked before the lock is taken, so the lock is held only while the answer is stored
            // and not while the user reads.
            const LS_InstallerCollection::ELicenseAnswer given = ask();
            std::lock_guard<std::mutex> guard(answer->lock);
            answer->answer = given;
            answer->given = true;
            answer->done.notify_all();
        });
    std::unique_lock<std::mutex> guard(answer->lock);
    // The flag covers an answer given before the wait starts as well as a spurious wake-up. There
    // is no time limit: the caller stays here until the deferred question has been answered.
    answer->done.wait(guard, [&] { return answer->given; });
    return answer->answer;
}
