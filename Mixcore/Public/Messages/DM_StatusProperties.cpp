/*
 * Turns module states and channel formats into display text and switches terminal tracing on with
 * support mode.
 */
#include "Mixcore/Public/Messages/DM_StatusProperties.h"

#include "LSCmn/Cmn_Log.h"

Cmn_String
DM_ModuleStateInformationProperty::GetModuleStateText(const SModuleStateInformation& inState)
{
    if (inState.mIsReserved)
        return "Reserved";
    if (!inState.mIsUsed)
        return "Available";
    Cmn_String text;
    if (!inState.mIsTextOnly)
    {
        // A percentage out of range hides the text too; a text-only state skips this test, so its
        // percentage does not matter.
        if (inState.mPercentage < 0 || inState.mPercentage > 100)
            return "No Information Available";
        text.Printf("%d%% ", inState.mPercentage);
    }
    Cmn_String moduleText;
    moduleText.Set(inState.mText, SModuleStateInformation::kTextSize);
    return text + moduleText;
}

void SupportModeMonitor::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    if (*inValue)
        Cmn_Log::TraceInTerminal = true;
}

Cmn_String DM_GetChannelFormatSuffix(int32_t inSourceFormat, int32_t inDestinationFormat)
{
    if (inSourceFormat == 1 && inDestinationFormat == 1)
        return " (mono)";
    if (inSourceFormat == 1 && inDestinationFormat == 2)
        return " (m/s)";
    if (inSourceFormat == 2 && inDestinationFormat == 2)
        return " (stereo)";
    if (inSourceFormat == 2 && inDestinationFormat == 1)
        return " (s/ms)";
    Cmn_String suffix;
    // Reached only by formats other than 1 and 2: source 1 with destination 6 gives " (1/6)", and
    // a source other than 1 prints as 0.
    suffix.Printf(" (%c/%d)", inSourceFormat == 1 ? '1' : '0', inDestinationFormat);
    return suffix;
}

Cmn_String DM_ChannelFormatText(int32_t inInputs, int32_t inOutputs)
{
    // Six inputs and one output become formats 2 and 1, which gives " (s/ms)".
    return DM_GetChannelFormatSuffix(inInputs <= 1 ? 1 : 2, inOutputs <= 1 ? 1 : 2);
}
