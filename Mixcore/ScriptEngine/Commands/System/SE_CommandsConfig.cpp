// The system configuration from a script: the smallest and largest that the hardware allows, the
// current one, whether one is supported, and switching to a new one, which takes effect when the
// data model starts again: it is written into the preferences and the software restarts, with
// the script resuming after the restart.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/ScriptEngine/Commands/System/SE_SystemCommand.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Shared/LS_Startel.h"

#include <cstdint>
#include <cstring>

namespace
{
// The size of the array that the Fill overrides write and Execute reads. Field n (0-based) belongs
// to script argument n + 1, so changing this number also means changing the argument limit of 10,
// the variable lists in the three registrations and the V1 to V10 help lines.
constexpr uint32_t cConfigFields = 10;

// The environment's features that allow 24 buses and the second stage.
constexpr int32_t cTwentyFourBusFeature = eFeature_VariableGroups;
constexpr int32_t cSecondStageFeature = eFeature_Stage2;
// The feature row after the second stage's, which allows it too.
constexpr int32_t cSecondStageAltFeature = eFeature_Stage2 + 1;

// Without a console this gives a default-constructed environment instead of failing, so the
// channel count queries still produce an answer. Build and the Fill methods test the console
// themselves and give up when there is none.
CME_HWEnvironment ConsoleEnvironment()
{
    const DM_SharedConsole* console = SE_GetConsole();
    return console ? console->mCurrentHWEnvironment.GetValue() : CME_HWEnvironment();
}

// Either kind of card is enough, since both can feed inputs 1-48. GetMinConfig uses this to decide
// whether a card mode can be offered as the minimum for that half.
bool HasFirstCard(const CME_HWEnvironment& inEnvironment)
{
    return inEnvironment.mJessek1Present || inEnvironment.mMADI1Present;
}

// The same test for inputs 49-96. GetMaxConfig also takes its V7 from it: 1 when either second
// card is present, otherwise 0.
bool HasSecondCard(const CME_HWEnvironment& inEnvironment)
{
    return inEnvironment.mJessek2Present || inEnvironment.mMADI2Present;
}

// Where a half of the inputs comes from, as scripts number it: a card in input mode (0) or in
// virtual soundcheck (1), or the stage (2).
int32_t InputMode(int32_t inSource, bool inVirtualSoundcheck)
{
    // The stage is tested first because the virtual soundcheck flag has a meaning only for a card:
    // a flag left set while the source is the stage still gives 2. A card with the flag set gives
    // 1, without it 0.
    if (inSource == eInputSource_Stage)
        return 2;
    return inVirtualSoundcheck ? 1 : 0;
}

// A command that gives up to ten configuration values, each into the variable of its argument.
class SE_ConfigValuesCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // Runs the subclass's Fill once, then hands out the values. When Fill reports no console, the
    // script's variables keep what they held, and the command still returns true.
    bool Execute() override
    {
        double values[cConfigFields] = {};
        if (!Fill(values))
            return true;
        // Trailing variables may be left out, so each position is tested before it is written.
        // "GetConfig a b" stores values[0] in a and values[1] in b, and the other eight values are
        // dropped.
        for (uint32_t field = 0; field < cConfigFields; ++field)
            if (HasWord(field + 1))
                Result(field + 1).SetNumber(values[field]);
        return true;
    }

protected:
    // False when there is no console to ask.
    virtual bool Fill(double (&outValues)[cConfigFields]) const = 0;
};

// The smallest value of each field taken on its own. The three counts come from the hardware
// environment, the input modes depend on the cards present, and the rest are constants.
class SE_CommandGetMinConfig : public SE_ConfigValuesCommand
{
public:
    using SE_ConfigValuesCommand::SE_ConfigValuesCommand;
    static void Help()
    {
        SE_WriteHelpLine("GetMinConfig V1 [V2 [V3 [V4 [V5 [V6 [V7 [V8 [V9 [V10]]]]]]]]]",
                         "Get the min system configuration:");
        for (const char* line :
             {"V1 = min channel count.", "V2 = min FX Return count.", "V3 = min graphic EQ count.",
              "V4 = min panning mode.", "V5 = min aux count.", "V6 = min Stage 2 enabled.",
              "V7 = min JESSEK2 mode.", "V8 = min Inputs 1-48 mode.", "V9 = min Inputs 49-96 mode.",
              "V10 = min Orvend2 Mirrors Orvend1."})
            SE_WriteHelpLine("", line);
    }
    static SE_CommandRegistration sRegistration;

private:
    // Works on a local copy of the environment, so all the fields are derived from the same
    // reading of the hardware state.
    bool Fill(double (&outValues)[cConfigFields]) const override
    {
        const DM_SharedConsole* console = SE_GetConsole();
        if (console == nullptr)
            return false;
        const CME_HWEnvironment environment = console->mCurrentHWEnvironment.GetValue();
        // The order must follow V1 to V10 of the help. V8 and V9 are 0 (card in input mode) when
        // the half has a card. Without one the stage is the only source left, so the minimum rises
        // to 2, which is also the maximum that GetMaxConfig gives.
        const double values[cConfigFields] = {
            static_cast<double>(environment.GetMinNumberChannels()),
            static_cast<double>(environment.GetMinNumberFXReturns()),
            static_cast<double>(environment.GetMinNumberGEQs()),
            0,
            8,
            0,
            0,
            HasFirstCard(environment) ? 0.0 : 2.0,
            HasSecondCard(environment) ? 0.0 : 2.0,
            0};
        // The local values is a true array, so sizeof covers all ten doubles, and outValues refers
        // to an array of exactly the same length. If outValues were turned into a plain pointer,
        // that length would no longer be checked by the compiler.
        std::memcpy(outValues, values, sizeof values);
        return true;
    }
};
// Constructed during static initialization, which ties the keyword to its factory and help. The
// numbers 1 and 10 are the fewest and most arguments, and one cSE_Variable stands for each
// possible argument.
SE_CommandRegistration SE_CommandGetMinConfig::sRegistration(
    "GetMinConfig", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetMinConfig, 1, 10, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable>,
    &SE_CommandGetMinConfig::Help,
    "GetMinConfig channelCount fxreturnCount geqCount lcrNotLrm busConfig stage2Enabled "
    "jessek2Enabled inputSource1_48 inputSource49_96 orvend2MirrorsOrvend1<br>GetMinConfig "
    "channelCount fxreturnCount // if that's all you are interested in!");

// The largest value of each field taken on its own. Setting every field to its maximum together is
// a separate question, which TestConfig answers through IsSupported.
class SE_CommandGetMaxConfig : public SE_ConfigValuesCommand
{
public:
    using SE_ConfigValuesCommand::SE_ConfigValuesCommand;
    static void Help()
    {
        SE_WriteHelpLine("GetMaxConfig V1 [V2 [V3 [V4 [V5 [V6 [V7 [V8 [V9 [V10]]]]]]]]]",
                         "Get the max system configuration:");
        for (const char* line :
             {"V1 = max channel count.", "V2 = max FX Return count.", "V3 = max graphic EQ count.",
              "V4 = max panning mode.", "V5 = max aux count.", "V6 = max Stage 2 enabled.",
              "V7 = max JESSEK2 mode.", "V8 = max Inputs 1-48 mode.", "V9 = max Inputs 49-96 mode.",
              "V10 = max Orvend2 Mirrors Orvend1."})
            SE_WriteHelpLine("", line);
    }
    static SE_CommandRegistration sRegistration;

private:
    bool Fill(double (&outValues)[cConfigFields]) const override
    {
        const DM_SharedConsole* console = SE_GetConsole();
        if (console == nullptr)
            return false;
        const CME_HWEnvironment environment = console->mCurrentHWEnvironment.GetValue();
        // Two feature rows allow the second stage, and either is enough. Testing just one would
        // report V6 as 0 on hardware that has only the other.
        const bool secondStage = environment.FeatureIsSupported(cSecondStageFeature) ||
                                 environment.FeatureIsSupported(cSecondStageAltFeature);
        // In V1 to V10 order. V5 is 24 only with the variable groups feature, otherwise 16. V8 and
        // V9 are 2 whatever cards are present, because the stage is the highest mode that
        // InputMode gives.
        const double values[cConfigFields] = {
            static_cast<double>(environment.GetMaxNumberChannels()),
            static_cast<double>(environment.GetMaxNumberFXReturns()),
            static_cast<double>(environment.GetMaxNumberGEQs()),
            1,
            environment.FeatureIsSupported(cTwentyFourBusFeature) ? 24.0 : 16.0,
            secondStage ? 1.0 : 0.0,
            HasSecondCard(environment) ? 1.0 : 0.0,
            2,
            2,
            1};
        std::memcpy(outValues, values, sizeof values);
        return true;
    }
};
SE_CommandRegistration SE_CommandGetMaxConfig::sRegistration(
    "GetMaxConfig", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetMaxConfig, 1, 10, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable>,
    &SE_CommandGetMaxConfig::Help,
    "GetMaxConfig maxChannelCount maxFXReturnCount maxGeqCount maxLCRNotLRM maxBusConfig "
    "maxStage2Enabled maxJessek2Enabled maxInputSource1_48 maxInputSource49_96 "
    "maxOrvend2MirrorsOrvend1<br>GetMaxConfig maxChannelCount maxFXReturnCount // if that's all "
    "you are interested in!");

// Reads the configuration in use rather than the hardware's limits. The ten values come in the
// same order and numbering as the first ten arguments of SetConfig, so a script can read them,
// change one and pass them back.
class SE_CommandGetConfig : public SE_ConfigValuesCommand
{
public:
    using SE_ConfigValuesCommand::SE_ConfigValuesCommand;
    static void Help()
    {
        SE_WriteHelpLine("GetConfig V1 [V2 [V3 [V4 [V5 [V6 [V7 [V8 [V9 [V10]]]]]]]]]",
                         "Get the current system configuration:");
        for (const char* line :
             {"V1 = Channel count.", "V2 = FX Return count.", "V3 = Graphic EQ count.",
              "V4 = 1 if LCR, 0 if LRM.", "V5 = Bus Config (8, 16 or 24 auxes).",
              "V6 = Stage 2 (1 enabled, 0 otherwise).", "V7 = Orvend2 (1 enabled, 0 otherwise).",
              "V8 = Inputs 1-48 to Stage 1 (0 = Orvend1 Input Mode, 1 = Orvend1 VSC, 2 = Stage "
              "1).",
              "V9 = Inputs 49-96 to Stage 2 (0 = Orvend2 Input Mode, 1 = Orvend2 VSC, 2 = Stage "
              "2).",
              "V10 = Orvend2 Mirrors Orvend1 (1 enabled, 0 otherwise)."})
            SE_WriteHelpLine("", line);
    }
    static SE_CommandRegistration sRegistration;

private:
    bool Fill(double (&outValues)[cConfigFields]) const override
    {
        const DM_SharedConsole* console = SE_GetConsole();
        if (console == nullptr)
            return false;
        const CME_ConfigDescriptor config = console->mConfiguration.GetValue();
        // The bus mode is an enumerator, so it is converted into the number of aux sends that
        // scripts use. BusMode does the reverse for SetConfig and TestConfig. V8 and V9 come out
        // as 0, 1 or 2; convention 3 is a request to SetConfig and is never read back.
        const double values[cConfigFields] = {
            static_cast<double>(config.mNumChannels),
            static_cast<double>(config.mNumFXReturns),
            static_cast<double>(config.mNumGEQs),
            config.mLCRNotLRMPanning ? 1.0 : 0.0,
            static_cast<double>(
                CME_ConfigDescriptor::GetNumberAuxSendsInUse(config.mBusConfigMode)),
            config.mEnableStage2 ? 1.0 : 0.0,
            config.mEnableOrvend2 ? 1.0 : 0.0,
            static_cast<double>(InputMode(config.mInputSource1To48, config.mUseOrvend1ForVSC)),
            static_cast<double>(InputMode(config.mInputSource49To96, config.mUseOrvend2ForVSC)),
            config.mOrvend2MirrorsOrvend1 ? 1.0 : 0.0};
        std::memcpy(outValues, values, sizeof values);
        return true;
    }
};
SE_CommandRegistration SE_CommandGetConfig::sRegistration(
    "GetConfig", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetConfig, 1, 10, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable>,
    &SE_CommandGetConfig::Help,
    "GetConfig channelCount fxreturnCount geqCount lcrNotLrm busConfig stage2Enabled "
    "orvend2Enabled inputSource1_48 inputSource49_96 orvend2MirrorsOrvend1<br>GetConfig "
    "channelCount fxreturnCount // if that's all you are interested in!");

// SetConfig and TestConfig: the configuration that their arguments describe, built on the
// current one, and whether the hardware supports it. Leaving or entering virtual soundcheck
// moves the stage gains at once, while the arguments are read.
class SE_ConfigChangeCommand : public SE_WordsCommand
{
public:
    // The keyword is kept as a pointer and not copied, so it must outlive the command. Both
    // subclasses pass a string literal, which does.
    SE_ConfigChangeCommand(const SE_Parameters& inWords, const char* inKeyword)
        : SE_WordsCommand(inWords), mKeyword(inKeyword)
    {
    }

protected:
    // Argument positions.
    enum : uint32_t
    {
        // The values are script argument positions and count up from 1, so eMirror is 10 and
        // eResult is 11. They must stay in step with the type lists of both registrations and with
        // the order in ConfigArgumentsHelp.
        eChannels = 1,
        eFXReturns,
        eGEQs,
        eLCR,
        eBuses,
        eStage2,
        eOrvend2,
        eInputs1To48,
        eInputs49To96,
        eMirror,
        eResult,
    };

    // False, after the failed verification, without a console.
    bool Build(CME_ConfigDescriptor& outConfig, bool& outSupported) const
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (console == nullptr)
        {
            Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
            return false;
        }
        // The current configuration is the starting point, so an argument that is absent or "-"
        // leaves its field as it is now. "SetConfig 48" therefore differs from the current
        // configuration in the channel count at most.
        outConfig = console->mConfiguration.GetValue();
        const CME_HWEnvironment environment = console->mCurrentHWEnvironment.GetValue();
        // The old sources are noted before any argument is applied, because SetInputs overwrites
        // these same fields and needs to know what the half is changing from.
        const bool card1 = outConfig.mInputSource1To48 != eInputSource_Stage;
        const bool card2 = outConfig.mInputSource49To96 != eInputSource_Stage;
        // The flag counts only while a card is the source. This keeps a flag left over from an
        // earlier card setting from making a stage source look like virtual soundcheck.
        const bool vsc1 = card1 && outConfig.mUseOrvend1ForVSC;
        const bool vsc2 = card2 && outConfig.mUseOrvend2ForVSC;
        // Each field is replaced only when its argument is given. Values are stored here without a
        // range check; the judgement falls to IsSupported once they are all in place.
        if (IsGiven(eChannels))
            outConfig.mNumChannels = Integer(eChannels);
        if (IsGiven(eFXReturns))
            outConfig.mNumFXReturns = Integer(eFXReturns);
        if (IsGiven(eGEQs))
            outConfig.mNumGEQs = Integer(eGEQs);
        if (IsGiven(eLCR))
            outConfig.mLCRNotLRMPanning = Flag(eLCR);
        if (IsGiven(eBuses))
            outConfig.mBusConfigMode = BusMode(Integer(eBuses));
        if (IsGiven(eStage2))
            outConfig.mEnableStage2 = Flag(eStage2);
        if (IsGiven(eOrvend2))
            outConfig.mEnableOrvend2 = Flag(eOrvend2);
        if (IsGiven(eMirror))
            outConfig.mOrvend2MirrorsOrvend1 = Flag(eMirror);
        // The source and the flag are passed by reference into outConfig, while the old state goes
        // in by value. The same call serves both halves, and the boolean selects the half for the
        // argument position and the gain functions.
        if (IsGiven(eInputs1To48))
            SetInputs(*console, true, environment.mJessek1Present, card1, vsc1,
                      outConfig.mInputSource1To48, outConfig.mUseOrvend1ForVSC);
        if (IsGiven(eInputs49To96))
            SetInputs(*console, false, environment.mJessek2Present, card2, vsc2,
                      outConfig.mInputSource49To96, outConfig.mUseOrvend2ForVSC);
        // Asked last, so that the verdict covers the whole combination: a count may be allowed
        // with one bus mode or input source and not with another.
        outSupported = outConfig.IsSupported(environment);
        return true;
    }
    // TestConfig copies the stage gains into the second half's cards only for a TDM card.
    virtual bool CopiesGainsTo(bool inFirstHalf, int32_t inNewSource) const = 0;

private:
    // Given, and not the keep-current marker (the quoted text "-").
    bool IsGiven(uint32_t inIndex) const
    {
        // The word is compared with its quotes, so the marker matches only when the script writes
        // "-" in quotes. An unquoted minus sign counts as a given value.
        return HasWord(inIndex) && std::strcmp(Word(inIndex), "\"-\"") != 0;
    }
    // Turns a number of auxes into the bus mode. Any number other than 8, 16 or 24 draws a warning
    // and then falls through to the 8 aux mode: 12 warns and gives the same mode as 8, which
    // itself is silent.
    int32_t BusMode(int32_t inBuses) const
    {
        if (inBuses == 24)
            return eBusConfigMode_24AuxSends_VariableGroups;
        if (inBuses == 16)
            return eBusConfigMode_16AuxSends_MonoGroups;
        if (inBuses != 8)
            gSE_ScriptEngine.ScriptWarning(
                "%s: Bus Config must be 8, 16 or 24. '%d' is not valid.\n", mKeyword, inBuses);
        return eBusConfigMode_8AuxSends_StereoGroups;
    }
    void SetInputs(DM_SharedConsole& ioConsole, bool inFirstHalf, bool inTDMCardPresent,
                   bool inWasCard, bool inWasVirtualSoundcheck, int32_t& outSource,
                   bool& outVirtualSoundcheck) const
    {
        // Evaluated as a floating-point number and sorted by thresholds. Below 0.99 is card input
        // mode, from 0.99 to below 2 is virtual soundcheck, from 2 is the stage, and from 2.99 is
        // the stage with the gain changes applied. The margins of 0.01 let a computed 1 or 3 that
        // falls slightly short still count.
        const double mode =
            gSE_ScriptEngine.EvalDouble(Word(inFirstHalf ? eInputs1To48 : eInputs49To96));
        if (mode < 2)
        {
            // The TDM card wins when it is present. Otherwise MADI is chosen without testing for
            // that card, and whether the result can be used is left to IsSupported. The source
            // must be set before the gain test below, which passes it to CopiesGainsTo.
            outSource = inTDMCardPresent ? eInputSource_Jessek : eInputSource_MADI;
            outVirtualSoundcheck = mode >= 0.99;
            // Gains are copied only on the way from the stage into virtual soundcheck. If the half
            // was already on a card, in either mode, nothing is copied, so going from mode 0 to 1
            // or repeating mode 1 leaves the gains alone.
            if (!inWasCard && outVirtualSoundcheck && CopiesGainsTo(inFirstHalf, outSource))
                ioConsole.EnterJessekModeStageInputGains(inFirstHalf);
            return;
        }
        // Clearing the flag along with the source keeps the two fields consistent. The old flag is
        // still known from inWasVirtualSoundcheck, which decides whether there are gain changes to
        // bring back.
        outSource = eInputSource_Stage;
        outVirtualSoundcheck = false;
        // Convention 3 applies the gains changed in virtual soundcheck back to the stage; 2
        // leaves them.
        if (inWasVirtualSoundcheck && mode >= 2.99 &&
            ioConsole.HaveJessekModeStageInputGainsChanged(inFirstHalf))
            ioConsole.LeaveJessekModeStageInputGains(inFirstHalf);
    }

    const char* mKeyword;
};

// The help of both, from "N1 = Channel count." on; their first convention line differs.
void ConfigArgumentsHelp(const char* inConventionZero)
{
    for (const char* line :
         {"N1 = Channel count.", "N2 = FX Return count.", "N3 = Graphic EQ count.",
          "B1 = true for LCR, false for LRM.", "N4 = Bus Config (8, 16 or 24 auxes).",
          "B2 = Stage 2 enabled.", "B3 = Orvend2 enabled.",
          "N5 = Inputs 1-48 from Stage 1, Jessek1, or Lurren1 card. See input source convention "
          "below.",
          "N6 = Inputs 49-96 from Stage 2, Jessek2 or Lurren2 card. See input source convention "
          "below.",
          "B4 = Orvend2 Mirrors Orvend1 enabled.  Setting this true forces Inputs 1-96 to Stage.",
          "V (if present) is set to 1 if the config is supported, and to 0 otherwise.",
          "Convention for input source N:", inConventionZero,
          "  1: Inputs from currently installed Orvend card in Virtual Sound Check mode.",
          "  2: Inputs from Stage & discard all Orvend card gain changes.",
          "  3: Inputs from Stage & apply Orvend card gain changes back to Stage mic pre gains.",
          "For each parameter, use \"-\" to use the current setting for this parameter."})
        SE_WriteHelpLine("", line);
}

// Builds the configuration, then stops at the first reason not to switch: no console, not
// supported, or already current. Past these it stores the configuration and restarts the software.
class SE_CommandSetConfig : public SE_ConfigChangeCommand
{
public:
    explicit SE_CommandSetConfig(const SE_Parameters& inWords)
        : SE_ConfigChangeCommand(inWords, "SetConfig")
    {
    }
    bool Execute() override
    {
        CME_ConfigDescriptor config{};
        bool supported = false;
        // Without a console V is not written, so a script sees neither 0 nor 1 from this call.
        if (!Build(config, supported))
            return true;
        const bool traced = gSE_ScriptEngine.GetTraceProgress();
        if (!supported)
        {
            if (HasWord(eResult))
                Result(eResult).SetNumber(0);
            if (traced)
                gSE_ScriptEngine.TraceProgress("SetConfig ignored: %s isn't supported!",
                                               config.GetDescription().c_str());
            return true;
        }
        // V reports support, not whether anything changes: it is written before the comparison
        // with the current configuration, so it is 1 for a supported configuration that is already
        // in use.
        if (HasWord(eResult))
            Result(eResult).SetNumber(1);
        // Spares the script a needless restart. The script simply carries on with its next line,
        // and nothing is written to the preferences.
        if (config.IsCurrentConfiguration())
        {
            if (traced)
                gSE_ScriptEngine.TraceProgress(
                    "SetConfig ignored: %s is already the current config!",
                    config.GetDescription().c_str());
            return true;
        }
        // The order matters. The configuration is stored first, since it is read when the data
        // model starts again; a restart before that would come up with the old one. The script is
        // then stopped with resuming asked for, and only after that is the restart requested.
        config.WriteToRegistry();
        SE_StopForRestart(true);
        if (traced)
            gSE_ScriptEngine.TraceProgress("Changing system config to %s.",
                                           config.GetDescription().c_str());
        LS_Startel::SoftwareRestart();
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetConfig N1 [N2 [N3 [B1 [N4 [B2 [B3 [N5 [N6 [B4 [V]]]]]]]]]]",
                         "Set the current system configuration:");
        ConfigArgumentsHelp("  0: Inputs from currently installed Orvend card.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // Both halves and both kinds of card qualify, so in SetConfig the decision rests entirely on
    // the conditions in SetInputs.
    bool CopiesGainsTo(bool, int32_t) const override { return true; }
};
// Only the first argument is required. Since trailing arguments may be missing, Execute tests for
// V with HasWord before writing it.
SE_CommandRegistration SE_CommandSetConfig::sRegistration(
    "SetConfig", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetConfig, 1, 11, cSE_Number, cSE_Number, cSE_Number,
                           cSE_Number, cSE_Number, cSE_Number, cSE_Number, cSE_Number, cSE_Number,
                           cSE_Number, cSE_Variable>,
    &SE_CommandSetConfig::Help,
    "SetConfig 32 8 0 1 8 0 0 1 1 0 restarted // set the system to the smallest config! "
    "'restarted' will tell if the SW needed to be restarted.<br>SetConfig 48 // only change the "
    "channel count.");

// Uses the same Build as SetConfig and reports the verdict without storing the configuration or
// restarting.
class SE_CommandTestConfig : public SE_ConfigChangeCommand
{
public:
    explicit SE_CommandTestConfig(const SE_Parameters& inWords)
        : SE_ConfigChangeCommand(inWords, "TestConfig")
    {
    }
    bool Execute() override
    {
        CME_ConfigDescriptor config{};
        bool supported = false;
        // V needs no HasWord test here, because the registration accepts exactly eleven arguments.
        // Without a console Build returns false and V keeps its old value.
        if (Build(config, supported))
            Result(eResult).SetBool(supported);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "TestConfig N1 N2 N3 B1 N4 B2 B3 N5 N6 B4 V",
            "Set V to true when the software supports the configuration, false otherwise.");
        ConfigArgumentsHelp("  0: Inputs from currently installed Orvend card in Input Mode.");
    }
    static SE_CommandRegistration sRegistration;

private:
    bool CopiesGainsTo(bool inFirstHalf, int32_t inNewSource) const override
    {
        // inNewSource is the source that SetInputs has just stored. With mode 1 for inputs 49-96
        // coming from the stage, a TDM card gives true and the gains are copied, while a MADI card
        // gives false and they stay as they are.
        return inFirstHalf || inNewSource == eInputSource_Jessek;
    }
};
SE_CommandRegistration SE_CommandTestConfig::sRegistration(
    "TestConfig", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandTestConfig, 11, 11, cSE_Number, cSE_Number, cSE_Number,
                           cSE_Number, cSE_Number, cSE_Number, cSE_Number, cSE_Number, cSE_Number,
                           cSE_Number, cSE_Variable>,
    &SE_CommandTestConfig::Help,
    "TestConfig 32 8 0 1 8 0 0 1 1 0 supported // 'supported' will tell if the SW configuration is "
    "supported or not.<br>TestConfig \"-\" 16 \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" "
    "supported // tell whether 16 FX Returns are supported.");

// The command form of the query: argument 1 is the count and argument 2 the variable that receives
// the answer. The operation registered below under the same name serves expressions.
class SE_CommandIsChannelCountSupported : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Result(2).SetBool(ConsoleEnvironment().IsChannelCountSupported(Integer(1)));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("IsChannelCountSupported N, V",
                         "Return 1 in V if N a supported channel count.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsChannelCountSupported::sRegistration(
    "IsChannelCountSupported", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandIsChannelCountSupported, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandIsChannelCountSupported::Help, nullptr);

// Replaces the count on top of the engine's stack with 1 or 0, so the stack depth is unchanged.
// The pop has to come first, as the pushed result takes the argument's place.
void PushChannelCountSupported()
{
    int32_t channels = 0;
    gSE_ScriptEngine.PopInteger(channels);
    gSE_ScriptEngine.PushNumber(ConsoleEnvironment().IsChannelCountSupported(channels) ? 1 : 0);
}
// Shares its name with the command above but is written after its operand with a "$", as in "16
// $IsChannelCountSupported". Both ask the same environment, so they agree for the same count.
SE_OperationRegistration sChannelCountSupportedOperation(
    "IsChannelCountSupported", cSE_ConfigurationCategory, &PushChannelCountSupported,
    "1 if S[1] a supported channel count.",
    "if 16 $IsChannelCountSupported<br>&nbsp;&nbsp;... // 16 channels configuration "
    "supported...<br>endif");
} // namespace
