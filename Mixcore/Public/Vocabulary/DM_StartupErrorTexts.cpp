/*
 * Maps start-up result codes to user texts through two constant tables, one for the driver and one
 * for the mix engine, which share a linear search; the public functions only choose the table and
 * the way the text is returned.
 */
#include "Mixcore/Public/Vocabulary/DM_StartupErrorTexts.h"

#include <span>

namespace
{
struct SErrorText
{
    int32_t mCode;
    const char* mText;
};

const SErrorText sDriverInitErrors[] = {
    {-1123, "A TDM flex cable may be missing or improperly connected."},
    {-1113, "One or more Mix Engine cards is not available. Try reseating all cards and restarting "
            "the system. Contact Corvane Live Sound Support if this message persists."},
};

const SErrorText sMixEngineInitErrors[] = {
    {3, "The clock subsystem failed."},
};

bool LookUp(std::span<const SErrorText> inTable, Cmn_String& outText, int32_t inCode)
{
    outText = kEmptyString;
    for (const SErrorText& row : inTable)
    {
        if (row.mCode == inCode)
        {
            outText = row.mText;
            break;
        }
    }
    // Success is read off the text, so a row must carry a non-empty text to count as a match.
    return !outText.IsEmpty();
}
} // namespace

bool LookUpDriverInitError(Cmn_String& outText, int32_t inCode)
{
    return LookUp(sDriverInitErrors, outText, inCode);
}

bool LookUpMixEngineInitError(Cmn_String& outText, int32_t inCode)
{
    return LookUp(sMixEngineInitErrors, outText, inCode);
}

Cmn_String DriverInitErrorText(int32_t inCode)
{
    Cmn_String text;
    // The result can be dropped because an unknown code leaves the text empty.
    LookUpDriverInitError(text, inCode);
    return text;
}

Cmn_String MixEngineInitErrorText(int32_t inCode)
{
    Cmn_String text;
    LookUpMixEngineInitError(text, inCode);
    return text;
}
