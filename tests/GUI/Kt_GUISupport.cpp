/*
 * Turns what the GUI toolkit calls into lines of text that a test can compare, and hosts a page on
 * which to provoke those calls. The shell keeps a log of its own, while panes write to the vector
 * they were given, so panes that share one show the order of events between them. Posted commands
 * wait in a separate queue until the test runs them. The desk creates the page window, gives it an
 * off-screen image and a root pane, and pumps once before the test gets it.
 */
#include "tests/GUI/Kt_GUISupport.h"

#include "GUI/Toolkit/Page/GUI_CommandHandler.h"
#include "Platform/GUI/Plt_DC.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace KtGUI
{
void UseBuiltPack()
{
    gBitmapMap.SetPackPath(PackPath().c_str());
}

namespace
{
// Every test process reads the built pack: without it the first image would end the process.
class BuiltPackEnvironment : public testing::Environment
{
public:
    void SetUp() override { UseBuiltPack(); }
};
// The initialiser registers the environment before main runs, in time for RUN_ALL_TESTS to call
// SetUp. GoogleTest owns the object and deletes it, so nothing here may.
testing::Environment* const sBuiltPack =
    testing::AddGlobalTestEnvironment(new BuiltPackEnvironment);
} // namespace

namespace
{
// A format may use one number or both, since snprintf ignores surplus arguments: "page %d" with 3
// gives "page 3". Results are cut at 127 characters.
std::string Line(const char* inFormat, int32_t inA, int32_t inB = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, inFormat, inA, inB);
    return text;
}
} // namespace

void FakeShell::SetModifierKey(EGUI_ModifierKey inKey, bool inDown)
{
    log.push_back(Line("modifier %d %d", inKey, inDown));
}

void FakeShell::ShowCopyCancelButton(int32_t inPriority, bool inShow)
{
    log.push_back(Line("copy cancel %d %d", inPriority, inShow));
}

void FakeShell::SetFooterMessage(int32_t inPriority, const Cmn_String& inText, int32_t inTime)
{
    // The message is joined outside Line, so neither its length nor a percent sign in it matters.
    // Priority 2, "Saved" and time 500 give "footer 2 Saved 500".
    log.push_back(Line("footer %d ", inPriority) + inText.c_str() + Line(" %d", inTime));
}

void FakeShell::SendCommand(int32_t inDomain, int32_t inCommand, int32_t inFirst, int32_t inSecond,
                            int32_t inThird)
{
    // The three arguments are not logged; they travel only in the command. Logging comes first, so
    // lines that the request causes follow this one.
    log.push_back(Line("command %d %d", inDomain, inCommand));
    if (commander != nullptr)
        commander->RequestValue(DM_Command{inDomain, inCommand, {inFirst, inSecond, inThird}});
}

void FakeShell::RequestActivePage(int32_t inPage)
{
    log.push_back(Line("page %d", inPage));
}

void FakeShell::RequestPreviewMode(int32_t inMode)
{
    log.push_back(Line("preview %d", inMode));
}

void FakeShell::SelectStrip(uint16_t inStripType)
{
    log.push_back(Line("select strip %d", inStripType));
}

void FakeShell::ShowShutDownConfirmation(int32_t inKind)
{
    log.push_back(Line("shut down %d", inKind));
}

void FakeShell::ShowOptionsPane(int32_t inPane, bool inSwitchPage)
{
    log.push_back(Line("options pane %d %d", inPane, inSwitchPage));
}

void FakeShell::SelectOptionsTab(int32_t inTab)
{
    log.push_back(Line("options tab %d", inTab));
}

void FakeShell::CloseFilingWindow(bool inApply)
{
    log.push_back(Line("close filing %d", inApply));
}

void FakeShell::RevealInPatchBay(int32_t inTab, int32_t inTarget)
{
    log.push_back(Line("reveal %d %d", inTab, inTarget));
}

void FakeShell::ShowInputsSection(int32_t inSection)
{
    log.push_back(Line("inputs section %d", inSection));
}

bool FakeShell::RunCommandHandler(const int32_t* inRecord, int32_t inArgument,
                                  const Cmn_String& inText)
{
    // Reads the second element, so the record must hold at least two. An empty text adds no
    // trailing space.
    std::string line = Line("handler %d %d", inRecord[1], inArgument);
    if (!inText.IsEmpty())
        line += std::string(" ") + inText.c_str();
    log.push_back(line);
    return true;
}

bool FakeShell::PostCommand(int32_t inHandlerKey, const Cmn_String& inText)
{
    // Nothing is logged here. The text is stored as a std::string of its own, because inText may
    // be gone when the command runs.
    mPosted.emplace_back(inHandlerKey, inText.c_str());
    return true;
}

size_t FakeShell::RunPostedCommands()
{
    std::vector<std::pair<int32_t, std::string>> posted;
    // Emptying the queue first lets a handler post again without disturbing the loop. Such a
    // command waits for the next call and is not in the returned count.
    posted.swap(mPosted);
    for (const auto& [key, text] : posted)
        GUI_CommandHandler::Dispatch(key, 0, text.c_str());
    return posted.size();
}

bool FakeShell::PressAlertButtonByLabel(const char* inLabel)
{
    // A refused press leaves no line in the log.
    if (!alertLabels.count(inLabel))
    {
        return false;
    }
    log.push_back(std::string("alert press ") + inLabel);
    return true;
}

bool FakeShell::PressAlertButton(int32_t inResponseCode)
{
    if (!alertCodes.count(inResponseCode))
    {
        return false;
    }
    log.push_back(Line("alert respond %d", inResponseCode));
    return true;
}

bool FakeShell::CopyAlertToClipboard()
{
    if (alertCopies)
    {
        log.push_back("alert copied");
    }
    return alertCopies;
}

bool FakeShell::OpenNextAlert()
{
    // Logged even when there is no alert to move to. The answer depends on the labels alone, not
    // on alertCodes.
    log.push_back("alert next");
    return !alertLabels.empty();
}

bool FakeShell::OpenPreviousAlert()
{
    log.push_back("alert previous");
    return !alertLabels.empty();
}

std::vector<std::string> FakeShell::Take()
{
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
}

// ---- LogPane

LogPane::LogPane(const char* inName, std::vector<std::string>& inLog, CGUIPage* inOwner,
                 GUI_Pane* inParent, Plt_Rect inFrame, Plt_Colour inColour)
    : GUI_Pane(inOwner, inParent, {inFrame.left, inFrame.top}, {inFrame.Width(), inFrame.Height()}),
      mName(inName), mLog(inLog), mColour(inColour)
{
}

LogPane::~LogPane() = default;

void LogPane::Log(const std::string& inLine)
{
    // The vector belongs to the caller and must outlive the pane. A pane named "a" pressed at 3,4
    // logs "a down 3,4".
    mLog.push_back(mName + " " + inLine);
}

bool LogPane::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    Log(Line("down %d,%d", inX, inY));
    return takesPress;
}

bool LogPane::OnRButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    Log(Line("right down %d,%d", inX, inY));
    return takesPress;
}

void LogPane::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    Log(Line("up %d,%d", inX, inY));
}

void LogPane::OnRButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    Log(Line("right up %d,%d", inX, inY));
}

bool LogPane::OnDoubleClick(uint32_t, int32_t inX, int32_t inY)
{
    Log(Line("double %d,%d", inX, inY));
    return takesDoubleClick;
}

void LogPane::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    // The same event gets a different word while the mouse is captured, so a test can tell a drag
    // from plain movement.
    Log(Line(inCaptured ? "drag %d,%d" : "move %d,%d", inX, inY));
}

void LogPane::OnMouseEnter()
{
    Log("enter");
}

void LogPane::OnMouseEnterSelf()
{
    Log("enter self");
}

void LogPane::OnMouseLeave()
{
    Log("leave");
}

void LogPane::OnTimer(uint32_t inTimerID)
{
    Log(Line("timer %d", static_cast<int32_t>(inTimerID)));
}

void LogPane::OnCaptureCancelled(int32_t inValue)
{
    Log(Line("capture cancelled %d", inValue));
}

void LogPane::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    Log(std::string("popup text ") + inText.c_str() + Line(" %d %d", inFirst, inSecond));
}

void LogPane::OnPopupNumber(int32_t inFirst, int32_t inSecond)
{
    Log(Line("popup number %d %d", inFirst, inSecond));
}

void LogPane::OnPageShown()
{
    Log("page shown");
}

void LogPane::OnPageHidden()
{
    Log("page hidden");
    // This override replaces the base handler, so it has to pass the call on.
    GUI_Pane::OnPageHidden();
}

bool LogPane::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    Log(Line("key %d", static_cast<int32_t>(inKey)));
    return false;
}

void LogPane::OnDraw()
{
    GetDC()->FillSolidRect({0, 0, GetWidth(), GetHeight()}, mColour);
}

// ---- PageDesk

PageDesk::PageDesk(Plt_Rect inFrame) : PageDesk(inFrame, std::make_unique<CGUIPage>()) {}

// The display is declared before the desk, so it exists when the desk is built on it and is
// destroyed after it.
PageDesk::PageDesk(Plt_Rect inFrame, std::unique_ptr<CGUIPage> inPage)
    : mDisplay(), mDesk(mDisplay, [this](const Kt::Raw& inInput) { mDisplay.Inject(inInput); }),
      mPage(std::move(inPage))
{
    // Create names this window class, so it has to be registered first.
    CGUIPage::RegisterWindowClass();
    mPage->Create(CGUIPage::cWindowClass, "Test Page", kWS_Popup | kWS_Visible, 0, inFrame,
                  nullptr);
    mPage->AttachOffscreenDC();
    // The page windows of a process share one off-screen image: each desk starts on a black one,
    // as in a fresh process, not on what an earlier test drew there (a plain root draws nothing).
    if (Plt_Bitmap* image = mPage->GetDrawingDC()->GetBitmap())
        Plt_DC(image).FillSolidRect(image->Bounds(), 0);
    // Creating the window may already have made a root pane, which is kept. A plain one starts at
    // the page's own origin: a frame from 10,20 to 410,320 gives a 400 x 300 pane at 0,0.
    if (mPage->GetRootPane() == nullptr)
        mPage->SetRootPane(
            new GUI_Pane(mPage.get(), nullptr, {0, 0}, {inFrame.Width(), inFrame.Height()}));
    mDesk.Pump();
}

PageDesk::~PageDesk()
{
    // The page goes while the desk and the display still exist.
    mPage.reset();
}
} // namespace KtGUI
