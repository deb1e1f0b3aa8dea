// The menus of the trigger and action editors: every trigger and every action the user can choose,
// each item answering the trigger or action word that the data model's builders make for it, in
// decimal. An item the console cannot fully provide is drawn in italics; the current trigger or
// action (and a submenu holding it) is ticked. Choosing an item of the current kind keeps the
// current condition, level or modes; another kind takes its defaults. The add menus are the same
// without None and ticks, every item on its defaults. Read under the snapshots lock by the caller
// where it walks events; the menus read names and counts of the console as they stand.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

#include <cstdint>

class GUI_PopupMenu;

// The default levels of fader triggers: chosen in place of another trigger, and added.
inline constexpr int32_t cGUI_FaderAboveLevel = -500;
inline constexpr int32_t cGUI_FaderBelowLevel = -100;
inline constexpr int32_t cGUI_AddedFaderAboveLevel = -600;
inline constexpr int32_t cGUI_AddedFaderBelowLevel = cEventFaderLevelMinusInfinity;
// The pulse length given to an action that starts pulsing (tenths of a second).
inline constexpr int32_t cGUI_DefaultPulseLength = 3;

// inCurrent: the trigger being changed; null builds the add menu.
GUI_PopupMenu* GUI_BuildTriggerMenu(const DM_EventTriggerInfo* inCurrent);
GUI_PopupMenu* GUI_BuildActionMenu(const DM_EventActionInfo* inCurrent);

// The menus' answers are words; false for a text that is not one.
bool GUI_ParseEventWord(const Cmn_String& inAnswer, uint32_t& outWord);

// The trigger with the other condition (1 or 2), every other field kept.
DM_EventTriggerInfo GUI_TriggerWithCondition(DM_EventTriggerInfo inTrigger, int32_t inCondition);
// The action with another switch or reset mode, every other field kept.
DM_EventActionInfo GUI_ActionWithModes(DM_EventActionInfo inAction, int32_t inSwitchMode,
                                       int32_t inResetMode);
// Types 18, 19 and 26 keep a reset mode that is neither shown nor edited.
bool GUI_ActionHidesResetMode(EEventActionType inType);

// "-INF", "0.0 dB", "-12.5 dB", "+12 dB" ("%ld" from 100 dB of magnitude).
Cmn_String GUI_FaderLevelText(int32_t inLevel);
// Tenths of a second as "2.5 sec".
Cmn_String GUI_SecondsText(int32_t inTenths);
