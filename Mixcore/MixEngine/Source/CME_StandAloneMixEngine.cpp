// The mix engine as it answers on a machine without DSP cards: no driver library, no manager, the
// configuration and the hardware environment kept in the preferences, and no DSPs to fit the
// configuration into.
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"

namespace
{
// Registry values of the requested configuration, in the order they are written and read.
constexpr const char* kChannels = "Config Channel Count";
constexpr const char* kFXReturns = "Config FX Return Count";
constexpr const char* kGEQs = "Config Graphic EQ Count";
constexpr const char* kLCR = "Config LCR Not LRM Panning Mode";
constexpr const char* kBusMode = "Config Bus Mode";
constexpr const char* kOldBusMode = "Config 16 Auxes Not Stereo Groups";
constexpr const char* kSource1 = "Config Input Source 1";
constexpr const char* kSource2 = "Config Input Source 2";
constexpr const char* kStage2 = "Config Enable Stage2";
constexpr const char* kSecondCard = "Config Enable Jessek2";
constexpr const char* kMirror = "Config Orvend2 Mirrors Orvend1";
constexpr const char* kVSC1 = "Config Use Orvend1 For VSC";
constexpr const char* kVSC2 = "Config Use Orvend2 For VSC";

// Registry values of the hardware environment.
constexpr const char* kHWValues[] = {
    "Config HW Main Rack Type",  "Config HW DSP Cards Count", "Config HW Jessek1 Present",
    "Config HW Jessek2 Present", "Config HW MADI1 Present",   "Config HW MADI2 Present",
    "Config HW Brel48A Present", "Config HW Brel48B Present", "Config HW TN48 Main IO Present"};

constexpr int32_t kRackTypes = 3;
constexpr int32_t kFeatureRows = 25;
// Support per feature row and rack type (FOH Rack, Mix Rack, TN48).
constexpr int8_t kFeatureSupport[kFeatureRows][kRackTypes] = {
    {2, 2, 2}, {3, 3, 0}, {3, 3, 0}, {3, 0, 0}, {0, 3, 3}, {2, 0, 0}, {0, 0, 0},
    {3, 3, 0}, {2, 2, 0}, {2, 2, 0}, {2, 0, 0}, {3, 3, 0}, {0, 0, 3}, {2, 2, 2},
    {2, 2, 0}, {2, 2, 0}, {2, 2, 0}, {2, 2, 0}, {2, 0, 0}, {2, 2, 3}, {3, 3, 2},
    {0, 0, 3}, {0, 0, 3}, {2, 3, 2}, {3, 3, 3}};
constexpr int32_t kMaxCards[kRackTypes] = {5, 3, 2};
constexpr const char* kRackTypeNames[kRackTypes] = {"FOH Rack", "Mix Rack", "TN48"};

int32_t ReadInt(const char* inName, int32_t inDefault, bool* outFound = nullptr)
{
    int32_t value = inDefault;
    const bool found = Cmn_Preferences::Registry.Read(inName, value);
    if (outFound)
        *outFound = found;
    return found ? value : inDefault;
}

bool IsCard(int32_t inSource)
{
    return inSource == eInputSource_Jessek || inSource == eInputSource_Lurren;
}

class CME_StandAloneMixEngine : public CME_IF_MixEngine
{
public:
    int32_t InitSADriver(Cmn_String& outErrorText) override
    {
        outErrorText = "The DSP driver library is not installed on this machine.";
        return -1;
    }
    bool HasManager() const override { return false; }

    bool ReadConfiguration(CME_ConfigDescriptor& outConfig) override
    {
        bool found = false;
        for (auto [name, field] : {std::pair{kChannels, &outConfig.mNumberChannels},
                                   std::pair{kFXReturns, &outConfig.mNumberFXReturns},
                                   std::pair{kGEQs, &outConfig.mNumberGEQs}})
        {
            *field = ReadInt(name, *field, &found);
            if (!found)
                return false;
        }
        outConfig.mLCRNotLRM = ReadInt(kLCR, 0, &found) != 0;
        if (!found)
            return false;
        const int32_t mode = ReadInt(kBusMode, 0, &found);
        if (found && !Cmn_VERIFY(mode >= eBusConfigMode_8AuxesAnd8StereoGroups &&
                                 mode <= eBusConfigMode_16AuxesAnd8VariableGroups))
            return false;
        if (found)
            outConfig.mBusConfigMode = mode;
        else
        {
            outConfig.mBusConfigMode = ReadInt(kOldBusMode, 0, &found) != 0;
            if (!found)
                return false;
        }
        for (auto [name, field] : {std::pair{kSource1, &outConfig.mInputSource1To48},
                                   std::pair{kSource2, &outConfig.mInputSource49To96}})
        {
            const int32_t source = ReadInt(name, 0);
            if (Cmn_VERIFY(source >= eInputSource_StageRacks && source <= eInputSource_Lurren))
                *field = source;
        }
        outConfig.mEnableStage2 = ReadInt(kStage2, 0) != 0;
        outConfig.mEnableSecondOptionCard = ReadInt(kSecondCard, 0) != 0;
        outConfig.mSecondCardMirrorsFirst = ReadInt(kMirror, 0) != 0;
        outConfig.mFirstCardForVirtualSoundcheck = ReadInt(kVSC1, 1) != 0;
        outConfig.mSecondCardForVirtualSoundcheck = ReadInt(kVSC2, 1) != 0;
        return true;
    }

    void WriteConfiguration(const CME_ConfigDescriptor& inConfig) override
    {
        Cmn_Registry& key = Cmn_Preferences::Registry;
        key.Write(kChannels, inConfig.mNumberChannels);
        key.Write(kFXReturns, inConfig.mNumberFXReturns);
        key.Write(kGEQs, inConfig.mNumberGEQs);
        key.Write(kLCR, int32_t(inConfig.mLCRNotLRM));
        key.Write(kBusMode, inConfig.mBusConfigMode);
        key.Write(kSource1, inConfig.mInputSource1To48);
        key.Write(kSource2, inConfig.mInputSource49To96);
        key.Write(kStage2, int32_t(inConfig.mEnableStage2));
        key.Write(kSecondCard, int32_t(inConfig.mEnableSecondOptionCard));
        key.Write(kMirror, int32_t(inConfig.mSecondCardMirrorsFirst));
        key.Write(kVSC1, int32_t(inConfig.mFirstCardForVirtualSoundcheck));
        key.Write(kVSC2, int32_t(inConfig.mSecondCardForVirtualSoundcheck));
    }

    bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) override
    {
        int32_t values[9] = {eMainRackType_FOHRack, CME_HWEnvironment::cDefaultDSPCardCount};
        bool all = true;
        for (int i = 0; i < 9; ++i)
        {
            bool found = false;
            values[i] = ReadInt(kHWValues[i], values[i], &found);
            all = all && found;
        }
        if (!all)
            return false;
        // A rack type out of range is kept as the default one.
        if (values[0] < eMainRackType_FOHRack || values[0] > eMainRackType_TN48)
            values[0] = eMainRackType_FOHRack;
        outEnvironment.SetEnvironment(values[0], values[1], values[6] != 0, values[7] != 0,
                                      values[2] != 0, values[3] != 0, values[4] != 0,
                                      values[5] != 0, values[8] != 0);
        return true;
    }

    void WriteHWEnvironment(const CME_HWEnvironment& inEnvironment) override
    {
        const int32_t values[9] = {
            inEnvironment.GetMainRackType(),    inEnvironment.GetDSPCardCount(),
            inEnvironment.IsJessek1Present(),   inEnvironment.IsJessek2Present(),
            inEnvironment.IsLurren1Present(),   inEnvironment.IsLurren2Present(),
            inEnvironment.IsBrel48APresent(),   inEnvironment.IsBrel48BPresent(),
            inEnvironment.IsTN48MainIOPresent()};
        for (int i = 0; i < 9; ++i)
            Cmn_Preferences::Registry.Write(kHWValues[i], values[i]);
    }

    CME_ConfigDescriptor GetDefaultConfiguration(const CME_HWEnvironment& inEnvironment) override
    {
        CME_ConfigDescriptor config{};
        const bool oneCard = inEnvironment.GetDSPCardCount() == 1;
        config.mNumberChannels = oneCard ? 32 : 48;
        config.mNumberFXReturns =
            oneCard || inEnvironment.GetMainRackType() == eMainRackType_TN48 ? 8 : 16;
        config.mNumberGEQs = oneCard ? 0 : 16;
        config.mBusConfigMode = eBusConfigMode_16AuxesAnd8MonoGroups;
        return config;
    }

    // Without DSPs there is nothing to fit: the configuration stands as requested.
    bool MakeBestConfig(CME_ConfigDescriptor&, const CME_HWEnvironment&) override { return true; }

    int32_t GetMaxNumberMixEngineCards(const CME_HWEnvironment& inEnvironment) override
    {
        const int32_t type = inEnvironment.GetMainRackType();
        return type >= 0 && type < kRackTypes ? kMaxCards[type] : kMaxCards[0];
    }

    int32_t GetFeatureSupport(const CME_HWEnvironment& inEnvironment, int32_t inRow) override
    {
        const int32_t type = inEnvironment.GetMainRackType();
        if (!Cmn_VERIFY(type >= 0 && type < kRackTypes) ||
            !Cmn_VERIFY(inRow >= 0 && inRow < kFeatureRows))
            return -1;
        return kFeatureSupport[inRow][type];
    }

    Cmn_String GetDescription(const CME_ConfigDescriptor& inConfig) override
    {
        Cmn_String text;
        text.Printf("%d channels, %d FX returns, %d Graphic EQ, %s, %s", inConfig.mNumberChannels,
                    inConfig.mNumberFXReturns, inConfig.mNumberGEQs,
                    GetBusConfigModeName(inConfig.mBusConfigMode),
                    inConfig.mLCRNotLRM ? "LCR" : "LR+M");
        if (inConfig.mEnableStage2)
            text += ", Stage 2 Enabled";
        if (inConfig.mEnableSecondOptionCard)
            text += ", Orvend2 Enabled";
        if (inConfig.mSecondCardMirrorsFirst)
            text += ", Orvend2 Mirrors Orvend1";
        text += Cmn_String(", ") + GetInputSourceName(inConfig.mInputSource1To48, false);
        text += SourceMode(inConfig.mInputSource1To48, inConfig.mFirstCardForVirtualSoundcheck);
        if (inConfig.mEnableStage2 || inConfig.mEnableSecondOptionCard)
            text += Cmn_String(", ") + GetInputSourceName(inConfig.mInputSource49To96, true);
        text += SourceMode(inConfig.mInputSource49To96, inConfig.mSecondCardForVirtualSoundcheck);
        return text;
    }

    Cmn_String GetDescription(const CME_HWEnvironment& inEnvironment) override
    {
        const int32_t type = inEnvironment.GetMainRackType();
        const int32_t cards = inEnvironment.GetDSPCardCount();
        Cmn_String text;
        text.Printf("%s, %d Mix Engine%s",
                    type >= 0 && type < kRackTypes ? kRackTypeNames[type] : "Unknown System", cards,
                    cards > 1 ? "s" : "");
        const std::pair<bool, const char*> flags[] = {
            {inEnvironment.IsJessek1Present(), ", Jessek1"},
            {inEnvironment.IsJessek2Present(), ", Jessek2"},
            {inEnvironment.IsLurren1Present(), ", MADI 1"},
            {inEnvironment.IsLurren2Present(), ", MADI 2"},
            {inEnvironment.IsBrel48APresent(), ", Brel48A"},
            {inEnvironment.IsBrel48BPresent(), ", Brel48B"},
            {inEnvironment.IsTN48MainIOPresent(), ", TeskMainIO"}};
        for (const auto& [present, name] : flags)
            if (present)
                text += name;
        return text;
    }

    const char* GetBusConfigModeName(int32_t inMode) override
    {
        static constexpr const char* kNames[] = {"8 Auxes + 8 Stereo Groups",
                                                 "16 Auxes + 8 Mono Groups",
                                                 "16 Auxes + 8 Variable Groups (24 bus)"};
        if (!Cmn_VERIFY(inMode >= eBusConfigMode_8AuxesAnd8StereoGroups &&
                        inMode <= eBusConfigMode_16AuxesAnd8VariableGroups))
            return kNames[0];
        return kNames[inMode];
    }

    const char* GetInputSourceName(int32_t inSource, bool inSecondHalf) override
    {
        static constexpr const char* kFirst[] = {
            "Inputs 1-48 from Stage 1", "Inputs 1-48 from Jessek1", "Inputs 1-48 from MADI 1"};
        static constexpr const char* kSecond[] = {
            "Inputs 49-96 from Stage 2", "Inputs 49-96 from Jessek2", "Inputs 49-96 from MADI 2"};
        if (!Cmn_VERIFY(inSource >= eInputSource_StageRacks && inSource <= eInputSource_Lurren))
            return inSecondHalf ? "Inputs 49-96 from unknown source"
                                : "Inputs 1-48 from unknown source";
        return inSecondHalf ? kSecond[inSource] : kFirst[inSource];
    }

private:
    static const char* SourceMode(int32_t inSource, bool inVirtualSoundcheck)
    {
        if (!IsCard(inSource))
            return "";
        return inVirtualSoundcheck ? " Virtual Soundcheck" : " Input Mode";
    }
};
} // namespace

CME_IF_MixEngine& CME_GetStandAloneMixEngine()
{
    static CME_StandAloneMixEngine sEngine;
    return sEngine;
}
