/*
 * Turns command texts from the data model into page changes, selections and calls on the shell.
 * OnText parses a text into a record, and Execute switches on its first number and hands the next
 * one or two to a helper, the shell or the page on screen. The helpers for the targeted strip do
 * nothing when the target is not an audio strip. The targeted-insert command can take a second
 * round: it requests a page, then sends a {5, section} record that comes back through OnText.
 */
#include "GUI/Client/GUI_GUICommands.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"

namespace
{
// The first number of a record, matched in Execute. Scripts and other clients send plain numbers,
// so changing a value here breaks its senders.
enum EGUICommand : int32_t
{
    eGUICommand_RevealInPatchBay = 0,
    eGUICommand_ShowTab = 1,
    eGUICommand_InputsOrOutputs = 2,
    eGUICommand_GraphicEQOrMixerTab = 3,
    eGUICommand_TargetedInsert = 4,
    eGUICommand_RevealSection = 5,
    eGUICommand_CloseFilingWindow = 6,
    eGUICommand_ScrollFilingWindow = 7,
    eGUICommand_TargetedPage = 8,
    eGUICommand_CommandHandler = 9,
    eGUICommand_RevealInOptions = 10,
};

enum EGUIPageNumber : int32_t
{
    eGUIPageNumber_Inputs = 0,
    eGUIPageNumber_Outputs = 1,
    eGUIPageNumber_Routing = 4,
    eGUIPageNumber_PlugIns = 5,
    eGUIPageNumber_Options = 6,
};

// The ranges of the commands' arguments, named as their reports name them.
enum EGUIRevealInPatchBayCommand : int32_t
{
    eGUIRevealInPatchBayCommand_FirstChoice = 0,
    eGUIRevealInPatchBayCommand_LastChoice = 3,
};
enum ETargetType : int32_t
{
    eTargetType_Input = 0,
    eTargetType_Output = 1,
    eTargetType_CS = 2,
};
// The last accessed insert: 0 the rack position feeding an input strip, 1 to 4 the inserts.
enum EInsertSlotChoice : int32_t
{
    eInsertSlot_First = 0,
    eInsertSlot_Last = 4,
};
enum EGUIRevealInOptionsCommand : int32_t
{
    eGUIRevealInOptionsCommand_FirstChoice = 0,
    eGUIRevealInOptionsCommand_LastChoice = 9,
};
// The records the GUI sends itself on the GUI command property: {5, section}.
constexpr int32_t cRevealSectionDomain = eGUICommand_RevealSection;
constexpr int32_t cFirstRackSlot = 1;
constexpr int32_t cLastRackSlot = 100;
// The filing window scrolls by a line up (1) or down.
constexpr int32_t cScrollLineUp = 3;
constexpr int32_t cScrollLineDown = 2;

void RequestPage(int32_t inPage)
{
    GUI_Shell::Get().RequestActivePage(inPage);
}

// Goes out as a request and not as a call on the page. The reveal runs when the record comes back,
// on whichever page is then on screen.
void SendToGUI(DM_SharedConsole& inConsole, int32_t inSection)
{
    DM_GUICommander(inConsole).RequestValue(DM_Command{cRevealSectionDomain, inSection, {}});
}

// The page request goes out before the checks, so a bad tab or target is reported with the Routing
// page already requested. {0, 3, 1} reveals tab 3 for the output target.
void RevealInPatchBay(int32_t inTab, int32_t inTarget)
{
    RequestPage(eGUIPageNumber_Routing);
    if (GUI_Shell::Get().GetPage(eGUIPageNumber_Routing) == nullptr)
        return;
    const int32_t tabType = inTab;
    const int32_t targetType = inTarget;
    if (!(tabType >= eGUIRevealInPatchBayCommand_FirstChoice &&
          tabType <= eGUIRevealInPatchBayCommand_LastChoice))
    {
        Cmn_Assert::FailedVerify("tabType >= eGUIRevealInPatchBayCommand_FirstChoice && tabType "
                                 "<= eGUIRevealInPatchBayCommand_LastChoice",
                                 __FILE__, __LINE__);
        return;
    }
    if (!(targetType == eTargetType_Input || targetType == eTargetType_Output ||
          targetType == eTargetType_CS))
    {
        Cmn_Assert::FailedVerify("targetType == eTargetType_Input || targetType == "
                                 "eTargetType_Output || targetType == eTargetType_CS",
                                 __FILE__, __LINE__);
        return;
    }
    GUI_Shell::Get().RevealInPatchBay(tabType, targetType);
}

// 2 is the Outputs page; 0 and 1 are sections of the Inputs page and need the section call as
// well. Any other number does nothing.
void ShowInputsOrOutputs(int32_t inSection)
{
    if (inSection == 2)
        RequestPage(eGUIPageNumber_Outputs);
    else if (inSection == 0 || inSection == 1)
    {
        RequestPage(eGUIPageNumber_Inputs);
        GUI_Shell::Get().ShowInputsSection(inSection);
    }
}

// The strip the console targets, when it is an audio strip.
DM_AudioStrip* TargetedAudioStrip(DM_SharedConsole& inConsole)
{
    // GetAudioStrip is asked for audio strip types alone; any other target gives null, which both
    // callers take as nothing to do.
    const DM_StripType strip = inConsole.GetTargetedStrip();
    return strip.IsAnAudio() ? inConsole.mStrips.GetAudioStrip(strip) : nullptr;
}

// 0 goes by the insert last accessed, 1 to 3 apply to inputs and 4 to outputs. A mismatch, such as
// 4 with an input strip targeted, does nothing, not even a page change.
void ShowTargetedInsert(DM_SharedConsole& inConsole, int32_t inWhat)
{
    DM_AudioStrip* strip = TargetedAudioStrip(inConsole);
    if (strip == nullptr)
        return;
    const bool input = strip->GetStripType().IsAnInput();
    if (inWhat == 0)
    {
        const int32_t lastAccessedInsert =
            static_cast<int32_t>(inConsole.GetImageValue(strip->mSWInsertLastAccessed));
        if (!(lastAccessedInsert >= eInsertSlot_First && lastAccessedInsert <= eInsertSlot_Last))
        {
            Cmn_Assert::FailedVerify(
                "lastAccessedInsert >= eInsertSlot_First && lastAccessedInsert <= eInsertSlot_Last",
                __FILE__, __LINE__);
            return;
        }
        RequestPage(eGUIPageNumber_PlugIns);
        // The Plug-ins page is requested whatever the position. At rack position 17, slot 17 is
        // selected and section 0 revealed; position 0 is below the first slot, so the page request
        // is all that happens.
        const int32_t rackSlot = strip->GetSWInsertRackPos(lastAccessedInsert);
        if (rackSlot >= cFirstRackSlot && rackSlot <= cLastRackSlot)
        {
            inConsole.mSelectedRackSlot.RequestValue(rackSlot);
            SendToGUI(inConsole, 0);
        }
    }
    else if (inWhat >= 1 && inWhat <= 3 && input)
    {
        RequestPage(eGUIPageNumber_Inputs);
        SendToGUI(inConsole, inWhat);
    }
    else if (inWhat == 4 && !input)
    {
        RequestPage(eGUIPageNumber_Outputs);
        SendToGUI(inConsole, 4);
    }
}

// Without a targeted audio strip nothing happens, even for choice 2, whose slot comes from the
// record. Choices 0 and 1 act for a mic/line input alone. {8, 2, 17} selects slot 17, requests the
// Plug-ins page and asks for the plug-in window.
void ShowTargetedPage(DM_SharedConsole& inConsole, int32_t inWhat, int32_t inRackSlot)
{
    DM_AudioStrip* strip = TargetedAudioStrip(inConsole);
    if (strip == nullptr)
        return;
    if (inWhat == 0 || inWhat == 1)
    {
        if (strip->GetStripType().GetType() == eStripType_Input_MicLine)
            RequestPage(eGUIPageNumber_Inputs);
    }
    else if (inWhat == 2 && inRackSlot >= cFirstRackSlot && inRackSlot <= cLastRackSlot)
    {
        inConsole.mSelectedRackSlot.RequestValue(inRackSlot);
        RequestPage(eGUIPageNumber_PlugIns);
        DM_RackPlugInWindowIsShowing(inConsole).RequestValue(true);
    }
}

// Same order as RevealInPatchBay: request the page, see that it exists, then check the range. Pane
// 9 is the last to pass; 10 is reported and no pane is selected.
void RevealInOptions(int32_t inPane)
{
    RequestPage(eGUIPageNumber_Options);
    if (GUI_Shell::Get().GetPage(eGUIPageNumber_Options) == nullptr)
        return;
    const int32_t tabType = inPane;
    if (!(tabType >= eGUIRevealInOptionsCommand_FirstChoice &&
          tabType <= eGUIRevealInOptionsCommand_LastChoice))
    {
        Cmn_Assert::FailedVerify("tabType >= eGUIRevealInOptionsCommand_FirstChoice && tabType <= "
                                 "eGUIRevealInOptionsCommand_LastChoice",
                                 __FILE__, __LINE__);
        return;
    }
    GUI_Shell::Get().SelectOptionsTab(tabType);
}
} // namespace

void GUI_CommandMessageWatcher::OnText(const Cmn_String& inText)
{
    DM_Command cmd;
    Cmn_String arg;
    // A text that does not parse is reported and dropped here, so a partly filled record does not
    // reach Execute.
    if (!DM_Commander::ConvertFromString(inText, cmd, arg))
    {
        Cmn_Assert::FailedVerify("DM_Commander::ConvertFromString(inMessage, cmd, arg)", __FILE__,
                                 __LINE__);
        return;
    }
    Execute(cmd, arg);
}

// Takes mDomain as the command, mCommand as its first number and mArguments[0] as its second;
// later arguments are not read. Without a console every command is dropped, including those that
// touch the shell alone.
void GUI_CommandMessageWatcher::Execute(const DM_Command& inCommand, const Cmn_String& inArgument)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    GUI_Shell& shell = GUI_Shell::Get();
    const int32_t first = inCommand.mCommand;
    const int32_t second = inCommand.mArguments[0];
    switch (inCommand.mDomain)
    {
    case eGUICommand_RevealInPatchBay:
        RevealInPatchBay(first, second);
        break;
    // Commands 1 to 3 use the second number and ignore the first: {1, 0, 4} shows tab 4.
    case eGUICommand_ShowTab:
        if (CGUIPage* page = shell.GetPageOnScreen())
            page->ShowTab(second);
        break;
    case eGUICommand_InputsOrOutputs:
        ShowInputsOrOutputs(second);
        break;
    case eGUICommand_GraphicEQOrMixerTab:
        if (gGUIMixcore != nullptr)
            gGUIMixcore->mGraphicEQOrMixerTab.Set(second);
        break;
    case eGUICommand_TargetedInsert:
        ShowTargetedInsert(*console, first);
        break;
    case eGUICommand_RevealSection:
        if (CGUIPage* page = shell.GetPageOnScreen())
            page->OnRevealSection(first);
        break;
    case eGUICommand_CloseFilingWindow:
        // 0 reaches the shell as true; 1 and any other number as false.
        if (shell.GetPageOnScreen() != nullptr)
            shell.CloseFilingWindow(first == 0);
        break;
    case eGUICommand_ScrollFilingWindow:
        // 1 scrolls up and any other number down, so {7, 0} scrolls down. The check keeps the
        // wheel from being dispatched with no filing window to take it.
        if (shell.IsFilingWindowVisible())
            GUI_KeyHandler::DispatchWheel(first == 1 ? cScrollLineUp : cScrollLineDown, false,
                                          false);
        break;
    case eGUICommand_TargetedPage:
        ShowTargetedPage(*console, first, second);
        break;
    case eGUICommand_CommandHandler:
    {
        // The handler gets {9, first number}, the second number and the text that came before the
        // record; no other command uses that text.
        const int32_t record[2] = {inCommand.mDomain, inCommand.mCommand};
        shell.RunCommandHandler(record, second, inArgument);
        break;
    }
    case eGUICommand_RevealInOptions:
        RevealInOptions(first);
        break;
    default:
        break;
    }
}
