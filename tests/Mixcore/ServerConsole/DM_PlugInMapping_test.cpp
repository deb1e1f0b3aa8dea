// The surface's channel plug-in mapping: the sections' rack slots found on the targeted strip's
// inserts, the surface's texts, the strip's mapping switches and the rack's surface target, with
// and without the assignable sections.
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_RackTypes.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using testing::ElementsAre;
using Target = std::pair<int32_t, bool>;

// Catalogue numbers of the plug-in types and the rack slots that hold them.
constexpr int32_t kCompType = 1;
constexpr int32_t kGateType = 2;
constexpr int32_t kEQType = 3;
constexpr int32_t kCompSlot = 3;
constexpr int32_t kEQSlot = 5;
constexpr int32_t kGateSlot = 8;
constexpr int32_t kTN48Rack = 2;

class DM_PlugInMapping : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        AddType(1, 0, 1, 0);
        AddType(2, 0, 0, 1);
        AddType(3, 1, 0, 0);
        gFXMgr = &mTypes;
        gFXRack = &mRack;
        mConsole->mLastInputTarget.SetValue(Channel(4).GetStripType());
        Plug(1, kCompSlot, kCompType);
        Plug(2, kEQSlot, kEQType);
        Channel(4).mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(1));
        // The channel asks for its EQ to be mapped.
        Channel(4).mMapEQPlugIn.SetValue(true);
        DM_PropertyBase::SetMsgSender(&mSender);
    }
    void TearDown() override
    {
        DM_PropertyBase::SetMsgSender(nullptr);
        gFXRack = nullptr;
        gFXMgr = nullptr;
        Kt::ConsoleInBlock::TearDown();
    }
    void AddType(uint32_t inID, uint8_t inEQ, uint8_t inComp, uint8_t inGate)
    {
        FX_EffectType type;
        type.SetID(FX_EffectTypeID{1, 1, inID});
        type.SetExtraInfo(inEQ, inComp, inGate);
        mTypes.MergeEffectType(&type);
    }
    // Insert k (1-4) of channel 5 holds a plug-in of the type in the rack slot.
    void Plug(int32_t inInsert, int32_t inSlot, int32_t inType)
    {
        Channel(4).mSWInsert[inInsert - 1].SetValue(inSlot);
        mConsole->mRackSlots[inSlot - 1].mEffectType.SetValue(inType);
    }
    void WithAssignableSections(int32_t inMode)
    {
        CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
        environment.SetMainRackType(kTN48Rack);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(inMode));
        for (DM_Property<bool>* mapping : {&Channel(4).mMapEQPlugIn, &Channel(4).mMapCompLimPlugIn,
                                           &Channel(4).mMapExpGatePlugIn})
            mapping->SetValue(true);
    }
    void Update(uint8_t inReasonMask = 0)
    {
        DM_ServerConsole::AvailabilityRequest request;
        request.mPending = true;
        request.mParts[0] = request.mParts[1] = request.mParts[2] = true;
        request.mReasonMask = inReasonMask;
        mConsole->UpdateChannelPlugInMapping(request);
    }
    // The rack slots the channel maps: EQ, compressor/limiter, expander/gate.
    std::vector<int32_t> Mapped()
    {
        return {Channel(4).mEQPlugInRackPos.GetValue(), Channel(4).mCompLimPlugInRackPos.GetValue(),
                Channel(4).mExpGatePlugInRackPos.GetValue()};
    }
    // The sections' targets: insert, EQ, compressor/limiter, expander/gate.
    std::vector<uint32_t> SectionTargets()
    {
        return {DM_InsertSectionTarget(*mConsole).GetValue().mValue,
                DM_EQSectionTarget(*mConsole).GetValue().mValue,
                DM_CompLimSectionTarget(*mConsole).GetValue().mValue,
                DM_ExpGateSectionTarget(*mConsole).GetValue().mValue};
    }
    // The texts sent on the surface's message property, and to whom.
    std::vector<std::pair<std::string, uint32_t>> SurfaceTexts()
    {
        std::vector<std::pair<std::string, uint32_t>> texts;
        const uint32_t header = 0x60000000u | DM_SurfaceMessage(*mConsole).GetPropertyID();
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if (message.mHeader == header && !message.mBytes.empty())
                texts.emplace_back(std::string(message.mBytes.begin(), message.mBytes.end() - 1),
                                   message.mMask);
        return texts;
    }

    FX_Mgr mTypes;
    Kt_FakeRack mRack;
    Kt::Kt_RecordingSender mSender;
};

// A compressor without a gate becomes the strip's dynamics choice.
TEST_F(DM_PlugInMapping, WithoutAssignableSectionsALoneCompressorBecomesTheChoice)
{
    Channel(4).mMapCompOverGatePlugIn.SetValue(false);
    Update(1);
    EXPECT_EQ(Mapped(), (std::vector<int32_t>{kEQSlot, kCompSlot, 0}));
    EXPECT_TRUE(Channel(4).mMapCompOverGatePlugIn.GetValue());
    EXPECT_EQ(SectionTargets(), (std::vector<uint32_t>{0xFF00u, (kEQSlot << 16) + 256u,
                                                       (kCompSlot << 16) + 256u, 256u}));
    EXPECT_THAT(mRack.mTargetEffects, ElementsAre(Target{kCompSlot, true}));
    EXPECT_TRUE(SurfaceTexts().empty());
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 0);
}

// With both dynamics plug-ins the strip's choice keeps one.
TEST_F(DM_PlugInMapping, WithoutAssignableSectionsTheChoiceKeepsOneOfTwoDynamics)
{
    Plug(3, kGateSlot, kGateType);
    const struct
    {
        bool compOverGate;
        int32_t comp, gate;
        Target rack;
    } cases[] = {{false, 0, kGateSlot, {kGateSlot, false}},
                 {true, kCompSlot, 0, {kCompSlot, true}}};
    for (const auto& c : cases)
    {
        Channel(4).mMapCompOverGatePlugIn.SetValue(c.compOverGate);
        mRack.mTargetEffects.clear();
        Update();
        EXPECT_EQ(Mapped(), (std::vector<int32_t>{kEQSlot, c.comp, c.gate})) << c.compOverGate;
        EXPECT_EQ(Channel(4).mMapCompOverGatePlugIn.GetValue(), c.compOverGate);
        EXPECT_THAT(mRack.mTargetEffects, ElementsAre(c.rack)) << c.compOverGate;
    }
}

// A missing or disabled plug-in is told to the surface (when a reason asks) and switches the
// strip's mapping of that section off; the rack moves to the first mapped slot.
TEST_F(DM_PlugInMapping, AssignableSectionsTellTheSurfaceWhatCannotBeMapped)
{
    WithAssignableSections(cDM_MapAllSections);
    mConsole->mRackSlots[kCompSlot - 1].mUserActive.SetValue(false);
    Update(1);
    EXPECT_EQ(Mapped(), (std::vector<int32_t>{kEQSlot, 0, 0}));
    EXPECT_THAT(SurfaceTexts(),
                ElementsAre(std::pair<std::string, uint32_t>{"Comp/Lim plug-in disabled", 2},
                            std::pair<std::string, uint32_t>{"No Exp/Gate plug-in available", 2}));
    EXPECT_TRUE(Channel(4).mMapEQPlugIn.GetValue());
    EXPECT_FALSE(Channel(4).mMapCompLimPlugIn.GetValue());
    EXPECT_FALSE(Channel(4).mMapExpGatePlugIn.GetValue());
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), kEQSlot);
    EXPECT_THAT(mRack.mTargetEffects, ElementsAre(Target{0, true}));

    // Without a reason the surface is not told, but the switches still go off; a plug-in that the
    // rack could not start counts as disabled too.
    mSender.mMessages.clear();
    mConsole->mRackSlots[kCompSlot - 1].mUserActive.SetValue(true);
    mConsole->mRackSlots[kCompSlot - 1].mActiveState.SetValue(eFX_EffectState_InactiveNotEnoughDSP);
    Channel(4).mMapCompLimPlugIn.SetValue(true);
    Update(0);
    EXPECT_TRUE(SurfaceTexts().empty());
    EXPECT_FALSE(Channel(4).mMapCompLimPlugIn.GetValue());

    // The rack does not follow a strip whose selected insert is no slot.
    mConsole->mSelectedRackSlot.SetValue(0);
    Channel(4).mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(4));
    Update(0);
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 0);
}

TEST_F(DM_PlugInMapping, AssignableSectionsMapOnlyWhatTheModeShows)
{
    Plug(3, kGateSlot, kGateType);
    const struct
    {
        int32_t mode;
        std::vector<int32_t> mapped;
        Target rack;
    } cases[] = {
        {cDM_MapEQSection, {kEQSlot, 0, 0}, {0, true}},
        {cDM_MapCompLimSection, {0, kCompSlot, 0}, {kCompSlot, true}},
        {cDM_MapExpGateSection, {0, 0, kGateSlot}, {kGateSlot, false}},
        {1, {0, 0, 0}, {0, true}},
    };
    for (const auto& c : cases)
    {
        WithAssignableSections(c.mode);
        mRack.mTargetEffects.clear();
        Update(1);
        EXPECT_EQ(Mapped(), c.mapped) << c.mode;
        EXPECT_THAT(mRack.mTargetEffects, ElementsAre(c.rack)) << c.mode;
        EXPECT_TRUE(SurfaceTexts().empty()) << c.mode;
    }
}

// The insert section follows the selected insert only in the master strip's insert mode; a target
// that is no audio strip leaves every section without a slot.
TEST_F(DM_PlugInMapping, TheInsertSectionAndATargetWithoutPlugIns)
{
    Channel(4).mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(2));
    mConsole->mMasterStripTopMode.SetValue(cDM_MasterTopModeInserts);
    Update();
    EXPECT_EQ(SectionTargets()[0], (kEQSlot << 16) + 0xFF00u);

    mConsole->mLastInputTarget.SetValue(DM_StripType());
    mRack.mTargetEffects.clear();
    Update();
    EXPECT_EQ(SectionTargets(), (std::vector<uint32_t>{0xFF00u, 256u, 256u, 256u}));
    EXPECT_THAT(mRack.mTargetEffects, ElementsAre(Target{0, false}));
}
} // namespace
