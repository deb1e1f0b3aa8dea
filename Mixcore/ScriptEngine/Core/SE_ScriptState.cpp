// The engine's whole state saved before the console restarts, and its resume at the next start:
// the document "ScriptEngine.State" in the auto-save folder, read back at most once. Besides its
// "Version", the Description holds "Checksum", the CRC-32 of the Document storage's encoding, so
// that a damaged file is refused before anything of it is taken.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_StateRecord.h"
#include "Platform/Plt_File.h"
#include "Storage/St_Array.h"
#include "Storage/St_Document.h"

#include <zlib.h>

namespace
{
// A saved file is resumed only when its version equals this number, so raising it makes files of
// the earlier number be refused and then deleted. It needs a new value whenever the meaning of the
// saved elements changes.
constexpr int32_t cStateVersion = 1;
constexpr const char* cStartUpScript = "AutoRun.txt";

// A part of the saved state that is missing or cannot be read: the resume is abandoned.
struct StateLoadError
{
    // Not owned: it must outlive the unwinding, as the string literals and element names passed
    // here do.
    const char* mWhat;
};

// Copies the serial's whole content from its start and leaves the read positions reset, so that
// the same serial can be read again. A failed read yields empty bytes, not an error: the caller's
// reader has to refuse them.
SE_Bytes ContentOf(St_Serial& inSerial)
{
    SE_Bytes bytes(inSerial.GetUsed());
    inSerial.ResetReadPositions();
    if (!bytes.empty() && !inSerial.Read(bytes.data(), static_cast<uint32_t>(bytes.size())))
        bytes.clear();
    inSerial.ResetReadPositions();
    return bytes;
}

void SetContent(St_Serial& outSerial, const SE_Bytes& inBytes)
{
    outSerial.Reserve(static_cast<uint32_t>(inBytes.size()));
    outSerial.Write(inBytes.data(), static_cast<uint32_t>(inBytes.size()));
}

// Used both by SaveState and by TakeSavedState, so the two sums agree only if a loaded document
// encodes to the same bytes as the one that was saved. The sum is kept in the Description, outside
// the storage it covers, so storing it does not change it.
uint32_t ChecksumOf(const St_Storage& inDocument)
{
    St_Serial encoding;
    encoding.Reserve(4096);
    inDocument.Write(encoding);
    const SE_Bytes bytes = ContentOf(encoding);
    return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Turns a missing element into the exception that ends the resume, with the element's name as the
// reason, so callers use the reference without a check.
template <typename T> T& Required(St_Storage& inStorage, const char* inName)
{
    T* element = inStorage.FindElement<T>(inName);
    if (!element)
        throw StateLoadError{inName};
    return *element;
}

// The reader gets a copy of the serial's bytes and returns false for bytes it cannot read. The
// output may be partly filled by then, which is why ResumeSavedState resets the engine after the
// exception.
template <typename Output, typename Reader>
void ReadRecord(St_Serial& inSerial, const char* inName, Reader inReader, Output& outOutput)
{
    if (!inReader(ContentOf(inSerial), outOutput))
        throw StateLoadError{inName};
}
} // namespace

// Rebuilds the document from nothing, writes it at once and flushes the trace. The element names
// and their types must match those TakeSavedState asks for, and the checksum must come last.
void SE_ScriptEngine::SaveState()
{
    if (!mStateDocument)
        return;
    mStateDocument->Clear();
    St_Storage& document = mStateDocument->GetDocument();
    mStateDocument->GetFileVersionElement()->mValue = cStateVersion;
    document.ProvideElement<St_String>("Trace File")->mValue = mTraceFileName;
    document.ProvideElement<St_String>("Script Name")->mValue = mScriptName;
    // One buffer serves each record in turn; it is cleared before each reuse so that no record
    // carries the bytes of the one before.
    SE_Bytes bytes;
    SE_WriteVariables(mGlobalVariables, bytes);
    SetContent(*document.ProvideElement<St_Serial>("Global Variables"), bytes);
    // The scopes are stored in list order, outermost first. TakeSavedState appends them in the
    // same order and makes the last one current again.
    auto& locals = *document.ProvideElement<St_Array<St_Serial>>("Local Variables");
    locals.SetSize(static_cast<uint32_t>(mLocalVariablesList.size()));
    uint32_t scope = 0;
    for (const SE_VariableMap& variables : mLocalVariablesList)
    {
        bytes.clear();
        SE_WriteVariables(variables, bytes);
        SetContent(locals[scope++], bytes);
    }
    auto& loops = *document.ProvideElement<St_Array<St_UInt32>>("Loop Stack");
    loops.SetSize(static_cast<uint32_t>(mLoops.size()));
    for (uint32_t i = 0; i < mLoops.size(); ++i)
        loops[i].mValue = mLoops[i];
    bytes.clear();
    SE_WriteValues(mStack, bytes);
    SetContent(*document.ProvideElement<St_Serial>("Stack"), bytes);
    bytes.clear();
    SE_WriteValues(mScriptStack, bytes);
    SetContent(*document.ProvideElement<St_Serial>("Script Stack"), bytes);
    // The line to resume at is the one after the current command, so the command during which the
    // state is saved is not run a second time: with command 7 current, 8 is stored and later
    // becomes mCurrentCommand.
    const SE_StateSettings settings{
        mTraceExecution,     mTraceProgress,      mStopOnFailure,
        mCurrentCommand + 1, mTimerPeriod,        mSliceLength,
        mReseedRandom,       mForceOnlineChanges, mState == eSE_State_Paused,
        mInheritValues};
    bytes.clear();
    SE_WriteSettings(settings, bytes);
    SetContent(*document.ProvideElement<St_Serial>("Misc Settings"), bytes);
    // Computed once each element is in place: an element added to the document after this would
    // make the file fail its check at the next start.
    mStateDocument->GetDescription().ProvideElement<St_UInt32>("Checksum")->mValue =
        ChecksumOf(document);
    St_SaveParameters parameters;
    if (mStateDocument->ImmediateSave(&parameters) != eSTResult_Success)
        Cmn_Trace("The script-engine state could not be saved to '%s'.\n",
                  mStateDocument->GetFullPath().c_str());
    FlushTraceFile();
}

// The state is saved before the pause, so that the record tells whether the script was paused
// already. In the other order a running script would come back paused.
void SE_ScriptEngine::Suspend()
{
    SaveState();
    Pause();
    Cmn_String message;
    TellMessage(message.Printf("Suspended script '%s'.", mScriptName.c_str()));
}

// Drops the file and the document's content in memory together, so that neither can be resumed
// again.
void SE_ScriptEngine::DeleteSavedState()
{
    if (!mStateDocument)
        return;
    Cmn_FS::Delete(mStateDocument->GetFullPath());
    mStateDocument->Clear();
}

// A saved state goes before the start-up script, even when it then proves unreadable: the engine
// is left reset for this start, and as the file is deleted the next start comes to AutoRun.txt.
void SE_ScriptEngine::AutoRun(bool inPaused)
{
    if (mStateDocument && mStateDocument->FileExists())
    {
        ResumeSavedState(inPaused);
        return;
    }
    Reset(true);
    OpenTraceFile(nullptr, true);
    if (SelectScript(cStartUpScript) && LoadScript(cStartUpScript))
    {
        // Started first and paused after, so that the script is under way and can be continued
        // from the pause.
        Start();
        if (inPaused)
            Pause();
    }
    else
        ClearScript();
}

// Reads the file, checks its version, and leaves the rest to TakeSavedState. Each refusal is
// traced and none is reported to the caller.
void SE_ScriptEngine::ResumeSavedState(bool inPaused)
{
    // Taken before the Reset below, which may change mState; TakeSavedState decides by the state
    // the engine was in on entry.
    const ESE_State entry = mState;
    const Cmn_String path = mStateDocument->GetFullPath();
    const uint32_t attributes = Plt_File::GetAttributes(path.ToUTF8().c_str());
    // A read-only file makes the script come back paused, as inPaused does. The invalid value is
    // ruled out first, because its bits do not describe a file.
    const bool readOnly = attributes != Plt_File::cInvalidAttributes &&
                          (attributes & Plt_File::cAttributeReadOnly) != 0;
    Reset(false);
    if (mStateDocument->Load(false) != eSTResult_Success)
        Cmn_Trace("The saved script-engine state '%s' cannot be read: it is not resumed.\n",
                  path.c_str());
    else if (St_Int32* version = mStateDocument->GetDescription().FindElement<St_Int32>("Version");
             !version || version->mValue != cStateVersion)
        Cmn_Trace("The saved script-engine state '%s' is not of version %d: it is not resumed.\n",
                  path.c_str(), cStateVersion);
    else
    {
        try
        {
            TakeSavedState(entry, inPaused || readOnly);
        }
        catch (const StateLoadError& inError)
        {
            Cmn_Trace("The saved script-engine state '%s' is damaged (%s).\n", path.c_str(),
                      inError.mWhat);
            Cmn_Trace("Loading the script engine state failed! Can not resume execution!\n");
            // Variables, loops or settings may have been taken before the damaged part was met,
            // for instance the globals before a bad "Stack"; the reset drops them.
            Reset(true);
        }
    }
    // Resumed at most once, whatever came of it.
    DeleteSavedState();
}

// Expects a loaded document of the right version. The checksum and the settings are checked before
// the engine is changed; after that a damaged part throws, while a script that is absent or
// altered ends in a plain Reset.
void SE_ScriptEngine::TakeSavedState(ESE_State inEntryState, bool inPaused)
{
    St_Storage& document = mStateDocument->GetDocument();
    const St_UInt32* checksum = mStateDocument->GetDescription().FindElement<St_UInt32>("Checksum");
    // A missing checksum counts as a wrong one.
    if (!checksum || checksum->mValue != ChecksumOf(document))
        throw StateLoadError{"its checksum does not match its content"};
    // Read as a whole and checked before one of them is applied: a period of 50 with a slice of 60
    // is refused while the trace switches are still untouched.
    SE_StateSettings settings;
    ReadRecord(Required<St_Serial>(document, "Misc Settings"), "Misc Settings", SE_ReadSettings,
               settings);
    // A slice never longer than its period, so that a resumed script cannot hold the thread.
    if (settings.mTimerPeriod < 1 || settings.mTimerPeriod > 10000 || settings.mSliceLength < 1 ||
        settings.mSliceLength > settings.mTimerPeriod)
        throw StateLoadError{"Misc Settings"};
    SetTraceExecution(settings.mTraceExecution != 0);
    SetTraceProgress(settings.mTraceProgress != 0);
    SetStopOnFailure(settings.mStopOnFailure != 0);
    const St_String* traceFile = document.FindElement<St_String>("Trace File");
    // The trace file is optional, unlike the parts fetched with Required: without a name a null is
    // passed, as AutoRun does.
    OpenTraceFile(traceFile ? traceFile->mValue.c_str() : nullptr, true);
    const Cmn_String scriptName = Required<St_String>(document, "Script Name").mValue;
    // A script that cannot be loaded does not end the resume here. The remaining parts are still
    // read, so that damage in them is reported, and the result is weighed below.
    const bool loaded = SelectScript(scriptName) && LoadScript(scriptName);

    ReadRecord(Required<St_Serial>(document, "Global Variables"), "Global Variables",
               SE_ReadVariables, mGlobalVariables);
    auto& locals = Required<St_Array<St_Serial>>(document, "Local Variables");
    for (uint32_t i = 0; i < locals.GetSize(); ++i)
        ReadRecord(locals[i], "Local Variables", SE_ReadVariables,
                   mLocalVariablesList.emplace_back());
    mLocalVariables = &mLocalVariablesList.back();
    // Another scope is current: the variables that lines found before are not where they were.
    ++mScopeGeneration;

    bool sameScript = true;
    const auto& loops = Required<St_Array<St_UInt32>>(document, "Loop Stack");
    for (uint32_t i = 0; i < loops.GetSize() && sameScript; ++i)
    {
        const uint32_t line = loops[i].mValue;
        SE_Control* control = line < GetCommandCount() ? mCommands[line]->AsControl() : nullptr;
        sameScript = control != nullptr;
        if (!control)
        {
            Cmn_Trace("Can't resume script '%s': it must have been modified!!\n",
                      mScriptName.c_str());
            break;
        }
        control->PrepareList();
        mLoops.push_back(line);
    }
    ReadRecord(Required<St_Serial>(document, "Stack"), "Stack", SE_ReadValues, mStack);
    ReadRecord(Required<St_Serial>(document, "Script Stack"), "Script Stack", SE_ReadValues,
               mScriptStack);

    // An engine that already had a script loaded on entry does not take the saved one over: what
    // was read so far is dropped.
    if (inEntryState == eSE_State_Loaded || !loaded || !sameScript)
    {
        Reset(true);
        return;
    }
    SetSpeed(settings.mTimerPeriod, 50);
    // Set after SetSpeed, so that the saved slice stands whatever slice that call leaves.
    mSliceLength = settings.mSliceLength;
    mCurrentCommand = settings.mResumeLine;
    // No command has this index, so the first resumed line cannot pass for the one last traced.
    mLastTracedCommand = UINT32_MAX;
    // A pause on entry or at the time of saving is kept by setting the state directly, without
    // Resume; inPaused instead lets the script resume and pauses it afterwards.
    if (inEntryState == eSE_State_Paused || settings.mPaused != 0)
        SetState(eSE_State_Paused);
    else if (!Resume())
    {
        Reset(true);
        return;
    }
    // This switch and the two below are taken only once the script is resumed or paused; when
    // Resume fails they stay as Reset left them.
    mReseedRandom = settings.mReseedRandom != 0;
    if (inPaused)
        Pause();
    mForceOnlineChanges = settings.mForceOnlineChanges != 0;
    mInheritValues = settings.mInheritValues != 0;
}
