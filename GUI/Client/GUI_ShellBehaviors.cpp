/*
 * Turns console changes into footer texts and into calls on the page on screen. A footer text
 * passes two gates: a change served while the suppression mirror holds true is dropped, and inside
 * a feedback batch the control is only noted, to be shown when the outermost batch ends. The
 * mirror, the batch depth and the noted control are file-wide state shared by these functions.
 * Page commands and shell notices pass neither gate.
 */
#include "GUI/Client/GUI_ShellBehaviors.h"

#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Model/DM_Control.h"

CGUIPage* GUI_ActivePageOrReport()
{
    CGUIPage* page = GUI_Shell::Get().GetPageOnScreen();
    if (page == nullptr)
        Cmn_Assert::FailedVerify("activePage", __FILE__, __LINE__);
    return page;
}

namespace
{
// Value texts of controls are footer messages of this priority, for its default time.
constexpr int32_t cControlTextPriority = 3;

int32_t sFeedbackBatches = 0;
// The last control noted in the open batch. It is not owned and must live until the batch ends,
// when its value is read.
const DM_Control* sPendingFeedback = nullptr;

// The suppressing flag as the messages served so far left it, kept by the one mirror on the
// console's flag; it goes with the console.
class SuppressionMirror : public DM_ValueChangedBehavior<bool>
{
public:
    explicit SuppressionMirror(bool inSuppressed) : mSuppressed(inSuppressed) { sMirror = this; }
    ~SuppressionMirror() override { sMirror = nullptr; }
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        mSuppressed = *inValue;
    }

    static inline SuppressionMirror* sMirror = nullptr;
    bool mSuppressed;
};

void ShowFeedbackNow(const DM_Control& inControl)
{
    GUI_Shell::Get().SetFooterMessage(cControlTextPriority,
                                      inControl.GetValueText(inControl.GetValue()), -1);
}
} // namespace

// Without the mirror, the flag as the console's copy holds it.
bool GUI_ChangeMessagesSuppressed()
{
    if (SuppressionMirror::sMirror != nullptr)
        return SuppressionMirror::sMirror->mSuppressed;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console == nullptr || DM_SuppressChangeMessages(*console).GetValue();
}

void GUI_FollowChangeMessageSuppression(DM_SharedConsole& inConsole)
{
    if (SuppressionMirror::sMirror != nullptr)
        return;
    DM_Property<bool>& flag = DM_SuppressChangeMessages(inConsole);
    // The mirror starts from the flag's current value, since afterwards its copy is written only
    // in OnValueChanged.
    flag.AddValueChangedBehavior(new SuppressionMirror(flag.GetValue()));
}

void GUI_ShowControlFeedback(const DM_Control& inControl)
{
    // Tested as the change is served, not when the batch ends: a suppressed change leaves an
    // earlier noted control in place.
    if (GUI_ChangeMessagesSuppressed())
        return;
    if (sFeedbackBatches > 0)
        sPendingFeedback = &inControl;
    else
        ShowFeedbackNow(inControl);
}

GUI_FeedbackBatch::GUI_FeedbackBatch()
{
    ++sFeedbackBatches;
}

// With two nested batches, the inner end takes the depth from 2 to 1 and shows nothing; the outer
// end reaches 0 and shows the last noted control with the value it has by then.
GUI_FeedbackBatch::~GUI_FeedbackBatch()
{
    if (--sFeedbackBatches > 0 || sPendingFeedback == nullptr)
        return;
    const DM_Control* control = sPendingFeedback;
    // Cleared so that a later batch without changes does not show this control again.
    sPendingFeedback = nullptr;
    ShowFeedbackNow(*control);
}

void GUI_SendPageCommand(int32_t inCode, bool inAlsoFooter)
{
    GUI_Shell& shell = GUI_Shell::Get();
    if (inCode == cGUI_ShowActivePageCode)
        shell.ShowActivePage();
    else if (CGUIPage* page = GUI_ActivePageOrReport())
        page->OnPageCommand(inCode);
    if (!inAlsoFooter)
        return;
    // The footer gets the code even when no page is on screen, and for the active-page code too.
    if (CGUIPage* footer = shell.GetFooterWindow())
        footer->OnPageCommand(inCode);
}

void GUI_SendShellNotice()
{
    if (CGUIPage* page = GUI_Shell::Get().GetPageOnScreen())
        page->OnShellNotice();
}

GUI_ControlTextWatcher::GUI_ControlTextWatcher(DM_Control& inControl,
                                               DM_PropertyBase& inMessageProperty)
    : mControl(inControl), mMessageProperty(inMessageProperty)
{
    mControl.AddValueChangedBehavior(this);
}

void GUI_ControlTextWatcher::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    mMessageProperty.SendTextMessage(mControl.GetValueText(mControl.GetValue()), kClientMask_GUI);
}

GUI_PairedControlWatcher::GUI_PairedControlWatcher(GUI_PairedControlDisplay& inOwner, bool inFirst)
    : mOwner(inOwner), mFirst(inFirst)
{
    inOwner.GetControl(inFirst).AddValueChangedBehavior(this);
}

void GUI_PairedControlWatcher::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    mOwner.Show(mFirst);
}
