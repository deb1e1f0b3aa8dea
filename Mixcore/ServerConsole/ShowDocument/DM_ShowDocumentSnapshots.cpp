// The snapshot parts of the show document: the selection, the last recalled snapshot, the list of
// compressed snapshots (recompressed one by one, only when a snapshot changed since the document's
// last save), and while a preview is on, the previewed state.
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentSnapshots.h"
#include "LSCmn/Cmn_ExecutionTimes.h"
#include "LSCmn/Cmn_Log.h"

#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/ServerConsole/ShowDocument/DM_ShowDocumentFields.h"
#include "Shared/LS_ShowFile.h"

#include <cinttypes>
#include <memory>

namespace
{
constexpr uint32_t kUnzipReserve = 128 * 1024;
// Our limits on what a show's snapshot streams may inflate to: a snapshot holds the console's
// settings, some hundred kilobytes, and a show's 999 of them some hundred megabytes. A file of a
// few megabytes of zeros would otherwise inflate to gigabytes, for seconds, at every start.
constexpr uint32_t kMaxSnapshotStream = 8 * 1024 * 1024;
constexpr uint64_t kMaxSnapshotStreams = 512 * 1024 * 1024;
constexpr uint32_t kPreviewStateReserve = 32768;
// Every fifth snapshot recompressed, a save that may give up looks whether it should.
constexpr uint32_t kYieldEvery = 5;
// The running estimate of how far a snapshot compresses, kept between saves.
double sCompressionRatio = 0.2;

// The number a show stores for the last recalled snapshot: negative while the console equals it.
int32_t EncodeLastRecalled(int32_t inNumber, bool inDirty)
{
    return inDirty ? inNumber : -inNumber;
}

DM_SnapshotReadParams ReadParams(DM_ServerConsole& inConsole, const DM_LoadContext& inContext)
{
    DM_SnapshotReadParams params;
    params.mDocumentVersion = inContext.mFileVersion;
    params.mFileConfig = &inContext.mFileConfig;
    params.mCurrentLCRMode = inContext.mCurrentConfig->mLCRNotLRMPanning;
    params.mCurrentBusMode = inConsole.GetBusConfigMode();
    params.mMicLineConvertor = inContext.mConvertor;
    return params;
}

// The whole console, the base every read snapshot starts from.
std::unique_ptr<DM_Snapshot> StoreWholeConsole(DM_ServerConsole& inConsole)
{
    auto base = std::make_unique<DM_Snapshot>();
    inConsole.StoreToSnapshot(*base, inConsole.mFullDataTypeScope, inConsole.mFullStripScope);
    return base;
}

// One more record at the end of the list; null when it is full.
DM_Snapshot* AppendRecord(DM_SnapshotList& ioList)
{
    if (ioList.IsFull())
        return nullptr;
    ioList.Resize(ioList.GetSize() + 1);
    return &ioList[ioList.GetSize() - 1];
}

// One more record at the end of the list holding inBase, then the stream read into it. The stream
// names the record's unique identifier, or the read gives it a new one; only a read that stops
// before it leaves the record to get its identifier here.
void AppendRead(DM_SnapshotList& ioList, const DM_Snapshot& inBase, St_Serial& inStream,
                DM_SnapshotReadParams& ioParams)
{
    DM_Snapshot* snapshot = ioList.Append(inBase, uint64_t{0});
    if (snapshot == nullptr)
        return;
    if (!snapshot->Read(inStream, ioParams))
        snapshot->SetSnapshotUID(DM_Snapshot::NewSnapshotUID());
    snapshot->MarkChanged();
}

void ReadCompressedList(DM_ServerConsole& ioConsole, DM_SnapshotList& ioList,
                        St_Array<St_Serial>& inCompressed, DM_LoadContext& ioContext)
{
    const std::unique_ptr<DM_Snapshot> base = StoreWholeConsole(ioConsole);
    DM_SnapshotReadParams params = ReadParams(ioConsole, ioContext);
    // Reading snapshots leaves the console's strips as they are.
    const DM_SnapshotStripFacts facts;
    params.mStripFacts = &facts;
    St_Serial uncompressed;
    const uint32_t count = std::min(inCompressed.GetSize(), cMaxNumberSnapshots);
    uint64_t inflated = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (inflated >= kMaxSnapshotStreams)
        {
            Cmn_Warning("The show's snapshots inflate to more than %u MB: snapshots %u to %u "
                        "are not read.",
                        static_cast<uint32_t>(kMaxSnapshotStreams >> 20), i + 1, count);
            break;
        }
        if (!uncompressed.UnzipFrom(inCompressed[i], kUnzipReserve, kMaxSnapshotStream))
        {
            Cmn_Assert::FailedVerify("uncompressed.UnzipFrom(compressed, 128 * 1024)", __FILE__,
                                     __LINE__);
            continue;
        }
        inflated += uncompressed.GetUsed();
        AppendRead(ioList, *base, uncompressed, params);
    }
    ioContext.mResultFlags |= static_cast<int32_t>(params.mConversionNotes);
}

// The 1.0 and 1.1 form: a storage per snapshot, without time code or strip scope of its own.
void ReadOldList(DM_ServerConsole& ioConsole, DM_SnapshotList& ioList, St_Array<St_Storage>& inOld,
                 DM_LoadContext& ioContext)
{
    Cmn_Trace("Loading snapshots from uncompressed 1.0/1.1 format...\n");
    const std::unique_ptr<DM_Snapshot> base = StoreWholeConsole(ioConsole);
    base->SetTimeCode(DM_TimeCode{});
    base->SetStripScope(DM_SnapshotStripScope(false));
    DM_SnapshotReadParams params = ReadParams(ioConsole, ioContext);
    const uint32_t count = std::min(inOld.GetSize(), cMaxNumberSnapshots);
    for (uint32_t i = 0; i < count; ++i)
    {
        DM_Snapshot* snapshot = AppendRecord(ioList);
        snapshot->ReadOldFormat(inOld[i], 0, params, base.get());
        snapshot->MarkChanged();
    }
    ioContext.mResultFlags |= static_cast<int32_t>(params.mConversionNotes);
}

// "Snapshot Selection Set 3": the current snapshot, then runs (-n alone, a and b from a to b).
void ReadSelection(DM_ServerConsole& ioConsole, const St_Storage& inDocument)
{
    const int32_t count = ioConsole.GetNumberSnapshots();
    DM_DocumentReader reader(inDocument, kP_STORAGE_SNAPSHOT_SELECTION_SET_3);
    if (reader.IsPresent())
    {
        int32_t current = 0;
        reader.Int32(current);
        ioConsole.SetCurrentSnapshot(current >= 1 && current <= count ? current : 0, false);
        for (int32_t value = 0; reader.Int32(value);)
        {
            if (value < 0)
            {
                if (-value <= count)
                    ioConsole.SelectSnapshot(-value, true, false);
                continue;
            }
            int32_t last = 0;
            if (!reader.Int32(last))
                break;
            if (value >= 1 && value < last && last <= count)
                ioConsole.SelectSnapshots(value, last, true, false);
        }
        return;
    }
    // Older files: the current snapshot, a range, and the last recalled snapshot.
    DM_DocumentReader older(inDocument, kP_STORAGE_SNAPSHOT_SELECTION);
    int32_t values[4] = {};
    for (int32_t& value : values)
        older.Int32(value);
    if (!older.IsPresent())
        return;
    ioConsole.SetCurrentSnapshot(values[0] >= 1 && values[0] <= count ? values[0] : 0, false);
    if (values[1] >= 1 && values[1] <= values[2] && values[2] <= count)
        ioConsole.SelectSnapshots(values[1], values[2], true, false);
    ioConsole.mLastRecalledSnapshotNumber.RequestSetValue(values[3]);
    ioConsole.mLastRecalledSnapshotDirty.RequestSetValue(true);
}
} // namespace

void DM_WriteSnapshotSelection(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    DM_DocumentWriter writer(outDocument, kP_STORAGE_SNAPSHOT_SELECTION_SET_3, 64);
    writer.Int32(inConsole.mCurrentSnapshot.GetValue().mValue);
    const int32_t count = inConsole.GetNumberSnapshots();
    for (int32_t first = 1; first <= count; ++first)
    {
        if (!inConsole.GetSnapshotRecord(first)->IsSelected())
            continue;
        int32_t last = first;
        while (last < count && inConsole.GetSnapshotRecord(last + 1)->IsSelected())
            ++last;
        if (last == first)
            writer.Int32(-first);
        else
        {
            writer.Int32(first);
            writer.Int32(last);
        }
        first = last;
    }
}

void DM_WriteLastRecalled(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    outDocument.ProvideElement<St_Int32>(kP_STORAGE_LAST_RECALLED_SNAPSHOT)->mValue =
        EncodeLastRecalled(inConsole.mLastRecalledSnapshotNumber.GetValue(),
                           inConsole.mLastRecalledSnapshotDirty.GetValue());
}

bool DM_WriteSnapshotList(DM_ServerConsole& inConsole, LS_ShowFile& ioDocument,
                          const std::function<bool(uint32_t)>& inKeepGoing)
{
    Cmn_ExecutionTimes timer;
    timer.Start();
    auto& compressed = *ioDocument.GetDocument().ProvideElement<St_Array<St_Serial>>(
        kP_STORAGE_SNAPSHOT_LIST_COMPRESSED);
    auto& dirtyCounts = *ioDocument.GetPrivateStorage().ProvideElement<St_Array<St_UInt32>>(
        kP_STORAGE_SNAPSHOT_DIRTY_COUNTS);
    const uint32_t count = static_cast<uint32_t>(inConsole.GetNumberSnapshots());
    const uint32_t before = compressed.GetSize();
    if (before > count)
        Cmn_Trace("Removing %u snapshots.\n", before - count);
    compressed.SetSize(count);
    dirtyCounts.SetSize(count);
    uint64_t uncompressedTotal = 0;
    uint64_t compressedTotal = 0;
    uint32_t updated = 0;
    St_Serial uncompressed;
    for (uint32_t i = 0; i < count; ++i)
    {
        const DM_Snapshot& snapshot = *inConsole.GetSnapshotRecord(static_cast<int32_t>(i) + 1);
        if (i < before && dirtyCounts[i].mValue == snapshot.GetChangeSerial() &&
            compressed[i].GetUsed() != 0)
            continue;
        snapshot.Write(uncompressed);
        const uint32_t size = uncompressed.GetUsed();
        uncompressedTotal += size;
        if (!uncompressed.ZipTo(compressed[i], 1,
                                static_cast<uint32_t>(1.03 * size * sCompressionRatio)))
            Cmn_Assert::FailedVerify("uncompressed.ZipTo(compressed, 1, Cmn_UInt32(1.03 * "
                                     "uncompressedSize * ratio))",
                                     __FILE__, __LINE__);
        const uint32_t zipped = compressed[i].GetUsed();
        compressedTotal += zipped;
        ++updated;
        if (size > 1 && zipped > 1)
            sCompressionRatio = (static_cast<double>(zipped) / size + sCompressionRatio) * 0.5;
        dirtyCounts[i].mValue = snapshot.GetChangeSerial();
        if (i % kYieldEvery == 0 && !inKeepGoing(i + 1))
            return false;
    }
    if ((updated > 0 || before != count) && uncompressedTotal > 0)
    {
        char label[160];
        std::snprintf(
            label, sizeof(label),
            "Updating %u snapshots, total size: %" PRIu64 ", compressed: %" PRIu64 ", %0.2f%%",
            updated, uncompressedTotal, compressedTotal,
            100.0 * static_cast<double>(compressedTotal) / static_cast<double>(uncompressedTotal));
        timer.End(label, false);
    }
    return true;
}

void DM_WritePreviewState(DM_ServerConsole& inConsole, St_Storage& outDocument)
{
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Off)
    {
        outDocument.RemoveElement<St_Serial>(kP_STORAGE_PREVIEW_STATE);
        return;
    }
    static DM_Snapshot sPreview;
    St_Serial& state = *outDocument.ProvideElement<St_Serial>(kP_STORAGE_PREVIEW_STATE);
    {
        const DM_ForceOfflineScope offline(true);
        sPreview.Reset(false);
        inConsole.StoreToSnapshot(sPreview, inConsole.mFullDataTypeScope,
                                  inConsole.mFullStripScope);
        for (int32_t rackPos = 1; rackPos <= cMaxNumberRackEffects; ++rackPos)
            inConsole.StoreRackSlotInSnapshot(sPreview, rackPos);
        state.Reserve(kPreviewStateReserve);
        sPreview.Write(state);
        state.Put(EncodeLastRecalled(inConsole.mLastRecalledSnapshotNumber.GetValue(),
                                     inConsole.mLastRecalledSnapshotDirty.GetValue()));
    }
    inConsole.WriteCrossFades(inConsole.GetCrossFades(true), *outDocument.ProvideElement<St_Serial>(
                                                                 kP_STORAGE_OFFLINE_XFADE_V2_8));
}

void DM_ClearSnapshotList(DM_ServerConsole& ioConsole)
{
    DM_SnapshotList* list = ioConsole.GetSnapshotList();
    if (list == nullptr)
        return;
    DM_SnapshotsLock lock;
    ioConsole.SelectSnapshots(0, 0, false, false);
    list->Clear();
    ioConsole.RefreshSnapshotMaps();
}

void DM_ReadSnapshots(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                      DM_LoadContext& ioContext)
{
    DM_SnapshotList* list = ioConsole.GetSnapshotList();
    if (list == nullptr)
        return;
    {
        DM_SnapshotsLock lock;
        if (auto* compressed =
                inDocument.FindElement<St_Array<St_Serial>>(kP_STORAGE_SNAPSHOT_LIST_COMPRESSED))
            ReadCompressedList(ioConsole, *list, *compressed, ioContext);
        else if (auto* old = inDocument.FindElement<St_Array<St_Storage>>(kP_STORAGE_SNAPSHOT_LIST))
            ReadOldList(ioConsole, *list, *old, ioContext);
        ReadSelection(ioConsole, inDocument);
        ioConsole.RefreshSnapshotMaps();
        ioConsole.UpdateChaseList();
    }
    ioConsole.NotifySnapshotListChanged();
}

void DM_ReadLastRecalled(DM_ServerConsole& ioConsole, const St_Storage& inDocument)
{
    const St_Int32* stored = inDocument.FindElement<St_Int32>(kP_STORAGE_LAST_RECALLED_SNAPSHOT);
    // Older files keep it with their snapshot selection, which their snapshots' read applied.
    if (stored == nullptr &&
        inDocument.FindElement<St_Serial>(kP_STORAGE_SNAPSHOT_SELECTION_SET_3) == nullptr &&
        inDocument.FindElement<St_Serial>(kP_STORAGE_SNAPSHOT_SELECTION) != nullptr)
        return;
    int32_t number = 0;
    bool dirty = false;
    if (stored != nullptr)
    {
        const int64_t value = stored->mValue;
        number = static_cast<int32_t>(value < 0 ? -value : value);
        if (number < 1 || number > ioConsole.GetNumberSnapshots())
        {
            number = 0;
            dirty = true;
        }
    }
    ioConsole.mLastRecalledSnapshotNumber.RequestSetValue(number);
    ioConsole.mLastRecalledSnapshotDirty.RequestSetValue(dirty);
}

void DM_ReadPreviewState(DM_ServerConsole& ioConsole, const St_Storage& inDocument,
                         DM_LoadContext& ioContext)
{
    St_Serial* state = inDocument.FindElement<St_Serial>(kP_STORAGE_PREVIEW_STATE);
    if (state == nullptr || DM_PropertyBase::GetPreviewMode() == ePreviewMode_Off)
        return;
    // The previewed state is the whole console: recall safe keeps nothing from it.
    const bool safeWasOn = !ioConsole.mRecallSafeOn.GetValue();
    if (safeWasOn)
        ioConsole.mRecallSafeOn.SetStoredValue(true);
    {
        const DM_ForceOfflineScope offline(true);
        static DM_Snapshot sPreview;
        DM_SnapshotReadParams params = ReadParams(ioConsole, ioContext);
        if (sPreview.Read(*state, params))
            ioConsole.ApplySnapshot(sPreview, 0, ioConsole.mFullDataTypeScope,
                                    ioConsole.mFullStripScope, true);
        ioContext.mResultFlags |= static_cast<int32_t>(params.mConversionNotes);
        // The last recalled snapshot follows the record: the serial's last four bytes.
        int32_t lastRecalled = 0;
        const uint32_t size = state->GetUsed();
        if (size >= sizeof(lastRecalled) && (state->ReadAt(size - sizeof(lastRecalled)), true) &&
            state->Get(lastRecalled))
        {
            const int64_t value = lastRecalled;
            ioConsole.mLastRecalledSnapshotNumber.RequestSetValue(
                static_cast<int32_t>(value < 0 ? -value : value));
            if (lastRecalled != 0)
                ioConsole.mLastRecalledSnapshotDirty.RequestSetValue(lastRecalled > 0);
        }
        ioConsole.ClearCrossFades(true);
        if (St_Serial* glides = inDocument.FindElement<St_Serial>(kP_STORAGE_OFFLINE_XFADE_V2_8))
            ioConsole.ResumeStoredCrossFades(*glides);
    }
    if (safeWasOn)
        ioConsole.mRecallSafeOn.SetStoredValue(false);
}
