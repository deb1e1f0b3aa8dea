// UpdateDocument: the whole console written into a show document, part by part in the document's
// order. A save that may give up serves the pending events after some parts and gives up when
// the console changed meanwhile.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentParts.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentSnapshots.h"
#include "Shared/LS_ShowFile.h"

#include <cstring>
#include <stdexcept>

namespace
{
// Fills the description, the small header part of the show. SetCurrentShow reads the last known
// name and the load time back under the same two keys when it loads the auto-saved settings, so
// both ends must change together.
void WriteShowDescription(DM_ServerConsole& inConsole, LS_ShowFile& ioDocument)
{
    ioDocument.WriteDescription(inConsole.mConfiguration.GetValue(),
                                inConsole.mCurrentHWEnvironment.GetValue());
    St_Storage& description = ioDocument.GetDescription();
    const DM_Name<256> name = inConsole.mLastKnownAs.GetValue();
    Cmn_String lastKnownAs;
    lastKnownAs.Set(name.mText, static_cast<int32_t>(name.GetLength()));
    description.ProvideElement<St_String>(kP_STORAGE_LAST_KNOWN_AS)->mValue = lastKnownAs;
    description.ProvideElement<St_UInt64>(kP_STORAGE_LAST_LOAD_TIME)->mValue =
        inConsole.mLastLoadTime.GetValue();
}

// False leaves the document partly written, with parts up to the last checkpoint new and the rest
// untouched, so a caller must not save it then. The checkpoints stand only after some parts.
bool WriteDocument(DM_ServerConsole& ioConsole, LS_ShowFile& ioDocument, bool inAbortable)
{
    // Between parts: whether the write goes on, the save timer closed when it gives up.
    const auto keepGoing = [&](const Cmn_String& inPrepared)
    {
        // The short circuit matters: a save that may not give up never calls WaitUntilIdle, so no
        // events are served between its parts.
        if (!inAbortable || ioConsole.WaitUntilIdle())
            return true;
        // SaveToShowFile does not end the timer for eSaveResult_NotSaved, so it has to be ended
        // here.
        if (Cmn_InTestMode())
            ioConsole.mSaveTimer.End(
                (Cmn_String("Save (aborted after preparing ") + inPrepared + ")").c_str(), false);
        return false;
    };
    WriteShowDescription(ioConsole, ioDocument);
    St_Storage& document = ioDocument.GetDocument();
    DM_WriteDevices(ioConsole, document);
    DM_WriteConsoleOptions(ioConsole, document);
    if (!keepGoing("system options"))
        return false;
    DM_WriteRack(ioConsole, document);
    if (!keepGoing("rack"))
        return false;
    DM_WriteInputs(ioConsole, document);
    DM_WriteOutputRouting(ioConsole, document);
    DM_WriteGraphicEQs(ioConsole, document);
    if (!keepGoing("GEQs"))
        return false;
    DM_WriteEventsActive(ioConsole, document);
    DM_WriteEvents(ioConsole, document);
    ioConsole.SaveBankSafeFlags();
    DM_WriteMicLineStrips(ioConsole, document);
    if (!keepGoing("micline strips"))
        return false;
    DM_WriteOtherStrips(ioConsole, document);
    DM_WriteMiscSettings(ioConsole, document);
    DM_WriteInputStripLayout(ioConsole, document);
    DM_WriteRecallSafe(ioConsole, document);
    DM_WriteSnapshotSelection(ioConsole, document);
    DM_WriteLastRecalled(ioConsole, document);
    // The list writer calls back with its count so far. Giving up at 12 ends the timer as "Save
    // (aborted after preparing 12 snapshots)".
    if (!DM_WriteSnapshotList(ioConsole, ioDocument,
                              [&](uint32_t inPrepared)
                              { return keepGoing(Cmn_String(inPrepared) + " snapshots"); }))
        return false;
    // No checkpoint follows the complete snapshot list, so from here on the write always finishes.
    DM_WritePreviewState(ioConsole, document);
    return true;
}
} // namespace

// False stands for a write that gave up as well as for a caught std::runtime_error, and the caller
// cannot tell them apart.
bool DM_ServerConsole::UpdateDocument(LS_ShowFile& ioDocument, bool inAbortable)
{
    try
    {
        return WriteDocument(*this, ioDocument, inAbortable);
    }
    catch (const std::runtime_error& inError)
    {
        char message[512];
        // Text beyond 511 characters is cut, and the buffer stays terminated.
        std::snprintf(message, sizeof(message), "UpdateDocument threw the std::runtime_error: %s.",
                      inError.what());
        Cmn_FAILURE(message);
        return false;
    }
}
