/*
 * Builds the menus from which an event's trigger or action is chosen and holds the helpers that
 * rebuild such words with other settings. Each selectable item carries a complete 32-bit word,
 * written as decimal text for its answer; GUI_ParseEventWord turns the answer back into the word.
 * The two builder classes walk a fixed item order and hand every item to a MenuFiller, which sets
 * ticks and italics. Given a current word, they copy its settings into items of the same kind, so
 * the current item comes out as an equal word and is ticked. Submenus report a match upward, so
 * the path to it is ticked too.
 */
#include "GUI/Pages/Options/GUI_EventMenus.h"

#include "GUI/Pages/Options/GUI_EventSwitchPanel.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Events/DM_EventWordConsole.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
constexpr int32_t cUserSwitchFeature = 24;
constexpr int32_t cStripSeparatorEvery = 8;
constexpr int32_t cSnapshotSeparatorEvery = 10;
// Serves both as the size of a block and as the snapshot count from which blocks are used.
constexpr int32_t cSnapshotBlock = 50;
constexpr int32_t cFunctionSwitchCount = 8;
constexpr int32_t cMuteGroupCount = 8;
// These two values tell the Light and Flash items apart, since both are built with the same action
// type.
constexpr int32_t cLightBehaviour = 2;
constexpr int32_t cFlashBehaviour = 1;

Cmn_String Text(const std::string& inText)
{
    return Cmn_String(inText.c_str());
}

// The decimal text is the whole answer: GUI_ParseEventWord needs nothing but digits, so a prefix
// or a unit added here would make it refuse the choice.
Cmn_String Answer(uint32_t inWord)
{
    return Text(std::to_string(inWord));
}

// Adds items to one menu: the word as the answer, italic when the console cannot provide it,
// ticked when it is the current word; remembers whether it holds the current word.
class MenuFiller
{
public:
    // inTicks is false when there is no current word. inCurrent is then 0, and without the flag an
    // item whose word is 0 would be ticked.
    MenuFiller(GUI_PopupMenu& inMenu, uint32_t inCurrent, bool inTicks)
        : mMenu(inMenu), mCurrent(inCurrent), mTicks(inTicks)
    {
    }

    // Italics only mark the item; it is inserted as enabled and can still be chosen. The result
    // lets the fill of a submenu report whether it holds the current word.
    bool Add(GUI_PopupMenuHandle inAt, const Cmn_String& inText, uint32_t inWord, bool inItalic)
    {
        const bool current = mTicks && inWord == mCurrent;
        uint32_t style = inItalic ? GUI_PopupMenuItem::eStyle_Italic : 0;
        style |= current ? GUI_PopupMenuItem::eStyle_Checked : 0;
        mMenu.InsertItem(inAt, inText, Answer(inWord), true, style);
        return current;
    }
    // A submenu filled by inFill (which answers whether it holds the current word).
    bool AddSubMenu(GUI_PopupMenuHandle inAt, const Cmn_String& inText, bool inItalic,
                    const std::function<bool(GUI_PopupMenuHandle)>& inFill)
    {
        const GUI_PopupMenuHandle sub = mMenu.NewSubMenu();
        // The fill runs before the submenu is inserted, because the submenu's own tick depends on
        // what the fill finds. It has also returned before this method does, which is why callers
        // can pass lambdas that capture their locals by reference.
        const bool current = inFill(sub);
        uint32_t style = inItalic ? GUI_PopupMenuItem::eStyle_Italic : 0;
        style |= current ? GUI_PopupMenuItem::eStyle_Checked : 0;
        mMenu.InsertSubMenu(inAt, inText, sub, true, style);
        return current;
    }
    void Separator(GUI_PopupMenuHandle inAt) { mMenu.InsertSeparator(inAt); }
    GUI_PopupMenu& Menu() { return mMenu; }

private:
    GUI_PopupMenu& mMenu;
    uint32_t mCurrent;
    bool mTicks;
};

// One submenu per strip kind 1..8 that has strips; a kind larger than one grid group is split
// into one submenu per group. inItem gives a strip's word and whether it reads in italics.
void AddStripKinds(MenuFiller& inFiller, GUI_PopupMenuHandle inAt,
                   const std::function<uint32_t(DM_StripType, bool&)>& inItem)
{
    // Nothing is returned from here, so a caller that wants its outer submenu ticked has to notice
    // the current word inside inItem.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // Walks the kinds by number, so it relies on the values between these two ends being strip
    // kinds without gaps.
    for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_VCA; ++kind)
    {
        const EStripType type = static_cast<EStripType>(kind);
        const int32_t count = console->GetNumberStrips(type);
        if (count <= 0)
            continue;
        int32_t groups = 1;
        int32_t size = count;
        // The group count and group size come back in the last two arguments. If 48 strips gave 2
        // groups of 32, the titles would end in 1-32 and 33-48, the second group being cut at the
        // count. A size of 48 or more gives a single submenu with the bare name.
        GUI_Utilities::ComputeGridCells(count, groups, size);
        const bool split = count > size;
        groups = split ? groups : 1;
        size = split ? size : count;
        const std::string name = DM_StripType::GetTypeName(type, false).c_str();
        for (int32_t group = 0; group < groups; ++group)
        {
            const int32_t first = group * size;
            const int32_t last = std::min(count, first + size) - 1;
            const std::string title =
                split ? name + " " + std::to_string(first + 1) + "-" + std::to_string(last + 1)
                      : name;
            inFiller.AddSubMenu(
                inAt, Text(title), false,
                [&](GUI_PopupMenuHandle inSub)
                {
                    bool holds = false;
                    for (int32_t index = first; index <= last; ++index)
                    {
                        // Counted from the group's own first strip, so lines come before its 9th
                        // and 17th item whatever strip the group starts at, and never before the
                        // first item.
                        if (index != first && (index - first) % cStripSeparatorEvery == 0)
                            inFiller.Separator(inSub);
                        const DM_StripType strip(type, index);
                        bool italic = false;
                        // inItem sets italic as well as giving the word, so it has to run before
                        // the item is added.
                        const uint32_t word = inItem(strip, italic);
                        holds |= inFiller.Add(inSub, console->GetDisplayName(strip), word, italic);
                    }
                    return holds;
                });
        }
    }
}

// The snapshots 1..count: plain items below 50 snapshots, else blocks of 50 holding the
// snapshots that exist. inWord gives the word of a snapshot number.
bool AddSnapshots(MenuFiller& inFiller, GUI_PopupMenuHandle inAt,
                  const std::function<uint32_t(int32_t)>& inWord)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t count = console != nullptr ? console->GetNumberSnapshots() : 0;
    // Snapshot 7 is labelled "Snapshot 007" in the flat list and "007" in a block, followed by its
    // name if it has one. The zeros keep numbers up to 999 equally wide.
    const auto label = [](int32_t inNumber, bool inPrefix)
    {
        Cmn_String number;
        number.Printf("%s%.3d", inPrefix ? "Snapshot " : "", inNumber);
        Cmn_String name;
        if (DM_EventWordConsole::SnapshotName(inNumber, name))
            number += Cmn_String(" ") + name;
        return number;
    };
    bool holds = false;
    // 49 snapshots are listed flat, 50 make the single block "1 - 50", and 120 make "1 - 50", "51
    // - 100" and "101 - 120". Without a console the count is 0 and nothing is added.
    if (count < cSnapshotBlock)
    {
        for (int32_t number = 1; number <= count; ++number)
        {
            holds |= inFiller.Add(inAt, label(number, true), inWord(number), false);
            // Lists of up to 10 get no line, and no line follows the last item: 20 snapshots have
            // one after 10, and 25 have one after 10 and one after 20.
            if (count > cSnapshotSeparatorEvery && number % cSnapshotSeparatorEvery == 0 &&
                number < count)
                inFiller.Separator(inAt);
        }
        return holds;
    }
    for (int32_t first = 1; first <= count; first += cSnapshotBlock)
    {
        const int32_t last = std::min(count, first + cSnapshotBlock - 1);
        holds |= inFiller.AddSubMenu(
            inAt, Text(std::to_string(first) + " - " + std::to_string(last)), false,
            [&](GUI_PopupMenuHandle inSub)
            {
                bool inBlock = false;
                for (int32_t number = first; number <= last; ++number)
                {
                    Cmn_String name;
                    // A number for which no name is found is skipped in a block, while the flat
                    // list still shows it by its number.
                    if (DM_EventWordConsole::SnapshotName(number, name))
                        inBlock |= inFiller.Add(inSub, label(number, false), inWord(number), false);
                    // Lines go by the number and not by the items added, so they stay at the tens
                    // even when some numbers are skipped.
                    if (number % cSnapshotSeparatorEvery == 0 && number < last)
                        inFiller.Separator(inSub);
                }
                return inBlock;
            });
    }
    return holds;
}

// Every state short of available reads in italics, so the builders have to test for unavailable
// themselves where an item should be left out altogether.
bool IsItalic(EEventAvailability inAvailability)
{
    return inAvailability != eEventAvailability_Available;
}

// ---- Triggers

class TriggerMenu
{
public:
    // A null inCurrent builds the menu for adding: no None item, no ticks and default settings.
    // Otherwise the menu is for replacing, and inCurrent has to stay valid until Build returns, as
    // only the pointer is kept.
    TriggerMenu(GUI_PopupMenu& inMenu, const DM_EventTriggerInfo* inCurrent)
        : mFiller(inMenu, inCurrent != nullptr ? inCurrent->GetWord() : 0, inCurrent != nullptr),
          mCurrent(inCurrent)
    {
    }

    void Build(GUI_PopupMenuHandle inRoot)
    {
        // None stands for the default word and is offered only when there is a current trigger to
        // replace; the add menu starts directly with the first real item.
        if (mCurrent != nullptr)
        {
            Add(inRoot, "None", DM_EventTriggerInfo(DM_EventTriggerInfo::cDefaultWord));
            mFiller.Separator(inRoot);
        }
        for (EEventTriggerType type : {eEventTriggerType_FaderAbove, eEventTriggerType_FaderBelow,
                                       eEventTriggerType_MuteChannel})
            AddStripMenu(inRoot, type);
        AddSoloMenu(inRoot);
        mFiller.Separator(inRoot);
        AddCountedMenu(inRoot, eEventTriggerType_FunctionBtn, "Function Switch",
                       cFunctionSwitchCount);
        AddCountedMenu(inRoot, eEventTriggerType_Footswitch, "Footswitch", 2);
        AddCountedMenu(inRoot, eEventTriggerType_GPI, "GPI Input", GUI_MaxGPICount());
        // User Switch depends on a console feature and is left out without it, whereas the switch
        // and GPI submenus above are added in any case and may turn italic.
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (console != nullptr && console->IsFeatureAvailable(cUserSwitchFeature))
            AddType(inRoot, "User Switch", eEventTriggerType_UserButton);
        mFiller.Separator(inRoot);
        mFiller.AddSubMenu(inRoot, "Recall Snapshot", false,
                           [this](GUI_PopupMenuHandle inSub)
                           {
                               return AddSnapshots(mFiller, inSub,
                                                   [](int32_t inNumber)
                                                   {
                                                       // The trigger takes the snapshot number as it is,
                                                       // counted from 1. The action of the same name is
                                                       // built from the number less 1, so the two lambdas
                                                       // are not interchangeable.
                                                       DM_EventTriggerInfo trigger;
                                                       trigger.InitAsRecallSnapshot(
                                                           eEventTriggerType_RecallSnapshot,
                                                           inNumber);
                                                       return trigger.GetWord();
                                                   });
                           });
        AddType(inRoot, "Preview Mode", eEventTriggerType_PreviewMode);
        AddType(inRoot, "Propagate Mode", eEventTriggerType_PropagateMode);
        AddType(inRoot, "Edit Mode", eEventTriggerType_EditMode);
        mFiller.Separator(inRoot);
        AddType(inRoot, "Talkback", eEventTriggerType_Talkback);
        AddType(inRoot, "Flip to Faders", eEventTriggerType_FlipToFaders);
        // An unavailable type is dropped from the menu. In any other state the item is added and
        // Add decides on the italics.
        const EEventAvailability groups =
            DM_EventTriggerInfo::GetTypeAvailability(eEventTriggerType_VariableGroupsMode);
        if (groups != eEventAvailability_Unavailable)
        {
            DM_EventTriggerInfo trigger;
            trigger.InitAsType(eEventTriggerType_VariableGroupsMode, 1);
            Add(inRoot, "Variable Groups Mode", trigger);
        }
        // One trigger type appears under two names, condition 2 as Show Mode and 1 as Config Mode.
        // Here the condition is the choice itself, so it is not taken over from the current
        // trigger, and a current Show Mode trigger ticks only the first item.
        for (const auto& [text, condition] :
             {std::pair{"Show Mode", 2}, std::pair{"Config Mode", 1}})
        {
            DM_EventTriggerInfo trigger;
            trigger.InitAsType(eEventTriggerType_ConfigMode, condition);
            Add(inRoot, text, trigger);
        }
        // These two are built from their type alone, so there is no condition to carry over from
        // the current trigger.
        for (const auto& [text, type] :
             {std::pair{"System Start", eEventTriggerType_StartUp},
              std::pair{"Plug-In Racks Ready", eEventTriggerType_PluginsReady}})
        {
            DM_EventTriggerInfo trigger;
            trigger.InitAsStartUpOrPluginsReady(type);
            Add(inRoot, text, trigger);
        }
    }

private:
    // The result matters only inside submenus, which collect it for their own tick; items at the
    // top level have no parent to inform.
    bool Add(GUI_PopupMenuHandle inAt, const Cmn_String& inText, const DM_EventTriggerInfo& inWord)
    {
        return mFiller.Add(inAt, inText, inWord.GetWord(), IsItalic(inWord.GetAvailability()));
    }
    // The condition an item of inType takes: the current one when it is of that type.
    int32_t Condition(bool inSameType) const
    {
        // Taking over the condition makes the current item's word equal to the current word, which
        // is what ticks it. It also means that going from one footswitch to another keeps the
        // condition set before. Any other kind starts with 1.
        return mCurrent != nullptr && inSameType ? mCurrent->GetCondition() : 1;
    }
    bool IsCurrentType(EEventTriggerType inType) const
    {
        return mCurrent != nullptr && mCurrent->GetTriggerType() == inType;
    }
    // For triggers described by type and condition alone; those with a strip, a number or a level
    // have builders of their own.
    void AddType(GUI_PopupMenuHandle inAt, const char* inText, EEventTriggerType inType)
    {
        DM_EventTriggerInfo trigger;
        trigger.InitAsType(inType, Condition(IsCurrentType(inType)));
        Add(inAt, inText, trigger);
    }
    void AddStripMenu(GUI_PopupMenuHandle inAt, EEventTriggerType inType)
    {
        const char* title = inType == eEventTriggerType_FaderAbove    ? "Fader Above"
                            : inType == eEventTriggerType_FaderBelow  ? "Fader Below"
                            : inType == eEventTriggerType_MuteChannel ? "Mute Channel"
                                                                      : nullptr;
        // A type without a title is reported and adds nothing, so a new strip trigger needs its
        // title above as well as its place in Build's list.
        if (title == nullptr)
        {
            Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
            return;
        }
        mFiller.AddSubMenu(inAt, title, false,
                           [&](GUI_PopupMenuHandle inSub)
                           {
                               bool holds = false;
                               // The match is noted while each word is made, because AddStripKinds
                               // ticks its own submenus but does not report back. holds then ticks
                               // the outer entry, such as Fader Above.
                               AddStripKinds(mFiller, inSub,
                                             [&](DM_StripType inStrip, bool& outItalic)
                                             {
                                                 const DM_EventTriggerInfo trigger =
                                                     StripTrigger(inType, inStrip);
                                                 outItalic = IsItalic(trigger.GetAvailability());
                                                 holds |= mCurrent != nullptr &&
                                                          trigger.GetWord() == mCurrent->GetWord();
                                                 return trigger.GetWord();
                                             });
                               return holds;
                           });
    }
    // Gives the trigger for one strip with the settings a user would expect to keep. A mute takes
    // over the condition, a fader the level.
    DM_EventTriggerInfo StripTrigger(EEventTriggerType inType, DM_StripType inStrip) const
    {
        DM_EventTriggerInfo trigger;
        if (inType == eEventTriggerType_MuteChannel)
        {
            trigger.InitAsMuteChannel(inType, inStrip, Condition(IsCurrentType(inType)));
            return trigger;
        }
        const bool above = inType == eEventTriggerType_FaderAbove;
        // Three cases for the level: the add menu uses the two levels for added faders, a current
        // trigger of the same type passes on its own level, and a current trigger of another type
        // gets the general default. A change from Fader Above to Fader Below therefore does not
        // keep the old level.
        int32_t level = above ? cGUI_FaderAboveLevel : cGUI_FaderBelowLevel;
        if (mCurrent == nullptr)
            level = above ? cGUI_AddedFaderAboveLevel : cGUI_AddedFaderBelowLevel;
        else if (IsCurrentType(inType))
            level = mCurrent->GetFaderLevel();
        trigger.InitAsFader(inType, inStrip, level);
        return trigger;
    }
    void AddSoloMenu(GUI_PopupMenuHandle inAt)
    {
        // Both solo types count as one kind here, so changing from Input to Solo In Place, or
        // back, keeps the condition.
        const bool solo = IsCurrentType(eEventTriggerType_SoloAFL) ||
                          IsCurrentType(eEventTriggerType_SoloInPlace);
        mFiller.AddSubMenu(inAt, "Solo/AFL", false,
                           [&](GUI_PopupMenuHandle inSub)
                           {
                               bool holds = false;
                               // The position in the list is the solo type: Any is 1, Input 2,
                               // Output 3 and VCA 4. Reordering the texts would change the words
                               // behind them.
                               int32_t kind = 1;
                               for (const char* text : {"Any", "Input", "Output", "VCA"})
                               {
                                   DM_EventTriggerInfo trigger;
                                   trigger.InitAsSoloAFL(eEventTriggerType_SoloAFL, kind++,
                                                         Condition(solo));
                                   holds |= Add(inSub, text, trigger);
                               }
                               DM_EventTriggerInfo inPlace;
                               inPlace.InitAsType(eEventTriggerType_SoloInPlace, Condition(solo));
                               holds |= Add(inSub, "Solo In Place", inPlace);
                               return holds;
                           });
    }
    // Function switches, footswitches and GPI inputs, numbered from 1.
    void AddCountedMenu(GUI_PopupMenuHandle inAt, EEventTriggerType inType, const char* inTitle,
                        int32_t inCount)
    {
        // The type's availability decides on the submenu's italics, while each item inside is
        // judged by its own trigger.
        const bool italic =
            DM_EventTriggerInfo::GetTypeAvailability(inType) != eEventAvailability_Available;
        const int32_t condition = Condition(IsCurrentType(inType));
        mFiller.AddSubMenu(
            inAt, inTitle, italic,
            [&](GUI_PopupMenuHandle inSub)
            {
                bool holds = false;
                for (int32_t number = 1; number <= inCount; ++number)
                {
                    DM_EventTriggerInfo trigger;
                    std::string text = std::string(inTitle) + " " + std::to_string(number);
                    if (inType == eEventTriggerType_GPI)
                    {
                        // Triggers number inputs from 1 but the name lookup starts at 0, so input
                        // 3 is looked up as 2. If its name is Door, the item reads "Door (GPI
                        // Input 3)".
                        trigger.InitAsGPI(inType, number, 0, condition);
                        text = std::string(DM_EventWordConsole::GPIInputName(number - 1).c_str()) +
                               " (" + text + ")";
                    }
                    else
                    {
                        // Footswitches get their name in front in the same way; function switches
                        // keep the plain title and number, such as "Function Switch 4".
                        trigger.InitAsSwitch(inType, number, condition);
                        if (inType == eEventTriggerType_Footswitch)
                            text = std::string(
                                       DM_EventWordConsole::FootswitchName(number - 1).c_str()) +
                                   " (" + text + ")";
                    }
                    holds |= Add(inSub, Text(text), trigger);
                }
                return holds;
            });
    }

    MenuFiller mFiller;
    const DM_EventTriggerInfo* mCurrent;
};

// ---- Actions

struct ActionModes
{
    // Comes first in the brace pairs given as defaults below, with the reset mode second: {1, 2}
    // is switch mode 1 and reset mode 2.
    int32_t mSwitch;
    int32_t mReset;
};

// The counterpart of TriggerMenu for actions, with the same split between adding and replacing. In
// place of one condition an action can carry a switch mode and a reset mode, and both are taken
// over from a current action of the same kind.
class ActionMenu
{
public:
    ActionMenu(GUI_PopupMenu& inMenu, const DM_EventActionInfo* inCurrent)
        : mFiller(inMenu, inCurrent != nullptr ? inCurrent->GetWord() : 0, inCurrent != nullptr),
          mCurrent(inCurrent)
    {
    }

    void Build(GUI_PopupMenuHandle inRoot)
    {
        if (mCurrent != nullptr)
        {
            Add(inRoot, "None", DM_EventActionInfo(DM_EventActionInfo::cDefaultWord));
            mFiller.Separator(inRoot);
        }
        AddPlain(inRoot, "Target Next Channel", eEventActionType_TargetNextChannel);
        AddPlain(inRoot, "Target Previous Channel", eEventActionType_TargetPreviousChannel);
        AddPlain(inRoot, "Copy Selected Channel", eEventActionType_CopySelectedChannel);
        AddPlain(inRoot, "Paste to Selected Channel(s)", eEventActionType_PasteToSelectedChannels);
        mFiller.Separator(inRoot);
        AddMuteChannelMenu(inRoot);
        AddMuteGroupMenu(inRoot);
        // The pair holds the modes used unless the current action is of this type. Defaults differ
        // between items, so they are given at each call instead of in one place.
        AddSwitched(inRoot, "Mute All Stage Outputs", eEventActionType_MuteAllStageOutputs, {3, 2});
        mFiller.Separator(inRoot);
        AddPlain(inRoot, "Clear Solos", eEventActionType_ClearSolos);
        mFiller.Separator(inRoot);
        // Both submenus hold the same switches and the same action type; only the behaviour value
        // in the word differs, so at most one of the two can hold the current word.
        AddFunctionSwitchMenu(inRoot, "Light Function Switch", cLightBehaviour);
        AddFunctionSwitchMenu(inRoot, "Flash Function Switch", cFlashBehaviour);
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (console != nullptr && console->IsFeatureAvailable(cUserSwitchFeature))
        {
            AddUserSwitch(inRoot, "Light User Switch", cLightBehaviour);
            AddUserSwitch(inRoot, "Flash User Switch", cFlashBehaviour);
        }
        mFiller.Separator(inRoot);
        mFiller.AddSubMenu(inRoot, "Recall Snapshot", false,
                           [this](GUI_PopupMenuHandle inSub)
                           {
                               return AddSnapshots(mFiller, inSub,
                                                   [](int32_t inNumber)
                                                   {
                                                       // Actions count snapshots from 0: the item for
                                                       // snapshot 1 is built with 0, while its label still
                                                       // shows 001.
                                                       DM_EventActionInfo action;
                                                       action.InitAsRecallSnapshot(
                                                           eEventActionType_RecallSnapshot,
                                                           inNumber - 1);
                                                       return action.GetWord();
                                                   });
                           });
        AddPlain(inRoot, "Recall Next Snapshot", eEventActionType_RecallNextSnapshot);
        AddPlain(inRoot, "Recall Previous Snapshot", eEventActionType_RecallPreviousSnapshot);
        AddPlain(inRoot, "Recall Selected Snapshot", eEventActionType_RecallSelectedSnapshot);
        AddPlain(inRoot, "Store to Selected Snapshot", eEventActionType_StoreToSelectedSnapshot);
        AddSwitched(inRoot, "Preview Mode", eEventActionType_PreviewMode, {3, 2});
        // These are the types for which GUI_ActionHidesResetMode answers true. The two lists have
        // to name the same types, because a fixed reset mode here goes with a hidden one there.
        for (const auto& [text, type] :
             {std::pair{"Propagate Mode", eEventActionType_PropagateMode},
              std::pair{"Absolute Edit Mode", eEventActionType_AbsoluteEditMode},
              std::pair{"Relative Edit Mode", eEventActionType_RelativeEditMode}})
        {
            // The switch mode is kept, the hidden reset mode always latches.
            const int32_t switchMode = IsCurrentType(type) ? mCurrent->GetSwitchMode() : 3;
            DM_EventActionInfo action;
            action.InitAsSwitchAction(type, switchMode, eEventResetMode_Latch);
            Add(inRoot, text, action);
        }
        mFiller.Separator(inRoot);
        AddGPOMenu(inRoot);
        mFiller.Separator(inRoot);
        AddPlain(inRoot, "Flash Console Lights", eEventActionType_FlashConsoleLights);
        // Left out when unavailable, unlike the bottom row item after it, which is added whatever
        // its availability.
        if (DM_EventActionInfo::GetTypeAvailability(eEventActionType_TopRowFlipToFaders) !=
            eEventAvailability_Unavailable)
            AddSwitched(inRoot, "Top Row Flip to Faders", eEventActionType_TopRowFlipToFaders,
                        {3, 2});
        // The reset default is 3 here, where the top row item has 2.
        AddSwitched(inRoot, "Bottom Row Flip to Faders", eEventActionType_BottomRowFlipToFaders,
                    {3, 3});
        AddSwitched(inRoot, "Talkback", eEventActionType_Talkback, {3, 2});
        AddLinkMenu(inRoot);
        if (DM_EventActionInfo::GetTypeAvailability(eEventActionType_VariableGroupsMode) !=
            eEventAvailability_Unavailable)
            AddSwitched(inRoot, "Variable Groups Mode", eEventActionType_VariableGroupsMode,
                        {3, 2});
        AddPlain(inRoot, "Input Safe Switch Mode", eEventActionType_InputSafeSwitchMode);
        AddPlain(inRoot, "Tap Tempo", eEventActionType_TapTempo);
        AddSwitched(inRoot, "Cue on Mains Fader", eEventActionType_CueOnMainsFader, {3, 2});
        mFiller.Separator(inRoot);
        AddPlain(inRoot, "Cancel Operation", eEventActionType_CancelOperation);
    }

private:
    // Every action passes through here except those of the strip submenus, which give their word
    // and italics to AddStripKinds directly.
    bool Add(GUI_PopupMenuHandle inAt, const Cmn_String& inText, const DM_EventActionInfo& inWord)
    {
        bool italic = IsItalic(inWord.GetAvailability());
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // Tap Tempo also reads in italics while the console's tap tempo value is off, even if the
        // action is available. The const_cast is needed because DM_TapTempoEnabled is given a
        // non-const console; the value is only read.
        if (inWord.GetActionType() == eEventActionType_TapTempo && console != nullptr)
            italic = italic || !console->GetImageValue(
                                   DM_TapTempoEnabled(const_cast<DM_SharedConsole&>(*console)));
        return mFiller.Add(inAt, inText, inWord.GetWord(), italic);
    }
    // Answers false without a current action, so callers can read mCurrent behind this test
    // without checking for null again.
    bool IsCurrentType(EEventActionType inType) const
    {
        return mCurrent != nullptr && mCurrent->GetActionType() == inType;
    }
    // The current modes when the item is of the current kind, else the defaults.
    ActionModes Modes(bool inSameKind, ActionModes inDefaults) const
    {
        // Both modes are taken together. Mixing one current mode with one default would give the
        // current item a word that differs from the current one, and its tick would be lost.
        if (mCurrent != nullptr && inSameKind)
            return {mCurrent->GetSwitchMode(), mCurrent->GetResetMode()};
        return inDefaults;
    }
    // For actions without modes, strip or index: the word depends on the type alone, so the item
    // is ticked whenever an equal word is current.
    void AddPlain(GUI_PopupMenuHandle inAt, const char* inText, EEventActionType inType)
    {
        DM_EventActionInfo action;
        action.InitAsType(inType);
        Add(inAt, inText, action);
    }
    void AddSwitched(GUI_PopupMenuHandle inAt, const char* inText, EEventActionType inType,
                     ActionModes inDefaults)
    {
        // A current Talkback action with modes 1 and 1 gives the Talkback item those modes, and
        // the item is ticked. With another action current, the item gets the defaults passed in.
        const ActionModes modes = Modes(IsCurrentType(inType), inDefaults);
        DM_EventActionInfo action;
        action.InitAsSwitchAction(inType, modes.mSwitch, modes.mReset);
        Add(inAt, inText, action);
    }
    void AddMuteChannelMenu(GUI_PopupMenuHandle inAt)
    {
        // Worked out once for the whole submenu, so every strip is offered with the same modes and
        // moving a mute to another strip keeps them.
        const ActionModes modes = Modes(IsCurrentType(eEventActionType_MuteChannel), {1, 2});
        mFiller.AddSubMenu(inAt, "Mute Channel", false,
                           [&](GUI_PopupMenuHandle inSub)
                           {
                               bool holds = false;
                               // As in the strip triggers, the callback has to note the match
                               // itself, since AddStripKinds gives no result.
                               AddStripKinds(mFiller, inSub,
                                             [&](DM_StripType inStrip, bool& outItalic)
                                             {
                                                 DM_EventActionInfo action;
                                                 action.InitAsMuteChannel(
                                                     eEventActionType_MuteChannel, inStrip,
                                                     modes.mSwitch, modes.mReset);
                                                 outItalic = IsItalic(action.GetAvailability());
                                                 holds |= mCurrent != nullptr &&
                                                          action.GetWord() == mCurrent->GetWord();
                                                 return action.GetWord();
                                             });
                               return holds;
                           });
    }
    void AddMuteGroupMenu(GUI_PopupMenuHandle inAt)
    {
        const ActionModes modes = Modes(IsCurrentType(eEventActionType_MuteGroup), {3, 2});
        mFiller.AddSubMenu(
            inAt, "Mute Group", false,
            [&](GUI_PopupMenuHandle inSub)
            {
                bool holds = false;
                for (int32_t group = 0; group < cMuteGroupCount; ++group)
                {
                    // Groups are stored from 0 and shown from 1: the item "Mute Group 1" holds
                    // group 0.
                    DM_EventActionInfo action;
                    action.InitAsMuteGroup(eEventActionType_MuteGroup, group, modes.mSwitch,
                                           modes.mReset);
                    holds |= Add(inSub, Text("Mute Group " + std::to_string(group + 1)), action);
                }
                return holds;
            });
    }
    void AddFunctionSwitchMenu(GUI_PopupMenuHandle inAt, const char* inTitle, int32_t inBehaviour)
    {
        // The type alone is not enough, as Light and Flash share it. A current Flash action leaves
        // the Light submenu with its defaults, so modes do not carry over between the two.
        const bool same = IsCurrentType(eEventActionType_FunctionSwitch) &&
                          mCurrent->GetSwitchLEDBehavior() == inBehaviour;
        const ActionModes modes = Modes(same, {3, 3});
        const bool italic = DM_EventActionInfo::GetTypeAvailability(
                                eEventActionType_FunctionSwitch) != eEventAvailability_Available;
        mFiller.AddSubMenu(
            inAt, inTitle, italic,
            [&](GUI_PopupMenuHandle inSub)
            {
                bool holds = false;
                for (int32_t index = 0; index < cFunctionSwitchCount; ++index)
                {
                    // The index starts at 0 here, whereas the function switch triggers are
                    // numbered from 1; both menus show the switch as 1.
                    DM_EventActionInfo action;
                    action.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, index, inBehaviour,
                                                modes.mSwitch, modes.mReset);
                    holds |=
                        Add(inSub, Text(std::string(inTitle) + " " + std::to_string(index + 1)),
                            action);
                }
                return holds;
            });
    }
    void AddUserSwitch(GUI_PopupMenuHandle inAt, const char* inText, int32_t inBehaviour)
    {
        // Tells Light from Flash by the behaviour in the same way. This action takes no index, so
        // each behaviour is one item and not a submenu.
        const bool same = IsCurrentType(eEventActionType_UserButton) &&
                          mCurrent->GetSwitchLEDBehavior() == inBehaviour;
        const ActionModes modes = Modes(same, {3, 3});
        DM_EventActionInfo action;
        action.InitAsUserButton(eEventActionType_UserButton, inBehaviour, modes.mSwitch,
                                modes.mReset);
        Add(inAt, inText, action);
    }
    void AddGPOMenu(GUI_PopupMenuHandle inAt)
    {
        const ActionModes modes = Modes(IsCurrentType(eEventActionType_GPO), {1, 1});
        mFiller.AddSubMenu(
            inAt, "GPI Output", false,
            [&](GUI_PopupMenuHandle inSub)
            {
                bool holds = false;
                // Outputs are limited by the same count as the GPI inputs of the trigger menu.
                // Both the action and the name lookup take the index from 0, and only the text
                // adds 1.
                for (int32_t index = 0; index < GUI_MaxGPICount(); ++index)
                {
                    DM_EventActionInfo action;
                    action.InitAsGPO(eEventActionType_GPO, index, 0, modes.mSwitch, modes.mReset);
                    const std::string name = DM_EventWordConsole::GPIOutputName(index).c_str();
                    holds |=
                        Add(inSub, Text(name + " (GPI Output " + std::to_string(index + 1) + ")"),
                            action);
                }
                return holds;
            });
    }
    void AddLinkMenu(GUI_PopupMenuHandle inAt)
    {
        const EEventAvailability availability =
            DM_EventActionInfo::GetTypeAvailability(eEventActionType_LinkMainAndSidecars);
        // Tested before anything is built, so no empty submenu is left behind; a state between
        // unavailable and available keeps the submenu in italics.
        if (availability == eEventAvailability_Unavailable)
            return;
        const ActionModes modes =
            Modes(IsCurrentType(eEventActionType_LinkMainAndSidecars), {3, 2});
        mFiller.AddSubMenu(inAt, "Link Main and Sidecars", IsItalic(availability),
                           [&](GUI_PopupMenuHandle inSub)
                           {
                               bool holds = false;
                               // The position in the list is the link type: Faders 0, Encoders 1
                               // and Both 2, so the order of the texts is part of the words.
                               int32_t link = 0;
                               for (const char* text : {"Faders", "Encoders", "Both"})
                               {
                                   DM_EventActionInfo action;
                                   action.InitAsLinkMainAndSidecars(
                                       eEventActionType_LinkMainAndSidecars, link++, modes.mSwitch,
                                       modes.mReset);
                                   holds |= Add(inSub, text, action);
                               }
                               return holds;
                           });
    }

    MenuFiller mFiller;
    const DM_EventActionInfo* mCurrent;
};
} // namespace

// Pass null for the menu that adds a trigger and the edited trigger for the menu that replaces it.
// The new menu is handed to the caller.
GUI_PopupMenu* GUI_BuildTriggerMenu(const DM_EventTriggerInfo* inCurrent)
{
    auto* menu = new GUI_PopupMenu;
    // The builder is a temporary that ends with this statement. That is enough, because every
    // submenu is filled during Build and no lambda is kept for later.
    TriggerMenu(*menu, inCurrent).Build(menu->GetRoot());
    return menu;
}

// Follows the same contract as GUI_BuildTriggerMenu: null adds, a current action replaces, and the
// caller receives the new menu.
GUI_PopupMenu* GUI_BuildActionMenu(const DM_EventActionInfo* inCurrent)
{
    auto* menu = new GUI_PopupMenu;
    ActionMenu(*menu, inCurrent).Build(menu->GetRoot());
    return menu;
}

// Accepts a plain decimal number up to 4294967295 and nothing else. outWord is written only on
// success, so a caller's value survives a refused answer.
bool GUI_ParseEventWord(const Cmn_String& inAnswer, uint32_t& outWord)
{
    const char* text = inAnswer.c_str();
    // Asking for a leading digit refuses null and empty text, and also the blanks and signs that
    // strtoull would accept; "-1" would otherwise come back as a huge positive number.
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // make a good answer fail.
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // Trailing characters are refused, so "12a" fails as a whole. The last test is needed because
    // the parsed type is wider than the word: 4294967296 fits it but not 32 bits.
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull)
        return false;
    outWord = static_cast<uint32_t>(value);
    return true;
}

// Builds a new trigger from the parts of the old one, with only the condition replaced. Each type
// has its own initialiser, so a type that carries more than a condition needs a case here that
// passes the rest on.
DM_EventTriggerInfo GUI_TriggerWithCondition(DM_EventTriggerInfo inTrigger, int32_t inCondition)
{
    DM_EventTriggerInfo trigger;
    const EEventTriggerType type = inTrigger.GetTriggerType();
    switch (type)
    {
    case eEventTriggerType_MuteChannel:
        trigger.InitAsMuteChannel(type, inTrigger.GetStripType(), inCondition);
        return trigger;
    case eEventTriggerType_SoloAFL:
        trigger.InitAsSoloAFL(type, inTrigger.GetSoloType(), inCondition);
        return trigger;
    case eEventTriggerType_FunctionBtn:
    case eEventTriggerType_Footswitch:
        trigger.InitAsSwitch(type, inTrigger.GetIndex(), inCondition);
        return trigger;
    case eEventTriggerType_GPI:
        // The device ID is passed on too, although the menu builds its GPI items with device 0.
        trigger.InitAsGPI(type, inTrigger.GetIndex(), inTrigger.GetDeviceID(), inCondition);
        return trigger;
    default:
        // A trigger that reports condition 0 is returned untouched. InitAsType takes only a type
        // and a condition, so it would not carry over anything else such a trigger holds.
        if (inTrigger.GetCondition() == 0)
            return inTrigger;
        trigger.InitAsType(type, inCondition);
        return trigger;
    }
}

// Does for actions what GUI_TriggerWithCondition does for triggers: strip, index, link type,
// behaviour and device are copied, and both modes are replaced. A caller changing one mode has to
// pass the current value of the other.
DM_EventActionInfo GUI_ActionWithModes(DM_EventActionInfo inAction, int32_t inSwitchMode,
                                       int32_t inResetMode)
{
    DM_EventActionInfo action;
    const EEventActionType type = inAction.GetActionType();
    switch (type)
    {
    case eEventActionType_MuteGroup:
        action.InitAsMuteGroup(type, inAction.GetIndex(), inSwitchMode, inResetMode);
        return action;
    case eEventActionType_MuteChannel:
        action.InitAsMuteChannel(type, inAction.GetStripType(), inSwitchMode, inResetMode);
        return action;
    case eEventActionType_LinkMainAndSidecars:
        action.InitAsLinkMainAndSidecars(type, inAction.GetLinkType(), inSwitchMode, inResetMode);
        return action;
    case eEventActionType_FunctionSwitch:
        // The behaviour has to be copied as well, or a Flash action could turn into a Light one
        // when only its modes are changed.
        action.InitAsFunctionSwitch(type, inAction.GetIndex(), inAction.GetSwitchLEDBehavior(),
                                    inSwitchMode, inResetMode);
        return action;
    case eEventActionType_UserButton:
        action.InitAsUserButton(type, inAction.GetSwitchLEDBehavior(), inSwitchMode, inResetMode);
        return action;
    case eEventActionType_GPO:
        action.InitAsGPO(type, inAction.GetIndex(), inAction.GetDeviceID(), inSwitchMode,
                         inResetMode);
        return action;
    default:
        // Any remaining type is rebuilt from the type and the two modes. An action type with a
        // further parameter needs its own case, or that parameter is not passed on.
        action.InitAsSwitchAction(type, inSwitchMode, inResetMode);
        return action;
    }
}

// True for the three edit mode actions that ActionMenu always builds with the latching reset mode,
// so their reset mode is not a choice.
bool GUI_ActionHidesResetMode(EEventActionType inType)
{
    return inType == eEventActionType_AbsoluteEditMode ||
           inType == eEventActionType_RelativeEditMode || inType == eEventActionType_PropagateMode;
}

// Takes the level in tenths of a decibel: -55 reads "-5.5 dB" and 100 reads "+10.0 dB". Anything
// at or below the minus infinity constant reads "-INF", and 0 has its own text so that it gets no
// sign.
Cmn_String GUI_FaderLevelText(int32_t inLevel)
{
    if (inLevel <= cEventFaderLevelMinusInfinity)
        return Cmn_String("-INF");
    if (inLevel == 0)
        return Cmn_String("0.0 dB");
    const char sign = inLevel < 0 ? '-' : '+';
    // The sign is printed separately, so the number below it has to be positive.
    const long magnitude = inLevel < 0 ? -static_cast<long>(inLevel) : inLevel;
    Cmn_String text;
    // From 100 dB upward the decimal is dropped, not rounded: 999 reads "+99.9 dB", while 1000 and
    // 1005 both read "+100 dB".
    if (magnitude < 1000)
        text.Printf("%c%.1f dB", sign, static_cast<double>(magnitude) / 10.0);
    else
        text.Printf("%c%ld dB", sign, magnitude / 10);
    return text;
}

Cmn_String GUI_SecondsText(int32_t inTenths)
{
    Cmn_String text;
    text.Printf("%d.%d sec", inTenths / 10, inTenths % 10);
    return text;
}
