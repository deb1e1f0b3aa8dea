/*
 * Turns one strip-settings record into seven named serials of a storage document and back. Each
 * walk template lists its fields once and runs with either SerialWriter or SerialReader, so a
 * field added to a walk changes both directions together. The writer gathers one part in memory
 * and stores it under its name, while the reader loads one whole serial and hands out its bytes
 * from the front. Reading fills a copy of the record, which replaces the caller's only after all
 * seven parts have been accepted.
 */
#include "Mixcore/ServerConsole/DM_StripSettingsSerials.h"

#include "Mixcore/ServerConsole/DM_StripSettings.h"
#include "Storage/St_Serial.h"
#include "Storage/St_Storage.h"

#include <cstring>
#include <vector>

namespace
{
// These names are the lookup keys in the document. Reading needs all seven, so changing one makes
// records stored under the old name unreadable.
constexpr const char* kStripTypeName = "Strip Type";
constexpr const char* kSettingsBusModeName = "Bus Config Mode";
constexpr const char* kAuxOptionsName = "Aux Busses Options";
constexpr const char* kStripName = "Strip";
constexpr const char* kAudioStripName = "AudioStrip";
constexpr const char* kInputStripName = "InputStrip";
constexpr const char* kMicLineName = "MicLine Strips";

// The serials' fixed parts are written and read by the same walks below, so that the two can
// never disagree on the order.
class SerialWriter
{
public:
    // The setters take const references because the walks pass fields of a const record when
    // writing. SerialReader has the same method names with non-const references, which is what
    // lets one walk serve both.
    void Flag(const bool& inFlag) { mBytes.push_back(inFlag ? 1 : 0); }
    void U8(const uint8_t& inValue) { mBytes.push_back(inValue); }
    void I32(const int32_t& inValue) { Put(&inValue, 4); }
    void Source(const DM_ExternalSource& inSource)
    {
        const uint32_t raw = inSource.GetRaw();
        Put(&raw, 4);
    }
    // The terminating zero is stored too, so an empty name still takes one byte and
    // SerialReader::Text can find the end.
    void Text(const Cmn_String& inText) { Put(inText.c_str(), inText.GetLength() + 1); }
    void Put(const void* inData, size_t inSize)
    {
        const auto* bytes = static_cast<const uint8_t*>(inData);
        mBytes.insert(mBytes.end(), bytes, bytes + inSize);
    }
    void WriteTo(St_Storage& outDocument, const char* inName)
    {
        St_Serial* serial = outDocument.ProvideElement<St_Serial>(inName);
        serial->Reserve(static_cast<uint32_t>(mBytes.size()));
        serial->Write(mBytes.data(), static_cast<uint32_t>(mBytes.size()));
        // Emptying the buffer lets one writer serve all seven serials; without it each part would
        // begin with the bytes of the parts before it.
        mBytes.clear();
    }

private:
    std::vector<uint8_t> mBytes;
};

class SerialReader
{
public:
    // The whole serial of that name; false when there is none or it is larger than any record.
    bool Open(St_Storage& inDocument, const char* inName)
    {
        mBytes.clear();
        mPosition = 0;
        mGood = false;
        St_Serial* serial = inDocument.FindElement<St_Serial>(inName);
        if (serial == nullptr)
            return false;
        // Rewinding first makes the remaining count below the size of the whole serial, even if it
        // was read before.
        serial->ResetReadPositions();
        const uint64_t size = serial->GetRemaining();
        if (size > 4096)
            return false;
        mBytes.resize(static_cast<size_t>(size));
        // An empty serial opens successfully; the shortage shows only when the first Take finds no
        // bytes.
        mGood = mBytes.empty() || serial->Read(mBytes.data(), static_cast<uint32_t>(size));
        return mGood;
    }
    void Flag(bool& outFlag)
    {
        uint8_t byte = 0;
        Take(&byte, 1);
        outFlag = byte != 0;
    }
    void U8(uint8_t& outValue) { Take(&outValue, 1); }
    void I32(int32_t& outValue) { Take(&outValue, 4); }
    void Source(DM_ExternalSource& outSource)
    {
        uint32_t raw = 0;
        Take(&raw, 4);
        outSource.SetFromRaw(raw, false);
    }
    // Up to the zero byte; false, and nothing taken, when there is none.
    bool Text(Cmn_String& outText)
    {
        // The search stays inside the loaded bytes, so the C string built below is known to end
        // within the buffer. A missing terminator leaves mGood alone, because the caller treats
        // the name as optional.
        const void* end = mPosition < mBytes.size()
                              ? std::memchr(mBytes.data() + mPosition, 0, mBytes.size() - mPosition)
                              : nullptr;
        if (end == nullptr)
            return false;
        const char* start = reinterpret_cast<const char*>(mBytes.data() + mPosition);
        outText = Cmn_String(start);
        mPosition = static_cast<size_t>(static_cast<const uint8_t*>(end) - mBytes.data()) + 1;
        return true;
    }
    // A read past the end yields zeros, leaves the position where it was and clears mGood until
    // the next Open. The walks can therefore run to their end without checking each field, and the
    // caller asks once afterwards.
    void Take(void* outData, size_t inSize)
    {
        if (mPosition + inSize > mBytes.size())
        {
            mGood = false;
            std::memset(outData, 0, inSize);
            return;
        }
        std::memcpy(outData, mBytes.data() + mPosition, inSize);
        mPosition += inSize;
    }
    bool Good() const { return mGood; }
    // Every byte read, none missing.
    bool Exhausted() const { return mGood && mPosition == mBytes.size(); }

private:
    std::vector<uint8_t> mBytes;
    size_t mPosition = 0;
    bool mGood = false;
};

// Here and in the walks below, the order and width of the calls are the stored layout. Swapping,
// adding or removing a call makes existing records misread or be refused.
template <class TIO, class TSettings> void AuxOptions(TIO& io, TSettings& s)
{
    for (int32_t k = 0; k < cStripSettingsAuxPairs; ++k)
    {
        io.Flag(s.mAuxPairLinked[k]);
        io.Flag(s.mAuxPairPanFollows[k]);
    }
}

// Takes 6 bytes: two flags and a four-byte fader. The name that follows in the same serial is
// handled by the callers, since its length varies.
template <class TIO, class TSettings> void StripPart(TIO& io, TSettings& s)
{
    io.Flag(s.mIsMuted);
    io.Flag(s.mIsStereo);
    io.I32(s.mFader);
}

// Takes 27 bytes: five flags, two single bytes and five four-byte values.
template <class TIO, class TSettings> void AudioStrip(TIO& io, TSettings& s)
{
    io.Flag(s.mPhaseInvert);
    io.Flag(s.mDelayIn);
    io.I32(s.mDelayTime);
    io.Flag(s.mDirectOutOn);
    io.I32(s.mDirectOutPickOffPoint);
    io.I32(s.mDirectOutLevel);
    io.U8(s.mMuteGroups);
    io.U8(s.mVCAMembership);
    io.I32(s.mPanBalance);
    io.I32(s.mPanWidth);
    io.Flag(s.mLRBusAssign);
    io.Flag(s.mCMonoBusAssign);
}

template <class TIO, class TSend> void Send(TIO& io, TSend& inSend)
{
    io.Flag(inSend.mIsOn);
    io.Flag(inSend.mIsPre);
    io.I32(inSend.mLevel);
}

template <class TIO, class TSettings> void InputStrip(TIO& io, TSettings& s)
{
    io.Flag(s.mHasMicPre);
    io.Flag(s.mPhantomPower);
    io.Flag(s.mPad);
    io.I32(s.mLeftGain);
    io.Flag(s.mHasLeftGain);
    io.I32(s.mRightGain);
    io.Flag(s.mHasRightGain);
    io.Flag(s.mInputDirect);
    io.Flag(s.mEQIn);
    io.Flag(s.mEQAnalog);
    for (auto& band : s.mEQBands)
    {
        io.Flag(band.mIsIn);
        io.Flag(band.mIsBell);
        io.I32(band.mGain);
        io.I32(band.mFrequency);
        io.I32(band.mQ);
    }
    for (int32_t k = 0; k < 8; ++k)
    {
        io.Flag(s.mGroupAssigns[k]);
        io.Flag(s.mStereoGroupAssigns[k]);
    }
    for (auto& link : s.mGroupPairLinks)
        io.Flag(link);
    // Each pair takes 17 bytes: 6 for the odd send, 1 for the flag, 6 for the even send and 4 for
    // the pan. The flag lies between the two sends, so the sends can't be grouped.
    for (auto& pair : s.mAuxPairs)
    {
        Send(io, pair.mOdd);
        io.Flag(pair.mPanFollows);
        Send(io, pair.mEven);
        io.I32(pair.mPan);
    }
}

// Takes 41 bytes and is used for both mCompLim and mExpGate, so a change here shifts the second
// block as well. MicLine comes to 6 + 2 * 41 = 88 bytes.
template <class TIO, class TDynamics> void Dynamics(TIO& io, TDynamics& d)
{
    io.Flag(d.mIsIn);
    io.I32(d.mThreshold);
    io.I32(d.mRatio);
    io.I32(d.mAttack);
    io.I32(d.mRelease);
    io.I32(d.mKneeOrHold);
    io.I32(d.mGainOrRange);
    io.Flag(d.mSideChainHPFIsIn);
    io.I32(d.mSideChainHPF);
    io.Flag(d.mSideChainLPFIsIn);
    io.I32(d.mSideChainLPF);
    io.Flag(d.mKeyIsIn);
    io.Flag(d.mKeyListen);
    io.Source(d.mKeySource);
}

template <class TIO, class TSettings> void MicLine(TIO& io, TSettings& s)
{
    io.Flag(s.mHPFIn);
    io.I32(s.mHPFFrequency);
    io.Flag(s.mDynamicsPreEQ);
    Dynamics(io, s.mCompLim);
    Dynamics(io, s.mExpGate);
}
} // namespace

void DM_WriteStripSettings(const DM_StripSettings& inSettings, St_Storage& outDocument)
{
    SerialWriter writer;
    writer.Put(&inSettings.mStripType.mValue, 2);
    writer.WriteTo(outDocument, kStripTypeName);
    writer.I32(inSettings.mBusMode);
    writer.WriteTo(outDocument, kSettingsBusModeName);
    AuxOptions(writer, inSettings);
    writer.WriteTo(outDocument, kAuxOptionsName);
    StripPart(writer, inSettings);
    writer.Text(inSettings.mName);
    writer.WriteTo(outDocument, kStripName);
    AudioStrip(writer, inSettings);
    writer.WriteTo(outDocument, kAudioStripName);
    InputStrip(writer, inSettings);
    writer.WriteTo(outDocument, kInputStripName);
    MicLine(writer, inSettings);
    writer.WriteTo(outDocument, kMicLineName);
}

bool DM_ReadStripSettings(St_Storage& inDocument, DM_StripSettings& ioSettings)
{
    // Working on a copy keeps ioSettings untouched on every early return, and carries over the
    // present name for a record that holds none.
    DM_StripSettings settings = ioSettings;
    SerialReader reader;
    // Each fixed part is read whole or the record is refused.
    auto fixedPart = [&](const char* inName, auto&& inWalk)
    {
        if (!reader.Open(inDocument, inName))
            return false;
        inWalk();
        // Leftover bytes refuse the part just as missing ones do: an AudioStrip serial of 26 or 28
        // bytes fails, only 27 passes.
        return reader.Exhausted();
    };
    uint16_t stripType = 0;
    // The conditions run left to right and stop at the first failure, so the strip type is
    // converted only once both its bytes have been read.
    if (!fixedPart(kStripTypeName, [&] { reader.Take(&stripType, 2); }) ||
        !settings.mStripType.SetFrom12Bits(stripType) ||
        !fixedPart(kSettingsBusModeName, [&] { reader.I32(settings.mBusMode); }) ||
        !fixedPart(kAuxOptionsName, [&] { AuxOptions(reader, settings); }))
        return false;
    // This part can't go through fixedPart, because the name may be absent and bytes after its
    // terminator are ignored.
    if (!reader.Open(inDocument, kStripName))
        return false;
    StripPart(reader, settings);
    Cmn_String name;
    if (!reader.Good())
        return false;
    // With exactly 6 bytes there is no name and the old one stays; a seventh byte of zero is a
    // name, and makes it empty.
    if (reader.Text(name))
        settings.mName = name;
    if (!fixedPart(kAudioStripName, [&] { AudioStrip(reader, settings); }) ||
        !fixedPart(kInputStripName, [&] { InputStrip(reader, settings); }) ||
        !fixedPart(kMicLineName, [&] { MicLine(reader, settings); }))
        return false;
    ioSettings = settings;
    return true;
}
