// Rack and RackSlot beside a console without behaviours (a request stores its value), a catalogue
// of two effect types and a rack that is not switched on: what the classes read of the catalogue
// and the rack, what they request of a position's record, the preset folder, and the snapshot
// commands that name a RackSlot.
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/FXMgr/Kt_RackFixture.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Every value the position's effect type takes, in order.
class TypeRecorder : public DM_ValueChangedBehavior<int32_t>
{
public:
    // Keeps a reference, not a copy, so the values land straight in the test's own vector.
    explicit TypeRecorder(std::vector<int32_t>& outSeen) : mSeen(outSeen) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override
    {
        mSeen.push_back(*inValue);
    }

private:
    std::vector<int32_t>& mSeen;
};

// Puts a catalogue and a rack of its own behind the globals gFXMgr and gFXRack for the length of a
// test. The base fixture is set up first and taken down last, so the console is there throughout.
class JS_RackClasses : public KtJS::ConsoleFixture
{
protected:
    void SetUp() override
    {
        KtJS::ConsoleFixture::SetUp();
        mMono.SetName("Mono Verb");
        mMono.SetProductName("Verbs");
        // The two IDs differ only in their last number. The middle one, 0xAB12, turns up again in
        // the preset folder's name as [00AB12].
        mMono.SetID({1, 0xAB12, 1});
        mMono.SetChannels(1, 1, 0, 0);
        mStereo.SetName("Stereo Verb");
        mStereo.SetProductName("Verbs");
        mStereo.SetID({1, 0xAB12, 2});
        mStereo.SetChannels(2, 2, 0, 0);
        // The order of merging fixes the numbers the scripts use: the mono type becomes effect
        // type 1 and the stereo type 2.
        mCatalogue.MergeEffectType(&mMono);
        mCatalogue.MergeEffectType(&mStereo);
        mPreviousManager = gFXMgr;
        mPreviousRack = gFXRack;
        gFXMgr = &mCatalogue;
        gFXRack = &mRack;
    }
    void TearDown() override
    {
        // The globals must stop pointing at this fixture's members before those are destroyed.
        gFXMgr = mPreviousManager;
        gFXRack = mPreviousRack;
        KtJS::ConsoleFixture::TearDown();
    }

    FX_EffectType mMono;
    FX_EffectType mStereo;
    // Members are built in the order of declaration, so the catalogue has to stand before the rack
    // that takes it in its constructor.
    FX_Mgr mCatalogue;
    FX_Rack mRack{mCatalogue, FX_GetStandAloneRackHardware()};
    FX_IF_Mgr* mPreviousManager = nullptr;
    FX_IF_Rack* mPreviousRack = nullptr;
};

TEST_F(JS_RackClasses, TheRackReadsItsCatalogueItsStateAndTheDisplayedPosition)
{
    // Position 3 is filled directly on the rack, so the script's HasEffect and GetEffect read the
    // rack's state without any SetEffect from a script.
    ASSERT_TRUE(mRack.SetEffectType(3, mStereo.GetTypeID()));
    // FindEffect ignores case but wants both channel counts to match: 'Mono Verb' with 2 and 2
    // finds nothing, which gives the message and type 0. DisplayEffect(101) lies past the rack's
    // size of 100 and leaves 7 displayed. The wait for 'Ready' returns although the state is off,
    // or the last line would be missing.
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
    // Scripts count positions from 1 and the console's records from 0, so this is the record of
    // RackSlot(5).
    DM_RackSlot& record = mConsole->mRackSlots[4];
    // The recorder goes on before the script runs, because the 0 between two types is gone again
    // by the time the script ends.
    record.mEffectType.AddValueChangedBehavior(new TypeRecorder(seen));
    ASSERT_EQ(Run("var s = new RackSlot(5);\n"
                  "s.SetEffect(new Effect(1));\n"
                  "s.SetEffect(new Effect(2));\n"
                  "s.SetEffect(new Effect(2));\n"
                  "s.RemoveEffect();\n"
                  "s.SetEffectBypass(true); s.SetEffectActive(true);\n"),
              "");
    // Type 1 goes in; type 2 has other channel counts, so 0 comes before it; setting 2 again adds
    // no entry; RemoveEffect gives the last 0.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 2, 0}));
    // Bypass is stored the other way round: SetEffectBypass(true) leaves the in-circuit value
    // false.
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
    // The folder's name is made of the product name and the ID's middle number in six hex digits.
    // The found path is joined without a separator, so it has to end in one.
    const std::string folder = std::string(presets.c_str()) + "Mine/Verbs [00AB12]";
    // A folder with the preset ending must not be counted as a preset. Creating it also creates
    // the type's folder above it.
    std::filesystem::create_directories(folder + "/sub.kpr");
    // The ending counts in either case, so Hall and Room are listed and notes.txt is not. The
    // content "x" is no preset, which is why loading Hall fails further down.
    for (const char* name : {"Hall.kpr", "Room.KPR", "notes.txt"})
        std::ofstream(folder + "/" + name) << "x";
    ASSERT_TRUE(mRack.SetEffectType(2, mMono.GetTypeID()));
    // Names come back without their ending, and index 2, one past the last, gives an empty string
    // before the '|'. Position 9 holds no effect: listing its presets stays silent, while saving
    // one gives a message. A name that already has the ending is used as it is, so the path ends
    // in Hall.KPR. The failure message has no line end, so the next message follows directly.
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
    // The arguments decide the form. A strip and a number in range make an insert, and number 5
    // falls back to 0. Aux to FX return reads as BusOut, channel to FX return as DirectOut, and
    // 'aux' with just a number as Monitor. An unknown strip name gives a message and the script
    // goes on, whereas an unknown patch bay name ends it, so 'after' is not traced.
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
    // A single argument fits none of the forms and ends the script, with a wording that names no
    // expected count.
    EXPECT_EQ(Run("new EffectPatch(1);\n"),
              "Error in console.js at line 0.  EffectPatch::Constructor - Wrong number of "
              "parameters: 1");
    // A patch built without arguments has no input strip to hand out, and asking for it ends the
    // script.
    EXPECT_EQ(Run("Trace(new EffectPatch().GetInputStrip());\n"),
              "Error in console.js at line 0.  EffectPatch::GetInputStrip - Failed to construct "
              "Strip object");
}

TEST_F(JS_RackClasses, APositionsPatchingIsSetReadAndUndone)
{
    // The patch is read back through a fresh EffectPatch from GetPatching, so the values have gone
    // through the position's record and not just through the script's own object.
    EXPECT_EQ(Run("var s = new RackSlot(4);\n"
                  "s.SetPatching(new EffectPatch('channel', 2, 1));\n"
                  "var p = s.GetPatching();\n"
                  "Trace([p.GetInputType(), p.GetInputStrip().GetNumber(),\n"
                  "       p.GetOutputSWInsertNumber()]);\n"
                  "s.UnpatchEffect(); Trace(s.GetPatching().GetOutputSWInsertNumber());\n"),
              "Insert,2,1\n0\n");
    // Unpatching leaves the record of position 4, index 3, equal to a default-built patch, so
    // nothing of the old strip stays behind.
    EXPECT_EQ(mConsole->mRackSlots[3].mEffectPatch.GetValue(), DM_EffectPatch());
}
} // namespace

namespace
{
using PC = IPC_MessageClass_PluginControl;

// A rack whose host the test plays: slot 7 holds a ready plug-in (instance 70) whose type has two
// pages for the rack's one-control page observer (index 1).
class JS_RackExercise : public KtJS::ConsoleFixture
{
protected:
    // The messages bring the rack up in the order a host would: started, types declared, list
    // complete, page counts, then the plug-in's instance. The type has to be declared before a
    // position can take it, and the position needs its type before the instance is reported.
    void SetUp() override
    {
        KtJS::ConsoleFixture::SetUp();
        mManager.SetRack(&mRack);
        // The order of the specs gives the observers their index. The one-control page stands
        // second, hence the 1 in the observer messages below.
        const FX_EffectPageSpec specs[] = {{KtFX::Code("PcTL"), {16, 6, 31, 0}},
                                           cFX_SingleControlPageSpec};
        mRack.CreateEffectPageObservers(specs, 2);
        mRack.SetRackOn(true);
        KtFX::DeliverStatus(mRack, IPC_MessageClass_HostStatus::eStarted, 0x7FFFFFF0);
        IPC_MessageClass_EffectType declaration =
            KtFX::Declaration(0, "Hall", KtFX::TypeID(0).mTypeID);
        KtFX::Deliver(mRack, declaration);
        KtFX::DeliverStatus(mRack, IPC_MessageClass_HostStatus::eTypeListComplete);
        auto counts = std::make_unique<PC>(PC::eSetTypeNumberPages, 0, 0, -1);
        // Two counts follow, one for each observer in the order of the specs: 3 pages for the
        // first and 2 for the one-control page.
        counts->mParameter = 2;
        counts->Put(uint32_t(3));
        counts->Put(uint32_t(2));
        KtFX::Deliver(mRack, *counts);
        mRack.SetEffectType(7, KtFX::TypeID(0));
        KtFX::DeliverControl(mRack, PC::eInstantiate, 7, 0, 70, 0);
        // Drops what the rack sent while starting, so that Next sees just the messages of the
        // exercise.
        mRack.mSent.clear();
        mPreviousManager = gFXMgr;
        mPreviousRack = gFXRack;
        gFXMgr = &mManager;
        gFXRack = &mRack;
    }
    void TearDown() override
    {
        // A test that failed halfway may leave the script waiting in the exercise, so it is
        // stopped while the globals still point at this rack.
        OnEventThread([] { gJS_ScriptEngine.Stop(); });
        gFXMgr = mPreviousManager;
        gFXRack = mPreviousRack;
        KtJS::ConsoleFixture::TearDown();
    }
    // Waits for the rack's next message of the kind, taken on the event thread between the
    // script's turns.
    KtFX::Sent Next(int32_t inID)
    {
        KtFX::Sent found;
        const bool seen = Kt::WaitUntil(
            [&]
            {
                // Emptying the rack's list on the event thread keeps it from being changed in the
                // middle by the rack's own work there. The messages move to mTaken, so those not
                // asked for yet survive until a later call.
                OnEventThread(
                    [&]
                    {
                        for (const KtFX::Sent& sent : mRack.mSent)
                            mTaken.push_back(sent);
                        mRack.mSent.clear();
                    });
                // Looks for the oldest plug-in control message of the wanted kind. Whatever came
                // before it is dropped with it: from request, change, request, a call for the
                // change leaves the last request alone. Calls therefore have to follow the order
                // of sending.
                for (auto each = mTaken.begin(); each != mTaken.end(); ++each)
                    if (each->mClass == eMessageClass_PluginControl && each->mID == inID)
                    {
                        // The copy must be made before the erase, which invalidates the iterator.
                        found = *each;
                        mTaken.erase(mTaken.begin(), each + 1);
                        return true;
                    }
                return false;
            },
            20000);
        // An ASSERT can't be used in a function that returns a value, so after a time-out the test
        // goes on with an empty message and its comparisons fail too.
        EXPECT_TRUE(seen) << "no message " << inID;
        return found;
    }
    // The host shows a page: with control 1 (two steps), or without it.
    void ShowPage(int32_t inPage, bool inWithControl)
    {
        const std::vector<uint8_t> chunk = KtFX::SingleControlPageChunk(inWithControl);
        OnEventThread(
            [&]
            {
                // The reply carries the same position, observer index and instance as SetUp
                // established: 7, 1 and 70. The page number travels in mParameter, the page itself
                // in the chunk.
                auto reply = std::make_unique<PC>(PC::eObserverRequest, 7, 1, 70);
                reply->mParameter = inPage;
                reply->mRequestStatus = eIPC_PIControlStatus_Success;
                reply->SetChunk(chunk.data(), static_cast<int32_t>(chunk.size()));
                KtFX::Deliver(mRack, *reply);
            });
    }
    void HostReportsValue(const char* inText)
    {
        OnEventThread(
            [&]
            {
                // Addressed like the page reply. The text given here is what the exercise traces
                // behind the control's name, so "a" becomes "Control 'Freq': a".
                auto change = std::make_unique<PC>(PC::eControlChange, 7, 1, 70);
                change->mParameter = 1;
                change->mRequestStatus = eIPC_PIControlStatus_Success;
                change->Put(uint32_t(1));
                change->Put(uint32_t(0));
                change->Put(uint32_t(0));
                change->PutString(inText, 8);
                change->PutString(inText, 8);
                KtFX::Deliver(mRack, *change);
            });
    }
    void StartExercise()
    {
        WriteScript("exercise.js", "new RackSlot(7).Exercise(); Trace('done');\n");
        bool loaded = false;
        OnEventThread([&] { loaded = gJS_ScriptEngine.Load("exercise.js"); });
        ASSERT_TRUE(loaded);
        // Loading has already brought the engine to the loaded state. Clearing the monitor between
        // Load and Start makes a later wait for that state mean the end of this run.
        sMonitor.Clear();
        OnEventThread([] { gJS_ScriptEngine.Start(); });
    }
    // Tells whether the exercise has let go: no page is observed and no notification target is
    // set. The second half is asked only if the first holds, and it changes the observer, since a
    // target still set would be removed by the question.
    bool ObserverIsFree()
    {
        int32_t page = 0;
        int32_t pages = 0;
        FX_EffectPageObserver* observer = mRack.FindEffectPageObserver(cFX_SingleControlPageSpec);
        bool free = false;
        OnEventThread(
            [&]
            {
                // Setting none again gives back what was set: none when the exercise let go.
                free = observer->GetObservedPage(page, pages) == 0 &&
                       observer->SetNotification(nullptr) == nullptr;
            });
        return free;
    }
    static int32_t SentValue(const KtFX::Sent& inSent)
    {
        int32_t value = 0;
        // The value sits in bytes 4 to 7 of the chunk. A shorter chunk gives 0, which is neither
        // end of the sweep and so fails the comparison.
        if (inSent.mChunk.size() >= 8)
            std::memcpy(&value, inSent.mChunk.data() + 4, 4);
        return value;
    }

    KtFX::Hardware mHardware;
    FX_Mgr mManager;
    // Built from the manager and the hardware, so both have to be declared above it.
    KtFX::RecordingRack mRack{mManager, mHardware};
    std::vector<KtFX::Sent> mTaken;
    FX_IF_Mgr* mPreviousManager = nullptr;
    FX_IF_Rack* mPreviousRack = nullptr;
};

// Two pages: control 1 of the first swept from the lowest to the highest position in its two
// steps, each value the plug-in reports traced; the second page has no control 1, and the walk
// ends with the observer's target cleared.
TEST_F(JS_RackExercise, AnExerciseSweepsEachPagesControlThroughItsSteps)
{
    StartExercise();

    // From here the test answers each message before it expects the next, because the walk waits
    // for its page and for the value's report.
    EXPECT_EQ(Next(PC::eObserverRequest).mParameter, 1);
    ShowPage(1, true);
    // With two steps the sweep has just its two ends: the smallest 32-bit value first, the largest
    // second.
    EXPECT_EQ(SentValue(Next(PC::eControlChange)), std::numeric_limits<int32_t>::min());
    HostReportsValue("a");
    EXPECT_EQ(SentValue(Next(PC::eControlChange)), std::numeric_limits<int32_t>::max());
    HostReportsValue("b");
    // The request for page 2 comes straight after the second report, so no third value was sent
    // for page 1.
    EXPECT_EQ(Next(PC::eObserverRequest).mParameter, 2);
    ShowPage(2, false);
    // The script returns to the loaded state once it has run to its end, so the trace is complete
    // from here on.
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    EXPECT_EQ(TraceText(), "Control 'Freq': a\nControl 'Freq': b\ndone\n");
    EXPECT_TRUE(ObserverIsFree());
}

// A plug-in that never shows its page: the wait ends at its time-out and so does the walk.
TEST_F(JS_RackExercise, AnExerciseOfAPlugInThatNeverAnswersEndsAtItsTimeOut)
{
    StartExercise();
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    // No page ever arrived, so the control's name is empty. One message and not two shows that the
    // second page is not tried, and 'done' that the script itself goes on.
    EXPECT_EQ(TraceText(), "Control '' has timeout\ndone\n");
    EXPECT_TRUE(ObserverIsFree());
}

// Stopped while it waits, the exercise ends the script and lets go of the observer.
TEST_F(JS_RackExercise, AStoppedExerciseLetsGoOfTheObserver)
{
    StartExercise();
    // Waiting for the request makes sure that the stop meets the exercise in its wait and not
    // before its start.
    EXPECT_EQ(Next(PC::eObserverRequest).mParameter, 1);
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    // Neither the time-out message nor 'done' appears: the stop ends the wait at once and the
    // script with it.
    EXPECT_EQ(TraceText(), "");
    EXPECT_TRUE(ObserverIsFree());
}
} // namespace
