#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

#include <algorithm>

namespace
{
// The preferences' values, in the order they are written and read.
constexpr const char* kChannels = "Config Channel Count";
constexpr const char* kFXReturns = "Config FX Return Count";
constexpr const char* kGEQs = "Config Graphic EQ Count";
constexpr const char* kLCR = "Config LCR Not LRM Panning Mode";
constexpr const char* kBusMode = "Config Bus Mode";
constexpr const char* kOldBusMode = "Config 16 Auxes Not Stereo Groups";
constexpr const char* kSource1 = "Config Input Source 1";
constexpr const char* kSource2 = "Config Input Source 2";
constexpr const char* kStage2 = "Config Enable Stage2";
constexpr const char* kOrvend2 = "Config Enable Jessek2";
constexpr const char* kMirror = "Config Orvend2 Mirrors Orvend1";
constexpr const char* kVSC1 = "Config Use Orvend1 For VSC";
constexpr const char* kVSC2 = "Config Use Orvend2 For VSC";

constexpr int32_t kStage2MinDSPs = 12;
constexpr int32_t kOrvend2MinDSPs = 15;
constexpr int32_t kFixedDSPs = 3; // master, output helper and output
constexpr int32_t kOneCardDSPs = 9;

int32_t DSPsFor(int32_t inCount)
{
    return (inCount + 7) / 8;
}

int32_t RoundDownTo8(int32_t inCount)
{
    return inCount - inCount % 8;
}

bool IsCard(int32_t inSource)
{
    return inSource == eInputSource_Jessek || inSource == eInputSource_MADI;
}

const char* SourceMode(int32_t inSource, bool inVirtualSoundcheck)
{
    if (!IsCard(inSource))
        return "";
    return inVirtualSoundcheck ? " Virtual Soundcheck" : " Input Mode";
}

// Code 0 of the row clears the flag, code 3 sets it; a rack type out of range changes nothing.
void FixFlag(const CME_HWEnvironment& inEnvironment, int32_t inFeature, bool& ioFlag)
{
    const int32_t support = inEnvironment.GetFeatureSupport(inFeature);
    if (support == eFeatureSupport_None)
        ioFlag = false;
    else if (support == eFeatureSupport_Always)
        ioFlag = true;
}

// An input source out of range is reported and leaves the field as it was.
void ReadSource(const char* inName, int32_t& ioSource)
{
    int32_t value = eInputSource_Stage;
    Cmn_Preferences::Registry.Read(inName, value);
    if (Cmn_VERIFY(value >= eInputSource_FirstChoice && value <= eInputSource_LastChoice))
        ioSource = value;
}

bool ReadFlag(const char* inName, bool inDefault)
{
    bool value = inDefault;
    Cmn_Preferences::Registry.Read(inName, value);
    return value;
}
} // namespace

int32_t CME_ConfigDescriptor::GetNumberAuxSendsInUse(int32_t inBusConfigMode)
{
    return inBusConfigMode == eBusConfigMode_8AuxSends_StereoGroups      ? 8
           : inBusConfigMode == eBusConfigMode_24AuxSends_VariableGroups ? 24
                                                                         : 16;
}

int32_t CME_ConfigDescriptor::GetNumberAuxes() const
{
    switch (mBusConfigMode)
    {
    case eBusConfigMode_8AuxSends_StereoGroups:
        return 8;
    case eBusConfigMode_16AuxSends_MonoGroups:
    case eBusConfigMode_24AuxSends_VariableGroups:
        return 16;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return 16;
    }
}

const char* CME_ConfigDescriptor::GetBusConfigModeName(int32_t inBusConfigMode)
{
    switch (inBusConfigMode)
    {
    case eBusConfigMode_16AuxSends_MonoGroups:
        return "16 Auxes + 8 Mono Groups";
    case eBusConfigMode_24AuxSends_VariableGroups:
        return "16 Auxes + 8 Variable Groups (24 bus)";
    default:
        Cmn_VERIFY(inBusConfigMode == eBusConfigMode_8AuxSends_StereoGroups);
        return "8 Auxes + 8 Stereo Groups";
    }
}

const char* CME_ConfigDescriptor::GetInputs1To48SourceName() const
{
    static constexpr const char* kNames[] = {"Inputs 1-48 from Stage 1", "Inputs 1-48 from Jessek1",
                                             "Inputs 1-48 from MADI 1"};
    if (mInputSource1To48 >= eInputSource_FirstChoice &&
        mInputSource1To48 <= eInputSource_LastChoice)
        return kNames[mInputSource1To48];
    Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    return "Inputs 1-48 from unknown source";
}

const char* CME_ConfigDescriptor::GetInputs49To96SourceName() const
{
    static constexpr const char* kNames[] = {
        "Inputs 49-96 from Stage 2", "Inputs 49-96 from Jessek2", "Inputs 49-96 from MADI 2"};
    if (mInputSource49To96 >= eInputSource_FirstChoice &&
        mInputSource49To96 <= eInputSource_LastChoice)
        return kNames[mInputSource49To96];
    Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    return "Inputs 49-96 from unknown source";
}

Cmn_String CME_ConfigDescriptor::GetDescription() const
{
    Cmn_String text;
    text.Printf("%d channels, %d FX returns, %d Graphic EQ, %s, %s", mNumChannels, mNumFXReturns,
                mNumGEQs, GetBusConfigModeName(mBusConfigMode), GetPanningModeName());
    if (mEnableStage2)
        text += ", Stage 2 Enabled";
    if (mEnableOrvend2)
        text += ", Orvend2 Enabled";
    if (mOrvend2MirrorsOrvend1)
        text += ", Orvend2 Mirrors Orvend1";
    text += Cmn_String(", ") + GetInputs1To48SourceName();
    text += SourceMode(mInputSource1To48, mUseOrvend1ForVSC);
    if (mEnableStage2 || mEnableOrvend2)
        text += Cmn_String(", ") + GetInputs49To96SourceName();
    text += SourceMode(mInputSource49To96, mUseOrvend2ForVSC);
    return text;
}

int32_t CME_ConfigDescriptor::GetNumberDSPsNeeded(const CME_HWEnvironment&) const
{
    int32_t needed = DSPsFor(mNumChannels) + DSPsFor(mNumFXReturns) + DSPsFor(mNumGEQs) +
                     (mEnableStage2 ? 1 : 0) + kFixedDSPs;
    if (mEnableStage2)
        needed = std::max(needed, kStage2MinDSPs);
    if (mEnableOrvend2)
        needed = std::max(needed, kOrvend2MinDSPs);
    return needed;
}

int32_t CME_ConfigDescriptor::GetNumberSpareDSPs(const CME_HWEnvironment& inEnvironment) const
{
    return inEnvironment.mNumDSPs - GetNumberDSPsNeeded(inEnvironment);
}

bool CME_ConfigDescriptor::IsSupported(const CME_HWEnvironment& inEnvironment) const
{
    CME_ConfigDescriptor best = *this;
    return best.MakeBestConfig(inEnvironment) && best == *this;
}

void CME_ConfigDescriptor::MakeDefaultConfig(const CME_HWEnvironment& inEnvironment)
{
    if (inEnvironment.mNumMixEngineCards == 1)
    {
        mNumChannels = 32;
        mNumFXReturns = 8;
        mNumGEQs = 0;
    }
    else
    {
        mNumChannels = 48;
        mNumFXReturns = inEnvironment.mMainRackType == eFOHRackType_TN48 ? 8 : 16;
        mNumGEQs = 16;
    }
    mLCRNotLRMPanning = false;
    mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;
    mInputSource1To48 = mInputSource49To96 = eInputSource_Stage;
    mEnableStage2 = mEnableOrvend2 = mOrvend2MirrorsOrvend1 = false;
}

void CME_ConfigDescriptor::ApplyHardwareLimits(const CME_HWEnvironment& inEnvironment)
{
    const CME_HWEnvironment& env = inEnvironment;
    FixFlag(env, eFeature_Stage2, mEnableStage2);
    FixFlag(env, eFeature_Jessek2, mEnableOrvend2);
    FixFlag(env, eFeature_MADI2, mEnableOrvend2);
    if (mBusConfigMode == eBusConfigMode_24AuxSends_VariableGroups &&
        !env.FeatureIsSupported(eFeature_VariableGroups))
        mBusConfigMode = eBusConfigMode_16AuxSends_MonoGroups;

    if (mNumChannels % 8 != 0)
        mNumChannels = RoundDownTo8(mNumChannels) + 8;
    mNumFXReturns = RoundDownTo8(mNumFXReturns);
    mNumGEQs = RoundDownTo8(mNumGEQs);
    mNumChannels =
        std::max(std::min(mNumChannels, env.GetMaxNumberChannels()), env.GetMinNumberChannels());
    mNumFXReturns =
        std::max(std::min(mNumFXReturns, env.GetMaxNumberFXReturns()), env.GetMinNumberFXReturns());
    mNumGEQs = std::max(std::min(mNumGEQs, env.GetMaxNumberGEQs()), env.GetMinNumberGEQs());
    while (!env.IsChannelCountSupported(mNumChannels) && mNumChannels < env.GetMaxNumberChannels())
        mNumChannels += 8;
    while (!env.IsChannelCountSupported(mNumChannels) && mNumChannels > env.GetMinNumberChannels())
        mNumChannels -= 8;
    mNumFXReturns = std::max(mNumFXReturns, env.GetMinNumberFXReturns());

    auto cardPresent = [](int32_t inSource, bool inJessek, bool inMADI)
    {
        return inSource == eInputSource_Jessek ? inJessek : inSource != eInputSource_MADI || inMADI;
    };
    if (!cardPresent(mInputSource1To48, env.mJessek1Present, env.mMADI1Present))
        mInputSource1To48 = eInputSource_Stage;
    if (!cardPresent(mInputSource49To96, env.mJessek2Present, env.mMADI2Present))
        mInputSource49To96 = eInputSource_Stage;

    const bool firstCard = env.mJessek1Present || env.mMADI1Present;
    const bool secondCard = env.mJessek2Present || env.mMADI2Present;
    mEnableOrvend2 = mEnableOrvend2 && secondCard;
    mEnableStage2 = mEnableStage2 && env.mNumMixEngineDSPs > kOneCardDSPs;
    if (mEnableOrvend2 && !mEnableStage2)
    {
        if (env.mMADI2Present)
            mInputSource49To96 = eInputSource_MADI;
        else if (env.mJessek2Present)
            mInputSource49To96 = eInputSource_Jessek;
        else
            Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
    else if (!mEnableOrvend2 && IsCard(mInputSource49To96))
        mInputSource49To96 = eInputSource_Stage;
    mOrvend2MirrorsOrvend1 = mOrvend2MirrorsOrvend1 && firstCard && secondCard && mEnableOrvend2;
    if (mOrvend2MirrorsOrvend1)
        mInputSource49To96 = eInputSource_Stage;
}

bool CME_ConfigDescriptor::MakeBestConfig(const CME_HWEnvironment& inEnvironment)
{
    ApplyHardwareLimits(inEnvironment);
    while (GetNumberDSPsNeeded(inEnvironment) > inEnvironment.mNumMixEngineDSPs)
    {
        if (mNumGEQs > 0)
            mNumGEQs -= 8;
        else if (mNumFXReturns > 8)
            mNumFXReturns -= 8;
        else if (mEnableOrvend2)
        {
            mEnableOrvend2 = false;
            mInputSource49To96 = eInputSource_Stage;
        }
        else if (mEnableStage2)
            mEnableStage2 = false;
        else
        {
            do
                mNumChannels -= 8;
            while (mNumChannels >= 16 && !inEnvironment.IsChannelCountSupported(mNumChannels));
            if (mNumChannels >= 16)
                continue;
            // Nothing is left to reduce: no configuration fits.
            mNumChannels = mNumFXReturns = mNumGEQs = 0;
            mLCRNotLRMPanning = false;
            mBusConfigMode = eBusConfigMode_8AuxSends_StereoGroups;
            mInputSource1To48 = mInputSource49To96 = eInputSource_Stage;
            mEnableStage2 = mEnableOrvend2 = false;
            return false;
        }
    }
    return true;
}

bool CME_ConfigDescriptor::ReadFromRegistry()
{
    Cmn_Registry& key = Cmn_Preferences::Registry;
    if (!key.Read(kChannels, mNumChannels) || !key.Read(kFXReturns, mNumFXReturns) ||
        !key.Read(kGEQs, mNumGEQs) || !key.Read(kLCR, mLCRNotLRMPanning))
        return false;
    int32_t value = 0;
    if (key.Read(kBusMode, value))
    {
        if (!Cmn_VERIFY(value >= eBusConfigMode_FirstChoice && value <= eBusConfigMode_LastChoice))
            return false;
        mBusConfigMode = value;
    }
    else
    {
        bool sixteenAuxes = false;
        if (!key.Read(kOldBusMode, sixteenAuxes))
            return false;
        mBusConfigMode = sixteenAuxes ? eBusConfigMode_16AuxSends_MonoGroups
                                      : eBusConfigMode_8AuxSends_StereoGroups;
    }
    ReadSource(kSource1, mInputSource1To48);
    ReadSource(kSource2, mInputSource49To96);
    mEnableStage2 = ReadFlag(kStage2, false);
    mEnableOrvend2 = ReadFlag(kOrvend2, false);
    mOrvend2MirrorsOrvend1 = ReadFlag(kMirror, false);
    mUseOrvend1ForVSC = ReadFlag(kVSC1, true);
    mUseOrvend2ForVSC = ReadFlag(kVSC2, true);
    return true;
}

void CME_ConfigDescriptor::WriteToRegistry() const
{
    Cmn_Registry& key = Cmn_Preferences::Registry;
    key.Write(kChannels, mNumChannels);
    key.Write(kFXReturns, mNumFXReturns);
    key.Write(kGEQs, mNumGEQs);
    key.Write(kLCR, mLCRNotLRMPanning);
    key.Write(kBusMode, mBusConfigMode);
    key.Write(kSource1, mInputSource1To48);
    key.Write(kSource2, mInputSource49To96);
    key.Write(kStage2, mEnableStage2);
    key.Write(kOrvend2, mEnableOrvend2);
    key.Write(kMirror, mOrvend2MirrorsOrvend1);
    key.Write(kVSC1, mUseOrvend1ForVSC);
    key.Write(kVSC2, mUseOrvend2ForVSC);
}
