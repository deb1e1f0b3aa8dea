// The snapshot system's modes (edit, propagate, preview, disabled) and recall safe: the commands
// that switch and query them, and the stack operations that give the same answers inside
// expressions. Refused mode changes are silent: a script tests the mode afterwards.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

namespace
{
// The action a mode word chooses by its first three letters; a text that matches none is read as
// a number, which chooses by its place among the prefixes (any other number cancels).
int32_t ModeAction(const Cmn_String& inText, const char* inWord,
                   std::initializer_list<const char*> inPrefixes)
{
    // Counts along with the prefixes, so the place of a prefix in the caller's list is its action.
    // Reordering a list means changing the case labels of the caller's switch as well.
    int32_t action = 1;
    for (const char* prefix : inPrefixes)
    {
        // The first match wins and the rest of the text is not looked at: "rel", "relative" and
        // "release" all choose the third action of EditMode.
        if (inText.BeginsWith(prefix, false))
            return action;
        ++action;
    }
    // Evaluates the word as written and not the text made from it. This is reached only when no
    // prefix fits, so a mode word takes precedence over a number.
    const int32_t number = gSE_ScriptEngine.EvalInteger(inWord);
    // After the loop, action is one more than the number of prefixes. With the three of EditMode
    // it is 4, so 1 to 3 are taken as they are, while 4, 0 and -1 become 0 and end in the default
    // branch.
    return number >= 1 && number < action ? number : 0;
}

// The condition shared by EditMode and PropagateMode: a snapshot must be current, and the system
// must not be disabled. As both test it before they read their word, cancelling is subject to it
// too.
bool HasEditableCurrent(const DM_SharedConsole& inConsole)
{
    return inConsole.mCurrentSnapshot.GetValue().mValue > 0 &&
           !inConsole.mSnapshotSystemIsDisabled.GetValue();
}

// Enters or cancels edit mode through its property, but applies the edits through a command
// record. Edit and propagate mode exclude each other: each command tests the other's property
// first and does nothing while that one is active.
class SE_EditMode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        // The null test must come first, since the other two conditions read properties of the
        // console.
        if (!console || console->mPropagateModeActive.GetValue() || !HasEditableCurrent(*console))
            return true;
        const int32_t action = ModeAction(Text(1), Word(1), {"beg", "abs", "rel"});
        switch (action)
        {
        case 1:
            console->mSnapshotEditModeActive.RequestSetValue(true);
            break;
        case 2: // absolute
        case 3: // relative
            // Maps the action to the argument of the record: 2, absolute, gives 0 and 3, relative,
            // gives 1. The mode property is not touched on this path, only by beginning and
            // cancelling.
            SE_SendSnapshotRecord(*console, eSE_SnapshotRecord_ApplyEdits, action - 2);
            break;
        default:
            console->mSnapshotEditModeActive.RequestSetValue(false);
        }
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("EditMode S", "S is either \"begin\", \"Abs\", \"Rel\" or \"Cancel\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_EditMode::sRegistration("EditMode", cSE_SnapshotCategory,
                               &SE_CreateWordsCommand<SE_EditMode, 1, 1, cSE_String>,
                               &SE_EditMode::Help, nullptr);

// The counterpart of EditMode with two words instead of three. Beginning and cancelling set the
// property, while ending sends the record that propagates.
class SE_PropagateMode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console || console->mSnapshotEditModeActive.GetValue() ||
            !HasEditableCurrent(*console))
            return true;
        // The list holds two prefixes, so only the numbers 1 and 2 are accepted. 3, which means
        // relative in EditMode, cancels here.
        switch (ModeAction(Text(1), Word(1), {"beg", "end"}))
        {
        case 1:
            console->mPropagateModeActive.RequestSetValue(true);
            break;
        case 2:
            SE_SendSnapshotRecord(*console, eSE_SnapshotRecord_Propagate);
            break;
        default:
            console->mPropagateModeActive.RequestSetValue(false);
        }
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("PropagateMode S", "S is \"Begin\", \"End\", or \"Cancel\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_PropagateMode::sRegistration("PropagateMode", cSE_SnapshotCategory,
                                    &SE_CreateWordsCommand<SE_PropagateMode, 1, 1, cSE_String>,
                                    &SE_PropagateMode::Help, nullptr);

// Switches preview without looking at the other modes or at the current snapshot, unlike EditMode
// and PropagateMode. InPreviewMode below reads the result from DM_PropertyBase and not from this
// property.
class SE_PreviewMode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Never preview mode 1: that is the console's own, while it shows the online values.
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mPreviewMode.RequestSetValue(Flag(1) ? ePreviewMode_Preview
                                                          : ePreviewMode_Off);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("PreviewMode B", "Enter Preview mode if B is true, exit otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_PreviewMode::sRegistration("PreviewMode", cSE_SnapshotCategory,
                                  &SE_CreateWordsCommand<SE_PreviewMode, 1, 1, cSE_Number>,
                                  &SE_PreviewMode::Help, nullptr);

// While the property is set, HasEditableCurrent is false, so EditMode and PropagateMode do
// nothing. An edit or propagate mode that is already active is not ended here; to cancel it by
// command, a script has to do so before disabling.
class SE_DisableSnapshotSystem : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mSnapshotSystemIsDisabled.RequestSetValue(Flag(1));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("DisableSnapshotSystem B", "Disable if B is true, exit otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_DisableSnapshotSystem::sRegistration(
    "DisableSnapshotSystem", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_DisableSnapshotSystem, 1, 1, cSE_Number>,
    &SE_DisableSnapshotSystem::Help, nullptr);

// The states that the queries and the operations read; false without a console.
bool InEditMode(const DM_SharedConsole& inConsole)
{
    // The state functions all share one signature, because they are passed as template arguments
    // to ReadState and through it to the queries and the operations.
    return inConsole.mSnapshotEditModeActive.GetValue();
}
bool InPropagateMode(const DM_SharedConsole& inConsole)
{
    return inConsole.mPropagateModeActive.GetValue();
}
bool InPreviewMode(const DM_SharedConsole&)
{
    // The mode is held statically in DM_PropertyBase, so the console is not needed; the unnamed
    // parameter only keeps the common signature. Anything other than off counts, not just
    // ePreviewMode_Preview.
    return DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off;
}
bool SnapshotsDisabled(const DM_SharedConsole& inConsole)
{
    return inConsole.mSnapshotSystemIsDisabled.GetValue();
}
// The switch is set when recall safe is off.
bool RecallSafeOn(const DM_SharedConsole& inConsole)
{
    // With the property true the answer is false. The inversion is kept in this one place, so the
    // query and the operation both receive the plain meaning.
    return !inConsole.mRecallSafeOn.GetValue();
}

// The one place where the console is fetched and tested for the states. As the null test comes
// before the state function, a missing console gives false for RecallSafeOn too, and its inversion
// cannot turn that into true.
template <bool (*tState)(const DM_SharedConsole&)> bool ReadState()
{
    const DM_SharedConsole* console = SE_GetConsole();
    return console && tState(*console);
}

// One command class for all the queries: the state function is a template parameter, so a new
// query needs only a state function, a help function and an entry in the table.
template <bool (*tState)(const DM_SharedConsole&)> class SE_ModeQuery : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        Result(1).SetBool(ReadState<tState>());
        return true;
    }
};

// Fixes the word pattern of a query, one variable, so that the table has to name only the state
// function.
template <bool (*tState)(const DM_SharedConsole&)>
SE_Command* CreateQuery(const SE_Parameters& inWords)
{
    return SE_CreateWordsCommand<SE_ModeQuery<tState>, 1, 1, cSE_Variable>(inWords);
}

// The help texts of the queries stand outside the class, since SE_ModeQuery is shared and has no
// text of its own.
void HelpIsInEditMode()
{
    SE_WriteHelpLine("IsInEditMode V", "Returns 1 if Edit mode is active, 0 otherwise.");
}
void HelpIsInPropagateMode()
{
    SE_WriteHelpLine("IsInPropagateMode V", "Returns 1 if Propagate mode is active, 0 otherwise.");
}
void HelpIsInPreviewMode()
{
    SE_WriteHelpLine("IsInPreviewMode V", "Returns 1 if Preview mode is active, 0 otherwise.");
}
void HelpIsSnapshotSystemDisabled()
{
    SE_WriteHelpLine("IsSnapshotSystemDisabled V",
                     "Returns 1 if the snapshot system is disabled, 0 otherwise.");
}
void HelpIsRecallSafeOn()
{
    SE_WriteHelpLine("IsRecallSafeOn V", "Returns 1 if Recall Safe is on, 0 otherwise.");
}

using SE_CommandIsInEditMode = SE_ModeQuery<&InEditMode>;
using SE_CommandIsInPropagateMode = SE_ModeQuery<&InPropagateMode>;
using SE_CommandIsInPreviewMode = SE_ModeQuery<&InPreviewMode>;
using SE_CommandIsSnapshotSystemDisabled = SE_ModeQuery<&SnapshotsDisabled>;
using SE_CommandIsRecallSafeOn = SE_ModeQuery<&RecallSafeOn>;

// Each entry must name the factory and the help of the same state; the compiler cannot notice a
// mix-up, because all factories have one type and all help functions another.
const SE_CommandRegistration cQueryRegistrations[] = {
    {"IsInEditMode", cSE_SnapshotCategory, &CreateQuery<&InEditMode>, &HelpIsInEditMode, nullptr},
    {"IsInPropagateMode", cSE_SnapshotCategory, &CreateQuery<&InPropagateMode>,
     &HelpIsInPropagateMode, nullptr},
    {"IsInPreviewMode", cSE_SnapshotCategory, &CreateQuery<&InPreviewMode>, &HelpIsInPreviewMode,
     nullptr},
    {"IsSnapshotSystemDisabled", cSE_SnapshotCategory, &CreateQuery<&SnapshotsDisabled>,
     &HelpIsSnapshotSystemDisabled, nullptr},
    {"IsRecallSafeOn", cSE_SnapshotCategory, &CreateQuery<&RecallSafeOn>, &HelpIsRecallSafeOn,
     nullptr},
};

// The operations push 1 or 0, or a count; 0 without a console.
template <bool (*tState)(const DM_SharedConsole&)> void PushState()
{
    // Goes through the same ReadState as the commands, so an operation in an expression and the
    // query command give the same answer for the same state.
    gSE_ScriptEngine.PushNumber(ReadState<tState>() ? 1 : 0);
}
void PushSnapshotCount()
{
    // A missing console still pushes a number, so the operation leaves one value on the stack in
    // either case.
    const DM_SharedConsole* console = SE_GetConsole();
    gSE_ScriptEngine.PushNumber(console ? console->GetNumberSnapshots() : 0);
}
void PushCurrentSnapshot()
{
    // Reads the same property as GetCurrentSnapshot, so both give the same number, and 0 when no
    // snapshot is current.
    const DM_SharedConsole* console = SE_GetConsole();
    gSE_ScriptEngine.PushNumber(console ? console->mCurrentSnapshot.GetValue().mValue : 0);
}

// Operations take no variable, they push their result, and so they need neither word counts nor a
// factory. IsSnapshotSystemDisabled and IsRecallSafeOn carry the same names as their commands,
// while the three mode operations drop the leading Is.
const SE_OperationRegistration cSnapshotOperations[] = {
    {"SnapshotCount", cSE_SnapshotCategory, &PushSnapshotCount, "The number of snapshots."},
    {"CurrentSnapshot", cSE_SnapshotCategory, &PushCurrentSnapshot,
     "The number of the current snapshot."},
    {"InEditMode", cSE_SnapshotCategory, &PushState<&InEditMode>,
     "1 if Edit mode is active, 0 otherwise."},
    {"InPropagateMode", cSE_SnapshotCategory, &PushState<&InPropagateMode>,
     "1 if Propagate mode is active, 0 otherwise."},
    {"InPreviewMode", cSE_SnapshotCategory, &PushState<&InPreviewMode>,
     "1 if Preview mode is active, 0 otherwise."},
    {"IsSnapshotSystemDisabled", cSE_SnapshotCategory, &PushState<&SnapshotsDisabled>,
     "1 if the snapshot system is disabled, 0 otherwise."},
    {"IsRecallSafeOn", cSE_SnapshotCategory, &PushState<&RecallSafeOn>,
     "1 if Recall Safe is on, 0 otherwise."},
};
} // namespace
