// Settable stand-ins for the console's hardware, strips and effect rack that the vocabulary's
// queries read. Each installs itself for its lifetime.
#pragma once

#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <array>
#include <map>
#include <set>

namespace Kt
{
// The main rack's feature table holds the rows the patch bay reads, for rack types 0 (FOH rack),
// 1 (mix rack) and 2 (TN48); codes 2 and 3 make a feature available.
class Kt_FakePatchBayHardware : public DM_IF_PatchBayHardware
{
public:
    Kt_FakePatchBayHardware() { sHardware = this; }
    ~Kt_FakePatchBayHardware() { sHardware = nullptr; }

    int32_t GetInputSource(bool inSecondHalf) const override { return mSource[inSecondHalf]; }
    bool IsBrel48Present(bool inSecondHub) const override { return mBrel48[inSecondHub]; }
    bool IsJessekPresent(bool inSecondCard) const override { return mJessek[inSecondCard]; }
    bool IsLurrenPresent(bool inSecondCard) const override { return mLurren[inSecondCard]; }
    bool IsFeatureAvailable(int32_t inRow) const override
    {
        const int32_t code = GetFeatureSupport(inRow);
        return code == 2 || code == 3;
    }
    int32_t GetFeatureSupport(int32_t inRow) const override
    {
        static const std::map<int32_t, std::array<int32_t, 3>> sRows = {
            {3, {3, 0, 0}},  {4, {0, 3, 3}},  {5, {2, 0, 0}},  {6, {0, 0, 0}},
            {11, {3, 3, 0}}, {12, {0, 0, 3}}, {13, {2, 2, 2}}, {14, {2, 2, 0}},
            {15, {2, 2, 0}}, {16, {2, 2, 0}}, {17, {2, 2, 0}}, {19, {2, 2, 3}},
        };
        const auto row = sRows.find(inRow);
        return row == sRows.end() ? 0 : row->second[static_cast<size_t>(mRackType)];
    }
    int32_t GetAssignablesLabel() const override { return mAssignablesLabel; }
    int32_t GetYarrikChannelCount() const override { return mYarrikChannels; }
    bool IsYarrikPresent() const override { return mYarrikPresent; }
    int32_t GetLurrenChannelFormat(bool inSecondCard) const override
    {
        return mLurrenFormat[inSecondCard];
    }
    bool IsStage2Enabled() const override { return mStage2Enabled; }
    bool IsSecondCardEnabled() const override { return mSecondCardEnabled; }
    bool IsStageRackPresent(bool inSecondRack) const override { return mStageRack[inSecondRack]; }
    bool IsFOHExpansionPresent() const override { return mFOHExpansion; }
    int32_t GetStageSourceMode(bool inSecondStage) const override
    {
        return mSourceMode[inSecondStage];
    }
    // Cards of 8 channels (16 with the first Brel48 hub) in slots by card index; the slot
    // positions are those of the card properties.
    bool GetStageCardOfChannel(bool inInput, int32_t inChannel,
                               DM_StageCardOfChannel& outCard) const override
    {
        const int32_t perCard = mBrel48[0] ? 16 : 8;
        if (inChannel < 0 || inChannel >= 96)
            return false;
        const int32_t cardIndex = inChannel / perCard;
        outCard.mCardType = (inInput ? mInputCards : mOutputCards)[cardIndex];
        outCard.mRack = mBrel48[0] ? 3 : (inChannel < 48 ? 1 : 2);
        outCard.mSlot = GetStageCardSlotPosition(inInput, cardIndex);
        return true;
    }
    int32_t GetStageCardSlotPosition(bool inInput, int32_t inCardIndex) const override
    {
        return (inInput ? mInputSlots : mOutputSlots)[inCardIndex];
    }
    bool StageChannelHasCapabilities(bool, int32_t inChannel, uint32_t inMask) const override
    {
        return (mCapabilities[inChannel] & inMask) == inMask;
    }

    int32_t mRackType = 0;
    int32_t mSource[2] = {0, 0};
    bool mBrel48[2] = {false, false};
    bool mJessek[2] = {false, false};
    bool mLurren[2] = {false, false};
    int32_t mLurrenFormat[2] = {0, 0};
    int32_t mAssignablesLabel = 0;
    int32_t mYarrikChannels = 18;
    bool mYarrikPresent = false;
    bool mStage2Enabled = false;
    bool mSecondCardEnabled = false;
    bool mStageRack[2] = {false, false};
    bool mFOHExpansion = false;
    int32_t mSourceMode[2] = {1, 2};
    // Rack 1 takes input cards in slots 0-5 and output cards in 6-11; rack 2 likewise.
    int32_t mInputCards[12] = {};
    int32_t mOutputCards[12] = {};
    int32_t mInputSlots[12] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5};
    int32_t mOutputSlots[12] = {6, 7, 8, 9, 10, 11, 6, 7, 8, 9, 10, 11};
    uint32_t mCapabilities[96] = {};
};

// Strips answer from sets and maps; auxes and groups are stereo unless told otherwise. A strip's
// default name is its short name; a display name can be set.
class Kt_FakeStripQueries : public DM_IF_StripQueries
{
public:
    Kt_FakeStripQueries() { sQueries = this; }
    ~Kt_FakeStripQueries() { sQueries = nullptr; }

    bool StripIsAvailable(DM_StripType inStrip) const override
    {
        return inStrip.IsValid() && mUnavailable.count(inStrip.mValue) == 0;
    }
    bool IsStereo(DM_StripType inStrip) const override
    {
        if (mStereo.count(inStrip.mValue) != 0)
            return mStereo.at(inStrip.mValue);
        return inStrip.GetType() == eStripType_Output_Aux ||
               inStrip.GetType() == eStripType_Output_Group;
    }
    bool HasLinkedPartner(DM_StripType inStrip) const override
    {
        return mLinked.count(inStrip.mValue) != 0;
    }
    Cmn_String GetDisplayName(DM_StripType inStrip) const override
    {
        const auto name = mNames.find(inStrip.mValue);
        return name == mNames.end() ? GetDefaultName(inStrip) : Cmn_String(name->second);
    }
    Cmn_String GetDefaultName(DM_StripType inStrip) const override
    {
        return inStrip.GetShortName();
    }
    int32_t GetNumberAssignedOutputs(DM_StripType inStrip, ESide inSide) const override
    {
        const auto count = mOutputs.find({inStrip.mValue, inSide});
        return count == mOutputs.end() ? 0 : count->second;
    }

    std::set<uint16_t> mUnavailable;
    std::map<uint16_t, bool> mStereo;
    std::set<uint16_t> mLinked;
    std::map<uint16_t, const char*> mNames;
    std::map<std::pair<uint16_t, ESide>, int32_t> mOutputs;
};

// Rack slots hold the plug-ins put in them; slot names are "PI <rack>-<position>".
class Kt_FakeRack : public DM_IF_RackQueries
{
public:
    Kt_FakeRack() { sRack = this; }
    ~Kt_FakeRack() { sRack = nullptr; }

    bool GetPlugIn(int32_t inRackPos, DM_RackPlugIn& outPlugIn) const override
    {
        const auto plugIn = mPlugIns.find(inRackPos);
        if (plugIn == mPlugIns.end())
            return false;
        outPlugIn = plugIn->second;
        return true;
    }
    Cmn_String GetRackSlotName(int32_t inRackPos) const override
    {
        Cmn_String name("PI ");
        name += (inRackPos - 1) / 25 + 1;
        name += '-';
        name += (inRackPos - 1) % 25 + 1;
        return name;
    }

    std::map<int32_t, DM_RackPlugIn> mPlugIns;
};
} // namespace Kt
