// Scope-set presets (the recall-safe grid) and input-channel presets (the settings of one strip):
// small storage files kept apart from the show. A load changes nothing until the whole file has
// been read and checked.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripSettingsSerials.h"
#include "Storage/St_Document.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
// Saves and loads two kinds of preset through one shared frame. Each of the four console methods
// runs its steps as a lambda inside RunPresetOperation, which turns a failure code or a storage
// exception into false. A save calls BeginSave, fills the document in memory and ends with
// FinishSave, which writes it. A load calls LoadPreset, which accepts only a file of the right
// type and version, and then interprets the content. Scope sets use the console's own recall-safe
// grid, while channel presets work on settings that the caller passes in.
constexpr const char* kScopeSetExtension = ".scs";
constexpr const char* kScopeSetFileType = "Halvorn Kestro Scope Set Preset File";
constexpr const char* kInputChannelExtension = ".ich";
constexpr const char* kInputChannelFileType = "Halvorn Kestro Input Channel Preset File";
// LoadPreset tests for equality, so raising this number makes it refuse the files saved until then
// unless the test changes too.
constexpr int32_t kPresetFileVersion = 1;
// Assumed on load when a file holds no ZK strip count; saving always writes one.
constexpr int32_t kDefaultZKStrips = 8;

// These names are the keys under which the values are found again. After a change to one of them,
// TakeInt would no longer find the value in existing files and would quietly keep the fallback.
constexpr const char* kChannelCountName = "Channel Count";
constexpr const char* kFXReturnsName = "FX Returns count";
constexpr const char* kBusModeName = "Bus Config Mode";
constexpr const char* kZKStripsName = "ZK Strip count";
constexpr const char* kStereoMaskName = "Mono/Stereo state of Strip in Scope Set";
constexpr const char* kRecallSafeName = "RecallSafe v02";

// Why a save or load of a preset failed; 0 is success.
enum EPresetFileFailure : int32_t
{
    // Being 0, it lets callers test a result directly in an if statement and return early on
    // anything else.
    ePresetFile_Done = 0,
    // Save: the file exists and may not be overwritten. Load: there is no file.
    ePresetFile_Exists = 1,
    // Covers a format error from the storage, a description that is missing or does not match, and
    // content that cannot be read as the preset.
    ePresetFile_BadContent = 2,
    // The storage gave a result other than success, on saving or on loading; a format error on
    // loading counts as bad content instead.
    ePresetFile_StorageFailed = 3,
};

// What tells the two kinds apart for the shared steps. The type text does double duty: BeginSave
// writes it and LoadPreset compares it, so a changed text shuts out the files already saved.
struct PresetKind
{
    const char* mExtension;
    const char* mFileType;
    // The file's kind as its messages name it.
    const char* mName;
    const char* mNotThisKind;
};
constexpr PresetKind kScopeSet{kScopeSetExtension, kScopeSetFileType, "Scope Set",
                               "Unable to use the file because the file isn't a Scope Set preset "
                               "file.\n"};
constexpr PresetKind kInputChannel{kInputChannelExtension, kInputChannelFileType, "Input Channel",
                                   "Unable to use the file because the file isn't an Input Channel "
                                   "preset file.\n"};

// Steps 1 to 3 of every save: the document, the overwrite check, the description.
EPresetFileFailure BeginSave(St_Document& ioDocument, const PresetKind& inKind,
                             const Cmn_String& inPath, bool inOverwrite)
{
    ioDocument.SetPath(inPath);
    // The question concerns the path set just before. Without permission to overwrite, an existing
    // file ends the save while the document is still empty.
    if (!inOverwrite && ioDocument.FileExists())
        return ePresetFile_Exists;
    ioDocument.GetFileTypeElement()->mValue = inKind.mFileType;
    ioDocument.GetFileVersionElement()->mValue = kPresetFileVersion;
    return ePresetFile_Done;
}

EPresetFileFailure FinishSave(St_Document& ioDocument)
{
    St_SaveParameters parameters;
    // The first point at which a save writes the file; what came before only filled the document
    // in memory.
    return ioDocument.ImmediateSave(&parameters) == eSTResult_Success ? ePresetFile_Done
                                                                      : ePresetFile_StorageFailed;
}

// Loads the whole file and checks that it is a preset of this kind and version.
EPresetFileFailure LoadPreset(St_Document& ioDocument, const PresetKind& inKind,
                              const Cmn_String& inPath)
{
    ioDocument.SetPath(inPath);
    if (!ioDocument.FileExists())
        return ePresetFile_Exists;
    const ESTResult result = ioDocument.Load(false);
    // Told apart from the other failures because here the file itself is at fault, not the access
    // to it.
    if (result == eSTResult_FormatError)
        return ePresetFile_BadContent;
    if (result != eSTResult_Success)
        return ePresetFile_StorageFailed;
    const St_String* fileType = ioDocument.GetDescription().FindElement<St_String>("File Type");
    const St_Int32* version = ioDocument.GetDescription().FindElement<St_Int32>("Version");
    // An empty type text or a version of 0 counts as missing. Presence is tested first, then type,
    // then version, so only the first message that applies is traced.
    if (fileType == nullptr || fileType->mValue.IsEmpty() || version == nullptr ||
        version->mValue == 0)
    {
        Cmn_Trace("Unable to use the %s file because there is no file type or file version "
                  "information available.\n",
                  inKind.mName);
        return ePresetFile_BadContent;
    }
    if (fileType->mValue != inKind.mFileType)
    {
        Cmn_Trace("%s", inKind.mNotThisKind);
        return ePresetFile_BadContent;
    }
    if (version->mValue != kPresetFileVersion)
    {
        Cmn_Trace("Unable to use the %s file because it was created by a more recent version of "
                  "the Tolva software.\n",
                  inKind.mName);
        return ePresetFile_BadContent;
    }
    return ePresetFile_Done;
}

void PutInt(St_Storage& ioDocument, const char* inName, int32_t inValue)
{
    ioDocument.ProvideElement<St_Int32>(inName)->mValue = inValue;
}

// Stores the bytes exactly as they lie in memory, so the layout of the data passed in becomes part
// of the file format.
void PutBytes(St_Storage& ioDocument, const char* inName, const void* inData, uint32_t inSize)
{
    St_Serial* serial = ioDocument.ProvideElement<St_Serial>(inName);
    serial->Reserve(inSize);
    serial->Write(inData, inSize);
}

// Leaves ioValue alone when the element is missing, so the caller must set the fallback
// beforehand.
void TakeInt(const St_Storage& inDocument, const char* inName, int32_t& ioValue)
{
    if (const St_Int32* element = inDocument.FindElement<St_Int32>(inName))
        ioValue = element->mValue;
}

// Runs one preset operation: a failure code is traced with inFailureFormat, a storage exception
// reported with inThrowFormat; both give false.
template <class TOperation>
bool RunPresetOperation(const char* inFailureFormat, const char* inThrowFormat,
                        TOperation&& inOperation)
{
    // Only std::runtime_error and types derived from it are caught; any other exception passes on
    // to the caller of the console method.
    try
    {
        const EPresetFileFailure failure = inOperation();
        if (failure == ePresetFile_Done)
            return true;
        // The format must take exactly one integer. Refusing to overwrite an existing scope set,
        // for example, traces "SaveToScopeSetFile failed: 1".
        Cmn_Trace(inFailureFormat, failure);
    }
    catch (const std::runtime_error& inError)
    {
        char message[512];
        // The format must take one string. A text longer than 511 characters is cut to fit the
        // buffer and still terminated.
        std::snprintf(message, sizeof(message), inThrowFormat, inError.what());
        Cmn_FAILURE(message);
    }
    return false;
}
} // namespace

bool DM_ServerConsole::SaveToScopeSetFile(const Cmn_String& inPath, bool inOverwrite)
{
    return RunPresetOperation(
        "SaveToScopeSetFile failed: %d\n", "SaveToScopeSetFile threw the std::runtime_error: %s.",
        [&]
        {
            St_Document document(kScopeSetExtension);
            if (const EPresetFileFailure failure =
                    BeginSave(document, kScopeSet, inPath, inOverwrite))
                return failure;
            const CME_ConfigDescriptor configuration = mConfiguration.GetValue();
            // Bounds the loop below, which uses the count both to fetch strips and to index the
            // mask.
            const int32_t channels =
                std::clamp(mNumberChannels.GetValue(), int32_t{0}, cMaxNumberMicLineInputStrips);
            St_Storage& content = document.GetDocument();
            PutInt(content, kChannelCountName, channels);
            PutInt(content, kFXReturnsName, configuration.mNumFXReturns);
            PutInt(content, kBusModeName, configuration.mBusConfigMode);
            PutInt(content, kZKStripsName, cMaxNumberZKOutputStrips);
            // One bit per channel, 32 to a word: a stereo channel with index 37 sets bit 5 of word
            // 1. The three words hold 96 channels, so cMaxNumberMicLineInputStrips must not exceed
            // that without a larger array.
            uint32_t stereo[3] = {};
            for (int32_t i = 0; i < channels; ++i)
                if (GetStrip(DM_StripType(eStripType_Input_MicLine, i))->mIsStereo.GetValue())
                    stereo[i / 32] |= 1u << (i % 32);
            PutBytes(content, kStereoMaskName, stereo, sizeof(stereo));
            // The grid is written as an image of its memory. A change to the size of
            // DM_SnapshotRecallSafe makes the load refuse the files written before it.
            const DM_SnapshotRecallSafe grid = mRecallSafe[0].GetValue();
            PutBytes(content, kRecallSafeName, &grid, sizeof(grid));
            return FinishSave(document);
        });
}

bool DM_ServerConsole::LoadFromScopeSetFile(const Cmn_String& inPath)
{
    return RunPresetOperation(
        "Load from Scope Set File failed: %d\n",
        "LoadFromScopeSetFile threw the std::runtime_error: %s.",
        [&]
        {
            St_Document document(kScopeSetExtension);
            if (const EPresetFileFailure failure = LoadPreset(document, kScopeSet, inPath))
                return failure;
            const CME_ConfigDescriptor configuration = mConfiguration.GetValue();
            St_Storage& content = document.GetDocument();
            // The counts start from the console's present configuration, so a count missing from
            // the file is taken to match it. Only the ZK count falls back to a fixed number.
            int32_t channels = mNumberChannels.GetValue();
            int32_t fxReturns = configuration.mNumFXReturns;
            int32_t busMode = configuration.mBusConfigMode;
            int32_t zkStrips = kDefaultZKStrips;
            TakeInt(content, kChannelCountName, channels);
            TakeInt(content, kFXReturnsName, fxReturns);
            TakeInt(content, kBusModeName, busMode);
            TakeInt(content, kZKStripsName, zkStrips);
            St_Serial* serial = content.FindElement<St_Serial>(kRecallSafeName);
            if (serial == nullptr)
            {
                Cmn_Trace("No scope set data found in the file.\n");
                return ePresetFile_BadContent;
            }
            DM_SnapshotRecallSafe grid;
            // Reading has to start at the front, because the size test below compares the bytes
            // still unread with the whole grid.
            serial->ResetReadPositions();
            if (!Cmn_VERIFY(serial->GetRemaining() == sizeof(grid)) ||
                !serial->Read(&grid, sizeof(grid)))
            {
                Cmn_Trace("Invalid scope set data found in the file.\n");
                return ePresetFile_BadContent;
            }
            // Works on the local copy and gets the counts read from the file, which describe the
            // configuration the grid was saved under.
            AdaptRecallSafeToConfiguration(grid, channels, fxReturns, busMode, zkStrips);
            // The grid in use moves to the second place before the new one replaces it. In the
            // reverse order both places would hold the loaded grid and the former one would be
            // lost.
            mRecallSafe[1].SetValue(mRecallSafe[0].GetValue());
            mRecallSafe[0].SetValue(grid);
            return ePresetFile_Done;
        });
}

// Writes the settings it is given and reads no strip itself, so the caller decides what they
// contain.
bool DM_ServerConsole::SaveToInputChannelFile(const DM_StripSettings& inSettings,
                                              const Cmn_String& inPath, bool inOverwrite)
{
    return RunPresetOperation("SaveToInputChannelFile failed: %d\n",
                              "SaveToInputChannelFile threw the std::runtime_error: %s.",
                              [&]
                              {
                                  St_Document document(kInputChannelExtension);
                                  if (const EPresetFileFailure failure =
                                          BeginSave(document, kInputChannel, inPath, inOverwrite))
                                      return failure;
                                  DM_WriteStripSettings(inSettings, document.GetDocument());
                                  return FinishSave(document);
                              });
}

bool DM_ServerConsole::LoadFromInputChannelFile(DM_StripSettings& ioSettings,
                                                const Cmn_String& inPath)
{
    return RunPresetOperation("LoadFromInputChannelFile failed: %d\n",
                              "LoadFromInputChannelFile threw the std::runtime_error: %s.",
                              [&]
                              {
                                  St_Document document(kInputChannelExtension);
                                  if (const EPresetFileFailure failure =
                                          LoadPreset(document, kInputChannel, inPath))
                                      return failure;
                                  // The settings are handed over only after LoadPreset has
                                  // accepted the file, so a missing file or one of the wrong kind
                                  // leaves them as they were. This method changes no strip; using
                                  // the result is up to the caller.
                                  if (!DM_ReadStripSettings(document.GetDocument(), ioSettings))
                                  {
                                      Cmn_Trace("Invalid input channel data found in the file.\n");
                                      return ePresetFile_BadContent;
                                  }
                                  return ePresetFile_Done;
                              });
}
