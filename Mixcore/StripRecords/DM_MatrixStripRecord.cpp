// The matrix record of matrices and ZK mixes ("MatrixMasterStrip v2.5": user source, the 12 sends,
// source flags and source indexes; older files hold a shorter "MatrixMasterStrip") and the ZK
// mixes' "ZKMasterStrip" (limiter and lockouts). Both apply whatever the read mode.
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/StripRecords/DM_StripRecordIO.h"

namespace
{
constexpr const char* kMatrixKey = "MatrixMasterStrip v2.5";
constexpr const char* kOldKey = "MatrixMasterStrip";
constexpr const char* kZKKey = "ZKMasterStrip";
constexpr uint32_t kMatrixReserve = 120;
constexpr uint32_t kZKReserve = 7;
// Files after release 2.0.0.0 store the first five source flags.
constexpr int32_t kVersionWithSourceFlags = 0x2000000;
// Flags 0..3 link the sends 1-2 .. 7-8.
constexpr int32_t kNumberLinkFlags = 4;
constexpr int32_t kNumberStoredFlags = 5;

bool IsZK(const DM_MatrixMasterStrip& inStrip)
{
    return inStrip.mStripType.GetType() == eStripType_Output_ZK;
}

int32_t SourceOption(const DM_MatrixMasterStrip& inStrip)
{
    const DM_IF_StripPersistConsole* console = DM_IF_StripPersistConsole::sConsole;
    return console ? console->GetMatrixSourceOption(IsZK(inStrip)) : 0;
}

// The sends are restored with the console's restore flag set, and the flag put back after.
bool ReadSends(DM_RecordReader& inReader, DM_MatrixMasterStrip& outStrip)
{
    DM_IF_StripPersistConsole* console = DM_IF_StripPersistConsole::sConsole;
    const bool previous = console && console->ExchangeMatrixSendRestore(true);
    bool complete = true;
    for (DM_MatrixSend& send : outStrip.mSends)
        if (!inReader.Read(send.mIsOn, true) || !inReader.ReadS32(send.mLevel, true) ||
            !inReader.ReadS32(send.mPan, true))
        {
            complete = false;
            break;
        }
    if (console)
        console->ExchangeMatrixSendRestore(previous);
    return complete;
}

// Files that predate the stored flags: the link flags follow the bus layout, or the aux links.
void DeriveLinkFlags(DM_MatrixMasterStrip& outStrip, const DM_StripLoadContext& inContext)
{
    const int32_t option = SourceOption(outStrip);
    const DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    for (int32_t flag = 0; flag < kNumberLinkFlags; ++flag)
    {
        bool linked = !inContext.Has16Auxes();
        if (option != 0 && option != 1)
        {
            DM_StripType partner;
            bool isFirst = false;
            linked = console &&
                     console->GetLinkedPartnerStrip(DM_StripType(eStripType_Output_Aux, 2 * flag),
                                                    partner, isFirst);
        }
        outStrip.mSourceFlags[flag].RequestSetValue(linked);
    }
}

void ApplySourceIndex(DM_MatrixMasterStrip& outStrip, int32_t inSend, int32_t inStored,
                      const DM_StripLoadContext& inContext)
{
    int32_t index = inStored;
    if (!inContext.AcceptMatrixSourceIndex(index))
        return;
    outStrip.mSends[inSend].mSource.RequestSetValue(index);
    if (index == 0 && inStored != 0)
    {
        // The source is gone in this console: the send starts over, unlinked from its pair.
        outStrip.mSends[inSend].RequestReset();
        outStrip.mSourceFlags[inSend / 2].RequestSetValue(false);
    }
}

// An old record names no sources: the sends get the layout's defaults.
void ApplyDefaultSources(DM_MatrixMasterStrip& outStrip, const DM_StripLoadContext& inContext)
{
    outStrip.mSourceFlags[5].RequestSetValue(false);
    const int32_t option = SourceOption(outStrip);
    for (int32_t send = 0; send < cNumberMatrixSends; ++send)
    {
        int32_t index = 0;
        if (send < 8)
            index =
                option == 0 || option == 1 ? 4 + send : (inContext.Has16Auxes() ? 12 : 20) + send;
        else if (send < 11)
            index = send - 7;
        else
            index = 28 + outStrip.mStripType.GetIndex();
        if (inContext.AcceptMatrixSourceIndex(index))
            outStrip.mSends[send].mSource.RequestSetValue(index);
    }
}

// The new record's fields after the sends.
void ReadSourceIndexes(DM_RecordReader& inReader, DM_MatrixMasterStrip& outStrip,
                       const DM_StripLoadContext& inContext)
{
    if (!inReader.Read(outStrip.mSourceFlags[5], true))
        return;
    for (int32_t send = 0; send < cNumberMatrixSends; ++send)
    {
        int32_t stored = 0;
        if (!inReader.Get(stored))
            return;
        ApplySourceIndex(outStrip, send, stored, inContext);
    }
}

// The stored source flags 0..4, or the derived link flags of older files. A new record always
// holds the five bytes; they are applied only from the files that wrote them. inCanRead is false
// once the record has ended.
void ReadSourceFlags(DM_RecordReader& inReader, DM_MatrixMasterStrip& outStrip, bool inIsOld,
                     bool inCanRead, const DM_StripLoadContext& inContext)
{
    const bool stored = inContext.mVersion > kVersionWithSourceFlags;
    if (!stored)
        DeriveLinkFlags(outStrip, inContext);
    if (!inCanRead || (inIsOld && !stored))
        return;
    for (int32_t flag = 0; flag < kNumberStoredFlags; ++flag)
        if (!inReader.Read(outStrip.mSourceFlags[flag], stored))
            return;
}
} // namespace

void DM_MatrixStripRecord::Write(const DM_MatrixMasterStrip& inStrip, St_Storage& outStorage)
{
    DM_AudioMasterStripRecord::Write(inStrip, outStorage);
    DM_RecordWriter writer(outStorage, kMatrixKey, kMatrixReserve);
    writer.PutU32(inStrip.mUserSource.GetValue().GetRaw());
    for (const DM_MatrixSend& send : inStrip.mSends)
    {
        writer.PutU8(send.mIsOn.GetValue());
        writer.PutS32(send.mLevel.GetValue());
        writer.PutS32(send.mPan.GetValue());
    }
    for (const DM_Property<bool>& flag : inStrip.mSourceFlags)
        writer.PutU8(flag.GetValue());
    for (const DM_MatrixSend& send : inStrip.mSends)
        writer.PutS32(send.mSource.GetValue());
}

void DM_MatrixStripRecord::Read(DM_MatrixMasterStrip& outStrip, St_Storage& inStorage,
                                int32_t inMode, DM_StripLoadContext& inOutContext)
{
    DM_AudioMasterStripRecord::Read(outStrip, inStorage, inMode, inOutContext);
    DM_RecordReader reader(inStorage, kMatrixKey);
    bool isOld = false;
    if (reader.IsEmpty())
    {
        if (St_Serial* old = inStorage.FindElement<St_Serial>(kOldKey))
        {
            reader.GetSerial() = std::move(*old);
            inStorage.RemoveElement<St_Serial>(kOldKey);
            reader.GetSerial().ResetReadPositions();
        }
        isOld = true;
    }
    uint32_t userSource = 0;
    if (reader.Get(userSource))
    {
        DM_ExternalSource source;
        source.SetFromRaw(userSource, false);
        if (inOutContext.AcceptExternalSource(source))
            outStrip.mUserSource.RequestSetValue(source);
    }
    const bool sendsRead = ReadSends(reader, outStrip);
    ReadSourceFlags(reader, outStrip, isOld, sendsRead, inOutContext);
    if (isOld)
        ApplyDefaultSources(outStrip, inOutContext);
    else if (sendsRead)
        ReadSourceIndexes(reader, outStrip, inOutContext);
}

void DM_ZKStripRecord::Write(const DM_ZKMasterStrip& inStrip, St_Storage& outStorage)
{
    DM_MatrixStripRecord::Write(inStrip, outStorage);
    DM_RecordWriter writer(outStorage, kZKKey, kZKReserve);
    writer.PutU8(inStrip.mLimiter.mIsIn.GetValue());
    writer.PutS32(inStrip.mLimiter.mLevel.GetValue());
    writer.PutU8(inStrip.mConsoleLockout.GetValue());
    writer.PutU8(inStrip.mControllerLockout.GetValue());
}

void DM_ZKStripRecord::Read(DM_ZKMasterStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                            DM_StripLoadContext& inOutContext)
{
    DM_MatrixStripRecord::Read(outStrip, inStorage, inMode, inOutContext);
    DM_RecordReader reader(inStorage, kZKKey);
    if (reader.Read(outStrip.mLimiter.mIsIn, true) &&
        reader.ReadS32(outStrip.mLimiter.mLevel, true))
        if (reader.Read(outStrip.mConsoleLockout, true))
            reader.Read(outStrip.mControllerLockout, true);
}
