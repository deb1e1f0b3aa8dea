/*
 * Compares the configuration asked for at start-up with the one that runs, and raises an alert
 * when they differ. The helpers each append a sentence or line for one setting and add nothing
 * when its two values agree, so the text lists differences alone. GUI_ConfigurationDifferenceText
 * calls them in a fixed order and trims the end; GUI_CheckConfiguration feeds it the console's
 * values and takes an empty text to mean that no alert is needed.
 */
#include "GUI/App/GUI_ConfigurationCheck.h"

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// "48 input channels were requested, only 32 are now available. "
void AddCount(Cmn_String& ioText, int32_t inRequested, int32_t inActual, const char* inWhat)
{
    if (inRequested == inActual)
        return;
    // The count comes first, so inWhat must begin with a blank and end with ", ". A request of 48
    // with 0 running gives "48 input channels were requested, none are now available. "; when more
    // run than were requested, the word "only" is left out.
    ioText += Cmn_String(inRequested) + inWhat;
    if (inActual == 0)
        ioText += "none";
    else
        ioText +=
            (inActual < inRequested ? Cmn_String("only ") : Cmn_String()) + Cmn_String(inActual);
    ioText += " are now available. ";
}

void AddChoice(Cmn_String& ioText, const char* inRequested, const char* inActual)
{
    // Wrapping both names in Cmn_String compares their characters; comparing the bare pointers
    // would compare addresses.
    if (Cmn_String(inRequested) == Cmn_String(inActual))
        return;
    ioText += Cmn_String(inRequested) + " was requested, " + inActual + " is now active. ";
}

// "Stage 2 was requested disabled, it is now enabled. "
void AddSwitch(Cmn_String& ioText, bool inRequested, bool inActual, const Cmn_String& inWhat)
{
    if (inRequested == inActual)
        return;
    // The two values are known to differ here, so the requested one alone decides the wording.
    ioText += inWhat + (inRequested ? " was requested enabled, it is now disabled. "
                                    : " was requested disabled, it is now enabled. ");
}

void AddSource(Cmn_String& ioText, const char* inRequested, const char* inActual)
{
    if (Cmn_String(inRequested) == Cmn_String(inActual))
        return;
    ioText += Cmn_String("\nRequested config: ") + inRequested + "\nActual config: " + inActual;
}

bool EndsWithBlank(const Cmn_String& inText)
{
    const int32_t length = inText.GetLength();
    return length > 0 && (inText.c_str()[length - 1] == ' ' || inText.c_str()[length - 1] == '\n');
}
} // namespace

Cmn_String GUI_ConfigurationDifferenceText(const CME_ConfigDescriptor& inRequested,
                                           const CME_ConfigDescriptor& inActual,
                                           const CME_HWEnvironment& inEnvironment)
{
    if (inRequested == inActual)
        return Cmn_String();
    Cmn_String text("The requested System Configuration could not be provided, possibly due to a "
                    "change in hardware configuration.\n\n");
    AddCount(text, inRequested.mNumChannels, inActual.mNumChannels,
             " input channels were requested, ");
    AddCount(text, inRequested.mNumFXReturns, inActual.mNumFXReturns,
             " FX Returns were requested, ");
    AddCount(text, inRequested.mNumGEQs, inActual.mNumGEQs, " Graphic EQs were requested, ");
    AddChoice(text, inRequested.GetPanningModeName(), inActual.GetPanningModeName());
    AddChoice(text, CME_ConfigDescriptor::GetBusConfigModeName(inRequested.mBusConfigMode),
              CME_ConfigDescriptor::GetBusConfigModeName(inActual.mBusConfigMode));
    AddSwitch(text, inRequested.mEnableStage2, inActual.mEnableStage2, "Stage 2");
    AddSwitch(text, inRequested.mEnableOrvend2, inActual.mEnableOrvend2,
              inEnvironment.GetSecondOptionCardName());
    AddSource(text, inRequested.GetInputs1To48SourceName(), inActual.GetInputs1To48SourceName());
    AddSource(text, inRequested.GetInputs49To96SourceName(), inActual.GetInputs49To96SourceName());
    // The sentences end in a blank and the introduction in two line feeds, while a source entry
    // ends in neither. Trimming gives the same clean end whichever came last, also when the
    // descriptors differ in something that no helper compares and only the introduction remains.
    while (EndsWithBlank(text))
        text = text.Begin(text.GetLength() - 1);
    return text;
}

void GUI_CheckConfiguration(const DM_SharedConsole& inConsole)
{
    const Cmn_String text =
        GUI_ConfigurationDifferenceText(inConsole.GetImageValue(inConsole.mStartupConfiguration),
                                        inConsole.GetImageValue(inConsole.mConfiguration),
                                        inConsole.GetImageValue(inConsole.mCurrentHWEnvironment));
    if (text.IsEmpty())
        return;
    auto* alert = new GUI_Alert(2, "Requested Configuration Not Available", text, "", "OK");
    // No pointer to the alert is kept, so it has to delete itself once closed.
    alert->SetDeleteWhenClosed(true);
    alert->Open();
}
