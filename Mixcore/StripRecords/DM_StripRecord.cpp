// The "Strip" record: what every strip stores (a VCA stores nothing else).
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/StripRecords/DM_StripRecordIO.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kStripKey = "Strip";
constexpr uint32_t kStripReserve = 128;

int32_t SelectButtonMode()
{
    const DM_IF_StripPersistConsole* console = DM_IF_StripPersistConsole::sConsole;
    return console ? console->GetSelectButtonMode() : 0;
}

// The stored name, with the side suffix of a half record, cut to the 16 bytes of a name value.
DM_Name<16> MakeName(const Cmn_String& inStored, int32_t inMode)
{
    Cmn_String text = inStored;
    if (!text.IsEmpty() && inMode == eStripReadMode_LeftHalf)
        text += "-L";
    else if (!text.IsEmpty() && inMode == eStripReadMode_RightHalf)
        text += "-R";
    DM_Name<16> name;
    memcpy(name.mText, text.c_str(), static_cast<size_t>(std::min(text.GetLength(), 16)));
    return name;
}

// A request {value, 1}: the low byte the new state, the high byte the request flag.
uint16_t MakeRequest(bool inValue)
{
    return static_cast<uint16_t>((inValue ? 1 : 0) | 1 << 8);
}

// Applies the fields up to the first one missing; true when the record held them all.
bool ReadFields(DM_RecordReader& inReader, DM_Strip& outStrip, int32_t inMode,
                const DM_StripLoadContext& inContext)
{
    // The stereo state belongs to the configuration.
    bool stereo = false;
    Cmn_String name;
    if (!inReader.GetBool(stereo) || !inReader.GetText(name))
        return false;
    outStrip.mName.RequestSetValue(MakeName(name, inMode));
    bool selected = false;
    if (!inReader.GetBool(selected))
        return false;
    if (inMode != eStripReadMode_RightHalf)
        outStrip.mSelectionRequest.RequestSetValue(DM_SelectionRequest{MakeRequest(selected)});
    bool soloed = false;
    if (!inReader.Read(outStrip.mIsMuted, true) || !inReader.GetBool(soloed))
        return false;
    if (!inContext.mSkipSolo)
        outStrip.mSoloRequest.RequestSetValue(DM_SoloRequest{MakeRequest(soloed)});
    return inReader.Read(outStrip.mIsSoloSafe, true) &&
           inReader.Read(outStrip.mIsAutoIsolated, true) &&
           inReader.ReadS32(outStrip.mFader, true) && inReader.Read(outStrip.mExplicitMute, true);
}
} // namespace

void DM_StripRecord::Write(const DM_Strip& inStrip, St_Storage& outStorage)
{
    DM_RecordWriter writer(outStorage, kStripKey, kStripReserve);
    writer.PutU8(inStrip.mIsStereo.GetValue());
    writer.PutText(inStrip.mName.GetConstRef().mText);
    writer.PutU8(SelectButtonMode() != 0 ? inStrip.mSavedSelection != 0
                                         : inStrip.mIsSelected.GetValue());
    writer.PutU8(inStrip.mIsMuted.GetValue());
    writer.PutU8(inStrip.mIsSoloed.GetValue());
    writer.PutU8(inStrip.mIsSoloSafe.GetValue());
    writer.PutU8(inStrip.mIsAutoIsolated.GetValue());
    writer.PutS32(inStrip.mFader.GetValue());
    writer.PutU8(inStrip.mExplicitMute.GetValue());
}

void DM_StripRecord::Read(DM_Strip& outStrip, St_Storage& inStorage, int32_t inMode,
                          DM_StripLoadContext& inOutContext)
{
    DM_RecordReader reader(inStorage, kStripKey);
    if (inMode == eStripReadMode_MergeRight)
        return;
    // Records from before the explicit mute end without it: such a strip mutes as it always did.
    if (!ReadFields(reader, outStrip, inMode, inOutContext))
        outStrip.mExplicitMute.RequestSetValue(true);
}
