// The records of the output strips as a whole: "AudioMasterStrip" (inject switches, graphic EQs)
// and the mains' "LCRMasterStrip" (their link flag). Both apply whatever the read mode.
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/StripRecords/DM_StripRecordIO.h"

namespace
{
constexpr const char* kMasterKey = "AudioMasterStrip";
constexpr const char* kLCRKey = "LCRMasterStrip";
constexpr uint32_t kMasterReserve = 8;
constexpr uint32_t kLCRReserve = 8;

// The upper bound for a stored EQ number. Without a console it is the hardware maximum, so a
// number from 0 to cMaxNumberGEQs passes.
int32_t GEQsInUse()
{
    const DM_IF_StripPersistConsole* console = DM_IF_StripPersistConsole::sConsole;
    return console ? console->GetNumberGEQsInUse() : CME_HWEnvironment::cMaxNumberGEQs;
}
} // namespace

void DM_AudioMasterStripRecord::Write(const DM_AudioMasterStrip& inStrip, St_Storage& outStorage)
{
    // The base record goes first, and Read follows the same order.
    DM_AudioStripRecord::Write(inStrip, outStorage);
    DM_RecordWriter writer(outStorage, kMasterKey, kMasterReserve);
    writer.PutU8(inStrip.mInjectOscillator.GetValue());
    writer.PutU8(inStrip.mInject2Track.GetValue());
    writer.PutU8(inStrip.mInjectTalkback.GetValue());
    // The two EQ numbers are stored as separate signed values, left before right, and not as the
    // combined property value. 0 stands for no EQ.
    const DM_31BandEQsAssigned assigned = inStrip.m31BandEQsAssigned.GetValue();
    const int32_t leftEQNum = DM_AudioStrip::GetLeftEQNumber(assigned);
    const int32_t rightEQNum = DM_AudioStrip::GetRightEQNumber(assigned);
    Cmn_VERIFY(leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs);
    Cmn_VERIFY(rightEQNum >= 0 && rightEQNum <= CME_HWEnvironment::cMaxNumberGEQs);
    writer.PutS32(leftEQNum);
    writer.PutS32(rightEQNum);
}

void DM_AudioMasterStripRecord::Read(DM_AudioMasterStrip& outStrip, St_Storage& inStorage,
                                     int32_t inMode, DM_StripLoadContext& inOutContext)
{
    DM_AudioStripRecord::Read(outStrip, inStorage, inMode, inOutContext);
    DM_RecordReader reader(inStorage, kMasterKey);
    // The chain stops at the first missing switch. Those already read stay applied, and the EQ
    // assignment keeps its present value.
    if (!reader.Read(outStrip.mInjectOscillator, true) ||
        !reader.Read(outStrip.mInject2Track, true) || !reader.Read(outStrip.mInjectTalkback, true))
        return;
    int32_t left = 0;
    int32_t right = 0;
    // Both numbers must be there before either counts: a record that ends after the left one
    // changes no assignment.
    if (!reader.Get(left) || !reader.Get(right))
        return;
    // Numbers the console cannot give (and a right EQ on a mono strip) become none.
    const int32_t inUse = GEQsInUse();
    // With 8 EQs in use a stored 8 is kept, while 9 or -1 becomes 0.
    if (left < 0 || left > inUse)
        left = 0;
    if (right < 0 || right > inUse || !outStrip.mIsStereo.GetValue())
        right = 0;
    // One request carries both sides, so a left number that was turned into none still lets a good
    // right number through on a stereo strip.
    outStrip.m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(left, right));
}

void DM_LCRStripRecord::Write(const DM_LCRMasterStrip& inStrip, St_Storage& outStorage)
{
    DM_AudioMasterStripRecord::Write(inStrip, outStorage);
    const DM_IF_StripPersistConsole* console = DM_IF_StripPersistConsole::sConsole;
    DM_RecordWriter writer(outStorage, kLCRKey, kLCRReserve);
    // The link flag lives in the console and not in the strip, so it is asked for by mains index.
    // Without a console 0 is stored.
    writer.PutU8(console && console->GetMainsLink(inStrip.mStripType.GetIndex()));
}

void DM_LCRStripRecord::Read(DM_LCRMasterStrip& outStrip, St_Storage& inStorage, int32_t inMode,
                             DM_StripLoadContext& inOutContext)
{
    DM_AudioMasterStripRecord::Read(outStrip, inStorage, inMode, inOutContext);
    DM_RecordReader reader(inStorage, kLCRKey);
    bool linked = false;
    DM_IF_StripPersistConsole* console = DM_IF_StripPersistConsole::sConsole;
    // The flag is read before the console is tested. A missing record leaves the present link
    // alone and does not unlink the mains.
    if (reader.GetBool(linked) && console)
        console->RequestMainsLink(outStrip.mStripType.GetIndex(), linked);
}
