// The strip-control numbers: every control of a strip has a number in one of two numberings, the
// on/off controls (bool properties) and the continuous ones (DM_Control). Strip-control requests,
// the strip-control lookup, snapshot glides, the surface's encoder assignments, the pages' control
// panes and the scripts' control names all speak these numbers; a family (the aux sends, the matrix
// sources) runs from its First value, one number per member.
#pragma once

#include <cstdint>

enum EBoolControlType : int32_t
{
    eBoolControlType_Stereo = 0,
    eBoolControlType_Active = 1,  // a channel shows its slot
    eBoolControlType_Touched = 2, // touched: left out of multi-strip edits
    eBoolControlType_Mute = 3,
    eBoolControlType_ExplicitMute = 4, // the second mute state, beside the mute itself
    eBoolControlType_Solo = 5,
    eBoolControlType_Selected = 6,
    eBoolControlType_Safe = 7, // automation safe (isolate)
    eBoolControlType_SoloSafe = 8,
    eBoolControlType_PhaseInvert = 9,
    eBoolControlType_DelayIn = 10,
    eBoolControlType_InputDirect = 11,
    eBoolControlType_GuessGain = 12,
    eBoolControlType_HPFIn = 13,
    eBoolControlType_CompLimIn = 14,
    eBoolControlType_CompLimSidechainHPFIn = 15,
    eBoolControlType_CompLimSidechainLPFIn = 16,
    eBoolControlType_CompLimSidechainKeyIn = 17,
    eBoolControlType_CompLimSidechainListen = 18,
    eBoolControlType_ExpGateIn = 19,
    eBoolControlType_ExpGateSidechainHPFIn = 20,
    eBoolControlType_ExpGateSidechainLPFIn = 21,
    eBoolControlType_ExpGateSidechainKeyIn = 22,
    eBoolControlType_ExpGateSidechainListen = 23,
    eBoolControlType_EQIn = 24,
    eBoolControlType_HWInsertIn = 25,
    eBoolControlType_DynamicsPreEQ = 26,
    // The EQ bands' switches and bell shapes, the digital set's four bands (high, high-mid,
    // low-mid, low) before the analog set's.
    eBoolControlType_EQDHiIn = 27,
    eBoolControlType_EQDHiMidIn = 28,
    eBoolControlType_EQDLoMidIn = 29,
    eBoolControlType_EQDLoIn = 30,
    eBoolControlType_EQAHiIn = 31,
    eBoolControlType_EQAHiMidIn = 32,
    eBoolControlType_EQALoMidIn = 33,
    eBoolControlType_EQALoIn = 34,
    eBoolControlType_EQDHiBell = 35,
    eBoolControlType_EQDHiMidBell = 36,
    eBoolControlType_EQDLoMidBell = 37,
    eBoolControlType_EQDLoBell = 38,
    eBoolControlType_EQAHiBell = 39,
    eBoolControlType_EQAHiMidBell = 40,
    eBoolControlType_EQALoMidBell = 41,
    eBoolControlType_EQALoBell = 42,
    eBoolControlType_FirstAuxPre = 43, // aux 1 to 24
    eBoolControlType_LastAuxPre = 66,
    eBoolControlType_FirstAuxOn = 67,
    eBoolControlType_LastAuxOn = 90,
    eBoolControlType_LRBus = 91,
    eBoolControlType_CMonoBus = 92,
    eBoolControlType_FirstGroupBus = 93, // group bus 1 to 8
    eBoolControlType_LastGroupBus = 100,
    eBoolControlType_FirstGroupBusStereo = 101,
    eBoolControlType_LastGroupBusStereo = 108,
    eBoolControlType_FirstGroupBusLinked = 109, // group bus pairs 1-2 to 7-8
    eBoolControlType_LastGroupBusLinked = 112,
    eBoolControlType_FirstMatrixOn = 113, // matrix source 1 to 12
    eBoolControlType_LastMatrixOn = 124,
    eBoolControlType_FirstMatrixSolo = 125,
    eBoolControlType_LastMatrixSolo = 136,
    eBoolControlType_FirstMatrixSourcePairStereoLink = 137, // matrix source pairs 1 to 6
    eBoolControlType_LastMatrixSourcePairStereoLink = 142,
    eBoolControlType_DirectOutIn = 143,
    eBoolControlType_EQAnalog = 144,
    eBoolControlType_ZKLimiterIn = 145,
    eBoolControlType_ZKControllerLockout = 146,
    eBoolControlType_ZKConsoleLockout = 147,
    eBoolControlType_InjectTalkback = 148,
    eBoolControlType_Inject2Track = 149,
    eBoolControlType_InjectOscillator = 150,
    eBoolControlType_MapCompOverGatePlugIn = 151,
    eBoolControlType_MapEQPlugIn = 152,
    eBoolControlType_MasterFader = 153, // the Mains follow the master fader
    eBoolControlType_MapCompLimPlugIn = 154,
    eBoolControlType_MapExpGatePlugIn = 155,
    eBoolControlType_TotalNumber = 156,
};

enum EExtIntControlType : int32_t
{
    eExtIntControlType_None = -1000, // an encoder or action with no control
    eExtIntControlType_Fader = 0,
    eExtIntControlType_MainPanBalance = 1,
    eExtIntControlType_MainPanWidth = 2,
    eExtIntControlType_HWInsertPosition = 3,
    // The EQ bands' gains, frequencies and Qs, each set's four bands high to low.
    eExtIntControlType_EQDHiGain = 4,
    eExtIntControlType_EQDHiMidGain = 5,
    eExtIntControlType_EQDLoMidGain = 6,
    eExtIntControlType_EQDLoGain = 7,
    eExtIntControlType_EQDHiFrequency = 8,
    eExtIntControlType_EQDHiMidFrequency = 9,
    eExtIntControlType_EQDLoMidFrequency = 10,
    eExtIntControlType_EQDLoFrequency = 11,
    eExtIntControlType_EQDHiQ = 12,
    eExtIntControlType_EQDHiMidQ = 13,
    eExtIntControlType_EQDLoMidQ = 14,
    eExtIntControlType_EQDLoQ = 15,
    eExtIntControlType_EQAHiGain = 16,
    eExtIntControlType_EQAHiMidGain = 17,
    eExtIntControlType_EQALoMidGain = 18,
    eExtIntControlType_EQALoGain = 19,
    eExtIntControlType_EQAHiFrequency = 20,
    eExtIntControlType_EQAHiMidFrequency = 21,
    eExtIntControlType_EQALoMidFrequency = 22,
    eExtIntControlType_EQALoFrequency = 23,
    eExtIntControlType_EQAHiQ = 24,
    eExtIntControlType_EQAHiMidQ = 25,
    eExtIntControlType_EQALoMidQ = 26,
    eExtIntControlType_EQALoQ = 27,
    eExtIntControlType_DelayTime = 28,
    eExtIntControlType_HPFFrequency = 29,
    eExtIntControlType_CompLimThreshold = 30,
    eExtIntControlType_CompLimAttack = 31,
    eExtIntControlType_CompLimRelease = 32,
    eExtIntControlType_CompLimRatio = 33,
    eExtIntControlType_CompLimKneeWidth = 34,
    eExtIntControlType_CompLimGain = 35,
    eExtIntControlType_CompLimSidechainHPFFrequency = 36,
    eExtIntControlType_CompLimSidechainLPFFrequency = 37,
    eExtIntControlType_ExpGateThreshold = 38,
    eExtIntControlType_ExpGateAttack = 39,
    eExtIntControlType_ExpGateRelease = 40,
    eExtIntControlType_ExpGateRatio = 41,
    eExtIntControlType_ExpGateHold = 42,
    eExtIntControlType_ExpGateRange = 43,
    eExtIntControlType_ExpGateSidechainHPFFrequency = 44,
    eExtIntControlType_ExpGateSidechainLPFFrequency = 45,
    eExtIntControlType_FirstAuxLevel = 46, // aux 1 to 24
    eExtIntControlType_LastAuxLevel = 69,
    eExtIntControlType_FirstAuxPairPan = 70, // aux pair 1 to 12
    eExtIntControlType_LastAuxPairPan = 81,
    eExtIntControlType_FirstMatrixLevel = 82, // matrix source 1 to 12
    eExtIntControlType_LastMatrixLevel = 93,
    eExtIntControlType_FirstMatrixSourceIndex = 94,
    eExtIntControlType_LastMatrixSourceIndex = 105,
    eExtIntControlType_FirstMatrixPan = 106,
    eExtIntControlType_LastMatrixPan = 117,
    eExtIntControlType_ZKLimiterLevel = 118,
    eExtIntControlType_DirectOutLevel = 119,
    eExtIntControlType_FXInputSourceRackPosition = 120,
    eExtIntControlType_FirstInputGain = 121, // left, then right
    eExtIntControlType_LastInputGain = 122,
    eExtIntControlType_CompLimPlugInRackPosition = 123,
    eExtIntControlType_ExpGatePlugInRackPosition = 124,
    eExtIntControlType_EQPlugInRackPosition = 125,
    eExtIntControlType_TotalNumber = 126,
};

constexpr int32_t cNumberStripIntControlTypes = eExtIntControlType_TotalNumber;
constexpr int32_t cNumberStripBoolControlTypes = eBoolControlType_TotalNumber;
