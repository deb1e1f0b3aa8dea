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
} // namespace

void GUI_ShowControlFeedback(const DM_Control& inControl)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || console->GetImageValue(DM_SuppressChangeMessages(*console)))
        return;
    GUI_Shell::Get().SetFooterMessage(cControlTextPriority,
                                      inControl.GetValueText(inControl.GetValue()), -1);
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
