#include "GUI/Client/GUI_DMBehaviors.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
constexpr int32_t cPageCount = 7;

// The hook on the page on screen, then on the footer window; either may be missing.
template <class Hook> void CallOnPageAndFooter(Hook inHook)
{
    GUI_Shell& shell = GUI_Shell::Get();
    if (CGUIPage* page = shell.GetPageOnScreen())
        inHook(*page);
    if (CGUIPage* footer = shell.GetFooterWindow())
        inHook(*footer);
}
} // namespace

void GUI_SnapshotTargetChanged::OnValueChanged(DM_Property<DM_SnapshotTarget>*,
                                               const DM_SnapshotTarget* inValue)
{
    CallOnPageAndFooter([inValue](CGUIPage& inPage) { inPage.OnSnapshotTargetChanged(inValue); });
}

void GUI_StatusCodeChanged::OnValueChanged(DM_Property<ESE_State>*, const ESE_State* inValue)
{
    const auto state = static_cast<int32_t>(*inValue);
    CallOnPageAndFooter([state](CGUIPage& inPage) { inPage.OnStatusCodeChanged(state); });
}

void GUI_ConfigModeChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    GUI_Shell& shell = GUI_Shell::Get();
    for (int32_t pageIndex = 0; pageIndex < cPageCount; ++pageIndex)
    {
        CGUIPage* page = shell.GetPage(pageIndex);
        if (page != nullptr ||
            Cmn_Assert::FailedVerify("mGUIPage[(UINT)pageIndex]", __FILE__, __LINE__))
            page->OnConfigModeChanged(*inValue);
    }
    if (CGUIPage* footer = shell.GetFooterWindow())
        footer->OnConfigModeChanged(*inValue);
}

void GUI_InstallDMBehaviors(DM_SharedConsole& inConsole)
{
    DM_ConfigModeSwitch(inConsole).AddValueChangedBehavior(new GUI_ConfigModeChanged);
    inConsole.mCurrentSnapshot.AddValueChangedBehavior(new GUI_SnapshotTargetChanged);
    inConsole.mScriptEngineState.AddValueChangedBehavior(new GUI_StatusCodeChanged);
}
