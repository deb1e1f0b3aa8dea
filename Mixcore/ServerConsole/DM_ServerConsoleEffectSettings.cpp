// The settings of a strip's own EQ, graphic EQ, compressor/limiter and expander/gate as effect
// settings: one chunk of the rack's format each, its header in this processor's order as the
// rack keeps it, the body big-endian (switches as 16-bit 1 or 0, controls as their 32-bit values).
// A chunk that does not fit is refused before the first change, so it changes nothing.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Packs four characters with the first in the highest byte: HEQ4 becomes 0x48455134. The array of
// five includes the closing zero, so a code of another length does not compile. The uint8_t casts
// keep a negative char from spreading its sign into the other bytes.
constexpr uint32_t SettingTag(const char (&inCode)[5])
{
    return (uint32_t(uint8_t(inCode[0])) << 24) | (uint32_t(uint8_t(inCode[1])) << 16) |
           (uint32_t(uint8_t(inCode[2])) << 8) | uint32_t(uint8_t(inCode[3]));
}

constexpr uint32_t kSettingMaker = SettingTag("HALV");
constexpr uint32_t kSettingSelector = SettingTag("PARM");
constexpr uint32_t kEQTag = SettingTag("HEQ4");
constexpr uint32_t kGEQTag = SettingTag("LV31");
constexpr uint32_t kCompLimTag = SettingTag("LVCL");
constexpr uint32_t kExpGateTag = SettingTag("LVEG");
// Four bands of 16 bytes from offset 26 end at 90; the high-pass switch and its frequency add 2
// and 4 bytes.
constexpr uint32_t kEQLength = 96;
constexpr uint32_t kEQShortestLength = 90; // without the high-pass filter
constexpr uint32_t kGEQLength = 524;
// The last field is the 4-byte high-pass frequency at offset 58.
constexpr uint32_t kDynamicsLength = 62;
// The 24-byte header and six 4-byte parameters, without the side chain.
constexpr uint32_t kDynamicsVersion1Length = 48;
constexpr uint32_t kBodyStart = sizeof(SZubPlugInChunkHeader);
constexpr int32_t kSidechainLPFOpen = 20000;
constexpr int32_t kSidechainHPFOpen = 10;
constexpr int32_t kResultApplied = 0;
constexpr int32_t kResultNoSetting = 3;
constexpr int32_t kResultRefused = 4;

// A zeroed chunk of its length with the header written.
class SettingChunkWriter
{
public:
    // inLength must cover at least the header, which is copied in whole. The tag goes in as both
    // product and type, and SettingChunkReader asks for both.
    SettingChunkWriter(uint32_t inTag, uint32_t inLength, uint32_t inVersion) : mBytes(inLength, 0)
    {
        const SZubPlugInChunkHeader header{inLength, inVersion, kSettingMaker,
                                           inTag,    inTag,     kSettingSelector};
        std::memcpy(mBytes.data(), &header, sizeof header);
    }
    void Switch(uint32_t inOffset, bool inOn) { Put(inOffset, inOn ? 1 : 0, 2); }
    // Negative values travel as two's complement: -10 is written as FF FF FF F6, and the reader's
    // Value turns it back.
    void Value(uint32_t inOffset, int32_t inValue) { Put(inOffset, uint32_t(inValue), 4); }

    // A new setting holding the chunk, or none (reported) without a rack.
    std::unique_ptr<FX_EffectSetting> Make() const
    {
        if (gFXRack == nullptr)
        {
            Cmn_Assert::FailedVerify("gFXRack", "DM_ServerConsole", __LINE__);
            return nullptr;
        }
        std::unique_ptr<FX_EffectSetting> setting(gFXRack->NewEffectSetting());
        if (setting == nullptr)
        {
            Cmn_Assert::FailedVerify("setting!=NULL", "DM_ServerConsole", __LINE__);
            return nullptr;
        }
        // A setting that does not accept the data is dropped, and the caller gets null here
        // without a report.
        if (!setting->SetData(mBytes.data(), static_cast<uint32_t>(mBytes.size())))
            return nullptr;
        return setting;
    }

private:
    void Put(uint32_t inOffset, uint32_t inValue, uint32_t inWidth)
    {
        // Highest byte first: for a width of 2 the shifts are 8 and then 0. The range is not
        // checked, so offset and width must lie within the length given to the constructor.
        for (uint32_t i = 0; i < inWidth; ++i)
            mBytes[inOffset + i] = uint8_t(inValue >> (8 * (inWidth - 1 - i)));
    }

    std::vector<uint8_t> mBytes;
};

// The chunk of a setting whose header names the type; its length is the header's, at most the
// bytes held.
class SettingChunkReader
{
public:
    // Keeps a pointer to the setting's data, not a copy, so the setting must stay alive and
    // unchanged while the reader is used. If any test fails the length stays 0, and the callers'
    // minimum length tests then refuse the chunk.
    SettingChunkReader(const FX_EffectSetting& inSetting, uint32_t inTag)
        : mBytes(inSetting.GetDataPtr())
    {
        // Must come before the copy, which would otherwise read past the end of a short setting.
        if (inSetting.GetDataSize() < kBodyStart)
            return;
        SZubPlugInChunkHeader header;
        std::memcpy(&header, mBytes, sizeof header);
        if (header.mManufacturerID != kSettingMaker || header.mProductID != inTag ||
            header.mTypeID != inTag || header.mSelector != kSettingSelector ||
            header.mLength > inSetting.GetDataSize())
            return;
        mLength = header.mLength;
        mVersion = header.mVersion;
    }
    uint32_t GetLength() const { return mLength; }
    uint32_t GetVersion() const { return mVersion; }
    bool Switch(uint32_t inOffset) const { return Get(inOffset, 2) != 0; }
    uint32_t Word16(uint32_t inOffset) const { return Get(inOffset, 2); }
    int32_t Value(uint32_t inOffset) const { return int32_t(Get(inOffset, 4)); }

private:
    // Does not check the range: callers compare GetLength with the length they need before they
    // read.
    uint32_t Get(uint32_t inOffset, uint32_t inWidth) const
    {
        uint32_t value = 0;
        for (uint32_t i = 0; i < inWidth; ++i)
            value = (value << 8) | mBytes[inOffset + i];
        return value;
    }

    const uint8_t* mBytes;
    uint32_t mLength = 0; // 0: not a chunk of the type
    uint32_t mVersion = 0;
};

// Within its 16 bytes a band has the in switch at 0, bell at 2, gain at 4, frequency at 8 and Q at
// 12. Band 3 starts at 74, so its Q ends at 90, where the high-pass filter begins.
constexpr uint32_t EQBandOffset(int32_t inBand)
{
    return 26 + 16 * uint32_t(inBand);
}

DM_EQBand& EQBandOf(DM_InputStrip& inStrip, bool inAnalog, int32_t inBand)
{
    return inStrip.mEQBands[(inAnalog ? eEQBand_TotalNumber : 0) + inBand];
}

// The FX returns have no middle bands.
bool HasEQBand(const DM_InputStrip& inStrip, int32_t inBand)
{
    return dynamic_cast<const DM_FXReturnInputStrip*>(&inStrip) == nullptr ||
           (inBand != eEQBand_HiMid && inBand != eEQBand_LoMid);
}

// The six parameters of a compressor/limiter or expander/gate, in chunk order.
using DynamicsControls = std::array<DM_Control*, 6>;

// The order is part of the chunk format, and reading and writing both use it: changing it would
// put the values of existing settings into the wrong controls. The pointers lead into inSection,
// which must outlive the array.
DynamicsControls CompLimControls(DM_CompLimSection& inSection)
{
    return {&inSection.mThreshold,   &inSection.mRatio,     &inSection.mAttackTime,
            &inSection.mReleaseTime, &inSection.mKneeWidth, &inSection.mMakeupGain};
}

// Hold time and range take the places that knee width and makeup gain have in a compressor chunk.
DynamicsControls ExpGateControls(DM_ExpGateSection& inSection)
{
    return {&inSection.mThreshold,   &inSection.mRatio,    &inSection.mAttackTime,
            &inSection.mReleaseTime, &inSection.mHoldTime, &inSection.mRange};
}

std::unique_ptr<FX_EffectSetting> MakeDynamicsSetting(uint32_t inTag,
                                                      const DynamicsControls& inControls,
                                                      const DM_SidechainFilters& inSidechain)
{
    SettingChunkWriter chunk(inTag, kDynamicsLength, 2);
    // The six values fill offsets 24 to 47, and the side chain follows from 48.
    for (size_t i = 0; i < inControls.size(); ++i)
        chunk.Value(24 + 4 * uint32_t(i), inControls[i]->GetValue());
    chunk.Switch(48, inSidechain.mKeyIsIn.GetValue());
    chunk.Switch(50, inSidechain.mLPFIsIn.GetValue());
    chunk.Value(52, inSidechain.mLPFFrequency.GetValue());
    chunk.Switch(56, inSidechain.mHPFIsIn.GetValue());
    chunk.Value(58, inSidechain.mHPFFrequency.GetValue());
    return chunk.Make();
}

// All tests come before the first RequestSetValue, so a refused chunk leaves every control alone.
// A missing setting is reported and has a result of its own.
int32_t ApplyDynamicsSetting(const FX_EffectSetting* inSetting, uint32_t inTag,
                             const DynamicsControls& inControls, DM_SidechainFilters& ioSidechain)
{
    if (inSetting == nullptr)
    {
        Cmn_Assert::FailedVerify("inSetting", "DM_ServerConsole", __LINE__);
        return kResultNoSetting;
    }
    const SettingChunkReader chunk(*inSetting, inTag);
    const uint32_t length = chunk.GetLength();
    // Read as signed, so a version with the top bit set becomes negative and is refused like 0.
    const int32_t version = int32_t(chunk.GetVersion());
    // Version 1 must be exactly 48 bytes long. Any other version needs at least 62, and bytes
    // beyond those are ignored.
    if (length < kDynamicsVersion1Length || version <= 0 ||
        (version == 1 && length != kDynamicsVersion1Length) ||
        (version != 1 && length < kDynamicsLength))
        return kResultRefused;
    for (size_t i = 0; i < inControls.size(); ++i)
        inControls[i]->RequestSetValue(chunk.Value(24 + 4 * uint32_t(i)));
    // The first version had no side chain: it comes with the filters open and no key.
    const bool withSidechain = version != 1;
    // withSidechain is tested first so that a version 1 chunk, which ends at 48, is never read
    // beyond its end.
    ioSidechain.mKeyIsIn.RequestSetValue(withSidechain && chunk.Switch(48));
    ioSidechain.mLPFIsIn.RequestSetValue(withSidechain && chunk.Switch(50));
    ioSidechain.mLPFFrequency.RequestSetValue(withSidechain ? chunk.Value(52) : kSidechainLPFOpen);
    ioSidechain.mHPFIsIn.RequestSetValue(withSidechain && chunk.Switch(56));
    ioSidechain.mHPFFrequency.RequestSetValue(withSidechain ? chunk.Value(58) : kSidechainHPFOpen);
    return kResultApplied;
}
} // namespace

// Only the band set of the present mode, analog or not, goes into the chunk, along with the mode
// itself.
std::unique_ptr<FX_EffectSetting> DM_ServerConsole::MakeEQSetting(DM_InputStrip& inStrip)
{
    const bool analog = inStrip.mEQIsAnalog.GetValue();
    SettingChunkWriter chunk(kEQTag, kEQLength, 1);
    chunk.Switch(24, analog);
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
    {
        DM_EQBand& source = EQBandOf(inStrip, analog, band);
        const uint32_t at = EQBandOffset(band);
        const bool exists = HasEQBand(inStrip, band);
        // A band the strip does not have still fills its place, switched off, as a bell and with
        // default values, so the offsets are the same for all input strips.
        chunk.Switch(at, exists && source.mIsIn.GetValue());
        chunk.Switch(at + 2, !exists || source.mIsBell.GetValue());
        chunk.Value(at + 4, exists ? source.mGain.GetValue() : source.mGain.mDefault);
        chunk.Value(at + 8, exists ? source.mFrequency.GetValue() : source.mFrequency.mDefault);
        chunk.Value(at + 12, exists ? source.mQ.GetValue() : source.mQ.mDefault);
    }
    // Other input strips leave these six bytes zero, and the chunk keeps its full length.
    if (auto* channel = dynamic_cast<DM_MicLineInputStrip*>(&inStrip))
    {
        chunk.Switch(90, channel->mHPF.mIsIn.GetValue());
        chunk.Value(92, channel->mHPF.mFrequency.GetValue());
    }
    return chunk.Make();
}

int32_t DM_ServerConsole::ApplyEQSetting(DM_InputStrip& inStrip, const FX_EffectSetting* inSetting)
{
    if (inSetting == nullptr)
        return kResultRefused;
    const SettingChunkReader chunk(*inSetting, kEQTag);
    // The length is tested first because the mode word lies in the body. That word must be exactly
    // 0 or 1; another value refuses the chunk.
    if (chunk.GetLength() < kEQShortestLength || chunk.Word16(24) > 1)
        return kResultRefused;
    const bool analog = chunk.Switch(24);
    inStrip.mEQIsAnalog.RequestSetValue(analog);
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
    {
        if (!HasEQBand(inStrip, band))
            continue;
        // The set is chosen by the chunk's mode, not by reading the control back, so the values go
        // to the right bands whatever the request above has done so far.
        DM_EQBand& target = EQBandOf(inStrip, analog, band);
        const uint32_t at = EQBandOffset(band);
        target.mIsIn.RequestSetValue(chunk.Switch(at));
        target.mIsBell.RequestSetValue(chunk.Switch(at + 2));
        target.mGain.RequestSetValue(chunk.Value(at + 4));
        target.mFrequency.RequestSetValue(chunk.Value(at + 8));
        target.mQ.RequestSetValue(chunk.Value(at + 12));
    }
    auto* channel = dynamic_cast<DM_MicLineInputStrip*>(&inStrip);
    // A chunk of 90 to 95 bytes applies its bands and leaves the strip's high-pass filter as it
    // is.
    if (channel != nullptr && chunk.GetLength() >= kEQLength)
    {
        channel->mHPF.mIsIn.RequestSetValue(chunk.Switch(90));
        channel->mHPF.mFrequency.RequestSetValue(chunk.Value(92));
    }
    return kResultApplied;
}

// Numbers start at 1. The second limit keeps the number within the array even if more EQs were
// reported in use.
bool DM_ServerConsole::IsGEQNumber(int32_t inNumber) const
{
    return inNumber >= 1 && inNumber <= GetNumberGEQsInUse() &&
           inNumber <= CME_HWEnvironment::cMaxNumberGEQs;
}

std::unique_ptr<FX_EffectSetting> DM_ServerConsole::MakeGEQSetting(int32_t inNumber)
{
    if (!Cmn_VERIFY(IsGEQNumber(inNumber)))
        return nullptr;
    const DM_31BandEQ& eq = m31BandEQs[inNumber - 1];
    SettingChunkWriter chunk(kGEQTag, kGEQLength, 1);
    chunk.Value(24, eq.mOutputTrim.GetValue());
    // Each band has 16 bytes, of which only the first four are written: band 0 is at 32, band 1 at
    // 48 and band 30 at 512. The rest stays zero.
    for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
        chunk.Value(32 + 16 * uint32_t(band), eq.mBandGains[band].GetValue());
    return chunk.Make();
}

int32_t DM_ServerConsole::ApplyGEQSetting(int32_t inNumber, const FX_EffectSetting* inSetting)
{
    if (!IsGEQNumber(inNumber))
        return kResultApplied;
    if (inSetting == nullptr)
        return kResultRefused;
    const SettingChunkReader chunk(*inSetting, kGEQTag);
    if (chunk.GetLength() < kGEQLength)
        return kResultRefused;
    DM_31BandEQ& eq = m31BandEQs[inNumber - 1];
    // The chunk carries only the trim and the band gains, so the EQ's in-circuit switch keeps its
    // state.
    eq.mOutputTrim.RequestSetValue(chunk.Value(24));
    for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
        eq.mBandGains[band].RequestSetValue(chunk.Value(32 + 16 * uint32_t(band)));
    return kResultApplied;
}

std::unique_ptr<FX_EffectSetting>
DM_ServerConsole::MakeCompLimSetting(DM_MicLineInputStrip& inChannel)
{
    return MakeDynamicsSetting(kCompLimTag, CompLimControls(inChannel.mCompLim),
                               inChannel.mCompLim.mSidechain);
}

std::unique_ptr<FX_EffectSetting>
DM_ServerConsole::MakeExpGateSetting(DM_MicLineInputStrip& inChannel)
{
    return MakeDynamicsSetting(kExpGateTag, ExpGateControls(inChannel.mExpGate),
                               inChannel.mExpGate.mSidechain);
}

int32_t DM_ServerConsole::ApplyCompLimSetting(DM_MicLineInputStrip& inChannel,
                                              const FX_EffectSetting* inSetting)
{
    // Compressor and gate chunks have the same layout and lengths, so the tag alone keeps a gate
    // setting from being applied to a compressor.
    return ApplyDynamicsSetting(inSetting, kCompLimTag, CompLimControls(inChannel.mCompLim),
                                inChannel.mCompLim.mSidechain);
}

int32_t DM_ServerConsole::ApplyExpGateSetting(DM_MicLineInputStrip& inChannel,
                                              const FX_EffectSetting* inSetting)
{
    return ApplyDynamicsSetting(inSetting, kExpGateTag, ExpGateControls(inChannel.mExpGate),
                                inChannel.mExpGate.mSidechain);
}
