// The strips' own processing as effect settings: the chunks' layouts, the round trips from one
// strip to another, what an FX return and a short chunk leave alone, the first version of the
// dynamics chunk, the refusals that change nothing, and what the clipboard stores publish.
#include "Mixcore/ServerConsole/DM_EffectSettingsStores.h"

#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using testing::HasSubstr;

// The first character goes into the highest byte, so "HEQ4" gives 0x48455134. The parameter is a
// reference to an array of five, which lets only four characters and their terminator compile.
uint32_t Tag(const char (&inCode)[5])
{
    // Going through uint8_t first keeps a character with its top bit set from being sign-extended
    // over the bytes above it.
    return (uint32_t(uint8_t(inCode[0])) << 24) | (uint32_t(uint8_t(inCode[1])) << 16) |
           (uint32_t(uint8_t(inCode[2])) << 8) | uint32_t(uint8_t(inCode[3]));
}

// A chunk of the rack's format made by hand: header in this processor's order, body big-endian.
class HandChunk
{
public:
    // The whole chunk starts as zeros and the header is then copied over its front, so a field
    // that no Put call sets reads as zero or switched out. inLength counts the header too and must
    // not be less than its size, or the copy would run past the vector.
    HandChunk(const char (&inTag)[5], uint32_t inLength, uint32_t inVersion) : mBytes(inLength, 0)
    {
        const SZubPlugInChunkHeader header{inLength,   inVersion,  Tag("HALV"),
                                           Tag(inTag), Tag(inTag), Tag("PARM")};
        std::memcpy(mBytes.data(), &header, sizeof header);
    }
    // Offsets count from the start of the chunk, header included, so the first body field is at
    // 24. There is no bounds check: inAt + 1 has to lie inside the length given to the
    // constructor. Returning the chunk lets calls be chained.
    HandChunk& Put16(uint32_t inAt, uint32_t inValue)
    {
        mBytes[inAt] = uint8_t(inValue >> 8);
        mBytes[inAt + 1] = uint8_t(inValue);
        return *this;
    }
    // A negative value is written as its two's complement bits, so -150 becomes FF FF FF 6A. The
    // shift runs 24, 16, 8, 0, highest byte first.
    HandChunk& Put32(uint32_t inAt, int32_t inValue)
    {
        for (uint32_t i = 0; i < 4; ++i)
            mBytes[inAt + i] = uint8_t(uint32_t(inValue) >> (24 - 8 * i));
        return *this;
    }
    // The body has to be filled before this call, which hands over the bytes as they stand. The
    // reference belongs to the chunk: another call replaces the setting, and the chunk's
    // destruction ends it.
    FX_EffectSetting& Setting()
    {
        mSetting = std::make_unique<FX_EffectSetting>();
        EXPECT_TRUE(mSetting->SetData(mBytes.data(), uint32_t(mBytes.size())));
        return *mSetting;
    }

private:
    std::vector<uint8_t> mBytes;
    std::unique_ptr<FX_EffectSetting> mSetting;
};

// Counterpart of Put32, with the same offsets from the start of the chunk. The caller must know
// that four bytes follow inAt, which is why the tests check the data size first where a chunk's
// layout is in question.
int32_t Read32(const FX_EffectSetting& inSetting, uint32_t inAt)
{
    const uint8_t* bytes = inSetting.GetDataPtr() + inAt;
    return int32_t((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) |
                   (uint32_t(bytes[2]) << 8) | bytes[3]);
}
uint32_t Read16(const FX_EffectSetting& inSetting, uint32_t inAt)
{
    const uint8_t* bytes = inSetting.GetDataPtr() + inAt;
    return (uint32_t(bytes[0]) << 8) | bytes[1];
}

// A value inside the control's range, different for each share.
int32_t Within(const DM_Control& inControl, int32_t inShare)
{
    // The arithmetic is done in 64 bits because both the width of a range and its product with the
    // share could overflow 32. A range of -100 to 100 with a share of 25 gives -100 + 200 * 25 /
    // 100 = -50. Shares above 100 would leave the range.
    return inControl.mMinimum +
           int32_t((int64_t(inControl.mMaximum) - inControl.mMinimum) * inShare / 100);
}

// Most tests make a setting from one strip with a Make call, hand it to another with the matching
// Apply call and compare the controls. Others feed a HandChunk to Apply to reach lengths, types
// and versions that the Make calls do not produce. Making a setting needs a rack, so a fake one
// stands behind the global gFXRack for the length of each test.
class DM_EffectSettings : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mPreviousRack = gFXRack;
        gFXRack = &mRack;
    }
    void TearDown() override
    {
        // The fake rack is a member and dies with the fixture, so the global must stop pointing to
        // it here. This also restores the pointer after the test that sets it to null halfway.
        gFXRack = mPreviousRack;
        Kt::ConsoleInBlock::TearDown();
    }
    DM_FXReturnInputStrip& FXReturn(int32_t inIndex)
    {
        return mConsole->mStrips.mFXReturnStrips[inIndex];
    }
    // Every band of both EQ sets and the high-pass filter at values of their own.
    void FillEQ(DM_InputStrip& inStrip, int32_t inShare)
    {
        // The two flags follow different periods and the shares grow by one, two and three steps
        // per band, so a band read from the wrong place or a swapped field shows up. Shares must
        // stay within 100: with inShare 60, band 7's Q reaches 60 + 21 = 81.
        for (int32_t band = 0; band < DM_InputStrip::cNumberEQBands; ++band)
        {
            DM_EQBand& eq = inStrip.mEQBands[band];
            eq.mIsIn.SetValue(band % 2 == 0);
            eq.mIsBell.SetValue(band % 3 == 0);
            eq.mGain.SetValue(Within(eq.mGain, inShare + band));
            eq.mFrequency.SetValue(Within(eq.mFrequency, inShare + 2 * band));
            eq.mQ.SetValue(Within(eq.mQ, inShare + 3 * band));
        }
        // An FX return is an input strip too but not a mic/line strip, so the cast gives null for
        // it and the filter part is skipped.
        if (auto* channel = dynamic_cast<DM_MicLineInputStrip*>(&inStrip))
        {
            channel->mHPF.mIsIn.SetValue(true);
            channel->mHPF.mFrequency.SetValue(Within(channel->mHPF.mFrequency, inShare));
        }
    }
    // Holds copies of a band's values, not a reference to the band, so a band can be remembered
    // before an operation and compared as a whole afterwards.
    struct BandValues
    {
        bool in, bell;
        int32_t gain, frequency, q;
        bool operator==(const BandValues&) const = default;
    };
    static BandValues Band(DM_InputStrip& inStrip, int32_t inBand)
    {
        DM_EQBand& eq = inStrip.mEQBands[inBand];
        return {eq.mIsIn.GetValue(), eq.mIsBell.GetValue(), eq.mGain.GetValue(),
                eq.mFrequency.GetValue(), eq.mQ.GetValue()};
    }

    Kt_FakeRack mRack;
    FX_IF_Rack* mPreviousRack = nullptr;
};

TEST_F(DM_EffectSettings, TheEQChunkHoldsTheSelectedEQSetAndTheHighPassFilterAtTheirPlaces)
{
    DM_MicLineInputStrip& channel = Channel(0);
    FillEQ(channel, 10);
    // The choice of the analog set decides which bands go into the chunk: it has room for four,
    // and with this flag on they are bands 4 to 7.
    channel.mEQIsAnalog.SetValue(true);
    const std::unique_ptr<FX_EffectSetting> setting = mConsole->MakeEQSetting(channel);
    ASSERT_NE(setting, nullptr);
    // Two bytes for the EQ type at 24, four bands of 16 bytes from 26 to 89, then the high-pass
    // filter's flag at 90 and its frequency at 92 make 96.
    ASSERT_EQ(setting->GetDataSize(), 96u);
    const FX_EffectTypeID type = setting->GetTypeID();
    EXPECT_EQ(type, (FX_EffectTypeID{Tag("HALV"), Tag("HEQ4"), Tag("HEQ4")}));
    EXPECT_EQ(Read16(*setting, 24), 1u);
    for (int32_t band = 0; band < 4; ++band)
    {
        const BandValues analog = Band(channel, 4 + band);
        // Bands follow one another every 16 bytes, so the second one starts at 42: in flag, bell
        // flag two bytes on, then gain, frequency and Q as four-byte values.
        const uint32_t at = 26 + 16 * uint32_t(band);
        EXPECT_EQ(Read16(*setting, at), analog.in ? 1u : 0u) << band;
        EXPECT_EQ(Read16(*setting, at + 2), analog.bell ? 1u : 0u) << band;
        EXPECT_EQ(Read32(*setting, at + 4), analog.gain) << band;
        EXPECT_EQ(Read32(*setting, at + 8), analog.frequency) << band;
        EXPECT_EQ(Read32(*setting, at + 12), analog.q) << band;
    }
    EXPECT_EQ(Read16(*setting, 90), 1u);
    EXPECT_EQ(Read32(*setting, 92), channel.mHPF.mFrequency.GetValue());

    // Without the rack there is nothing to hold a setting.
    gFXRack = nullptr;
    EXPECT_EQ(mConsole->MakeEQSetting(channel), nullptr);
    EXPECT_THAT(TakeReports(), HasSubstr("gFXRack"));
}

TEST_F(DM_EffectSettings, AChannelsAnalogEQOnAnFXReturnTakesTheOuterBandsOnly)
{
    FillEQ(Channel(0), 10);
    Channel(0).mEQIsAnalog.SetValue(true);
    DM_FXReturnInputStrip& fx = FXReturn(0);
    FillEQ(fx, 60);
    // Remembered before the apply, since these are the bands that must come through it unchanged.
    // They were filled with a share of 60 and the channel's with 10, so a copied value would
    // differ.
    const BandValues middle[2] = {Band(fx, 5), Band(fx, 6)};
    // The setting is a temporary, which lives until the end of this full expression, long enough
    // for the call that uses its raw pointer. A result of 0 means applied.
    EXPECT_EQ(mConsole->ApplyEQSetting(fx, mConsole->MakeEQSetting(Channel(0)).get()), 0);
    EXPECT_TRUE(fx.mEQIsAnalog.GetValue());
    EXPECT_EQ(Band(fx, 4), Band(Channel(0), 4));
    EXPECT_EQ(Band(fx, 7), Band(Channel(0), 7));
    EXPECT_EQ(Band(fx, 5), middle[0]);
    EXPECT_EQ(Band(fx, 6), middle[1]);

    // The FX return's chunk brings its middle bands as switched out at their defaults.
    const std::unique_ptr<FX_EffectSetting> back = mConsole->MakeEQSetting(fx);
    // 42 is where the second band of the set, band 5, begins. FillEQ left its bell flag off and
    // its gain away from the default, so the 1 and the default gain expected next cannot be the
    // strip's own values.
    EXPECT_EQ(Read16(*back, 26 + 16), 0u);
    EXPECT_EQ(Read16(*back, 28 + 16), 1u);
    EXPECT_EQ(Read32(*back, 30 + 16), fx.mEQBands[5].mGain.mDefault);
    EXPECT_EQ(Read16(*back, 90), 0u);
}

TEST_F(DM_EffectSettings, AShortEQChunkLeavesTheHighPassFilterAndABadOneChangesNothing)
{
    DM_MicLineInputStrip& channel = Channel(1);
    channel.mHPF.mIsIn.SetValue(false);
    const int32_t hpf = channel.mHPF.mFrequency.GetValue();
    const int32_t gain = Within(channel.mEQBands[0].mGain, 80);
    // 90 bytes end exactly after the fourth band, 26 + 4 * 16, so the chunk is complete for the EQ
    // but has no high-pass fields.
    HandChunk shortChunk("HEQ4", 90, 1);
    // EQ type 0 addresses the set that starts at band 0; 26 is that band's in flag and 30 its
    // gain.
    shortChunk.Put16(24, 0).Put16(26, 1).Put32(30, gain);
    EXPECT_EQ(mConsole->ApplyEQSetting(channel, &shortChunk.Setting()), 0);
    EXPECT_TRUE(channel.mEQBands[0].mIsIn.GetValue());
    EXPECT_EQ(channel.mEQBands[0].mGain.GetValue(), gain);
    EXPECT_FALSE(channel.mHPF.mIsIn.GetValue());
    EXPECT_EQ(channel.mHPF.mFrequency.GetValue(), hpf);

    // Band 0 ends up switched in and as a bell, while the bodies of the refused chunks hold zeros
    // there. An apply that wrote even part of a chunk before refusing it would change the
    // comparison.
    FillEQ(channel, 30);
    const BandValues before = Band(channel, 0);
    // Each row breaks one condition: 89 is one byte below the shortest accepted length, the second
    // has a good length but another tag, and the third an EQ type other than 0 or 1. The last
    // needs std::move because Put16 returns an lvalue reference and a chunk cannot be copied, as
    // it owns its setting through a unique_ptr.
    struct
    {
        const char* name;
        HandChunk chunk;
    } refused[] = {
        {"too short", HandChunk("HEQ4", 89, 1)},
        {"another type", HandChunk("LVCL", 96, 1)},
        {"an EQ type of 2", std::move(HandChunk("HEQ4", 96, 1).Put16(24, 2))},
    };
    for (auto& c : refused)
    {
        EXPECT_EQ(mConsole->ApplyEQSetting(channel, &c.chunk.Setting()), 4) << c.name;
        EXPECT_EQ(Band(channel, 0), before) << c.name;
    }
    // A missing setting gives the same result as a bad chunk here, unlike the dynamics below,
    // where null has a result of its own.
    EXPECT_EQ(mConsole->ApplyEQSetting(channel, nullptr), 4);
}

TEST_F(DM_EffectSettings, DynamicsTravelBetweenChannelsAndTheFirstVersionOpensTheSideChain)
{
    DM_MicLineInputStrip& from = Channel(2);
    DM_MicLineInputStrip& to = Channel(3);
    from.mCompLim.mThreshold.SetValue(Within(from.mCompLim.mThreshold, 20));
    from.mCompLim.mKneeWidth.SetValue(Within(from.mCompLim.mKneeWidth, 70));
    // Key and high-pass filter are switched in so that they arrive on the target, where the
    // first-version chunk further down must switch them out again.
    from.mCompLim.mSidechain.mKeyIsIn.SetValue(true);
    from.mCompLim.mSidechain.mHPFIsIn.SetValue(true);
    from.mCompLim.mSidechain.mHPFFrequency.SetValue(
        Within(from.mCompLim.mSidechain.mHPFFrequency, 40));
    from.mExpGate.mHoldTime.SetValue(Within(from.mExpGate.mHoldTime, 55));
    const std::unique_ptr<FX_EffectSetting> comp = mConsole->MakeCompLimSetting(from);
    const std::unique_ptr<FX_EffectSetting> gate = mConsole->MakeExpGateSetting(from);
    ASSERT_EQ(comp->GetDataSize(), 62u);
    // The compressor's knee width and the gate's hold time sit at the same offset of their chunks,
    // which is why both are read at 40.
    EXPECT_EQ(Read32(*comp, 40), from.mCompLim.mKneeWidth.GetValue());
    EXPECT_EQ(Read32(*gate, 40), from.mExpGate.mHoldTime.GetValue());
    EXPECT_EQ(mConsole->ApplyCompLimSetting(to, comp.get()), 0);
    EXPECT_EQ(mConsole->ApplyExpGateSetting(to, gate.get()), 0);
    EXPECT_EQ(to.mCompLim.mThreshold.GetValue(), from.mCompLim.mThreshold.GetValue());
    EXPECT_EQ(to.mCompLim.mKneeWidth.GetValue(), from.mCompLim.mKneeWidth.GetValue());
    EXPECT_TRUE(to.mCompLim.mSidechain.mKeyIsIn.GetValue());
    EXPECT_TRUE(to.mCompLim.mSidechain.mHPFIsIn.GetValue());
    EXPECT_EQ(to.mCompLim.mSidechain.mHPFFrequency.GetValue(),
              from.mCompLim.mSidechain.mHPFFrequency.GetValue());
    EXPECT_EQ(to.mExpGate.mHoldTime.GetValue(), from.mExpGate.mHoldTime.GetValue());

    // A first-version chunk ends at 48 bytes and has no side-chain fields. The target still has
    // the key and the high-pass filter in from the copy above, so the checks below show that they
    // are reset and not just left alone.
    HandChunk first("LVCL", 48, 1);
    first.Put32(24, Within(to.mCompLim.mThreshold, 90));
    EXPECT_EQ(mConsole->ApplyCompLimSetting(to, &first.Setting()), 0);
    const DM_SidechainFilters& sidechain = to.mCompLim.mSidechain;
    EXPECT_EQ(to.mCompLim.mThreshold.GetValue(), Within(to.mCompLim.mThreshold, 90));
    EXPECT_FALSE(sidechain.mKeyIsIn.GetValue());
    EXPECT_FALSE(sidechain.mHPFIsIn.GetValue());
    EXPECT_FALSE(sidechain.mLPFIsIn.GetValue());
    EXPECT_EQ(
        sidechain.mLPFFrequency.GetValue(),
        std::clamp(20000, sidechain.mLPFFrequency.mMinimum, sidechain.mLPFFrequency.mMaximum));
    // The opened filters go to 20000 and 10, or to the nearest end of the control's range where
    // that is narrower.
    EXPECT_EQ(sidechain.mHPFFrequency.GetValue(),
              std::clamp(10, sidechain.mHPFFrequency.mMinimum, sidechain.mHPFFrequency.mMaximum));
}

TEST_F(DM_EffectSettings, DynamicsChunksThatDoNotFitAreRefusedAndChangeNothing)
{
    DM_MicLineInputStrip& channel = Channel(4);
    channel.mExpGate.mThreshold.SetValue(Within(channel.mExpGate.mThreshold, 33));
    const int32_t threshold = channel.mExpGate.mThreshold.GetValue();
    // Length and version have to agree: 48 bytes belong to version 1 and 62 to version 2. That is
    // why 62 bytes marked as version 1 are refused, and why 50 bytes marked as version 2 are too,
    // although they would be enough for the first version.
    struct
    {
        const char* name;
        HandChunk chunk;
    } refused[] = {
        {"a compressor's chunk", HandChunk("LVCL", 62, 2)},
        {"version 0", HandChunk("LVEG", 62, 0)},
        {"version 1 of the length of 2", HandChunk("LVEG", 62, 1)},
        {"version 2 cut short", HandChunk("LVEG", 50, 2)},
        {"below the first version", HandChunk("LVEG", 47, 1)},
    };
    for (auto& c : refused)
    {
        EXPECT_EQ(mConsole->ApplyExpGateSetting(channel, &c.chunk.Setting()), 4) << c.name;
        EXPECT_EQ(channel.mExpGate.mThreshold.GetValue(), threshold) << c.name;
    }
    // Takes away what the refused chunks may have reported, so that the text read next comes from
    // the null setting.
    TakeReports();
    EXPECT_EQ(mConsole->ApplyExpGateSetting(channel, nullptr), 3);
    EXPECT_THAT(TakeReports(), HasSubstr("inSetting"));
}

TEST_F(DM_EffectSettings, AGraphicEQTravelsToAnotherAndAWrongNumberOrChunkChangesNothing)
{
    // Four EQs are put in use, which makes 4 the highest valid number and 5 the first without an
    // EQ. The calls count from 1 and the array from 0, so number 4 is m31BandEQs[3].
    Configure([](CME_ConfigDescriptor& ioConfiguration) { ioConfiguration.mNumGEQs = 4; });
    DM_31BandEQ& from = mConsole->m31BandEQs[0];
    from.mOutputTrim.SetValue(Within(from.mOutputTrim, 25));
    for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
        from.mBandGains[band].SetValue(Within(from.mBandGains[band], band * 3));
    const std::unique_ptr<FX_EffectSetting> setting = mConsole->MakeGEQSetting(1);
    // After the 24-byte header come four bytes of output trim and 31 bands of 16 bytes: 28 + 496 =
    // 524. A band's gain is the second word of its record, at 32 + 16 * band, so the last one is
    // at 512.
    ASSERT_EQ(setting->GetDataSize(), 524u);
    EXPECT_EQ(Read32(*setting, 32 + 16 * 30), from.mBandGains[30].GetValue());
    EXPECT_EQ(Read32(*setting, 36), 0);
    EXPECT_EQ(mConsole->ApplyGEQSetting(4, setting.get()), 0);
    DM_31BandEQ& to = mConsole->m31BandEQs[3];
    EXPECT_EQ(to.mOutputTrim.GetValue(), from.mOutputTrim.GetValue());
    for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
        EXPECT_EQ(to.mBandGains[band].GetValue(), from.mBandGains[band].GetValue()) << band;

    // A number that names no EQ in use is nothing to do; a chunk one byte short is refused.
    const int32_t trim = mConsole->m31BandEQs[1].mOutputTrim.GetValue();
    // The result is 0 although nothing was applied, so success alone does not tell a caller that
    // an EQ was changed.
    EXPECT_EQ(mConsole->ApplyGEQSetting(5, setting.get()), 0);
    HandChunk shortChunk("LV31", 523, 1);
    // The trim is given a value of its own so that an apply made before the length check would
    // show in EQ number 2, which is m31BandEQs[1].
    shortChunk.Put32(24, Within(from.mOutputTrim, 90));
    EXPECT_EQ(mConsole->ApplyGEQSetting(2, &shortChunk.Setting()), 4);
    EXPECT_EQ(mConsole->m31BandEQs[1].mOutputTrim.GetValue(), trim);
}

TEST_F(DM_EffectSettings, AClipboardStoreShowsTheIdentityOfWhatItHoldsAndZeroWhenEmpty)
{
    EffectSettingsCopyClipboardStore& clipboard = DM_GetEffectSettingsClipboard(2);
    // The property is held by reference, so the later checks read what the store has published by
    // then, with no need to fetch it again.
    DM_Property<FX_EffectTypeID>& shown =
        DM_SectionClipboardHeader(*mConsole, eDM_SectionClipboard_EQ);
    EXPECT_TRUE(
        clipboard.Set(eEffectSettingsKind_EQ, 7, mConsole->MakeEQSetting(Channel(0)).get()));
    EXPECT_EQ(shown.GetValue(), (FX_EffectTypeID{Tag("HALV"), Tag("HEQ4"), Tag("HEQ4")}));
    EXPECT_EQ(clipboard.GetSource(), 7);
    // Setting null empties the store. The return value says whether something is held now, so
    // false here is the expected answer and not a failure, and the shown identity goes back to
    // zero.
    EXPECT_FALSE(clipboard.Set(eEffectSettingsKind_EQ, 8, nullptr));
    EXPECT_EQ(shown.GetValue(), FX_EffectTypeID{});
    EXPECT_EQ(clipboard.GetEffectSetting(), nullptr);

    // The hold store publishes nothing.
    EXPECT_TRUE(DM_GetEffectSettingsHoldStore().Set(eEffectSettingsKind_EQ, 1,
                                                    mConsole->MakeEQSetting(Channel(0)).get()));
    EXPECT_EQ(shown.GetValue(), FX_EffectTypeID{});
    // The store is reached through a free function and is not part of the fixture, so it is
    // emptied to keep this setting from reaching a later test.
    DM_GetEffectSettingsHoldStore().Set(eEffectSettingsKind_PlugIn, 0, nullptr);
}
} // namespace
