// How the control surface is banked, as scripts set and read it: each unit's fader bank, the FX
// return sections' banks, the bank and encoder links, the graphic-EQ bank, the channel control
// section, the physical faders' bank safes, the spill of a VCA or group, and the strip a physical
// strip shows in a bank. What the surface does with each value is its own business.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"
#include "Mixcore/ScriptEngine/Commands/Surface/SE_SurfaceWords.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripOperations.h"

namespace
{
// Unit 0 is the main unit and 1 to 3 are sidecar numbers. This bounds the index into the console's
// fader bank properties.
constexpr int32_t cBankedUnitCount = 4;
// Also fixes the number of the custom bank, which GetCSLayoutStripOnBank takes as the one after
// the last layout bank, 5.
constexpr int32_t cBankCount = 4;
constexpr int32_t cChannelControlSections = 8;
constexpr int32_t cSidecarFaders = 16;
// The number of positions that may be read from the custom bank's strips; a position of 56 or more
// is answered as no strip.
constexpr int32_t cCustomBankSize = 56;

// The console, or none after the failed verification that names it.
DM_SharedConsole* VerifiedConsole()
{
    // Used where a getter must still deliver a value: the failure is reported here, and the caller
    // goes on to answer 0. Most setters call SE_GetConsole directly and do nothing without a
    // console.
    DM_SharedConsole* console = SE_GetConsole();
    if (!console)
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
    return console;
}

int32_t GEQBankCount(const DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleType.GetValue().GetGEQBanksCount();
}

// The GEQ bank the surface shows, counted in the surface's own banks: a two-bank surface keeps
// its banks as the first and third of four.
int32_t GEQBankOf(const DM_SharedConsole& inConsole)
{
    const int32_t stored = inConsole.m31BandEQBankUnderControl.GetValue();
    if (stored == 0)
        return 0;
    // On a two-bank surface the stored 1 and 3 become banks 1 and 2: (1 + 1) / 2 = 1 and (3 + 1) /
    // 2 = 2. A stored 2 or 4 falls to the same banks through the integer division. SetGEQBank
    // holds the inverse, so the two must change together.
    switch (GEQBankCount(inConsole))
    {
    case 1:
        return 1;
    case 2:
        return (stored + 1) / 2;
    case 4:
        return stored;
    // A bank count without a rule reads as no bank shown.
    default:
        return 0;
    }
}

// Physical input faders in a bank: the main unit's and every sidecar's together.
int32_t FadersInBank(const DM_SharedConsole& inConsole)
{
    const int32_t faders = inConsole.mNumberFadersInBank.GetValue().mNumberFadersInBank;
    if (faders > 0)
        return faders;
    Cmn_Assert::FailedVerify("mNumberFadersInBank > 0", __FILE__, __LINE__);
    // Reported, yet answered with a usable count: BankSafe uses the result both as the upper limit
    // for fader numbers and as the step from one bank to the next, and 0 would refuse every fader.
    return cDefaultNumberFadersInBank;
}

// The unit whose bank the fader (0-based, left to right) follows: the sidecars left of the main
// unit, the main unit, then the sidecars right of it.
int32_t UnitOfFader(const DM_SharedConsole& inConsole, int32_t inFader)
{
    // The low 16 bits hold the number of sidecars to the left of the main unit.
    const int32_t left = static_cast<int16_t>(inConsole.mFOHUnitsLayout.GetValue().mCount & 0xFFFF);
    const int32_t mainFaders = inConsole.mConsoleType.GetValue().GetInputStripCount();
    // Sidecars are numbered from 1 because 0 is the main unit. With one sidecar on the left,
    // faders 0 to 15 give unit 1.
    if (inFader < cSidecarFaders * left)
        return inFader / cSidecarFaders + 1;
    if (inFader < cSidecarFaders * left + mainFaders)
        return 0;
    // Taking out the main unit's faders closes the gap, so the numbering runs on from the left
    // sidecars. With one sidecar on the left and, say, 24 main faders, fader 40 gives (40 - 24) /
    // 16 + 1 = 2.
    return (inFader - mainFaders) / cSidecarFaders + 1;
}

// The strip of a layout position; None past the last used one.
DM_StripType LayoutStrip(const DM_SharedConsole& inConsole, int32_t inPosition)
{
    // One copy serves both the bounds and the read, so the position is checked against the same
    // layout that it is then taken from.
    const DM_InputStripLayout layout = inConsole.mInputStripLayout.GetValue();
    // The limit of 96 holds whatever the last used index says, and the negative test protects
    // callers that subtract 1 from a script's number without checking it.
    if (inPosition < 0 || inPosition > layout.GetLastUsedIndex() || inPosition >= 96)
        return DM_StripType();
    return layout.mStrips[inPosition];
}

// Toggles the strip's safe, or sets it to inSafe when given.
void ApplyBankSafe(DM_SharedConsole& inConsole, DM_StripType inStrip, const bool* inSafe)
{
    // A layout position without a strip arrives here as None, so BankSafe on an empty fader ends
    // quietly.
    if (inStrip.GetType() == eStripType_None)
        return;
    // The call below does not carry the wanted state, so a strip that is already in it has to be
    // stopped here; otherwise asking twice for the same state would not be the same as asking
    // once. A null inSafe skips this test.
    if (inSafe && *inSafe == inConsole.IsStripBankSafe(inStrip))
        return;
    // The script engine may have no strip operations to offer, in which case nothing is changed.
    if (DM_IF_StripOperations* operations = gSE_ScriptEngine.GetStripOperations())
        operations->SetStripBankSafe(inStrip, false);
}

// Checks both words before acting, then requests the bank for one unit. Scripts count banks from 1
// and the property from 0, so bank 3 is requested as 2, and GetFaderBank adds the 1 back.
class SE_CommandSetFaderBank : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t unit = Integer(1);
        const int32_t bank = Integer(2);
        // A flag instead of an early return, so that a call with a wrong unit and a wrong bank
        // gets both warnings in one run.
        bool valid = true;
        if (unit < 0 || unit >= cBankedUnitCount)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid unit number: %d.\n", unit);
            valid = false;
        }
        if (bank < 1 || bank > cBankCount)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid bank number: %d.\n", bank);
            valid = false;
        }
        DM_SharedConsole* console = SE_GetConsole();
        // Both conditions are needed: the unit indexes the array only after it has passed the
        // range check, and the console may be absent.
        if (valid && console)
            console->mFaderBankIndexes[unit].RequestSetValue(bank - 1);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetFaderBank N1 N2",
                         "Set the fader bank for the unit N1 to N2. N1 is 0 for "
                         "the main unit, or a sidecar number.");
        SE_WriteHelpLine("", "N2 is 1 to 4, for the banks 'A' to 'D'.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetFaderBank::sRegistration(
    "SetFaderBank", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetFaderBank, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandSetFaderBank::Help, nullptr);

// The unit is checked before it is used as an index. With a wrong unit, or without a console, V
// keeps its earlier content.
class SE_CommandGetFaderBank : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t unit = Integer(1);
        if (unit < 0 || unit >= cBankedUnitCount)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid unit number: %d.\n", unit);
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
            Result(2).SetNumber(console->mFaderBankIndexes[unit].GetValue() + 1);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetFaderBank N V",
                         "Get the fader bank for the unit N in V. N is 0 for the "
                         "main unit, or a sidecar number.");
        SE_WriteHelpLine("", "V is 1 to 4, for the banks 'A' to 'D'.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetFaderBank::sRegistration(
    "GetFaderBank", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetFaderBank, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetFaderBank::Help, nullptr);

const char* const cFXReturnBankLine = "N2 is 0 if FX Returns are not active in the section, 1 for "
                                      "FX Returns 1-8, or 2 for FX Returns 9-16.";

// Section and bank are shifted differently: the section becomes an array index by subtracting 1,
// while the bank is stored as given because 0 already means that no FX returns are shown. Both
// words are checked before returning, so two mistakes give two warnings.
class SE_CommandSetFXReturnBank : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t section = Integer(1);
        const int32_t bank = Integer(2);
        bool valid = true;
        if (section < 1 || section > 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid FX Return section number: %d.\n", section);
            valid = false;
        }
        if (bank < 0 || bank > 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid FX Return bank number: %d.\n", bank);
            valid = false;
        }
        DM_SharedConsole* console = SE_GetConsole();
        if (valid && console)
            console->mFXReturnsInBank[section - 1].RequestSetValue(bank);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "SetFXReturnBank N1 N2",
            "Set the FX Return bank for the group N1 to N2. N1 is the FX Returns section "
            "number (1 or 2, for 1-8 or 9-16).");
        SE_WriteHelpLine("", cFXReturnBankLine);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetFXReturnBank::sRegistration(
    "SetFXReturnBank", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetFXReturnBank, 2, 2, cSE_Number, cSE_Number>,
    &SE_CommandSetFXReturnBank::Help, nullptr);

// Reads back what SetFXReturnBank stored, with the same shift of the section and none of the bank.
// V stays unwritten for a wrong section or a missing console.
class SE_CommandGetFXReturnBank : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t section = Integer(1);
        if (section < 1 || section > 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid FX Return section number: %d.\n", section);
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
            Result(2).SetNumber(console->mFXReturnsInBank[section - 1].GetValue());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "GetFXReturnBank N V",
            "Get the FX Return bank for the group N1 in V. N is the FX Returns section "
            "number (1 or 2, for 1-8 or 9-16).");
        SE_WriteHelpLine("", "V is 0 if FX Returns are not active in the section, 1 for FX Returns "
                             "1-8, or 2 for FX Returns 9-16.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetFXReturnBank::sRegistration(
    "GetFXReturnBank", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetFXReturnBank, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetFXReturnBank::Help, nullptr);

// The two link switches, set and read alike.
template <DM_Property<bool>& (*tLink)(DM_SharedConsole&)>
class SE_LinkSetter : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // tLink is a function fixed at compile time that gives the console's property by reference, so
    // the request reaches the property itself. One body thus serves both the fader bank and the
    // encoder link.
    bool Execute() override
    {
        const bool linked = Flag(1);
        if (DM_SharedConsole* console = SE_GetConsole())
            tLink(*console).RequestSetValue(linked);
        return true;
    }
};
template <DM_Property<bool>& (*tLink)(DM_SharedConsole&)>
class SE_LinkGetter : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = VerifiedConsole();
        // The result is written in any case: the test of the pointer comes first, so a missing
        // console gives 0 after the failed verification instead of being dereferenced.
        Result(1).SetBool(console && tLink(*console).GetValue());
        return true;
    }
};
using SE_CommandSetFaderBanksLinked = SE_LinkSetter<&DM_FaderBanksAreLinked>;
using SE_CommandSetEncodersLinked = SE_LinkSetter<&DM_EncodersAreLinked>;
using SE_CommandAreFaderBanksLinked = SE_LinkGetter<&DM_FaderBanksAreLinked>;
using SE_CommandAreEncodersLinked = SE_LinkGetter<&DM_EncodersAreLinked>;

// These four registrations are objects of their own, since the commands are instances of shared
// templates and have no static member to hold a name and a help text. Setters take a number,
// getters a variable to write to.
SE_CommandRegistration sSetFaderBanksLinked(
    "SetFaderBanksLinked", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetFaderBanksLinked, 1, 1, cSE_Number>,
    [] { SE_WriteHelpLine("SetFaderBanksLinked B", "Set fader banks linking to B."); }, nullptr);
SE_CommandRegistration sSetEncodersLinked(
    "SetEncodersLinked", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetEncodersLinked, 1, 1, cSE_Number>,
    [] { SE_WriteHelpLine("SetEncodersLinked B", "Set encoders linking to B."); }, nullptr);
SE_CommandRegistration sAreFaderBanksLinked(
    "AreFaderBanksLinked", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandAreFaderBanksLinked, 1, 1, cSE_Variable>,
    [] {
        SE_WriteHelpLine("AreFaderBanksLinked V",
                         "Returns 1 if fader banks are linked, 0 otherwise.");
    },
    nullptr);
SE_CommandRegistration sAreEncodersLinked(
    "AreEncodersLinked", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandAreEncodersLinked, 1, 1, cSE_Variable>,
    []
    { SE_WriteHelpLine("AreEncodersLinked V", "Returns 1 if encoders are linked, 0 otherwise."); },
    nullptr);

class SE_CommandSetGEQBank : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Needed before the word can be judged, because the highest valid bank depends on the
        // console's type.
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t bank = Integer(1);
        const int32_t banks = GEQBankCount(*console);
        // The limit is the surface's own count: 3 passes with four banks but is refused with two.
        // 0 is valid throughout and means no bank.
        if (bank < 0 || bank > banks)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid GEQ bank: %d (%d max).\n", bank, banks);
            return true;
        }
        // Stays 0 when the script asks for none. It also stays 0 when the bank count has no rule
        // below: the verification fails, and 0 is still requested.
        int32_t stored = 0;
        if (bank > 0)
        {
            // The inverse of GEQBankOf. With two banks, bank 1 is stored as 1 and bank 2 as 2 * 2
            // - 1 = 3; with four, the number is stored unchanged.
            if (banks == 1)
                stored = 1;
            else if (banks == 2)
                stored = 2 * bank - 1;
            else if (banks == 4)
                stored = bank;
            else
                Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        }
        console->m31BandEQBankUnderControl.RequestSetValue(stored);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetGEQBank N",
                         "Set the GEQ bank to N. Use 0 for none. Kestro has 4 banks of "
                         "8 bands, Sarvel & TN48 have 2 banks of 16 bands (minus one).");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetGEQBank::sRegistration(
    "SetGEQBank", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetGEQBank, 1, 1, cSE_Number>, &SE_CommandSetGEQBank::Help,
    nullptr);

// Answers in the surface's own numbering, so a bank set with SetGEQBank reads back as the same
// number. Without a console the verification fails and V becomes 0.
class SE_CommandGetGEQBank : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = VerifiedConsole();
        Result(1).SetNumber(console ? GEQBankOf(*console) : 0);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "GetGEQBank V",
            "Returns the GEQ bank number, between 0 and 4 for Kestro, 0 and 2 otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetGEQBank::sRegistration(
    "GetGEQBank", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetGEQBank, 1, 1, cSE_Variable>, &SE_CommandGetGEQBank::Help,
    nullptr);

// The section number less 1 is cast straight to the mode, so the order of the mode's values is
// what scripts see as 1 to 8. Reordering them would change the meaning of existing scripts.
class SE_CommandSetChannelControl : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t section = Integer(1);
        if (section < 1 || section > cChannelControlSections)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid channel control section: %d (1-%d max).\n",
                                           section, cChannelControlSections);
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mCoreControlMode.RequestSetValue(static_cast<ECoreControlMode>(section - 1));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetChannelControl N", "Set channel control section (1 to 8).");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetChannelControl::sRegistration(
    "SetChannelControl", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetChannelControl, 1, 1, cSE_Number>,
    &SE_CommandSetChannelControl::Help, nullptr);

// The reverse of the cast in SetChannelControl, shared by the command and the operation below so
// that both report the same number.
int32_t ChannelControlSection(const DM_SharedConsole& inConsole)
{
    return static_cast<int32_t>(inConsole.mCoreControlMode.GetValue()) + 1;
}

class SE_CommandGetChannelControl : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = VerifiedConsole();
        // 0 is not a section, so a script can tell a missing console from a real answer.
        Result(1).SetNumber(console ? ChannelControlSection(*console) : 0);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetChannelControl V",
                         "Get in V the current channel control section, from 1 to 8.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetChannelControl::sRegistration(
    "GetChannelControl", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetChannelControl, 1, 1, cSE_Variable>,
    &SE_CommandGetChannelControl::Help, nullptr);

const char* const cBankSafeLine = "If B not specified, bank safe will be toggled. If B is 1, bank "
                                  "safe will be engaged, and disengaged if B is 0.";

// Finds the strip that the fader shows now, then sets or toggles its safe: fader to unit, unit to
// bank, bank and fader to layout position. The fader count covers the main unit and all sidecars,
// left to right.
class SE_CommandBankSafe : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t fader = Integer(1);
        const int32_t faders = FadersInBank(*console);
        if (fader < 1 || fader > faders)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid input fader number: %d (1-%d).\n", fader,
                                           faders);
            return true;
        }
        // A banking that no longer matches the units layout may place the fader on no unit.
        const int32_t unit = UnitOfFader(*console, fader - 1);
        // Guards the array access that follows; a fader outside the known units is ignored without
        // a warning.
        if (unit < 0 || unit >= eFOHUnit_MaxCount)
            return true;
        const int32_t bank = console->mFaderBankIndexes[unit].GetValue();
        // A bank is as wide as all input faders together, even though each unit may show a
        // different one. With 24 faders, fader 3 on bank index 1 is position 2 + 1 * 24 = 26.
        const DM_StripType strip = LayoutStrip(*console, fader - 1 + bank * faders);
        const bool safe = HasWord(2) && Flag(2);
        // The pointer carries three cases: null toggles, and otherwise the flag says on or off. An
        // omitted B therefore differs from a B of 0.
        ApplyBankSafe(*console, strip, HasWord(2) ? &safe : nullptr);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("BankSafe N [B]",
                         "Set or toggle the bank safe of the Nth input fader to B.");
        SE_WriteHelpLine("", cBankSafeLine);
        SE_WriteHelpLine("",
                         "Note: this code does NOT handle FX Return safing. Use BankSafeStrip for "
                         "that purpose.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandBankSafe::sRegistration(
    "BankSafe", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandBankSafe, 1, 2, cSE_Number, cSE_Number>,
    &SE_CommandBankSafe::Help, nullptr);

// Names the strip directly, so neither the layout nor the current banks matter, and a strip that
// no fader shows can be reached. This is also the way to address FX returns.
class SE_CommandBankSafeStrip : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        const int32_t kind = SE_ParseStripName(name.c_str());
        // An unrecognized strip name ends the command here, before any count is taken for it.
        if (kind == eStripType_None)
            return true;
        const int32_t number = Integer(2);
        const int32_t count = SE_GetNumberStrips(kind);
        // Checked before the kind is, so a wrong number on a kind that cannot be safed draws the
        // warning about the number, not the one about the type.
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid strip number: %d (1-%d).\n", number, count);
            return true;
        }
        // Only these two kinds of input strip go on to ApplyBankSafe; every other recognized kind
        // is refused with a warning.
        if (kind != eStripType_Input_MicLine && kind != eStripType_Input_FXReturn)
        {
            gSE_ScriptEngine.ScriptWarning(
                "Invalid strip type: '%s'. Only input strips can be safed.\n", name.c_str());
            return true;
        }
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const bool safe = HasWord(3) && Flag(3);
        ApplyBankSafe(*console, SE_MakeStripType(kind, number), HasWord(3) ? &safe : nullptr);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("BankSafeStrip S N [B]",
                         "Set or toggle the bank safe of Nth strip of type S to B.");
        SE_WriteHelpLine("", cBankSafeLine);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandBankSafeStrip::sRegistration(
    "BankSafeStrip", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandBankSafeStrip, 2, 3, cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandBankSafeStrip::Help, nullptr);

// Reads a property kept for each physical fader, where the setters above work on strips. The value
// is passed on unshifted, since 0 already stands for not active.
class SE_CommandGetBankSafe : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        const int32_t fader = Integer(1);
        // Two upper limits apply: the faders that the console has in a bank, and the number of
        // physical faders there are properties for. The second keeps the index inside the array
        // whatever count the console reports.
        if (fader < 1 || fader > FadersInBank(*console) || fader > cMaxNumberPhysicalFaders)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid input fader number: %d.\n", fader);
            return true;
        }
        Result(2).SetNumber(console->mBankSafeTypes[fader - 1].GetValue());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetBankSafe N V", "Get the bank safe of the Nth input fader in V.");
        SE_WriteHelpLine("", "V is 1 to 4 for the banks 'A' to 'D', 5 for FX Returns 1-8, 6 for FX "
                             "Returns 9-16, or 0 for not active.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetBankSafe::sRegistration(
    "GetBankSafe", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetBankSafe, 2, 2, cSE_Number, cSE_Variable>,
    &SE_CommandGetBankSafe::Help, nullptr);

// Builds the strip to spill and requests it as the target. An empty name or "none" leaves the
// strip at None, which ends the spill; any number given with it is ignored.
class SE_CommandSpillStrip : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        // -1 marks a missing number. A given 0 also becomes -1, so the warning below asks HasWord
        // again to tell the two apart.
        const int32_t index = HasWord(2) ? Integer(2) - 1 : -1;
        DM_StripType strip;
        if (name.Equal("vca", false) || name.Equal("group", false))
        {
            const int32_t kind =
                name.Equal("vca", false) ? eStripType_VCA : eStripType_Output_Group;
            // The limit is the number of strips of the chosen kind, so VCAs and groups are each
            // held to their own count. Returning here leaves a running spill untouched.
            if (index < 0 || index >= SE_GetNumberStrips(kind))
            {
                if (HasWord(2))
                    gSE_ScriptEngine.ScriptWarning("Invalid strip number: %d.\n", index + 1);
                else
                    gSE_ScriptEngine.ScriptWarning("A strip number required.\n");
                return true;
            }
            // The strip type takes the zero-based index, so the second VCA is built with index 1.
            strip = DM_StripType(static_cast<EStripType>(kind), index);
        }
        else if (!name.IsEmpty() && !name.Equal("none", false))
        {
            gSE_ScriptEngine.ScriptWarning("Invalid strip type: '%s'.\n", name.c_str());
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
            DM_SpillTarget(*console).RequestSetValue(strip);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "SpillStrip S [N]",
            "Spill the Nth strip of type S (\"VCA\", \"Group\" or \"none\" to end spill).");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSpillStrip::sRegistration(
    "SpillStrip", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSpillStrip, 1, 2, cSE_String, cSE_Number>,
    &SE_CommandSpillStrip::Help, nullptr);

// The bank chooses between the layout (banks 1 to 4, the same positions in each) and the custom
// bank of the spills (5).
class SE_CommandGetCSLayoutStripOnBank : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t bank = Integer(1);
        // Not checked here: each branch below tests the position itself and answers with no strip
        // when it lies outside.
        const int32_t position = Integer(2) - 1;
        DM_SharedConsole* console = SE_GetConsole();
        DM_StripType strip;
        if (bank >= 1 && bank <= cBankCount)
        {
            if (console)
                strip = LayoutStrip(*console, position);
        }
        else if (bank == cBankCount + 1)
        {
            // Without a console a default custom bank stands in, so the test that follows needs no
            // separate case.
            const DM_CustomBank custom =
                console ? console->mCustomBank.GetValue() : DM_CustomBank();
            // An inactive custom bank may still hold strips, so its flag is tested before a
            // position is read.
            if (custom.mIsActive && position >= 0 && position < cCustomBankSize)
                strip = custom.mStrips[position];
        }
        else
            gSE_ScriptEngine.ScriptWarning("Invalid bank number: %d.\n", bank);
        // Both results are written on every path, also after a wrong bank number or without a
        // console. The script then gets the type name of None and -1, so old content of V1 and V2
        // is not mistaken for an answer.
        Result(3).SetText(DM_StripType::GetTypeName(strip.GetType(), false));
        // Strip numbers start at 1, so index 0 is returned as 1 and -1 cannot be confused with a
        // real strip.
        Result(4).SetNumber(strip.GetType() == eStripType_None ? -1 : strip.GetIndex() + 1);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "GetCSLayoutStripOnBank N1 N2 V1 V2",
            "For CS layout bank N1 and physical strip N2, return the strip type name V1 "
            "and strip number V2 that is being displayed on that physical strip.");
        SE_WriteHelpLine("",
                         "The bank number N1 is 1 to 4 for banks 'A' to 'D', or 5 for the custom "
                         "bank used for VCA and Group spill.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetCSLayoutStripOnBank::sRegistration(
    "GetCSLayoutStripOnBank", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetCSLayoutStripOnBank, 4, 4, cSE_Number, cSE_Number,
                           cSE_Variable, cSE_Variable>,
    &SE_CommandGetCSLayoutStripOnBank::Help, nullptr);

// The operations are the getters' counterparts inside expressions: they take no words and push
// their value instead of writing a variable. This one is instantiated once for each link.
template <DM_Property<bool>& (*tLink)(DM_SharedConsole&)> void PushLink()
{
    DM_SharedConsole* console = SE_GetConsole();
    gSE_ScriptEngine.PushNumber(console && tLink(*console).GetValue() ? 1 : 0);
}
void PushGEQBank()
{
    DM_SharedConsole* console = SE_GetConsole();
    // A number is pushed even without a console, so that the expression being evaluated finds its
    // operand.
    gSE_ScriptEngine.PushNumber(console ? GEQBankOf(*console) : 0);
}
void PushChannelControl()
{
    // Unlike the other operations, this one reports a missing console as a failed verification
    // before it pushes 0.
    DM_SharedConsole* console = VerifiedConsole();
    gSE_ScriptEngine.PushNumber(console ? ChannelControlSection(*console) : 0);
}

// Scripts write these names with a leading $, as the examples show. Each entry pairs a name with
// the function that pushes its value, so an operation added here needs a function that pushes
// exactly one number.
const SE_OperationRegistration cSurfaceOperations[] = {
    {"FaderBanksAreLinked", cSE_SurfaceCategory, &PushLink<&DM_FaderBanksAreLinked>,
     "1 if fader banks are linked, 0 otherwise.",
     "if $FaderBanksAreLinked<br>&nbsp;&nbsp;... // Fader banks are linked...<br>endif"},
    {"EncodersAreLinked", cSE_SurfaceCategory, &PushLink<&DM_EncodersAreLinked>,
     "1 if encoders are linked, 0 otherwise.",
     "if $EncodersAreLinked<br>&nbsp;&nbsp;... // Encoders are linked...<br>endif"},
    {"GEQBank", cSE_SurfaceCategory, &PushGEQBank,
     "The GEQ bank number, between 0 and 4 for Kestro, 0 and 2 otherwise."},
    {"ChannelControl", cSE_SurfaceCategory, &PushChannelControl,
     "The current channel control section, from 1 to 8."},
};
} // namespace
