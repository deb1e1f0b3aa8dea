// The settings of one channel strip, to be put onto another strip: the clipboard of the console's
// strip copy and paste, of the copy and paste event actions, and the content of input-channel
// preset files, which store the fields in the order they are declared here. Copying fills the
// fields the strip has from its current values and leaves the others as they were (a new record
// is all zero); pasting puts them onto a strip by the rules between strip kinds, each value
// through its property's set-value behaviour when it has one, so that the value-changed
// behaviours, the mix engine and the clients follow as for a user's change.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

#include <cstdint>

class DM_ServerConsole;

inline constexpr int32_t cStripSettingsAuxPairs = 12;
inline constexpr int32_t cStripSettingsEQBands = 4;

struct DM_StripSettingsEQBand
{
    bool mIsIn = false;
    bool mIsBell = false;
    int32_t mGain = 0;
    int32_t mFrequency = 0;
    int32_t mQ = 0;
};

struct DM_StripSettingsAuxSend
{
    bool mIsOn = false;
    bool mIsPre = false;
    int32_t mLevel = 0;
};

struct DM_StripSettingsAuxPair
{
    DM_StripSettingsAuxSend mOdd;
    // The pair's pan follows the channel's pan (a second copy of the pair option below).
    bool mPanFollows = false;
    DM_StripSettingsAuxSend mEven;
    int32_t mPan = 0;
};

// A compressor/limiter or an expander/gate: the fifth and sixth values are knee and make-up gain,
// or hold and range.
struct DM_StripSettingsDynamics
{
    bool mIsIn = false;
    int32_t mThreshold = 0;
    int32_t mRatio = 0;
    int32_t mAttack = 0;
    int32_t mRelease = 0;
    int32_t mKneeOrHold = 0;
    int32_t mGainOrRange = 0;
    bool mSideChainHPFIsIn = false;
    int32_t mSideChainHPF = 0;
    bool mSideChainLPFIsIn = false;
    int32_t mSideChainLPF = 0;
    bool mKeyIsIn = false;
    bool mKeyListen = false;
    DM_ExternalSource mKeySource;
};

class DM_StripSettings
{
public:
    // Fills the record from the strip of the data model's console; an invalid strip type is
    // reported and changes nothing.
    void CopyFromStrip(DM_StripType inCopyStripType);
    // Puts the record onto the strip, its name too when inPasteName and the record has one. Both
    // strips must be input strips (channels or FX returns) or of one type; otherwise the paste is
    // reported and changes nothing. The console's bulk-change flag is held for the paste.
    void PasteToStrip(DM_StripType inPasteStripType, bool inPasteName) const;

    // The strip copied and the configuration's bus mode then (2: the variable groups).
    DM_StripType mStripType;
    int32_t mBusMode = 0;
    // The console's options of the aux pairs at copy time: linked, pan following the channel.
    bool mAuxPairLinked[cStripSettingsAuxPairs] = {};
    bool mAuxPairPanFollows[cStripSettingsAuxPairs] = {};

    // Every strip.
    bool mIsMuted = false;
    bool mIsStereo = false;
    int32_t mFader = 0;
    Cmn_String mName;

    // Audio strips.
    bool mPhaseInvert = false;
    bool mDelayIn = false;
    int32_t mDelayTime = 0;
    bool mDirectOutOn = false;
    int32_t mDirectOutPickOffPoint = 0;
    int32_t mDirectOutLevel = 0;
    uint8_t mMuteGroups = 0;
    uint8_t mVCAMembership = 0;
    int32_t mPanBalance = 0;
    int32_t mPanWidth = 0;
    bool mLRBusAssign = false;
    bool mCMonoBusAssign = false;

    // Input strips.
    bool mHasMicPre = false;
    bool mPhantomPower = false;
    bool mPad = false;
    int32_t mLeftGain = 0;
    bool mHasLeftGain = false;
    int32_t mRightGain = 0;
    bool mHasRightGain = false;
    bool mInputDirect = false;
    bool mEQIn = false;
    // The bands below are those of the analog section when set, else of the digital one.
    bool mEQAnalog = false;
    DM_StripSettingsEQBand mEQBands[cStripSettingsEQBands];
    bool mGroupAssigns[8] = {};
    bool mStereoGroupAssigns[8] = {};
    bool mGroupPairLinks[4] = {};
    DM_StripSettingsAuxPair mAuxPairs[cStripSettingsAuxPairs];

    // Channels.
    bool mHPFIn = false;
    int32_t mHPFFrequency = 0;
    bool mDynamicsPreEQ = false;
    DM_StripSettingsDynamics mCompLim;
    DM_StripSettingsDynamics mExpGate;

    // ZK mixes.
    bool mLimiterIn = false;
    int32_t mLimiter = 0;
};
