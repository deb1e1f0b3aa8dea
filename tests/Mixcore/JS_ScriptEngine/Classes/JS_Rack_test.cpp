// Rack and RackSlot beside a console without behaviours (a request stores its value), a catalogue
// of two effect types and a rack that is not switched on: what the classes read of the catalogue
// and the rack, what they request of a position's record, the preset folder, and the snapshot
// commands that name a RackSlot.
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Every value the position's effect type takes, in order.
class TypeRecorder : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit TypeRecorder(std::vector<int32_t>& outSeen) : mSeen(outSeen) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override
    {
        mSeen.push_back(*inValue);
    }

private:
    std::vector<int32_t>& mSeen;
};

class JS_RackClasses : public KtJS::ConsoleFixture
{
protected:
    void SetUp() override
    {
        KtJS::ConsoleFixture::SetUp();
        mMono.SetName("Mono Verb");
        mMono.SetProductName("Verbs");
        mMono.SetID({1, 0xAB12, 1});
        mMono.SetChannels(1, 1, 0, 0);
        mStereo.SetName("Stereo Verb");
        mStereo.SetProductName("Verbs");
        mStereo.SetID({1, 0xAB12, 2});
        mStereo.SetChannels(2, 2, 0, 0);
        mCatalogue.MergeEffectType(&mMono);
        mCatalogue.MergeEffectType(&mStereo);
        mPreviousManager = gFXMgr;
        mPreviousRack = gFXRack;
        gFXMgr = &mCatalogue;
        gFXRack = &mRack;
    }
    void TearDown() override
    {
        gFXMgr = mPreviousManager;
        gFXRack = mPreviousRack;
        KtJS::ConsoleFixture::TearDown();
    }

    FX_EffectType mMono;
    FX_EffectType mStereo;
    FX_Mgr mCatalogue;
    FX_Rack mRack{mCatalogue, FX_GetStandAloneRackHardware()};
    FX_IF_Mgr* mPreviousManager = nullptr;
    FX_IF_Rack* mPreviousRack = nullptr;
};

TEST_F(JS_RackClasses, TheRackReadsItsCatalogueItsStateAndTheDisplayedPosition)
{
    ASSERT_TRUE(mRack.SetEffectType(3, mStereo.GetTypeID()));
    EXPECT_EQ(Run("var r = new Rack();\n"
                  "Trace([r.GetEffectTypeCount(), r.GetRackSize(), r.GetRackState()]);\n"
                  "Trace([r.FindEffect('MONO VERB', 1, 1).effectType,\n"
                  "       r.GetNthEffect(2).effectName]);\n"
                  "Trace(r.FindEffect('Mono Verb', 2, 2).effectType);\n"
                  "var s = r.GetRackSlot(3);\n"
                  "Trace([s.HasEffect(), s.GetEffect().effectName, r.GetRackSlot(4).HasEffect(),\n"
                  "       s.GetEffectState(), s.GetEffectActive()]);\n"
                  "r.DisplayEffect(7); r.DisplayEffect(101); Trace(r.GetDisplayedEffect());\n"
                  "r.WaitForRackState('Ready'); Trace('stand-alone');\n"),
              "2,100,off\n"
              "1,Stereo Verb\n"
              "Effect type 0 is not valid.\n0\n"
              "true,Stereo Verb,false,rackCondition,true\n"
              "7\n"
              "stand-alone\n");
}

// An effect of another channel format goes in only after the position was emptied.
TEST_F(JS_RackClasses, SetEffectEmptiesThePositionFirstForAnotherChannelFormat)
{
    std::vector<int32_t> seen;
    DM_RackSlot& record = mConsole->mRackSlots[4];
    record.mEffectType.AddValueChangedBehavior(new TypeRecorder(seen));
    ASSERT_EQ(Run("var s = new RackSlot(5);\n"
                  "s.SetEffect(new Effect(1));\n"
                  "s.SetEffect(new Effect(2));\n"
                  "s.SetEffect(new Effect(2));\n"
                  "s.RemoveEffect();\n"
                  "s.SetEffectBypass(true); s.SetEffectActive(true);\n"),
              "");
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 2, 0}));
    EXPECT_FALSE(record.mInCircuit.GetValue());
    EXPECT_TRUE(record.mUserActive.GetValue());
    EXPECT_EQ(Run("new RackSlot(101).RemoveEffect(); new RackSlot(0).HasEffect();\n"
                  "new RackSlot();\n"),
              "Effect position 101 is not valid.\n"
              "Error in console.js at line 1.  RackSlot::Constructor - Wrong number of "
              "parameters.  Got 0, Expected 1");
}

TEST_F(JS_RackClasses, PresetsAreListedSavedAndLoadedInTheTypesFolder)
{
    Cmn_String presets;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(presets, eLS_Folder_EffectPresets, true));
    const std::string folder = std::string(presets.c_str()) + "Mine/Verbs [00AB12]";
    std::filesystem::create_directories(folder + "/sub.kpr");
    for (const char* name : {"Hall.kpr", "Room.KPR", "notes.txt"})
        std::ofstream(folder + "/" + name) << "x";
    ASSERT_TRUE(mRack.SetEffectType(2, mMono.GetTypeID()));
    EXPECT_EQ(Run("var s = new RackSlot(2);\n"
                  "s.LoadPresetSettings('Mine');\n"
                  "Trace([s.GetPresetSettingsCount(), s.GetPresetSettingName(0),\n"
                  "       s.GetPresetSettingName(1), s.GetPresetSettingName(2) + '|']);\n"
                  "new RackSlot(9).LoadPresetSettings('Mine');\n"
                  "s.LoadPreset('Mine', 'Hall.KPR');\n"
                  "s.SavePreset('Mine', 'New');\n"
                  "new RackSlot(9).SavePreset('Mine', 'New');\n"
                  "s.ClearPresetSettings(); Trace(s.GetPresetSettingsCount());\n"),
              "2,Hall,Room,|\n"
              "Loading preset '" +
                  folder +
                  "/Hall.KPR' failed"
                  "There is no effect at rack position: 9\n"
                  "0\n");
}
} // namespace

namespace
{
TEST_F(JS_RackClasses, EffectPatchesReadBackTheFormTheyWereBuiltIn)
{
    EXPECT_EQ(Run("var p = new EffectPatch();\n"
                  "Trace([p.GetInputType(), p.GetOutputSWInsertNumber()]);\n"
                  "p = new EffectPatch('channel', 5, 2);\n"
                  "Trace([p.GetInputType(), p.GetOutputSWInsertNumber(),\n"
                  "       p.GetInputStrip().GetType(), p.GetInputStrip().GetNumber()]);\n"
                  "Trace(new EffectPatch('channel', 5, 5).GetOutputSWInsertNumber());\n"
                  "p = new EffectPatch('aux', 1, 'FX Return', 2, false);\n"
                  "Trace([p.GetInputType(), p.GetInputStrip().GetNumber(),\n"
                  "       p.GetOutputStrip().GetType(), p.IsStripNotAToDOutput()]);\n"
                  "Trace(new EffectPatch('channel', 1, 'fxreturn', 2, true).GetInputType());\n"
                  "p = new EffectPatch('channel', 3, 'stage1', 7, 1, true);\n"
                  "Trace([p.IsStripNotAToDOutput(), p.GetBaseOutputNumber(),\n"
                  "       p.GetBaseOutputType() != '', p.PlugInIsCompatible(1, 1)]);\n"
                  "Trace([new EffectPatch().GetStripTypeArray().length,\n"
                  "       new EffectPatch().GetPatchBayTypeArray().join()]);\n"
                  "Trace(new EffectPatch('aux', 2).GetInputType());\n"
                  "new EffectPatch('bogus', 1, 1);\n"
                  "new EffectPatch('channel', 1, 'stage9', 1, 0, true); Trace('after');\n"),
              "Insert,0\n"
              "Insert,2,Channel,5\n"
              "0\n"
              "BusOut,1,FX Return,true\n"
              "DirectOut\n"
              "false,7,true,true\n"
              "8,stage1,stage2,foh,fohmisc,trackmill\n"
              "Monitor\n"
              "JS_EffectPatch::GetStripTypeByName: The parameter \"bogus\" isn't valid.\n"
              "Invalid patchbay name: 'stage9'");
    EXPECT_EQ(Run("new EffectPatch(1);\n"),
              "Error in console.js at line 0.  EffectPatch::Constructor - Wrong number of "
              "parameters: 1");
    EXPECT_EQ(Run("Trace(new EffectPatch().GetInputStrip());\n"),
              "Error in console.js at line 0.  EffectPatch::GetInputStrip - Failed to construct "
              "Strip object");
}

TEST_F(JS_RackClasses, APositionsPatchingIsSetReadAndUndone)
{
    EXPECT_EQ(Run("var s = new RackSlot(4);\n"
                  "s.SetPatching(new EffectPatch('channel', 2, 1));\n"
                  "var p = s.GetPatching();\n"
                  "Trace([p.GetInputType(), p.GetInputStrip().GetNumber(),\n"
                  "       p.GetOutputSWInsertNumber()]);\n"
                  "s.UnpatchEffect(); Trace(s.GetPatching().GetOutputSWInsertNumber());\n"),
              "Insert,2,1\n0\n");
    EXPECT_EQ(mConsole->mRackSlots[3].mEffectPatch.GetValue(), DM_EffectPatch());
}
} // namespace
