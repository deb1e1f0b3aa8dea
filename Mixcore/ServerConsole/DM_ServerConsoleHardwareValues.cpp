// The hardware configuration the console remembers in its registry settings, so that it can be
// shown and compared before the mix engine reports the hardware it finds; and which stage hardware
// a stage input's settings and a stage's output mutes go to.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_ScopeExit.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Vocabulary/DM_StageHub.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "Mixcore/ServerConsole/DM_RegistryValues.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <array>
#include <cstring>
#include <string>

namespace
{
// Indexed from 0 while the stored names count from 1, so kStageCardsValues[0] names the first box.
// Saving and loading share these constants, which keeps a value readable under the name it was
// written with; changing a string orphans what earlier runs stored.
constexpr const char* kStageCardsValues[2] = {"Stage Box 1 Cards", "Stage Box 2 Cards"};
constexpr const char* kSidecarLayoutValue = "Sidecar Layout";
constexpr const char* kFOHUnitsValue = "FOH Units";
constexpr const char* kConsoleTypeValue = "Console Type";
constexpr const char* kModulesValues[2] = {"Stage 1 Modules Present", "Stage 2 Modules Present"};
// Ties the byte size of mUnits to the eight int32_t words that loading reads: 8 * 4 = 32. Changing
// mUnits stops the build here instead of letting the copy in the load path run past either array.
constexpr int32_t kFOHUnitsSize = sizeof(DM_FOHUnitsLayout::mUnits);
static_assert(kFOHUnitsSize == 32);

constexpr int32_t kInputsPerCard = 8;

// Set while a load or save is running, so that a nested call turns back. It belongs to the file
// and not to an object, so it covers each console in the process.
bool sInLoadSave = false;

// The property is touched only after a successful read, so a value that cannot be read leaves what
// the property already held. T is read as raw bytes and must match what the save path writes for
// it.
template <class T>
void LoadInto(Cmn_Registry& inSettings, const char* inName, DM_Property<T>& ioProperty)
{
    T value;
    if (DM_ReadWholeBinary(inSettings, inName, value))
        ioProperty.RequestSetValue(value);
}

// Missing or outside 1 to 3 counts as the first surface type.
int32_t ReadConsoleType(Cmn_Registry& inSettings)
{
    int32_t type = 0;
    if (!inSettings.Read(kConsoleTypeValue, type))
    {
        // A failed read has two causes. If the value still reports a size, it exists but cannot be
        // read as a number, which is worth a trace; if not, it was simply never stored, and type 1
        // is taken silently.
        int32_t size = 0;
        if (inSettings.GetSize(kConsoleTypeValue, size))
            Cmn_Trace("The registry value \"%s\" is damaged: console type 1 is taken.\n",
                      kConsoleTypeValue);
        return eControlSurfaceType_Kestro;
    }
    // The range test needs the surface types to stay consecutive between these two. A stored 0 or
    // 4 is traced and becomes 1.
    if (type < eControlSurfaceType_Kestro || type > eControlSurfaceType_TN48)
    {
        Cmn_Trace("The registry value \"%s\" holds %d: console type 1 is taken.\n",
                  kConsoleTypeValue, type);
        return eControlSurfaceType_Kestro;
    }
    return type;
}
} // namespace

// Both directions live in one method so that each name stays paired with the same data. A call
// arriving while another is running does nothing, so if setting a property during a load led back
// here, a half-loaded configuration would not be written over the stored one.
void DM_ServerConsole::LoadSaveHardwareConfiguration(Cmn_Registry& inSettings, bool inLoad)
{
    if (sInLoadSave)
        return;
    sInLoadSave = true;
    // However it ends: a later save must not be skipped for good.
    const Cmn_ScopeExit done([] { sInLoadSave = false; });
    if (inLoad)
    {
        for (int32_t rack = 0; rack < 2; ++rack)
            LoadInto(inSettings, kStageCardsValues[rack], mStageCards[rack]);
        DM_FOHUnitsLayout units;
        int32_t sidecarLayout = 0;
        std::array<int32_t, 8> unitWords{};
        // Read into its own variable because the layout is spread over two registry values: the
        // count here, the units in the next one. They are applied only as a pair; if either is
        // unreadable, the current layout stays whole.
        const bool hasSidecars = DM_ReadWholeBinary(inSettings, kSidecarLayoutValue, sidecarLayout);
        if (DM_ReadWholeBinary(inSettings, kFOHUnitsValue, unitWords) && hasSidecars)
        {
            // Both sides are 32 bytes, as the assertion at the top guarantees.
            std::memcpy(units.mUnits, unitWords.data(), kFOHUnitsSize);
            units.mCount = sidecarLayout;
            mFOHUnitsLayout.RequestSetValue(units);
        }
        // Unlike the other values, the surface is requested even when nothing is stored, since
        // ReadConsoleType falls back to type 1. Its layout is not stored at all but derived from
        // the type, so the type must be filled in first.
        DM_FOHCS surface;
        surface.mCSType = ReadConsoleType(inSettings);
        DM_FOHUnitsLayout::SetForConsoleKind(surface.mLayout, surface.mCSType);
        mConsoleType.RequestSetValue(surface);
        for (int32_t stage = 0; stage < 2; ++stage)
            LoadInto(inSettings, kModulesValues[stage], mStageUnits[stage]);
    }
    else
    {
        for (int32_t rack = 0; rack < 2; ++rack)
        {
            // The struct's bytes go to the registry as they lie in memory, so its member order and
            // size are the stored format. Changing them changes what an already stored value
            // means.
            const SStageCards<PStageRackCards> cards = mStageCards[rack].GetValue();
            inSettings.WriteBinary(kStageCardsValues[rack], &cards, sizeof(cards));
        }
        const DM_FOHUnitsLayout units = mFOHUnitsLayout.GetValue();
        // The count is what the "Sidecar Layout" value holds; loading puts it back into mCount.
        inSettings.WriteBinary(kSidecarLayoutValue, &units.mCount, sizeof(units.mCount));
        inSettings.WriteBinary(kFOHUnitsValue, units.mUnits, kFOHUnitsSize);
        inSettings.Write(kConsoleTypeValue, mConsoleType.GetValue().mCSType);
        for (int32_t stage = 0; stage < 2; ++stage)
        {
            const SStageModulesPresent modules = mStageUnits[stage].GetValue();
            inSettings.WriteBinary(kModulesValues[stage], &modules, sizeof(modules));
        }
    }
}

// Stand-alone, the hardware is invented from fixed defaults and the registry is not read;
// otherwise the remembered configuration is loaded. The fader banking is updated last on both
// paths, after the strip layout and the hardware properties have been dealt with.
void DM_ServerConsole::SetConfigurationDefaults(const CME_ConfigDescriptor& inActual,
                                                bool inStandAlone, Cmn_Registry& inSettings)
{
    ResetInputStripLayout();
    if (inStandAlone)
    {
        // The editor's second stage rack is there when the configuration has stage 2; the modules
        // of either are unknown.
        SStageModulesPresent second;
        second.mModules[0] = inActual.mEnableStage2 ? 1 : 0;
        mStageUnits[1].SetValue(second);
        mStageUnits[0].SetValue(SStageModulesPresent{});
        DM_StageModules cards;
        cards.InitStandAloneDefaults();
        mStageCards[0].SetValue(cards);
        mStageCards[1].SetValue(cards);
        DM_StageHubCards hubCards;
        hubCards.InitDefaults();
        mBrel48SlotConnections.SetValue(SBrel48SlotConnections{});
        DM_HubCards(*this).SetValue(hubCards);
    }
    else
        LoadSaveHardwareConfiguration(inSettings, true);
    UpdateFaderBankingInfo(true);
}

void DM_ServerConsole::SetShowName(const Cmn_String& inPath, uint64_t inTime)
{
    // The ending is cut only on an exact, case-sensitive match, and folders in the path are kept.
    // The length test comes first because path.size() - extension would wrap around for a shorter
    // path.
    std::string path = inPath.c_str();
    const size_t extension = std::strlen(kShowFileExtension);
    if (path.size() >= extension &&
        path.compare(path.size() - extension, extension, kShowFileExtension) == 0)
        path.resize(path.size() - extension);
    mLastKnownAs.RequestSetValue(DM_Name<256>(path.c_str()));
    mLastLoadTime.RequestSetValue(inTime);
}

// Inputs are numbered from 1 across both stages, and the first rack's card count decides where the
// second begins. With 6 cards in rack 1, 6 * 8 = 48: input 48 goes to the first stage and input 49
// becomes input 1 of the second.
void DM_ServerConsole::UpdateStageInputHardware(int32_t inNthStageInput)
{
    int32_t rack1 = 0;
    int32_t rack2 = 0;
    // Six cards, 48 inputs, is the split used when the real one cannot be had; the failure is
    // reported and the write still goes ahead.
    int32_t stage1Inputs = kInputsPerCard * 6;
    if (GetStageRackIOCardsSplit(rack1, rack2))
        stage1Inputs = kInputsPerCard * rack1;
    else
        Cmn_Assert::FailedVerify("this->GetStageRackIOCardsSplit(rack1, rack2)", __FILE__,
                                 __LINE__);
    const CME_HWEnvironment environment = mCurrentHWEnvironment.GetValue();
    if (inNthStageInput <= stage1Inputs)
    {
        if (environment.mBrel48APresent)
            mHardware->WriteHubInputSettings(inNthStageInput, true);
        else
            mHardware->WriteStageRackInputSettings(inNthStageInput, true);
        return;
    }
    const int32_t input = inNthStageInput - stage1Inputs;
    // A hub on the second stage is written whether or not stage 2 is enabled; a rack needs stage 2
    // on. With neither, nothing is written.
    if (environment.mBrel48BPresent)
        mHardware->WriteHubInputSettings(input, false);
    else if (mConfiguration.GetValue().mEnableStage2)
        mHardware->WriteStageRackInputSettings(input, false);
}

// Makes the same hub-or-rack choice as UpdateStageInputHardware, but for a whole stage at once.
// Stage 1 is written in either case, stage 2 only with a hub or when enabled.
void DM_ServerConsole::WriteStageOutputMutes(bool inStage1)
{
    const CME_HWEnvironment environment = mCurrentHWEnvironment.GetValue();
    if (inStage1 ? environment.mBrel48APresent : environment.mBrel48BPresent)
        mHardware->WriteHubOutputMutes(inStage1);
    else if (inStage1 || mConfiguration.GetValue().mEnableStage2)
        mHardware->WriteStageRackOutputMutes(inStage1);
}

void DM_ServerConsole::ApplyHWEnvironment(const CME_HWEnvironment& inEnvironment)
{
    // This only ever clears the flag: a supported feature leaves it as it was.
    if (!inEnvironment.FeatureIsSupported(eFeature_FOHAE))
        mFOHAEPresent.RequestSetValue(false);
    constexpr int32_t kDaskelFeature = 19, kFeaturePresent = 3;
    if (inEnvironment.GetFeatureSupport(kDaskelFeature) == kFeaturePresent)
        mDaskelStatus.RequestSetValue(DM_DaskelStatus{0xFFFF0000});
    // A hub takes the place of its stage rack; the second rack counts only with stage 2 on.
    const bool racksPresent[2] = {!inEnvironment.mBrel48APresent,
                                  !inEnvironment.mBrel48BPresent &&
                                      mConfiguration.GetValue().mEnableStage2};
    for (int32_t rack = 0; rack < 2; ++rack)
    {
        // Starts from the present value and replaces just the first entry, so the other module
        // entries survive.
        SStageModulesPresent modules = mStageUnits[rack].GetOnlineValue();
        modules.mModules[0] = racksPresent[rack] ? 1 : 0;
        mStageUnits[rack].RequestSetValue(modules);
    }
    // Domain 1 command 11 switches the surface: {type, left sidecars, right sidecars}.
    const int32_t surface = mConsoleType.GetOnlineValue().mCSType;
    const bool tn48 = inEnvironment.mMainRackType == eFOHRackType_TN48;
    // A command is sent only when surface and main rack disagree about being a TN48. Surface 3 on
    // a MixRack becomes 2, on another non-TN48 rack 1 with one right sidecar; surfaces 1 and 2 on
    // such racks are left alone.
    if (tn48 && surface != 3)
        mCommanders[0].RequestSetValue(DM_Command{1, 11, {3, 0, 0}});
    else if (!tn48 && surface == 3)
        mCommanders[0].RequestSetValue(inEnvironment.mMainRackType == eFOHRackType_MixRack
                                           ? DM_Command{1, 11, {2, 0, 0}}
                                           : DM_Command{1, 11, {1, 0, 1}});
}
