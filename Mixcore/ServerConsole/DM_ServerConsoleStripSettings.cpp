// Copy and paste of strip settings on the server console.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// Copies one strip's settings into a clipboard and pastes them to the selected strips. The copy
// also records the strip type in mCopiedStripType, and each paste is checked against it, so a copy
// must come first. Inputs accept settings from channels and FX returns alike, outputs only from
// their own type. GetNumberStripsToPasteTo applies the same rule in advance and lets a paste stop
// early.
int32_t CountSelected(DM_ServerConsole& inConsole, EStripType inType)
{
    int32_t count = 0;
    for (int32_t index = 0; index < inConsole.GetNumberStrips(inType); ++index)
    {
        const DM_Strip* strip = inConsole.GetStrip(DM_StripType(inType, index));
        count += strip != nullptr && strip->mIsSelected.GetValue() ? 1 : 0;
    }
    return count;
}
} // namespace

// With a channel copied and two channels and one FX return selected, the answer is 3 for inputs
// and 0 for outputs.
int32_t DM_ServerConsole::GetNumberStripsToPasteTo(bool inInputs)
{
    const DM_StripType copied = mCopiedStripType.GetValue();
    if (copied.IsNone() || !copied.IsValid() || copied.IsAnInput() != inInputs)
        return 0;
    if (inInputs)
        return CountSelected(*this, eStripType_Input_MicLine) +
               CountSelected(*this, eStripType_Input_FXReturn);
    return CountSelected(*this, copied.GetType());
}

void DM_ServerConsole::CopyStripSettingsCommand(int32_t inCopyStrip)
{
    DM_StripType stripType;
    if (!stripType.SetFrom12Bits(static_cast<uint16_t>(static_cast<int16_t>(inCopyStrip))))
        Cmn_Assert::FailedVerify("stripType.SetFrom12Bits((Cmn_Int16) inCopyStrip)", __FILE__,
                                 __LINE__);
    // Bits that could not be read are only reported above; this test decides whether the command
    // goes on.
    if (!Cmn_VERIFY(!stripType.IsNone() && stripType.IsValid()))
        return;
    CopyStripSettings(mStripSettingsClipboard, stripType);
    Cmn_String text;
    // Reads the copied type that CopyStripSettings has just stored, so it has to follow that call.
    FormatStripText(text, mCopiedStripType.GetValue(), 0);
    text += " settings copied.";
    SendTextToGUI(text);
}

void DM_ServerConsole::CopyStripSettings(DM_StripSettings& outClipboard,
                                         DM_StripType inCopyStripType)
{
    if (!Cmn_VERIFY(inCopyStripType.IsValid()))
        return;
    // The type is kept apart from the clipboard, so the two must be set together; a paste from
    // another clipboard would still be checked against this type.
    mCopiedStripType.SetValue(inCopyStripType);
    outClipboard.CopyFromStrip(inCopyStripType);
}

void DM_ServerConsole::PasteStripSettingsToStrip(const DM_StripSettings& inClipboard,
                                                 DM_StripType inPasteStripType)
{
    const DM_StripType copied = mCopiedStripType.GetValue();
    if (!(inPasteStripType.IsValid() && copied.IsValid() &&
          ((inPasteStripType.IsAnInput() && copied.IsAnInput()) ||
           inPasteStripType.GetType() == copied.GetType())))
    {
        Cmn_Assert::FailedVerify(
            "inPasteStripType.IsValid() && gConsole->mCopiedStripType.GetConstRef().IsValid() && "
            "(inPasteStripType.IsAnInput() && gConsole->mCopiedStripType.GetConstRef().IsAnInput() "
            "|| inPasteStripType.GetType() == gConsole->mCopiedStripType.GetConstRef().GetType())",
            __FILE__, __LINE__);
        return;
    }
    inClipboard.PasteToStrip(inPasteStripType, false);
}

void DM_ServerConsole::PasteStripSettings(bool inToInputs)
{
    // Returns before the history comment, so a paste with no target adds none.
    if (GetNumberStripsToPasteTo(inToInputs) == 0)
        return;
    const DM_StripType copied = mCopiedStripType.GetValue();
    AddHistoryComment(Cmn_String(inToInputs ? "pasting to one or more input strips"
                                            : "pasting to one or more output strips"),
                      0, false);
    // Counts the strips handed to the paste, and only picks the singular or plural message.
    int32_t pasted = 0;
    const auto pasteSelected = [&](EStripType inType)
    {
        for (int32_t index = 0; index < GetNumberStrips(inType); ++index)
        {
            const DM_StripType strip(inType, index);
            if (!GetStrip(strip)->mIsSelected.GetValue())
                continue;
            PasteStripSettingsToStrip(mStripSettingsClipboard, strip);
            ++pasted;
        }
    };
    if (inToInputs)
    {
        pasteSelected(eStripType_Input_MicLine);
        pasteSelected(eStripType_Input_FXReturn);
    }
    else
        pasteSelected(copied.GetType());
    if (pasted == 1)
        SendTextToGUI(Cmn_String("Settings pasted to selected channel."));
    else if (pasted > 1)
        SendTextToGUI(Cmn_String("Settings pasted to selected channels."));
}
