// The trigger of a console event as one 32-bit word. Event records, show files and the shared
// "Snapshots" block store the word as it is, and the user interface, the event commands and the
// scripts build it, so its bit layout is a format:
//
//   bits 27-31  trigger type 1-20
//   bits 23-26  condition 1 or 2 (0 for None, System Start, Plug-In Racks Ready)
//   Fader Above/Below: bits 15-26 the strip (12-bit form), bits 3-14 the level + 1440, 0-2 zero
//   Mute Channel:      bits 11-22 the strip
//   Function Switch, GPI, Footswitch: bits 19-22 the 1-based index; GPI: bits 16-18 the device
//   Solo/AFL:          bits 19-22 the solo type (1 any, 2 input, 3 output, 4 VCA)
//   Recall Snapshot:   bits 17-26 the snapshot number 1-999
//
// Levels are tenths of a dB; -1440 is minus infinity. Wrong kinds handed to the builders and
// getters are reported and the work goes on, as the stored words must stay readable whatever a
// caller did.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

enum EEventTriggerType : int32_t
{
    eEventTriggerType_None = 1,
    eEventTriggerType_FaderAbove = 2,
    eEventTriggerType_FaderBelow = 3,
    eEventTriggerType_MuteChannel = 4,
    eEventTriggerType_SoloAFL = 5,
    eEventTriggerType_FunctionBtn = 6,
    eEventTriggerType_GPI = 7,
    eEventTriggerType_Footswitch = 8,
    eEventTriggerType_PreviewMode = 9,
    eEventTriggerType_EditMode = 10,
    eEventTriggerType_PropagateMode = 11,
    eEventTriggerType_Talkback = 12,
    eEventTriggerType_FlipToFaders = 13,
    eEventTriggerType_ConfigMode = 14,
    eEventTriggerType_StartUp = 15,
    eEventTriggerType_SoloInPlace = 16,
    eEventTriggerType_RecallSnapshot = 17,
    eEventTriggerType_PluginsReady = 18,
    eEventTriggerType_VariableGroupsMode = 19,
    eEventTriggerType_UserButton = 20,
    eEventTriggerType_First = eEventTriggerType_None,
    eEventTriggerType_Last = eEventTriggerType_UserButton,
};

// Whether the console's control surface can serve a trigger or an action.
enum EEventAvailability : int32_t
{
    eEventAvailability_Unavailable = 0,
    // The surface's kind could have it, this one has not.
    eEventAvailability_NotOnThisSurface = 1,
    eEventAvailability_Available = 2,
};

// Fader levels of event triggers: tenths of a dB, stored as level + 1440 in 12 bits.
inline constexpr int32_t cEventFaderLevelMinusInfinity = -1440;

class DM_EventTriggerInfo
{
public:
    static constexpr uint32_t cDefaultWord = 0x08000000;

    DM_EventTriggerInfo() = default;
    // The stored word as it is, unchecked (SetChecked checks).
    explicit DM_EventTriggerInfo(uint32_t inWord) : mWord(inWord) {}

    void InitAsStartUpOrPluginsReady(EEventTriggerType inType);
    void InitAsType(EEventTriggerType inType, int32_t inCondition);
    void InitAsMuteChannel(EEventTriggerType inType, DM_StripType inStrip, int32_t inCondition);
    void InitAsFader(EEventTriggerType inType, DM_StripType inStrip, int32_t inLevel);
    // Function switch (1-8) or footswitch (1-2).
    void InitAsSwitch(EEventTriggerType inType, int32_t inIndex, int32_t inCondition);
    void InitAsGPI(EEventTriggerType inType, int32_t inIndex, int32_t inDeviceID,
                   int32_t inCondition);
    void InitAsSoloAFL(EEventTriggerType inType, int32_t inSoloType, int32_t inCondition);
    void InitAsRecallSnapshot(EEventTriggerType inType, int32_t inSnapshotNumber);

    uint32_t GetWord() const { return mWord; }
    EEventTriggerType GetTriggerType() const { return EEventTriggerType(mWord >> 27); }
    bool IsFaderType() const;
    bool IsChannelType() const;
    // 0 for the fader types, whose bits 23-26 belong to the strip.
    int32_t GetCondition() const;
    // None when the bits name no strip (reported).
    DM_StripType GetStripType() const;
    void SetStripType(DM_StripType inStrip);
    int32_t GetFaderLevel() const;
    int32_t GetIndex() const;
    int32_t GetDeviceID() const;
    int32_t GetSoloType() const;
    int32_t GetSnapshotNumber() const;

    bool IsValid() const;
    // Stores the word; with inCheck an invalid word is reported and the default word stored.
    void SetChecked(uint32_t inWord, bool inCheck);

    // The display texts: the type's text (with its strip, switch or snapshot), the condition's
    // text, and the two joined (a fader trigger adds its level instead of a condition).
    Cmn_String GetTypeName() const;
    Cmn_String GetConditionText() const;
    Cmn_String GetText() const;

    // What the console's control surface can do with the trigger, and with its type as such.
    EEventAvailability GetAvailability() const;
    static EEventAvailability GetTypeAvailability(EEventTriggerType inType);

    bool operator==(const DM_EventTriggerInfo&) const = default;

private:
    uint32_t mWord = cDefaultWord;
};
