// The output strips: auxes, groups, matrices, personal-monitor (ZK) mixes and the three mains.
// Each is an audio strip with inject switches and graphic-EQ assignment; the kinds add the values
// that the mix-engine link keeps for their buses, their members or their sources.
#pragma once

#include "Mixcore/Public/Strips/DM_InputStrips.h"

#include <set>

class DM_AudioMasterStrip : public DM_AudioStrip
{
public:
    explicit DM_AudioMasterStrip(EStripType inType);

    void Reset(bool inKeepLevels) override;
    bool IsSoloed() const override;
    bool IsSoloedImplicitly() const override;
    // The inserts' delay plus the graphic EQ on the left (or only) side.
    int32_t GetInsertsDelay() const override;

    DM_Property<bool> mInjectOscillator;
    DM_Property<bool> mInject2Track;
    DM_Property<bool> mInjectTalkback;
    DM_Property<DM_31BandEQsAssigned> m31BandEQsAssigned;
    // Kept in the layout; the console model gives them no role.
    DM_Property<int32_t> mMasterValues[2];
    // The inject switch that the select buttons stand for in select-button mode 7.
    DM_Property<bool> mSelectModeInject;
    // Kept in the layout; the console model gives them no role.
    DM_Property<bool> mMasterSwitches[3];

protected:
    ~DM_AudioMasterStrip();

private:
    // The solo rule of master strips applied to one of their solo switches.
    static bool SoloReachesMaster(bool inSoloed);
};

class DM_AuxMasterStrip : public DM_AudioMasterStrip
{
public:
    DM_AuxMasterStrip();
    ~DM_AuxMasterStrip();

    // Delay compensation of the bus, then its alignment as a matrix or ZK source; both kept by the
    // mix-engine link.
    DM_Property<int32_t> mBusDelays[2];
};

class DM_GroupMasterStrip : public DM_AudioMasterStrip
{
public:
    DM_GroupMasterStrip();
    ~DM_GroupMasterStrip();

    // Adds an input strip to the group's members or removes it.
    void SetGroupMember(bool inAdd, DM_InputStrip* inInputStrip);
    const std::set<DM_InputStrip*>& GetMembers() const { return mMembers; }

    // A plain delay value of the bus, then two alignments; kept by the mix-engine link.
    DM_Property<int32_t> mBusDelays[3];

private:
    std::set<DM_InputStrip*> mMembers;
};

constexpr int32_t cNumberMatrixSourceFlags = 6;

class DM_MatrixMasterStrip : public DM_AudioMasterStrip
{
public:
    explicit DM_MatrixMasterStrip(EStripType inType = eStripType_Output_Matrix);
    ~DM_MatrixMasterStrip();

    void Reset(bool inKeepLevels) override;
    // Resets the first 8 sends (all 12 without inEightOnly), keeping their sources, then brings the
    // source flags back to their start.
    virtual void ResetSources(bool inEightOnly);
    // Links sends 2k and 2k + 1 (pair k, 0..2): the second takes the first's on switch and level
    // and, on a ZK mix, the pair pans hard left and right; unlinking centres both pans.
    void SetSourcePairLinked(int32_t inSourcePairIndex, bool inLink);

    DM_Property<DM_ExternalSource> mUserSource;
    DM_Property<int32_t> mAlignment;
    DM_MatrixSend mSends[cNumberMatrixSends];
    // The first four link sources 1-2, 3-4, 5-6, 7-8; the fifth and sixth go to the mix engine.
    DM_Property<bool> mSourceFlags[cNumberMatrixSourceFlags];

protected:
    void ResetSends(bool inEightOnly);
    void UpdateSourceFlags();
};

class DM_ZKMasterStrip : public DM_MatrixMasterStrip
{
public:
    DM_ZKMasterStrip();
    ~DM_ZKMasterStrip();

    void Reset(bool inKeepLevels) override;
    void ResetSources(bool inEightOnly) override;
    // Pans each linked pair of sends hard left and right.
    void ApplyLinkedPairPans();
    // Whether any of the twelve sources is soloed, by the solo switches' values (inValues) or
    // their online values.
    bool IsAnySourceSoloed(bool inValues) const;

    DM_ZKLimiter mLimiter;
    DM_NotPreviewable<DM_Property<bool>> mConsoleLockout;
    DM_NotPreviewable<DM_Property<bool>> mControllerLockout;
};

// The mains: left, right and centre (or mono).
class DM_LCRMasterStrip : public DM_AudioMasterStrip
{
public:
    DM_LCRMasterStrip();
    ~DM_LCRMasterStrip();

    DM_Property<int32_t> mBusDelays[2];
};
