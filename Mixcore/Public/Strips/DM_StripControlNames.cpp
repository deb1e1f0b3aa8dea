/*
 * Keeps the words that command scripts and JavaScript use for strip controls, and the recall-safe
 * scopes that hold the settings of those controls. The word tables are constant rows of a word, a
 * first control kind and, for numbered families, a count. Callers get them as spans and pass the
 * control rows through the expander to obtain one name per control. A control kind found that way
 * can then be given to the scope lookup for bools or for ints, whose result has a printable name
 * of its own. Nothing here changes after start-up, so the functions share only read-only tables.
 */
#include "Mixcore/Public/Strips/DM_StripControlNames.h"

#include <utility>

namespace
{
// The command scripts' words: several per control, the EQ bands named Hi, HiMid, LoMid and Lo.
const DM_StripControlNameRow kCommandScriptBoolNames[] = {
    {"Mute", eBoolControlType_Mute},
    {"Solo", eBoolControlType_Solo},
    {"AutoIsolate", eBoolControlType_Safe},
    {"Isolate", eBoolControlType_Safe},
    {"Safe", eBoolControlType_Safe},
    {"solosafe", eBoolControlType_SoloSafe},
    {"PhaseInverted", eBoolControlType_PhaseInvert},
    {"Phase", eBoolControlType_PhaseInvert},
    {"Delay", eBoolControlType_DelayIn},
    {"DelayIn", eBoolControlType_DelayIn},
    {"InputDirect", eBoolControlType_InputDirect},
    {"GuessGain", eBoolControlType_GuessGain},
    {"Guess", eBoolControlType_GuessGain},
    {"HPF", eBoolControlType_HPFIn},
    {"HPFIn", eBoolControlType_HPFIn},
    {"CompLim", eBoolControlType_CompLimIn},
    {"CompLimIn", eBoolControlType_CompLimIn},
    {"CompLimOn", eBoolControlType_CompLimIn},
    {"CLOn", eBoolControlType_CompLimIn},
    {"CL", eBoolControlType_CompLimIn},
    {"CLIn", eBoolControlType_CompLimIn},
    {"CompLimSidechainHPFIn", eBoolControlType_CompLimSidechainHPFIn},
    {"CompLimSidechainHPFOn", eBoolControlType_CompLimSidechainHPFIn},
    {"CLSCHPFOn", eBoolControlType_CompLimSidechainHPFIn},
    {"CLSCHPFIn", eBoolControlType_CompLimSidechainHPFIn},
    {"CompLimSidechainLPFOn", eBoolControlType_CompLimSidechainLPFIn},
    {"CompLimSidechainLPFIn", eBoolControlType_CompLimSidechainLPFIn},
    {"CLSCLPFOn", eBoolControlType_CompLimSidechainLPFIn},
    {"CLSCLPFIn", eBoolControlType_CompLimSidechainLPFIn},
    {"CompLimSidechainKeyin", eBoolControlType_CompLimSidechainKeyIn},
    {"CLSCKeyIn", eBoolControlType_CompLimSidechainKeyIn},
    {"CompLimSidechainKey", eBoolControlType_CompLimSidechainKeyIn},
    {"CLSCKey", eBoolControlType_CompLimSidechainKeyIn},
    {"CompLimSidechainListen", eBoolControlType_CompLimSidechainListen},
    {"CLSCListen", eBoolControlType_CompLimSidechainListen},
    {"ExpGateOn", eBoolControlType_ExpGateIn},
    {"ExpGateIn", eBoolControlType_ExpGateIn},
    {"ExpGate", eBoolControlType_ExpGateIn},
    {"EGOn", eBoolControlType_ExpGateIn},
    {"EGIn", eBoolControlType_ExpGateIn},
    {"EG", eBoolControlType_ExpGateIn},
    {"ExpGateSidechainHPFOn", eBoolControlType_ExpGateSidechainHPFIn},
    {"ExpGateSidechainHPFIn", eBoolControlType_ExpGateSidechainHPFIn},
    {"EGSCHPFOn", eBoolControlType_ExpGateSidechainHPFIn},
    {"EGSCHPFIn", eBoolControlType_ExpGateSidechainHPFIn},
    {"ExpGateSidechainLPFOn", eBoolControlType_ExpGateSidechainLPFIn},
    {"ExpGateSidechainLPFIn", eBoolControlType_ExpGateSidechainLPFIn},
    {"EGSCLPFOn", eBoolControlType_ExpGateSidechainLPFIn},
    {"EGSCLPFIn", eBoolControlType_ExpGateSidechainLPFIn},
    {"ExpGateSidechainKeyIn", eBoolControlType_ExpGateSidechainKeyIn},
    {"ExpGateSidechainKey", eBoolControlType_ExpGateSidechainKeyIn},
    {"EGSCKeyIn", eBoolControlType_ExpGateSidechainKeyIn},
    {"EGSCKey", eBoolControlType_ExpGateSidechainKeyIn},
    {"ExpGatesidechainListen", eBoolControlType_ExpGateSidechainListen},
    {"EGSCListen", eBoolControlType_ExpGateSidechainListen},
    {"EQOn", eBoolControlType_EQIn},
    {"EQIn", eBoolControlType_EQIn},
    {"EQ", eBoolControlType_EQIn},
    {"HWInsertOn", eBoolControlType_HWInsertIn},
    {"HWInsert", eBoolControlType_HWInsertIn},
    {"HWOn", eBoolControlType_HWInsertIn},
    {"HW", eBoolControlType_HWInsertIn},
    {"DynPreEQ", eBoolControlType_DynamicsPreEQ},
    {"EQDHiIn", eBoolControlType_EQDHiIn},
    {"EQDHiMidIn", eBoolControlType_EQDHiMidIn},
    {"EQDLoMidIn", eBoolControlType_EQDLoMidIn},
    {"EQDLoIn", eBoolControlType_EQDLoIn},
    {"EQAHiIn", eBoolControlType_EQAHiIn},
    {"EQAHiMidIn", eBoolControlType_EQAHiMidIn},
    {"EQALoMidIn", eBoolControlType_EQALoMidIn},
    {"EQALoIn", eBoolControlType_EQALoIn},
    {"EQDHiBellIn", eBoolControlType_EQDHiBell},
    {"EQDLoBellIn", eBoolControlType_EQDLoBell},
    {"Aux%dPre", eBoolControlType_FirstAuxPre, 24},
    {"Aux%dOn", eBoolControlType_FirstAuxOn, 24},
    {"LR", eBoolControlType_LRBus},
    {"LRBus", eBoolControlType_LRBus},
    {"BusLR", eBoolControlType_LRBus},
    {"CMono", eBoolControlType_CMonoBus},
    {"CMonoBus", eBoolControlType_CMonoBus},
    {"BusCMono", eBoolControlType_CMonoBus},
    {"GroupBus%d", eBoolControlType_FirstGroupBus, 8},
    {"Bus%d", eBoolControlType_FirstGroupBus, 8},
    {"GroupBusStereo%d", eBoolControlType_FirstGroupBusStereo, 8},
    {"GroupBusLinked1_2", eBoolControlType_FirstGroupBusLinked},
    {"GroupBusLinked3_4", eBoolControlType_FirstGroupBusLinked + 1},
    {"GroupBusLinked5_6", eBoolControlType_FirstGroupBusLinked + 2},
    {"GroupBusLinked7_8", eBoolControlType_FirstGroupBusLinked + 3},
    {"MatrixOn%d", eBoolControlType_FirstMatrixOn, 12},
    {"MatrixSolo%d", eBoolControlType_FirstMatrixSolo, 12},
    {"DirectOutIn", eBoolControlType_DirectOutIn},
    {"DirectOutOn", eBoolControlType_DirectOutIn},
    {"EQAnalog", eBoolControlType_EQAnalog},
    {"ZKLimiterIn", eBoolControlType_ZKLimiterIn},
    {"LimiterIn", eBoolControlType_ZKLimiterIn},
    {"ZKLimIn", eBoolControlType_ZKLimiterIn},
    {"ZKControllerLockout", eBoolControlType_ZKControllerLockout},
    {"ZKConsoleLockout", eBoolControlType_ZKConsoleLockout},
    {"InjectTalkBack", eBoolControlType_InjectTalkback},
    {"Inject2Track", eBoolControlType_Inject2Track},
    {"InjectOscillator", eBoolControlType_InjectOscillator},
    {"MapCompOverGatePlugIn", eBoolControlType_MapCompOverGatePlugIn},
    {"MapEQPlugInToACSEQSection", eBoolControlType_MapEQPlugIn},
};

// The continuous counterpart of the bool table above, kept apart because bool and int kinds are
// numbered separately and the same number means a different control in each. Several rows may
// carry the same kind: "EQAHiQ" and "EQAHiBW" both reach eExtIntControlType_EQAHiQ, though the BW
// spelling exists for the EQA bands only. A bare "Gain" is the fader, while the compressor's gain
// needs its prefix, as in "CompLimGain" or "CLGain". "DirectOut" is the level here, whereas
// "directout" in the JavaScript bool table is the on/off switch.
const DM_StripControlNameRow kCommandScriptIntNames[] = {
    {"Gain", eExtIntControlType_Fader},
    {"Fader", eExtIntControlType_Fader},
    {"MainPanBalance", eExtIntControlType_MainPanBalance},
    {"PanBalance", eExtIntControlType_MainPanBalance},
    {"Balance", eExtIntControlType_MainPanBalance},
    {"Pan", eExtIntControlType_MainPanBalance},
    {"Bal", eExtIntControlType_MainPanBalance},
    {"MainPanWidth", eExtIntControlType_MainPanWidth},
    {"PanWidth", eExtIntControlType_MainPanWidth},
    {"Width", eExtIntControlType_MainPanWidth},
    {"HWInsertPosition", eExtIntControlType_HWInsertPosition},
    {"EQDHiGain", eExtIntControlType_EQDHiGain},
    {"EQDHiMidGain", eExtIntControlType_EQDHiMidGain},
    {"EQDLoMidGain", eExtIntControlType_EQDLoMidGain},
    {"EQDLoGain", eExtIntControlType_EQDLoGain},
    {"EQDHiG", eExtIntControlType_EQDHiGain},
    {"EQDHiMidG", eExtIntControlType_EQDHiMidGain},
    {"EQDLoMidG", eExtIntControlType_EQDLoMidGain},
    {"EQDLoG", eExtIntControlType_EQDLoGain},
    {"EQDHiFrequency", eExtIntControlType_EQDHiFrequency},
    {"EQDHiMidFrequency", eExtIntControlType_EQDHiMidFrequency},
    {"EQDLoMidFrequency", eExtIntControlType_EQDLoMidFrequency},
    {"EQDLoFrequency", eExtIntControlType_EQDLoFrequency},
    {"EQDHiFreq", eExtIntControlType_EQDHiFrequency},
    {"EQDHiMidFreq", eExtIntControlType_EQDHiMidFrequency},
    {"EQDLoMidFreq", eExtIntControlType_EQDLoMidFrequency},
    {"EQDLoFreq", eExtIntControlType_EQDLoFrequency},
    {"EQDHiF", eExtIntControlType_EQDHiFrequency},
    {"EQDHiMidF", eExtIntControlType_EQDHiMidFrequency},
    {"EQDLoMidF", eExtIntControlType_EQDLoMidFrequency},
    {"EQDLoF", eExtIntControlType_EQDLoFrequency},
    {"EQDHiQ", eExtIntControlType_EQDHiQ},
    {"EQDHiMidQ", eExtIntControlType_EQDHiMidQ},
    {"EQDLoMidQ", eExtIntControlType_EQDLoMidQ},
    {"EQDLoQ", eExtIntControlType_EQDLoQ},
    {"EQAHiGain", eExtIntControlType_EQAHiGain},
    {"EQAHiMidGain", eExtIntControlType_EQAHiMidGain},
    {"EQALoMidGain", eExtIntControlType_EQALoMidGain},
    {"EQALoGain", eExtIntControlType_EQALoGain},
    {"EQAHiG", eExtIntControlType_EQAHiGain},
    {"EQAHiMidG", eExtIntControlType_EQAHiMidGain},
    {"EQALoMidG", eExtIntControlType_EQALoMidGain},
    {"EQALoG", eExtIntControlType_EQALoGain},
    {"EQAHiFrequency", eExtIntControlType_EQAHiFrequency},
    {"EQAHiMidFrequency", eExtIntControlType_EQAHiMidFrequency},
    {"EQALoMidFrequency", eExtIntControlType_EQALoMidFrequency},
    {"EQALoFrequency", eExtIntControlType_EQALoFrequency},
    {"EQAHiFreq", eExtIntControlType_EQAHiFrequency},
    {"EQAHiMidFreq", eExtIntControlType_EQAHiMidFrequency},
    {"EQALoMidFreq", eExtIntControlType_EQALoMidFrequency},
    {"EQALoFreq", eExtIntControlType_EQALoFrequency},
    {"EQAHiF", eExtIntControlType_EQAHiFrequency},
    {"EQAHiMidF", eExtIntControlType_EQAHiMidFrequency},
    {"EQALoMidF", eExtIntControlType_EQALoMidFrequency},
    {"EQALoF", eExtIntControlType_EQALoFrequency},
    {"EQAHiQ", eExtIntControlType_EQAHiQ},
    {"EQAHiMidQ", eExtIntControlType_EQAHiMidQ},
    {"EQALoMidQ", eExtIntControlType_EQALoMidQ},
    {"EQALoQ", eExtIntControlType_EQALoQ},
    {"EQAHiBW", eExtIntControlType_EQAHiQ},
    {"EQAHiMidBW", eExtIntControlType_EQAHiMidQ},
    {"EQALoMidBW", eExtIntControlType_EQALoMidQ},
    {"EQALoBW", eExtIntControlType_EQALoQ},
    {"DelayTime", eExtIntControlType_DelayTime},
    {"HPFCornerFrequency", eExtIntControlType_HPFFrequency},
    {"HPFCornerFreq", eExtIntControlType_HPFFrequency},
    {"HPFFrequency", eExtIntControlType_HPFFrequency},
    {"HPFFreq", eExtIntControlType_HPFFrequency},
    {"CompLimThreshold", eExtIntControlType_CompLimThreshold},
    {"CLThreshold", eExtIntControlType_CompLimThreshold},
    {"CompLimAttack", eExtIntControlType_CompLimAttack},
    {"CLAttack", eExtIntControlType_CompLimAttack},
    {"CompLimAttackTime", eExtIntControlType_CompLimAttack},
    {"CLAttackTime", eExtIntControlType_CompLimAttack},
    {"CompLimRelease", eExtIntControlType_CompLimRelease},
    {"CompLimReleaseTime", eExtIntControlType_CompLimRelease},
    {"CLRelease", eExtIntControlType_CompLimRelease},
    {"CLReleaseTime", eExtIntControlType_CompLimRelease},
    {"CompLimRatio", eExtIntControlType_CompLimRatio},
    {"CLRatio", eExtIntControlType_CompLimRatio},
    {"CompLimKneeWidth", eExtIntControlType_CompLimKneeWidth},
    {"CompLimKnee", eExtIntControlType_CompLimKneeWidth},
    {"CLKneeWidth", eExtIntControlType_CompLimKneeWidth},
    {"CLKnee", eExtIntControlType_CompLimKneeWidth},
    {"CompLimGain", eExtIntControlType_CompLimGain},
    {"CLGain", eExtIntControlType_CompLimGain},
    {"CompLimSidechainHPFFreq", eExtIntControlType_CompLimSidechainHPFFrequency},
    {"CompLimSidechainHPFFrequency", eExtIntControlType_CompLimSidechainHPFFrequency},
    {"CLSCHPFFreq", eExtIntControlType_CompLimSidechainHPFFrequency},
    {"CLSCHPFFrequency", eExtIntControlType_CompLimSidechainHPFFrequency},
    {"CompLimSidechainLPFFreq", eExtIntControlType_CompLimSidechainLPFFrequency},
    {"CompLimSidechainLPFFrequency", eExtIntControlType_CompLimSidechainLPFFrequency},
    {"CLSCLPFFreq", eExtIntControlType_CompLimSidechainLPFFrequency},
    {"CLSCLPFFrequency", eExtIntControlType_CompLimSidechainLPFFrequency},
    {"ExpGateThreshold", eExtIntControlType_ExpGateThreshold},
    {"EGThreshold", eExtIntControlType_ExpGateThreshold},
    {"ExpGateAttack", eExtIntControlType_ExpGateAttack},
    {"ExpGateAttackTime", eExtIntControlType_ExpGateAttack},
    {"EGAttack", eExtIntControlType_ExpGateAttack},
    {"EGAttackTime", eExtIntControlType_ExpGateAttack},
    {"ExpGateRelease", eExtIntControlType_ExpGateRelease},
    {"ExpGateReleaseTime", eExtIntControlType_ExpGateRelease},
    {"EGRelease", eExtIntControlType_ExpGateRelease},
    {"EGReleaseTime", eExtIntControlType_ExpGateRelease},
    {"ExpGateRatio", eExtIntControlType_ExpGateRatio},
    {"EGRatio", eExtIntControlType_ExpGateRatio},
    {"ExpGateHoldTime", eExtIntControlType_ExpGateHold},
    {"ExpGateHold", eExtIntControlType_ExpGateHold},
    {"EGHoldTime", eExtIntControlType_ExpGateHold},
    {"EGHold", eExtIntControlType_ExpGateHold},
    {"ExpGateRange", eExtIntControlType_ExpGateRange},
    {"EGRange", eExtIntControlType_ExpGateRange},
    {"ExpGateSidechainHPFFreq", eExtIntControlType_ExpGateSidechainHPFFrequency},
    {"ExpGateSidechainHPFFrequency", eExtIntControlType_ExpGateSidechainHPFFrequency},
    {"EGSCHPFFreq", eExtIntControlType_ExpGateSidechainHPFFrequency},
    {"EGSCHPFFrequency", eExtIntControlType_ExpGateSidechainHPFFrequency},
    {"ExpGateSidechainLPFFreq", eExtIntControlType_ExpGateSidechainLPFFrequency},
    {"ExpGateSidechainLPFFrequency", eExtIntControlType_ExpGateSidechainLPFFrequency},
    {"EGSCLPFFreq", eExtIntControlType_ExpGateSidechainLPFFrequency},
    {"EGSCLPFFrequency", eExtIntControlType_ExpGateSidechainLPFFrequency},
    {"Aux%d", eExtIntControlType_FirstAuxLevel, 24},
    {"AuxLevel%d", eExtIntControlType_FirstAuxLevel, 24},
    {"AuxPairPanBalance%d", eExtIntControlType_FirstAuxPairPan, 12},
    {"AuxPairBalance%d", eExtIntControlType_FirstAuxPairPan, 12},
    {"AuxPairPan%d", eExtIntControlType_FirstAuxPairPan, 12},
    {"MatrixLevel%d", eExtIntControlType_FirstMatrixLevel, 12},
    {"MtxLevel%d", eExtIntControlType_FirstMatrixLevel, 12},
    {"MatrixSourceIndex%d", eExtIntControlType_FirstMatrixSourceIndex, 12},
    {"MtxSourceIndex%d", eExtIntControlType_FirstMatrixSourceIndex, 12},
    {"MatrixPan%d", eExtIntControlType_FirstMatrixPan, 12},
    {"MtxPan%d", eExtIntControlType_FirstMatrixPan, 12},
    {"ZKLim", eExtIntControlType_ZKLimiterLevel},
    {"ZKLimiter", eExtIntControlType_ZKLimiterLevel},
    {"Limiter", eExtIntControlType_ZKLimiterLevel},
    {"ZKLimLevel", eExtIntControlType_ZKLimiterLevel},
    {"ZKLimiterLevel", eExtIntControlType_ZKLimiterLevel},
    {"LimiterLevel", eExtIntControlType_ZKLimiterLevel},
    {"DirectOut", eExtIntControlType_DirectOutLevel},
    {"DirectOutLevel", eExtIntControlType_DirectOutLevel},
};

// The JavaScript classes' words: lower case, one per control but for a few aliases.
const DM_StripControlNameRow kJSBoolNames[] = {
    {"mute", eBoolControlType_Mute},
    {"solo", eBoolControlType_Solo},
    {"select", eBoolControlType_Selected},
    {"safe", eBoolControlType_Safe},
    {"solosafe", eBoolControlType_SoloSafe},
    {"phaseinverted", eBoolControlType_PhaseInvert},
    {"delayin", eBoolControlType_DelayIn},
    {"inputdirect", eBoolControlType_InputDirect},
    {"guessgain", eBoolControlType_GuessGain},
    {"hpfin", eBoolControlType_HPFIn},
    {"complimin", eBoolControlType_CompLimIn},
    {"complimsidechainhpfin", eBoolControlType_CompLimSidechainHPFIn},
    {"complimsidechainlpfin", eBoolControlType_CompLimSidechainLPFIn},
    {"complimsidechainkeyin", eBoolControlType_CompLimSidechainKeyIn},
    {"complimsidechainkey", eBoolControlType_CompLimSidechainKeyIn},
    {"complimsidechainlisten", eBoolControlType_CompLimSidechainListen},
    {"expgatein", eBoolControlType_ExpGateIn},
    {"expgatesidechainhpfin", eBoolControlType_ExpGateSidechainHPFIn},
    {"expgatesidechainlpfin", eBoolControlType_ExpGateSidechainLPFIn},
    {"expgatesidechainkeyin", eBoolControlType_ExpGateSidechainKeyIn},
    {"expgatesidechainlisten", eBoolControlType_ExpGateSidechainListen},
    {"eqin", eBoolControlType_EQIn},
    {"hwinsertin", eBoolControlType_HWInsertIn},
    {"dynpreeq", eBoolControlType_DynamicsPreEQ},
    {"eqdhiin", eBoolControlType_EQDHiIn},
    {"eqdhimidin", eBoolControlType_EQDHiMidIn},
    {"eqdlomidin", eBoolControlType_EQDLoMidIn},
    {"eqdloin", eBoolControlType_EQDLoIn},
    {"eqahiin", eBoolControlType_EQAHiIn},
    {"eqahimidin", eBoolControlType_EQAHiMidIn},
    {"eqalomidin", eBoolControlType_EQALoMidIn},
    {"eqaloin", eBoolControlType_EQALoIn},
    {"eqdhibellin", eBoolControlType_EQDHiBell},
    {"eqdlobellin", eBoolControlType_EQDLoBell},
    {"aux%dpre", eBoolControlType_FirstAuxPre, 24},
    {"aux%don", eBoolControlType_FirstAuxOn, 24},
    {"lrbus", eBoolControlType_LRBus},
    {"cmonobus", eBoolControlType_CMonoBus},
    {"groupbus%d", eBoolControlType_FirstGroupBus, 8},
    {"groupbusstereo%d", eBoolControlType_FirstGroupBusStereo, 8},
    {"groupbuslinked1_2", eBoolControlType_FirstGroupBusLinked},
    {"groupbuslinked3_4", eBoolControlType_FirstGroupBusLinked + 1},
    {"groupbuslinked5_6", eBoolControlType_FirstGroupBusLinked + 2},
    {"groupbuslinked7_8", eBoolControlType_FirstGroupBusLinked + 3},
    {"matrixon%d", eBoolControlType_FirstMatrixOn, 12},
    {"matrixsolo%d", eBoolControlType_FirstMatrixSolo, 12},
    {"matrixsourcepairstereolink%d", eBoolControlType_FirstMatrixSourcePairStereoLink, 6},
    {"directout", eBoolControlType_DirectOutIn},
    {"eqanalog", eBoolControlType_EQAnalog},
    {"zklimiterin", eBoolControlType_ZKLimiterIn},
    {"zkcontrollerlockout", eBoolControlType_ZKControllerLockout},
    {"zkconsolelockout", eBoolControlType_ZKConsoleLockout},
    {"injecttalkback", eBoolControlType_InjectTalkback},
    {"inject2track", eBoolControlType_Inject2Track},
    {"injectoscillator", eBoolControlType_InjectOscillator},
    {"mapcompovergateplugin", eBoolControlType_MapCompOverGatePlugIn},
    {"mapeqplugintoacseqsection", eBoolControlType_MapEQPlugIn},
};

// Reaches the same continuous controls as the command scripts' int table, but with fewer words for
// each. The aliases that remain are "complimattacktime" beside "complimattack", and the mtx and
// matrix spellings of the level, source index and pan families. A control added to one int table
// has to be added to the other by hand, since nothing links the two.
const DM_StripControlNameRow kJSIntNames[] = {
    {"gain", eExtIntControlType_Fader},
    {"balance", eExtIntControlType_MainPanBalance},
    {"mainpanwidth", eExtIntControlType_MainPanWidth},
    {"hwinsertposition", eExtIntControlType_HWInsertPosition},
    {"eqdhigain", eExtIntControlType_EQDHiGain},
    {"eqdhimidgain", eExtIntControlType_EQDHiMidGain},
    {"eqdlomidgain", eExtIntControlType_EQDLoMidGain},
    {"eqdlogain", eExtIntControlType_EQDLoGain},
    {"eqdhifreq", eExtIntControlType_EQDHiFrequency},
    {"eqdhimidfreq", eExtIntControlType_EQDHiMidFrequency},
    {"eqdlomidfreq", eExtIntControlType_EQDLoMidFrequency},
    {"eqdlofreq", eExtIntControlType_EQDLoFrequency},
    {"eqdhiq", eExtIntControlType_EQDHiQ},
    {"eqdhimidq", eExtIntControlType_EQDHiMidQ},
    {"eqdlomidq", eExtIntControlType_EQDLoMidQ},
    {"eqdloq", eExtIntControlType_EQDLoQ},
    {"eqahigain", eExtIntControlType_EQAHiGain},
    {"eqahimidgain", eExtIntControlType_EQAHiMidGain},
    {"eqalomidgain", eExtIntControlType_EQALoMidGain},
    {"eqalogain", eExtIntControlType_EQALoGain},
    {"eqahifreq", eExtIntControlType_EQAHiFrequency},
    {"eqahimidfreq", eExtIntControlType_EQAHiMidFrequency},
    {"eqalomidfreq", eExtIntControlType_EQALoMidFrequency},
    {"eqalofreq", eExtIntControlType_EQALoFrequency},
    {"eqahiq", eExtIntControlType_EQAHiQ},
    {"eqahimidq", eExtIntControlType_EQAHiMidQ},
    {"eqalomidq", eExtIntControlType_EQALoMidQ},
    {"eqaloq", eExtIntControlType_EQALoQ},
    {"delaytime", eExtIntControlType_DelayTime},
    {"hpfcornerfreq", eExtIntControlType_HPFFrequency},
    {"complimthreshold", eExtIntControlType_CompLimThreshold},
    {"complimattack", eExtIntControlType_CompLimAttack},
    {"complimattacktime", eExtIntControlType_CompLimAttack},
    {"complimrelease", eExtIntControlType_CompLimRelease},
    {"complimratio", eExtIntControlType_CompLimRatio},
    {"complimknee", eExtIntControlType_CompLimKneeWidth},
    {"complimgain", eExtIntControlType_CompLimGain},
    {"complimsidechainhpffreq", eExtIntControlType_CompLimSidechainHPFFrequency},
    {"complimsidechainlpffreq", eExtIntControlType_CompLimSidechainLPFFrequency},
    {"expgatethreshold", eExtIntControlType_ExpGateThreshold},
    {"expgateattack", eExtIntControlType_ExpGateAttack},
    {"expgaterelease", eExtIntControlType_ExpGateRelease},
    {"expgateratio", eExtIntControlType_ExpGateRatio},
    {"expgatehold", eExtIntControlType_ExpGateHold},
    {"expgaterange", eExtIntControlType_ExpGateRange},
    {"expgatesidechainhpffreq", eExtIntControlType_ExpGateSidechainHPFFrequency},
    {"expgatesidechainlpffreq", eExtIntControlType_ExpGateSidechainLPFFrequency},
    {"auxlevel%d", eExtIntControlType_FirstAuxLevel, 24},
    {"auxpairpan%d", eExtIntControlType_FirstAuxPairPan, 12},
    {"mtxlevel%d", eExtIntControlType_FirstMatrixLevel, 12},
    {"matrixlevel%d", eExtIntControlType_FirstMatrixLevel, 12},
    {"mtxsourceindex%d", eExtIntControlType_FirstMatrixSourceIndex, 12},
    {"matrixsourceindex%d", eExtIntControlType_FirstMatrixSourceIndex, 12},
    {"mtxpan%d", eExtIntControlType_FirstMatrixPan, 12},
    {"matrixpan%d", eExtIntControlType_FirstMatrixPan, 12},
    {"zklimiterlevel", eExtIntControlType_ZKLimiterLevel},
    {"directoutlevel", eExtIntControlType_DirectOutLevel},
};

// Indexed by scope value minus eRecallSafeDataScope_Pre, so the 22 entries must stand in the order
// of the enumeration, from Pre at index 0 to ChSends at index 21. An entry put in the wrong place
// shifts the names of the scopes after it without any compile error.
const char* const kScopeNames[] = {
    "Pre", "EQIn", "EQ", "AuxMon", "AuxFX", "Pan",   "Fader",  "Mute", "Members", "Name", "Bus",
    "In",  "Out",  "HW", "Mix",    "HPF",   "Delay", "GateIn", "Gate", "CompIn",  "Comp", "ChSends",
};

// Uses the control-name row type, but the number in a row is a recall-safe scope and not a control
// kind. Every scope of kScopeNames has a word here, and two have a second one: "H/W" beside "HW",
// and "ChSend" beside "ChSends", which makes 24 rows. Words such as "Mute", "Pan" and "HPF" are
// also control names, so a word must be looked up in the table that fits its place in the script.
// Unlike kScopeNames, the order of these rows carries no meaning for the scope they give.
const DM_StripControlNameRow kCommandScriptScopeNames[] = {
    {"Pre", eRecallSafeDataScope_Pre},         {"EQIn", eRecallSafeDataScope_EQIn},
    {"EQ", eRecallSafeDataScope_EQ},           {"AuxMon", eRecallSafeDataScope_AuxMon},
    {"AuxFX", eRecallSafeDataScope_AuxFX},     {"Pan", eRecallSafeDataScope_Pan},
    {"Fader", eRecallSafeDataScope_Fader},     {"Mute", eRecallSafeDataScope_Mute},
    {"Members", eRecallSafeDataScope_Members}, {"Name", eRecallSafeDataScope_Name},
    {"Bus", eRecallSafeDataScope_Bus},         {"In", eRecallSafeDataScope_In},
    {"Out", eRecallSafeDataScope_Out},         {"H/W", eRecallSafeDataScope_HW},
    {"HW", eRecallSafeDataScope_HW},           {"Mix", eRecallSafeDataScope_Mix},
    {"HPF", eRecallSafeDataScope_HPF},         {"Delay", eRecallSafeDataScope_Delay},
    {"GateIn", eRecallSafeDataScope_GateIn},   {"Gate", eRecallSafeDataScope_Gate},
    {"CompIn", eRecallSafeDataScope_CompIn},   {"Comp", eRecallSafeDataScope_Comp},
    {"ChSends", eRecallSafeDataScope_ChSends}, {"ChSend", eRecallSafeDataScope_ChSends},
};

// Controls mFirst..mLast keep their settings under mScope.
struct ScopeRange
{
    // Lowest kind of the range, itself included. It is a plain integer so that one struct can
    // serve both the bool kinds and the int kinds; the table a row stands in decides which
    // numbering is meant.
    int32_t mFirst;
    // Highest kind of the range, itself included. A row for a single control repeats mFirst here;
    // a value below mFirst would make a row that matches nothing.
    int32_t mLast;
    // The scope given to the whole range. Several ranges may share one, as the EQ rows of the bool
    // table do.
    ERecallSafeDataScope mScope;
};

// Scopes of the on/off kinds. The in switches of the compressor, gate and EQ have scopes of their
// own (CompIn, GateIn, EQIn), apart from the settings of those sections (Comp, Gate, EQ), so a
// switch and its settings can be told apart. The HPF, delay, insert and direct out have no such
// split: their switch shares a scope with their int control. Rows that span several kinds depend
// on the numbering, so a kind inserted between the two ends takes on the scope of the row. No row
// is written for solo, safe or select.
const ScopeRange kBoolScopes[] = {
    {eBoolControlType_Mute, eBoolControlType_Mute, eRecallSafeDataScope_Mute},
    {eBoolControlType_PhaseInvert, eBoolControlType_PhaseInvert, eRecallSafeDataScope_Pre},
    {eBoolControlType_DelayIn, eBoolControlType_DelayIn, eRecallSafeDataScope_Delay},
    {eBoolControlType_HPFIn, eBoolControlType_HPFIn, eRecallSafeDataScope_HPF},
    {eBoolControlType_CompLimIn, eBoolControlType_CompLimIn, eRecallSafeDataScope_CompIn},
    {eBoolControlType_CompLimSidechainHPFIn, eBoolControlType_CompLimSidechainKeyIn,
     eRecallSafeDataScope_Comp},
    {eBoolControlType_ExpGateIn, eBoolControlType_ExpGateIn, eRecallSafeDataScope_GateIn},
    {eBoolControlType_ExpGateSidechainHPFIn, eBoolControlType_ExpGateSidechainKeyIn,
     eRecallSafeDataScope_Gate},
    {eBoolControlType_EQIn, eBoolControlType_EQIn, eRecallSafeDataScope_EQIn},
    {eBoolControlType_HWInsertIn, eBoolControlType_HWInsertIn, eRecallSafeDataScope_HW},
    {eBoolControlType_EQDHiIn, eBoolControlType_EQALoIn, eRecallSafeDataScope_EQ},
    {eBoolControlType_EQDHiBell, eBoolControlType_EQDHiBell, eRecallSafeDataScope_EQ},
    {eBoolControlType_EQDLoBell, eBoolControlType_EQDLoBell, eRecallSafeDataScope_EQ},
    {eBoolControlType_FirstAuxPre, eBoolControlType_LastAuxOn, eRecallSafeDataScope_ChSends},
    {eBoolControlType_LRBus, eBoolControlType_LastGroupBus, eRecallSafeDataScope_Bus},
    {eBoolControlType_FirstMatrixOn, eBoolControlType_LastMatrixOn, eRecallSafeDataScope_Mix},
    {eBoolControlType_DirectOutIn, eBoolControlType_DirectOutIn, eRecallSafeDataScope_Out},
    {eBoolControlType_EQAnalog, eBoolControlType_EQAnalog, eRecallSafeDataScope_EQ},
    {eBoolControlType_ZKLimiterIn, eBoolControlType_ZKLimiterIn, eRecallSafeDataScope_Mix},
};

// Scopes of the continuous kinds. One row covers the EQ from eExtIntControlType_EQDHiGain to
// eExtIntControlType_EQALoQ, and one covers the aux levels together with the aux pair pans, so
// those kinds must stay next to each other in the numbering. Matrix levels and matrix pans have
// separate rows, and no row is written for the matrix source index. Taken together, the two range
// tables never give AuxMon, AuxFX, Members, Name or In; those scopes are reached by name only.
const ScopeRange kIntScopes[] = {
    {eExtIntControlType_Fader, eExtIntControlType_Fader, eRecallSafeDataScope_Fader},
    {eExtIntControlType_MainPanBalance, eExtIntControlType_MainPanWidth, eRecallSafeDataScope_Pan},
    {eExtIntControlType_HWInsertPosition, eExtIntControlType_HWInsertPosition,
     eRecallSafeDataScope_HW},
    {eExtIntControlType_EQDHiGain, eExtIntControlType_EQALoQ, eRecallSafeDataScope_EQ},
    {eExtIntControlType_DelayTime, eExtIntControlType_DelayTime, eRecallSafeDataScope_Delay},
    {eExtIntControlType_HPFFrequency, eExtIntControlType_HPFFrequency, eRecallSafeDataScope_HPF},
    {eExtIntControlType_CompLimThreshold, eExtIntControlType_CompLimSidechainLPFFrequency,
     eRecallSafeDataScope_Comp},
    {eExtIntControlType_ExpGateThreshold, eExtIntControlType_ExpGateSidechainLPFFrequency,
     eRecallSafeDataScope_Gate},
    {eExtIntControlType_FirstAuxLevel, eExtIntControlType_LastAuxPairPan,
     eRecallSafeDataScope_ChSends},
    {eExtIntControlType_FirstMatrixLevel, eExtIntControlType_LastMatrixLevel,
     eRecallSafeDataScope_Mix},
    {eExtIntControlType_FirstMatrixPan, eExtIntControlType_LastMatrixPan, eRecallSafeDataScope_Mix},
    {eExtIntControlType_ZKLimiterLevel, eExtIntControlType_ZKLimiterLevel,
     eRecallSafeDataScope_Mix},
    {eExtIntControlType_DirectOutLevel, eExtIntControlType_DirectOutLevel,
     eRecallSafeDataScope_Out},
};

// Walks the ranges in table order and gives the scope of the first that holds the control. The
// caller chooses the table, and the control must be a kind of the same numbering, because a bool
// kind tested against the int ranges would still match something and give a wrong scope.
ERecallSafeDataScope ScopeOf(std::span<const ScopeRange> inRanges, int32_t inControl)
{
    // The first match wins, so the order of the rows would matter only if two ranges overlapped. A
    // linear walk is enough for tables of about twenty rows.
    for (const ScopeRange& range : inRanges)
    {
        // Both ends count. For a single-control row such as Mute, where mFirst equals mLast, the
        // two tests together come down to equality.
        if (inControl >= range.mFirst && inControl <= range.mLast)
            return range.mScope;
    }
    // Stands for no scope. No range row carries this value, so a caller can tell it from a match,
    // and has to test for it before using the result as a real scope. A negative or unknown kind
    // that lies outside all the ranges ends here too, without a report.
    return eRecallSafeDataScope_TotalNumber;
}
} // namespace

// Hands out the unexpanded rows: a numbered family is still one row with "%d" in its word, so
// comparing a script's word directly with these rows would miss "Aux3On". Pass them through
// DM_ExpandStripControlNames first.
std::span<const DM_StripControlNameRow> DM_CommandScriptBoolControlNames()
{
    // The span takes its length from the array, so a new row needs no count changed elsewhere. The
    // array lives as long as the program, which keeps the span valid after the return.
    return kCommandScriptBoolNames;
}

// The numbers in these rows are continuous kinds. Keep them with the int lookups, since both sets
// of kinds travel as int32_t and the compiler won't notice a mix-up.
std::span<const DM_StripControlNameRow> DM_CommandScriptIntControlNames()
{
    return kCommandScriptIntNames;
}

// Covers the on/off controls of the command scripts and adds two entries that those lack:
// "select", and the family "matrixsourcepairstereolink%d" with its six members.
std::span<const DM_StripControlNameRow> DM_JSBoolControlNames()
{
    return kJSBoolNames;
}

// These words are in lower case throughout, and this function does no case folding, so a caller
// that wants to accept other spellings has to do that itself.
std::span<const DM_StripControlNameRow> DM_JSIntControlNames()
{
    return kJSIntNames;
}

// Turns table rows into a flat list with one entry per word and control, in the order of the rows.
// Aliases are kept, so a control may appear more than once: "Aux%d" and "AuxLevel%d" with 24
// members each give 48 entries for 24 controls. Empty input gives an empty list. The list is built
// anew on each call, so a caller that looks up names often does better to keep the result.
std::vector<DM_StripControlName>
DM_ExpandStripControlNames(std::span<const DM_StripControlNameRow> inRows)
{
    std::vector<DM_StripControlName> names;
    for (const DM_StripControlNameRow& row : inRows)
    {
        // A count of 1 marks a word that is complete as it stands and is taken over unchanged. A
        // "%d" in such a row would therefore stay in the name, so the placeholder belongs only in
        // rows with a larger count.
        if (row.mCount == 1)
        {
            names.push_back({row.mName, row.mFirst});
            continue;
        }
        // The row's word is kept as a pattern, because each member of the family has to start from
        // the untouched text and not from the name made before it.
        const std::string pattern = row.mName;
        // Finds only the first "%d", so a word can carry one running number. That is why names
        // with two numbers, such as "GroupBusLinked3_4", are written out as rows of their own,
        // with the offset added to the first kind by hand. A row with a count above 1 must contain
        // "%d": otherwise place is npos and the replace below throws std::out_of_range.
        const size_t place = pattern.find("%d");
        // Members are numbered from 1 in the names, and the last number equals the count. A count
        // of zero or less adds nothing.
        for (int32_t k = 1; k <= row.mCount; ++k)
        {
            std::string name = pattern;
            // Replaces the two characters of "%d" with the number, which may be longer than the
            // placeholder or shorter: "Aux%dPre" becomes "Aux1Pre" for 1 and "Aux24Pre" for 24.
            name.replace(place, 2, std::to_string(k));
            // The names count from 1 but the kinds from mFirst, hence the minus 1. "Bus1" gets
            // eBoolControlType_FirstGroupBus itself and "Bus8" gets that kind plus 7. The kinds of
            // a family must therefore be consecutive and in the order of the numbers. The name can
            // be moved, as it is made afresh in each round.
            names.push_back({std::move(name), row.mFirst + k - 1});
        }
    }
    return names;
}

// Takes a bool kind, as found in the bool name tables. For instance, eBoolControlType_CompLimIn
// gives CompIn, while eBoolControlType_CompLimSidechainHPFIn gives Comp. A kind that no range
// holds gives eRecallSafeDataScope_TotalNumber.
ERecallSafeDataScope DM_BoolControlRecallScope(int32_t inControl)
{
    return ScopeOf(kBoolScopes, inControl);
}

// The same lookup for continuous kinds. eExtIntControlType_CompLimThreshold gives Comp, the scope
// that also holds the compressor's sidechain switches, so settings of both sorts end up together.
// The result for a kind without a range is again eRecallSafeDataScope_TotalNumber.
ERecallSafeDataScope DM_IntControlRecallScope(int32_t inControl)
{
    return ScopeOf(kIntScopes, inControl);
}

// Gives the one fixed name of a scope, with no aliases: the insert's scope comes out as "HW",
// although scripts may also write "H/W". The text is a string literal, so the caller must not free
// it.
const char* DM_RecallSafeScopeName(ERecallSafeDataScope inScope)
{
    // Keeps the index below inside the table. A value outside Pre..ChSends gives null, which the
    // caller must test before printing it or building a std::string from it. A scope added after
    // ChSends needs both this bound and kScopeNames extended, or it stays without a name.
    if (inScope < eRecallSafeDataScope_Pre || inScope > eRecallSafeDataScope_ChSends)
        return nullptr;
    // Subtracting Pre makes the index start at 0 whatever value the enumeration gives its first
    // scope.
    return kScopeNames[inScope - eRecallSafeDataScope_Pre];
}

// The way from a script's word to a scope, the reverse of DM_RecallSafeScopeName, with the aliases
// included. Read mFirst of a row as an ERecallSafeDataScope; given to a control lookup, it would
// name an unrelated control.
std::span<const DM_StripControlNameRow> DM_CommandScriptRecallSafeScopeNames()
{
    return kCommandScriptScopeNames;
}
