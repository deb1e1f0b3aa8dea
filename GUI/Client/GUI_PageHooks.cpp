#include "GUI/Client/GUI_PageHooks.h"

#include "GUI/Client/GUI_ShellBehaviors.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// Event codes of the options, as the pages and the footer know them.
constexpr int32_t cStartTimeCode = 86;
constexpr int32_t cGenerateStateCode = 87;
constexpr int32_t cGenerateSwitchCode = 89;
constexpr int32_t cPreviewModeCode = 103;

template <class T> void Bind(DM_Property<T>& inProperty, int32_t inCode, bool inAlsoFooter)
{
    inProperty.AddValueChangedBehavior(new GUI_ActivePageHookBehavior<T>(inCode, inAlsoFooter));
}
} // namespace

void GUI_InstallPageHookBehaviors(DM_SharedConsole& inConsole)
{
    Bind(inConsole.mMTCStartTime, cStartTimeCode, false);
    Bind(inConsole.mMTCGenerateState, cGenerateStateCode, true);
    Bind(inConsole.mMTCGenerateSwitch, cGenerateSwitchCode, true);
    Bind(inConsole.mPreviewMode, cPreviewModeCode, true);
}
