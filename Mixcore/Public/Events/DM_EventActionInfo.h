// The action of a console event as one 32-bit word, stored as it is like the trigger word:
//
//   bits 26-31  action type 1-31
//   bits 12-13  switch mode: 1 on, 2 off, 3 toggle (0 none)
//   bits 10-11  reset mode: 1 pulse, 2 latch, 3 while active (0 none)
//   bits 16-25  index: mute group, GPI output, snapshot number - 1, function switch (0-based)
//   bits 14-25  the strip (12-bit form) of Mute Channel
//   bits 24-25  link type of Link Main and Sidecars: 0 faders, 1 encoders, 2 both
//   bits 8-9    LED behaviour of the function and user switches: 1 flash, 2 light
//   bits 7-9    device of a GPI output (0-6)
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

enum EEventActionType : int32_t
{
    eEventActionType_None = 1,
    eEventActionType_RecallNextSnapshot = 2,
    eEventActionType_RecallPreviousSnapshot = 3,
    eEventActionType_TargetNextChannel = 4,
    eEventActionType_TargetPreviousChannel = 5,
    eEventActionType_ClearSolos = 6,
    eEventActionType_FlashConsoleLights = 7,
    eEventActionType_Talkback = 8,
    eEventActionType_MuteAllStageOutputs = 9,
    eEventActionType_MuteGroup = 10,
    eEventActionType_TopRowFlipToFaders = 11,
    eEventActionType_BottomRowFlipToFaders = 12,
    eEventActionType_RecallSelectedSnapshot = 13,
    eEventActionType_GPO = 14,
    eEventActionType_CancelOperation = 15,
    eEventActionType_RecallSnapshot = 16,
    eEventActionType_StoreToSelectedSnapshot = 17,
    eEventActionType_AbsoluteEditMode = 18,
    eEventActionType_RelativeEditMode = 19,
    eEventActionType_PreviewMode = 20,
    eEventActionType_CopySelectedChannel = 21,
    eEventActionType_PasteToSelectedChannels = 22,
    eEventActionType_LinkMainAndSidecars = 23,
    eEventActionType_MuteChannel = 24,
    eEventActionType_VariableGroupsMode = 25,
    eEventActionType_PropagateMode = 26,
    eEventActionType_FunctionSwitch = 27,
    eEventActionType_InputSafeSwitchMode = 28,
    eEventActionType_TapTempo = 29,
    eEventActionType_CueOnMainsFader = 30,
    eEventActionType_UserButton = 31,
    eEventActionType_First = eEventActionType_None,
    eEventActionType_Last = eEventActionType_UserButton,
};

enum EEventSwitchMode : int32_t
{
    eEventSwitchMode_None = 0,
    eEventSwitchMode_On = 1,
    eEventSwitchMode_Off = 2,
    eEventSwitchMode_Toggle = 3,
};

enum EEventResetMode : int32_t
{
    eEventResetMode_None = 0,
    // Reset after the action's reset delay.
    eEventResetMode_Pulse = 1,
    // Never reset by the event itself.
    eEventResetMode_Latch = 2,
    // Reset when the event's logic becomes false or the event is reset.
    eEventResetMode_WhileActive = 3,
};

class DM_EventActionInfo
{
public:
    static constexpr uint32_t cDefaultWord = 0x04000000;

    DM_EventActionInfo() = default;
    // The stored word as it is, unchecked (SetChecked checks).
    explicit DM_EventActionInfo(uint32_t inWord) : mWord(inWord) {}

    void InitAsType(EEventActionType inAction);
    void InitAsSwitchAction(EEventActionType inAction, int32_t inSwitchMode, int32_t inResetMode);
    // inIndex: the snapshot number - 1.
    void InitAsRecallSnapshot(EEventActionType inAction, int32_t inIndex);
    void InitAsMuteGroup(EEventActionType inAction, int32_t inIndex, int32_t inSwitchMode,
                         int32_t inResetMode);
    void InitAsMuteChannel(EEventActionType inAction, DM_StripType inStrip, int32_t inSwitchMode,
                           int32_t inResetMode);
    void InitAsLinkMainAndSidecars(EEventActionType inAction, int32_t inLinkType,
                                   int32_t inSwitchMode, int32_t inResetMode);
    void InitAsFunctionSwitch(EEventActionType inAction, int32_t inIndex, int32_t inLEDBehavior,
                              int32_t inSwitchMode, int32_t inResetMode);
    void InitAsUserButton(EEventActionType inAction, int32_t inLEDBehavior, int32_t inSwitchMode,
                          int32_t inResetMode);
    void InitAsGPO(EEventActionType inAction, int32_t inIndex, int32_t inDeviceID,
                   int32_t inSwitchMode, int32_t inResetMode);

    uint32_t GetWord() const { return mWord; }
    EEventActionType GetActionType() const { return EEventActionType(mWord >> 26); }
    int32_t GetSwitchMode() const { return int32_t(mWord >> 12) & 3; }
    int32_t GetResetMode() const { return int32_t(mWord >> 10) & 3; }
    bool HasIndex() const;
    bool HasDeviceID() const;
    bool HasStripType() const;
    bool HasLinkType() const;
    bool HasSwitchLEDBehavior() const;
    // Each reports an action without its field and answers 0; the strip is decoded all the same.
    int32_t GetIndex() const;
    int32_t GetDeviceID() const;
    DM_StripType GetStripType() const;
    void SetStripType(DM_StripType inStrip);
    int32_t GetLinkType() const;
    int32_t GetSwitchLEDBehavior() const;

    bool IsValid() const;
    // Stores the word; with inCheck an invalid word is reported and the default word stored.
    void SetChecked(uint32_t inWord, bool inCheck);

    Cmn_String GetTypeName() const;
    Cmn_String GetSwitchModeText() const;
    Cmn_String GetResetModeText() const;
    Cmn_String GetText() const;

    EEventAvailability GetAvailability() const;
    static EEventAvailability GetTypeAvailability(EEventActionType inAction);

    bool operator==(const DM_EventActionInfo&) const = default;

private:
    uint32_t mWord = cDefaultWord;
};
