// A channel strip: one column of the console. Its settings are numbered properties and controls
// built in a fixed order (the order of their property numbers and of the shared console block that
// the GUI reads in place), plus a few plain run-time words and the virtual operations that answer
// the console's mute, solo, insert and reset questions.
//
// Strips are built and destroyed only as members of the console object, which runs each class's
// destructor directly; so the classes have no virtual destructor.
#pragma once

#include "Mixcore/Public/Model/DM_RangeProperties.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"
#include "Mixcore/Public/Strips/DM_StripSections.h"

#include <functional>
#include <set>

class DM_AudioStrip;

// Software insert slots: 1..4 are the plug-in inserts of a strip.
enum EInsertSlot : int32_t
{
    eInsertSlot_FirstSWInsert = 1,
    eInsertSlot_LastSWInsert = 4,
};
constexpr int32_t cNumberSWInserts = 4;

class DM_Strip
{
public:
    explicit DM_Strip(EStripType inType);
    DM_Strip(const DM_Strip&) = delete;
    DM_Strip& operator=(const DM_Strip&) = delete;

    // Back to the defaults; with inKeepLevels the fader (and what the subclasses keep) stays.
    virtual void Reset(bool inKeepLevels);
    virtual bool IsMutedBySoloInPlace() const { return false; }
    virtual bool IsImplicitlyMuted() const { return false; }
    virtual bool IsSoloed() const { return mIsSoloed.GetValue(); }
    virtual bool IsSoloedImplicitly() const { return false; }
    // 0, or the VCA (1..8, -1 for several) whose faders hold the strip at or below -60 dB.
    virtual int32_t GetVCACut() const { return 0; }

    // For the GUI: the strip is silenced by someone else's solo or by a mute group or VCA.
    bool IsShownImplicitlyMuted() const { return IsMutedBySoloInPlace() || IsImplicitlyMuted(); }
    DM_StripType GetStripType() const { return mStripType; }

    // Names. The default name comes from the strip type ("Ch 3", "Aux 1", the mains' side); the
    // display name is the user's name, or the default name while that is empty. Mode 1 reads the
    // name's live copy while a preview is on.
    Cmn_String GetDefaultName() const { return mStripType.GetShortName(); }
    Cmn_String GetDisplayName(int32_t inMode = 0) const;
    // The default name alone while the name is empty or equal to it; otherwise the name (quoted
    // with inQuote) followed by the default name in brackets.
    Cmn_String GetDisplayNameWithDefault(bool inQuote) const;
    // "(VCA*)" while several VCAs cut the strip, "(VCAn)" while VCA n does, else the fader's text.
    Cmn_String GetFaderText() const;
    // The display name of a name value of the strip inStrip.
    static Cmn_String MakeDisplayName(const DM_Name<16>& inName, DM_StripType inStrip);

    // The console sets the counter to 0 before it builds each array of strips, so a strip's index
    // is its place in its array.
    static void ResetStripCounter() { sStripCounter = 0; }

    DM_Property<DM_Name<16>> mName;
    DM_NotPreviewable<DM_Property<bool>> mIsStereo;
    DM_NotPreviewable<DM_Property<bool>> mIsSelected;
    DM_NotPreviewable<DM_Property<bool>> mIsSoloed;
    DM_NotPreviewable<DM_Property<bool>> mIsSoloSafe;
    DM_NotPreviewable<DM_Property<bool>> mIsAutoIsolated;
    DM_NotPreviewable<DM_Property<bool>> mExplicitMute;
    DM_Property<bool> mIsMuted;
    DM_MainGainControl mFader;
    DM_Property<bool> mResetRequest;
    DM_Property<DM_SelectionRequest> mSelectionRequest;
    DM_NotPreviewable<DM_Property<DM_SoloRequest>> mSoloRequest;
    DM_Property<bool> mSkipMultiEdit;
    // The selection kept while the select buttons work in another mode.
    uint8_t mSavedSelection = 0;
    const DM_StripType mStripType;

protected:
    ~DM_Strip();

private:
    static inline int32_t sStripCounter = 0;
};

class DM_VCAStrip : public DM_Strip
{
public:
    DM_VCAStrip();
    ~DM_VCAStrip();

    // Adds a strip to the VCA's members or removes it; the strip then works out its solo again.
    void SetVCAMember(bool inAdd, DM_AudioStrip* inAudioStrip);
    // Every member works out whether the solo of a VCA reaches it.
    void UpdateMembersVCASolo();
    const std::set<DM_AudioStrip*>& GetMembers() const { return mMembers; }

private:
    std::set<DM_AudioStrip*> mMembers;
};

class DM_AudioStrip : public DM_Strip
{
public:
    explicit DM_AudioStrip(EStripType inType);

    void Reset(bool inKeepLevels) override;
    bool IsImplicitlyMuted() const override;
    int32_t GetVCACut() const override;
    // Samples of processing delay that the strip's hardware and software inserts add; a master adds
    // its graphic EQ.
    virtual int32_t GetInsertsDelay() const;
    // The rack position in a software insert slot 1..4; 0 for none and for any other slot.
    virtual int32_t GetSWInsertRackPos(int32_t inSlot) const;

    // The insert property of slot 1..4; null (reported) for any other slot.
    DM_Property<int32_t>* GetSWInsert(int32_t inSlot);
    // Requests on mIsSoloedByVCA whether a VCA the strip belongs to is soloed; with
    // inOnlineMembership the membership is read as its online value.
    void UpdateSoloedByVCA(bool inOnlineMembership = false);

    // Walks the physical outputs assigned to the strip, in output order, reading the console's
    // output routing. The first walks the strip's direct (or main) outputs of the sides chosen by
    // inSides (0 both, 1 the first only, 2 the second only; the second only when stereo); the
    // other two walk the direct, respectively the main, outputs of both sides.
    using OutputVisitor = std::function<void(DM_PatchBayIO inOutput)>;
    void VisitAssignedOutputs(bool inDirectOut, int32_t inSides,
                              const OutputVisitor& inVisitor) const;
    void VisitDirectOutputs(const OutputVisitor& inVisitor) const;
    void VisitMainOutputs(const OutputVisitor& inVisitor) const;

    // Graphic EQ numbers of an m31BandEQsAssigned value: 0 none, 1..24.
    static int32_t GetLeftEQNumber(DM_31BandEQsAssigned inAssigned)
    {
        return static_cast<int32_t>(inAssigned.mValue >> 16);
    }
    static int32_t GetRightEQNumber(DM_31BandEQsAssigned inAssigned)
    {
        return static_cast<int32_t>(inAssigned.mValue & 0xFFFF);
    }

    static constexpr int32_t cNumberEQControlTypes = 16;

    DM_MainPanBalanceControl mMainPan;
    DM_PanWidthControl mMainPanWidth;
    DM_Property<bool> mLRBusIsAssigned;
    DM_Property<bool> mCMonoBusIsAssigned;
    DM_Property<bool> mPhaseIsInverted;
    DM_StripDelay mDelay;
    DM_Property<bool> mDirectOutIsOn;
    DM_DirectOutPickOffPoint mDirectOutPickOffPoint;
    DM_DirectOutLevelControl mDirectOutLevel;
    DM_Property<Cmn_SimpleBitMask<8, unsigned char>> mVCAMembership; // bit n: VCA n + 1
    DM_SWInsertLastAccessedControl mSWInsertLastAccessed;
    DM_Property<bool> mHWInsertIsOn;
    DM_HWInsertPositionControl mHWInsertPosition;
    DM_Property<bool> mMapCompOverGatePlugIn;
    DM_Property<int32_t> mInsertDelay;
    DM_MeterReading mSignalMeters[cNumberSides];
    DM_NotPreviewable<DM_Property<bool>> mIsSoloedByVCA;
    DM_NotPreviewable<DM_Property<Cmn_SimpleBitMask<8, unsigned char>>> mMuteGroups;
    DM_NotPreviewable<DM_PlugInRackPos> mCompLimPlugInRackPos;
    DM_NotPreviewable<DM_PlugInRackPos> mExpGatePlugInRackPos;
    DM_NotPreviewable<DM_PlugInRackPos> mEQPlugInRackPos;
    DM_Property<EEQControlType> mEQControlTypes[cNumberEQControlTypes];
    DM_Property<DM_PatchBayIO> mHWInsertPatch[cNumberSides];
    DM_Property<int32_t> mSWInsertSet[cNumberSWInserts];
    DM_Property<int32_t> mSWInsert[cNumberSWInserts];

protected:
    ~DM_AudioStrip();
    // Takes the strip's direct (or main) output of each side off every output it is assigned to.
    void RemoveOutputs(bool inDirectOut);

private:
    // The outputs of the strip's direct or main output user for each side of the strip.
    void VisitOutputsOfSides(bool inDirectOut, const OutputVisitor& inVisitor) const;
};
