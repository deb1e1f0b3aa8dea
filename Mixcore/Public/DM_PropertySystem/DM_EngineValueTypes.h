// Value types of the mix engine, the effect racks and the stage hardware that console properties
// hold. As in DM_ValueTypes.h every byte is a member and the widths are fixed.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <cstdint>
#include <cstring>

// Mix engine configuration and status.
struct CME_SnakeDescription
{
    int32_t mType = 2;
    uint8_t mFlags[10] = {};
    uint8_t mPadding[2] = {};
    uint32_t mWords[10] = {};
    bool operator==(const CME_SnakeDescription&) const = default;
};

struct CME_JessekStatus
{
    uint32_t mWords[3] = {};
    bool operator==(const CME_JessekStatus&) const = default;
};

struct CME_LurrenStatus
{
    uint32_t mWords[2] = {};
    bool operator==(const CME_LurrenStatus&) const = default;
};

struct CME_Brel48Status
{
    uint32_t mWords[3] = {};
    bool operator==(const CME_Brel48Status&) const = default;
};

struct CME_MainIOStatus
{
    uint32_t mWords[2] = {};
    bool operator==(const CME_MainIOStatus&) const = default;
};

// Effects (the type identity is in FX_EffectTypeID.h).

// The effect cards and what they hold. Texts are copied bounded; the cards never compare equal,
// so every setting of them counts as a change.
struct DM_FXCardEntry
{
    static constexpr int kTextSize = 31;

    uint8_t mSlot = 0;
    uint8_t mState = 0;
    uint8_t mKind = 0;
    uint8_t mPadding1 = 0;
    int32_t mEffect = 0;
    char mName[kTextSize] = {};
    char mPreset[kTextSize] = {};
    uint8_t mPadding2[2] = {};

    DM_FXCardEntry() = default;
    DM_FXCardEntry(const DM_FXCardEntry&) = default;
    DM_FXCardEntry& operator=(const DM_FXCardEntry& inOther);
};

struct DM_FXCard
{
    static constexpr int kNumberEntries = 9;

    char mName[DM_FXCardEntry::kTextSize] = {};
    uint8_t mPadding = 0;
    int32_t mType = 0;
    DM_FXCardEntry mEntries[kNumberEntries];

    DM_FXCard() = default;
    DM_FXCard(const DM_FXCard&) = default;
    DM_FXCard& operator=(const DM_FXCard& inOther);
};

struct DM_FXCards
{
    static constexpr int kNumberCards = 6;

    int32_t mCount = 0;
    DM_FXCard mCards[kNumberCards];

    DM_FXCards() = default;
    DM_FXCards(const DM_FXCards&) = default;
    DM_FXCards& operator=(const DM_FXCards& inOther);
    bool operator==(const DM_FXCards&) const { return false; }
};

inline DM_FXCardEntry& DM_FXCardEntry::operator=(const DM_FXCardEntry& inOther)
{
    if (this == &inOther)
        return *this;
    mSlot = inOther.mSlot;
    mState = inOther.mState;
    mKind = inOther.mKind;
    mEffect = inOther.mEffect;
    DM_Name<kTextSize>::CopyText(mName, inOther.mName, kTextSize);
    DM_Name<kTextSize>::CopyText(mPreset, inOther.mPreset, kTextSize);
    return *this;
}

inline DM_FXCard& DM_FXCard::operator=(const DM_FXCard& inOther)
{
    if (this == &inOther)
        return *this;
    DM_Name<DM_FXCardEntry::kTextSize>::CopyText(mName, inOther.mName, sizeof(mName));
    mType = inOther.mType;
    for (int i = 0; i < kNumberEntries; ++i)
        mEntries[i] = inOther.mEntries[i];
    return *this;
}

inline DM_FXCards& DM_FXCards::operator=(const DM_FXCards& inOther)
{
    mCount = inOther.mCount;
    for (int i = 0; i < kNumberCards; ++i)
        mCards[i] = inOther.mCards[i];
    return *this;
}

// Stage hardware.
struct SStageIOCardLocation
{
    int32_t mRack = 0;
    int32_t mSlot = 0;
    bool operator==(const SStageIOCardLocation&) const = default;
};

struct SStageModulesPresent
{
    uint8_t mModules[10] = {};
    bool operator==(const SStageModulesPresent&) const = default;
};

// The state of one module on the control-surface network.
struct SModuleStateInformation
{
    static constexpr int kTextSize = 8;

    bool mIsUsed = false;
    bool mIsReserved = false;
    bool mIsTextOnly = false;
    uint8_t mPadding = 0;
    int32_t mPercentage = 0;
    char mText[kTextSize] = {}; // not terminated when all 8 are used
    // Byte for byte: the status poller writes its first two words as a state word and a module
    // mask (DM_ConsoleRoles.h), so the flag bytes may hold any value.
    bool operator==(const SModuleStateInformation& inOther) const
    {
        return std::memcmp(this, &inOther, sizeof inOther) == 0;
    }
};

// Card kinds of a stage rack and of a Brel48 unit: how many card words each holds.
struct PStageRackCards
{
    static constexpr int kNumberCards = 12;
};
struct PBrel48Cards
{
    static constexpr int kNumberCards = 5;
};

template <class TCards> struct SStageCards
{
    int32_t mCards[TCards::kNumberCards] = {};
    bool operator==(const SStageCards&) const = default;
};

struct SBrel48SlotConnections
{
    uint32_t mSlots[5] = {};
    bool operator==(const SBrel48SlotConnections&) const = default;
};

// The value types of this file that console properties hold (see DM_Property.h).
#define DM_ENGINE_VALUE_TYPES(X)                                                                   \
    X(SStageIOCardLocation, 8)                                                                     \
    X(CME_LurrenStatus, 8)                                                                         \
    X(CME_MainIOStatus, 8)                                                                         \
    X(SStageModulesPresent, 10)                                                                    \
    X(FX_EffectTypeID, 12)                                                                         \
    X(CME_JessekStatus, 12)                                                                        \
    X(CME_Brel48Status, 12)                                                                        \
    X(SModuleStateInformation, 16)                                                                 \
    X(SStageCards<PBrel48Cards>, 20)                                                               \
    X(SBrel48SlotConnections, 20)                                                                  \
    X(CME_HWEnvironment, 24)                                                                       \
    X(CME_ConfigDescriptor, 36)                                                                    \
    X(SStageCards<PStageRackCards>, 48)                                                            \
    X(CME_SnakeDescription, 56)                                                                    \
    X(DM_FXCards, 4108)

DM_ENGINE_VALUE_TYPES(DM_EXTERN_PROPERTY)
