// The control-surface network's modules as scripts drive them: the network tests, resets and
// firmware downloads (requests the control-surface program receives through each module's control
// property), the detection of module changes, the wait for a module to come up; and the kind of
// surface and main rack, which the stand-alone editor may change.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"
#include "Mixcore/ScriptEngine/Commands/Surface/SE_SurfaceWords.h"
#include "Shared/LS_Startel.h"

namespace
{
// A reset or download holds the script this long after its request, so that the module has
// begun before the next line runs.
constexpr uint64_t cModuleRequestHold = 40;
// Scripts number the cards 1 to 12. GetStageCardName checks against this count before it uses the
// number, less one, as an index.
constexpr int32_t cStageCardCount = 12;
// This number and the next head the command that SetConsoleType puts in the console's first
// commander. Its arguments follow in a fixed order: kind of surface, sidecars left, sidecars
// right.
constexpr int32_t cSwitchSurfaceDomain = 1;
constexpr int32_t cSwitchSurfaceCommand = 11;

// Scripts count the buses from 1 but the code counts from 0, so 2 (Stage Main) is bus 1 in a
// module address and 4 (Stage Expansion) is bus 3.
const char* const cBusHelp = "N1: 1 FOH Main, 2 Stage Main, 3 FOH Expansion, 4 Stage Expansion.";
// Help text for CSDownload and WaitForModule. The blanks in these names are optional, since
// SE_ParseModuleName drops them before comparing. A name added to its table must be added here by
// hand.
const char* const cModuleList =
    "\"PashelLeft\", \"PashelRight\", \"TeskLeft\", \"TeskRight\", \"Inputs\", \"ACS\", "
    "\"Master\", \"Sidecar 1\", \"Sidecar 2\", \"Sidecar 3\", \"Stage\", \"Stage 1\", \"Stage 2\", "
    "\"ZK Rack\", \"ZK Rack 1\", \"ZK Rack 2\"and \"ZK 1\" to \"ZK 8\".";

// Looks at one position at this moment and doesn't wait. For a name with two stage sides the
// callers combine two calls: WaitForModule needs either side, IsModulePresent needs both.
bool IsModuleUp(DM_SharedConsole& inConsole, int32_t inBus, int32_t inModule)
{
    return DM_IsDevicePresent(DM_DeviceStatus(inConsole, inBus, inModule).GetValue());
}

// Sends the same control to each position a name stands for. "Stage" is position 0 on buses 1 and
// 3, so it makes two requests, while "Stage 1" has a negative second bus and makes one.
void RequestModuleControl(DM_SharedConsole& inConsole, const SE_ModuleAddress& inAddress,
                          EModuleControl inControl)
{
    DM_DeviceRequest(inConsole, inAddress.mBus, inAddress.mModule).RequestSetValue(inControl);
    if (inAddress.mSecondBus >= 0)
        DM_DeviceRequest(inConsole, inAddress.mSecondBus, inAddress.mModule)
            .RequestSetValue(inControl);
}

// A command that sends its request on its first call and finishes on the first call at least
// 40 ms later; a reset before a run sends it again.
class SE_ModuleRequestCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // Returning false asks to be called again, and returning true ends the command, so the wait
    // never blocks the thread. A request sent at 1000 ms sets the deadline to 1040: a call at 1039
    // returns false, one at 1040 returns true.
    bool Execute() override
    {
        if (mDeadline == 0)
        {
            // A refused request leaves the deadline at zero, so a bad name costs no wait and the
            // next run starts afresh.
            if (!Request())
                return true;
            mDeadline = Cmn_Time::GetInMilliseconds() + cModuleRequestHold;
            return false;
        }
        if (Cmn_Time::GetInMilliseconds() < mDeadline)
            return false;
        // Without this, a second run of the same command object would find the old deadline
        // already past and finish without sending its request.
        mDeadline = 0;
        return true;
    }
    void Reset() override { mDeadline = 0; }

protected:
    // Sends the request; false when the command ends at once without one.
    virtual bool Request() = 0;

private:
    // Milliseconds on the Cmn_Time clock. Zero means that no request is being held, which is how
    // Execute tells its first call from the later ones.
    uint64_t mDeadline = 0;
};

// Requests the value on every module position of the bus (N1, 1 to 4) and module (N2, 0 to 9)
// given, every bus or module when one is missing; positions off the network are skipped.
void SE_SetModuleControl(const char* inBusWord, const char* inModuleWord, EModuleControl inControl)
{
    // A null word means that the script left the argument out, and -1 then stands for every bus. A
    // given bus drops by one to count from 0, so 3 becomes bus 2.
    const int32_t bus = inBusWord ? gSE_ScriptEngine.EvalInteger(inBusWord) - 1 : -1;
    // Unlike the bus, the module number already counts from 0 in scripts and is passed on
    // unchanged.
    const int32_t module = inModuleWord ? gSE_ScriptEngine.EvalInteger(inModuleWord) : -1;
    if (DM_SharedConsole* console = SE_GetConsole())
        DM_RequestDeviceControls(*console, bus, module, inControl);
}

// The control is a template argument, so both reset commands share one body and differ only in the
// value they request.
template <EModuleControl tControl> class SE_ModuleResetCommand : public SE_ModuleRequestCommand
{
public:
    using SE_ModuleRequestCommand::SE_ModuleRequestCommand;

protected:
    bool Request() override
    {
        // The words go on unevaluated, so that one left out arrives as null and can be told from a
        // number. The result is true in any case, so the 40 ms hold follows even when there was no
        // console to ask.
        SE_SetModuleControl(Word(1), Word(2), tControl);
        return true;
    }
};
using SE_CommandCSReset = SE_ModuleResetCommand<eModuleControl_Reset>;
using SE_CommandCSResetToBootSector = SE_ModuleResetCommand<eModuleControl_ResetToBootSector>;

// Takes no word, one or two. "CSReset" alone addresses every module on every bus, "CSReset 2"
// every module on Stage Main, and "CSReset 2 0" just position 0 there.
SE_CommandRegistration sCSReset(
    "CSReset", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandCSReset, 0, 2, cSE_Number, cSE_Number>,
    []
    {
        SE_WriteHelpLine("CSReset [N1 [N2]]", "Reset the CAN module N2 on the CAN bus N1.");
        SE_WriteHelpLine("", cBusHelp);
    },
    nullptr);
// Takes the same words as CSReset, with the same meaning when they are left out.
SE_CommandRegistration sCSResetToBootSector(
    "CSResetToBootSector", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandCSResetToBootSector, 0, 2, cSE_Number, cSE_Number>,
    []
    {
        SE_WriteHelpLine("CSResetToBootSector [N1 [N2]]",
                         "Reset the CAN module N2 on the CAN bus N1 "
                         "and use only Boot Sector firmware.");
        SE_WriteHelpLine("", cBusHelp);
    },
    nullptr);

// Downloads take one of two routes. Without S3 the firmware type becomes a control value, as for a
// reset; with S3 the type and file name travel as text, because a control value has no room for a
// name. Both routes reach each side of a two-sided name and are followed by the base class's hold.
class SE_CommandCSDownload : public SE_ModuleRequestCommand
{
public:
    using SE_ModuleRequestCommand::SE_ModuleRequestCommand;
    static void Help()
    {
        SE_WriteHelpLine(
            "CSDownload S1 S2 [S3]",
            "Download the S1 firmware type for module S2.  S3 allows you to specify a "
            "non-standard firmware filename (file must be in .\\FirmwareEXE relative to "
            "Mixcore.exe).");
        SE_WriteHelpLine("", "S1 can be: \"Boot\", \"Main\", or \"Fader\".");
        SE_WriteHelpLine("", (Cmn_String("S2 can be: ") + cModuleList).c_str());
    }
    static SE_CommandRegistration sRegistration;

protected:
    bool Request() override
    {
        const Cmn_String type = Text(1);
        SE_ModuleAddress address;
        // The module name is checked before the firmware type, so when both are wrong only the
        // module is reported. The parser has already written its warning, so nothing is added
        // here.
        if (!SE_ParseModuleName(Text(2), address))
            return false;
        EModuleControl control;
        if (type.Equal("boot", false))
            control = eModuleControl_DownloadBootFirmware;
        else if (type.Equal("main", false))
            control = eModuleControl_DownloadMainFirmware;
        else if (type.Equal("fader", false))
            control = eModuleControl_DownloadFaderFirmware;
        else
        {
            gSE_ScriptEngine.ScriptError("The parameter \"%s\" isn't valid.\n", Word(1));
            return false;
        }
        // The console is looked up after both checks, so wrong words are reported even when there
        // is none. In that case nothing is sent, but the hold still applies.
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        if (!HasWord(3))
        {
            RequestModuleControl(*console, address, control);
            return true;
        }
        // A firmware file of the script's choosing goes as a message the surface program reads.
        const Cmn_String message = Cmn_String("CSDownload\r") + type + "\r" + Text(3);
        // The parts are divided by carriage returns: the command word, the type as the script
        // spelled it, then the file name. The module isn't named in the text; it is known only
        // from the device whose request carries the message.
        DM_DeviceRequest(*console, address.mBus, address.mModule)
            .SendTextMessage(message, kClientMask_ControlSurface);
        if (address.mSecondBus >= 0)
            DM_DeviceRequest(*console, address.mSecondBus, address.mModule)
                .SendTextMessage(message, kClientMask_ControlSurface);
        return true;
    }
};
SE_CommandRegistration SE_CommandCSDownload::sRegistration(
    "CSDownload", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandCSDownload, 2, 3, cSE_String, cSE_String, cSE_String>,
    &SE_CommandCSDownload::Help, nullptr);

// Any other test name switches the tests off.
class SE_CommandCSTest : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        int32_t test = 0;
        if (name.Equal("CANTest1", false))
            test = 1;
        else if (name.Equal("CANTest2", false))
            test = 2;
        // The number is cast straight to the enumeration, so 0, 1 and 2 must stay its values for
        // no test, CANTest1 and CANTest2. A missing console raises an assertion here, where the
        // other commands pass over it silently.
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mDiagnosticType.RequestSetValue(static_cast<EDiagnosticType>(test));
        else
            Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("CSTest S",
                         "Activate/deactivate CS tests. S can be \"None\", \"CANTest1\", "
                         "or \"CANTest2\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_CommandCSTest::sRegistration("CSTest", cSE_SurfaceCategory,
                                    &SE_CreateWordsCommand<SE_CommandCSTest, 1, 1, cSE_String>,
                                    &SE_CommandCSTest::Help, nullptr);

class SE_CommandCSMonitorChanges : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const bool start = Flag(1);
        // One count serves as both switch and tally: true sets it to 0 and false to -10. Repeating
        // the command with true therefore sets the count back to 0.
        if (DM_SharedConsole* console = SE_GetConsole())
            DM_SurfaceChangeCount(*console).RequestSetValue(start ? 0 : -10);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("CSMonitorChanges B",
                         "Start (true) or stop (false) detection of any change for any module.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandCSMonitorChanges::sRegistration(
    "CSMonitorChanges", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandCSMonitorChanges, 1, 1, cSE_Number>,
    &SE_CommandCSMonitorChanges::Help, nullptr);

// Waits without a time-out: a name of both stage sides is up once either side is.
class SE_CommandWaitForModule : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        SE_ModuleAddress address;
        // An unknown name or a missing console ends the command at once. Returning false here
        // would hold the script for good, as there is no time-out, and would repeat the parser's
        // warning on each call.
        if (!console || !SE_ParseModuleName(Text(1), address))
            return true;
        // The status is read afresh on each call until it holds. "ZK 3" is position 4 on buses 1
        // and 3, so the wait ends as soon as one of those two is up.
        return IsModuleUp(*console, address.mBus, address.mModule) ||
               (address.mSecondBus >= 0 &&
                IsModuleUp(*console, address.mSecondBus, address.mModule));
    }
    static void Help()
    {
        SE_WriteHelpLine("WaitForModule S",
                         "Wait for the module(s) named S is ready. Valid names are:");
        SE_WriteHelpLine("", cModuleList);
        SE_WriteHelpLine("",
                         "Using \"Stage\", \"ZKRack\", or any ZK waits for that module to appear "
                         "on either side 1 or side 2.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandWaitForModule::sRegistration(
    "WaitForModule", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandWaitForModule, 1, 1, cSE_String>,
    &SE_CommandWaitForModule::Help, nullptr);

// A name of both stage sides is present only when both sides are.
class SE_CommandIsModulePresent : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        SE_ModuleAddress address;
        // On this path the script's variable isn't written, so a script can't take its value as an
        // answer after a misspelt name.
        if (!console || !SE_ParseModuleName(Text(1), address))
            return true;
        // A negative second bus means a name with a single position, which the first bus alone
        // decides. With "Stage" up on bus 1 only, this gives false although WaitForModule "Stage"
        // would already have finished.
        const bool present =
            IsModuleUp(*console, address.mBus, address.mModule) &&
            (address.mSecondBus < 0 || IsModuleUp(*console, address.mSecondBus, address.mModule));
        Result(2).SetBool(present);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("IsModulePresent S V",
                         "Tell in V if the module(s) S is(are) currently detected.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsModulePresent::sRegistration(
    "IsModulePresent", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandIsModulePresent, 2, 2, cSE_String, cSE_Variable>,
    &SE_CommandIsModulePresent::Help, nullptr);

// Reads the card's type from the console's stage card property and turns it into a name. A rack or
// card number out of range gives a warning and leaves the result variable unwritten; the script
// goes on.
class SE_CommandGetStageCardName : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t rack = Integer(1);
        const int32_t card = Integer(2);
        // Both range checks must stay ahead of the lookup, which indexes two arrays with these
        // numbers and checks nothing itself.
        if (rack != 1 && rack != 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid stage number: %d\n", rack);
            return true;
        }
        if (card < 1 || card > cStageCardCount)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid card number: %d\n", card);
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
        {
            // Scripts count from 1 and the arrays from 0: rack 2, card 12 reads entry 11 of the
            // second rack.
            const int32_t type = console->mStageCards[rack - 1].GetValue().mCards[card - 1];
            Result(3).SetText(DM_StageIOCardTypeName(type, false));
        }
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetStageCardName N1 N1 V",
                         "Get in V the name of the card N2 in stage rack N1.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStageCardName::sRegistration(
    "GetStageCardName", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetStageCardName, 3, 3, cSE_Number, cSE_Number, cSE_Variable>,
    &SE_CommandGetStageCardName::Help, nullptr);

// Only the stand-alone editor changes its rack type; on the console the hardware says.
class SE_CommandSetMainRackType : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Parsed before the stand-alone check, so a wrong name is warned about on a real console
        // too, where a right one has no effect.
        const int32_t type = SE_ParseMainRackType(Text(1));
        DM_SharedConsole* console = SE_GetConsole();
        if (type < 0 || !console || !LS_Startel::IsStandAlone())
            return true;
        // The property holds the whole hardware environment, so a copy is changed and requested as
        // a unit. Building a new one instead would lose its other settings.
        CME_HWEnvironment environment = console->mCurrentHWEnvironment.GetValue();
        // Asking for the type already set makes no request, so nothing that follows the property
        // is stirred.
        if (environment.mMainRackType == type)
            return true;
        environment.SetMainRackType(type);
        console->mCurrentHWEnvironment.RequestSetValue(environment);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetMainRackType S", "Set main rack type to S.");
        SE_WriteHelpLine("", "S is \"FOH Rack\", \"Mix Rack\" or \"TN48\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetMainRackType::sRegistration(
    "SetMainRackType", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetMainRackType, 1, 1, cSE_String>,
    &SE_CommandSetMainRackType::Help, "SetMainRackType \"TN48\"     // TN48 Main Rack type.");

class SE_CommandSetConsoleType : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t kind = SE_ParseConsoleKind(Text(1));
        // Zero is the parser's mark for an unknown name, which it has already warned about.
        if (kind == 0)
            return true;
        // A count left out is zero, so "SetConsoleType" with only a name asks for no sidecars.
        const int32_t left = HasWord(2) ? Integer(2) : 0;
        const int32_t right = HasWord(3) ? Integer(3) : 0;
        // At most three sidecars in total, on either side: 2 and 1 pass, 2 and 2 are refused. The
        // sum alone wouldn't do, since -1 and 3 add up to 2.
        if (left < 0 || left > 3 || right < 0 || right > 3 || left + right > 3)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid number of sidecars: %d/%d.\n", left, right);
            return true;
        }
        DM_SharedConsole* console = SE_GetConsole();
        // On a real console the words are still checked, but no command is sent. For "Kestro" 2 1
        // the arguments are 1, 2, 1.
        if (console && LS_Startel::IsStandAlone())
            console->mCommanders[0].RequestSetValue(
                DM_Command{cSwitchSurfaceDomain, cSwitchSurfaceCommand, {kind, left, right}});
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetConsoleType S [N1 N2]",
                         "Set the console type to S, with N1 sidecars left, N2 right.");
        SE_WriteHelpLine("", "S is \"Kestro\", \"Sarvel\" or \"TN48\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetConsoleType::sRegistration(
    "SetConsoleType", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandSetConsoleType, 1, 3, cSE_String, cSE_Number, cSE_Number>,
    &SE_CommandSetConsoleType::Help,
    "SetConsoleType \"Kestro\" 0 1 // Kestro main + 1 sidecar to the right.<br>SetConsoleType "
    "\"Kestro\" 2 1 // Kestro main + 2 sidecars left, 1 sidecar right.<br>SetConsoleType "
    "\"Sarvel\" // Sarvel control surface (no sidecar).SetConsoleType \"TN48\" // TN48 control "
    "surface.");

// Its argument is checked as a variable: its text names the result.
class SE_CommandGetConsoleType : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // The kind of surface is kept in the same property as the fader counts. The name given
        // back is the main one for that kind, so a surface set as "Pellin" reads "Kestro", and a
        // number outside 1 to 3 reads "Undefined".
        if (DM_SharedConsole* console = SE_GetConsole())
            Result(1).SetText(
                SE_GetConsoleKindName(console->mNumberFadersInBank.GetValue().mSurfaceKind));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetConsoleType S",
                         "Return in S the name of the current control surface.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetConsoleType::sRegistration(
    "GetConsoleType", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetConsoleType, 1, 1, cSE_Variable>,
    &SE_CommandGetConsoleType::Help, nullptr);

// The stand-alone editor has no sidecars to count: the result is the empty text.
class SE_CommandGetNumberActiveSideCars : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        // Without a console the variable keeps its old value, unlike in the stand-alone editor,
        // where it is overwritten.
        if (!console)
            return true;
        if (LS_Startel::IsStandAlone())
            Result(1).SetText("");
        else
            Result(1).SetNumber(console->mNumberFadersInBank.GetValue().mNumberActiveSidecars);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetNumberActiveSideCars V",
                         "Return in V the number of active sidecars in the system.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetNumberActiveSideCars::sRegistration(
    "GetNumberActiveSideCars", cSE_SurfaceCategory,
    &SE_CreateWordsCommand<SE_CommandGetNumberActiveSideCars, 1, 1, cSE_Variable>,
    &SE_CommandGetNumberActiveSideCars::Help, nullptr);
} // namespace
