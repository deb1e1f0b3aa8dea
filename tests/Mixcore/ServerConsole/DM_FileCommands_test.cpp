// The file commands as clients send them, on the store-command property of a console with every
// behaviour installed: shows, plug-in presets, input-channel presets and scope sets saved and
// loaded, and copied and pasted through the hold store and the clipboards.
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;
using testing::Not;

// A plug-in's settings: one chunk of the header and four bytes of its own.
std::unique_ptr<FX_EffectSetting> PlugInSetting(uint8_t inFill)
{
    // The whole vector takes the fill before the header is copied over its start, so only the last
    // four bytes keep inFill. Two settings made with different fills, such as 0x44 and 0x45,
    // differ in just those bytes.
    std::vector<uint8_t> bytes(sizeof(SZubPlugInChunkHeader) + 4, inFill);
    const SZubPlugInChunkHeader header{
        static_cast<uint32_t>(bytes.size()), 1, 0x4D6B7231, 0x50726431, 0x54797031, 0};
    std::memcpy(bytes.data(), &header, sizeof header);
    FX_EffectSetting setting;
    EXPECT_TRUE(setting.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // The local setting dies on return, so the caller gets a heap clone that the unique_ptr owns.
    return std::unique_ptr<FX_EffectSetting>(setting.Clone());
}

// Puts a fake rack behind the global rack pointer, so that plug-in commands read and write
// mRack.mSettings, keyed by slot. Tests act through File and then look at the console, at
// TakeReports for failed checks and at GUIMessages for what the user was told.
class DM_FileCommands : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallBehaviours(mConsole);
        // The old pointer is kept for TearDown: mRack is a member of the fixture, and a global
        // left pointing at it would dangle once the test object is destroyed.
        mPreviousRack = gFXRack;
        gFXRack = &mRack;
        // Taking the reports also empties them, so a test's first TakeReports holds nothing from
        // the set-up.
        TakeReports();
    }
    void TearDown() override
    {
        gFXRack = mPreviousRack;
        resetTraceHandleStrategy();
        Kt::SnapshotConsole::TearDown();
    }

    // Sends the command as a client does, and checks that the property ends empty again.
    void File(int32_t inCommand, int32_t inItem, int32_t inSlot = 0, const std::string& inPath = "")
    {
        DM_StoreCommand command;
        // Commands used here: 0 saves a new file, 1 saves over an old one, 2 loads, 3 and 4 copy
        // to and paste from the hold store, 5 and 6 the same with the clipboard. Items: 0 show, 1
        // plug-in, 2 EQ, 3 graphic EQ, 4 compressor, 5 gate, 6 both dynamics, 7 input channel, 8
        // scope set.
        command.mCommand = inCommand;
        command.mArguments[0] = inItem;
        command.mArguments[1] = inSlot;
        // A path longer than mText is cut to fit and still ends in a zero.
        std::snprintf(command.mText, sizeof command.mText, "%s", inPath.c_str());
        EXPECT_TRUE(mConsole->mStoreCommand.RequestSetValue(command));
        // The command has been carried out by the time the request returns, which is why tests can
        // check its results straight after File. A refused command must leave the property empty
        // too.
        EXPECT_EQ(mConsole->mStoreCommand.GetValue(), DM_StoreCommand{});
    }
    std::string Path(const char* inName) const { return Kt::HomeFolder() + "/" + inName; }
    int32_t Fader(int32_t inChannel) { return Channel(inChannel).mFader.GetValue(); }
    std::vector<uint8_t> RackBytes(int32_t inSlot)
    {
        // A slot without a setting gives an empty vector, so a test can tell that a paste put
        // nothing there.
        const auto found = mRack.mSettings.find(inSlot);
        if (found == mRack.mSettings.end())
            return {};
        const uint8_t* data = found->second->GetDataPtr();
        return {data, data + found->second->GetDataSize()};
    }
    // The texts the GUI was sent as messages.
    std::vector<std::string> GUIMessages()
    {
        std::vector<std::string> texts;
        // Only the low 24 bits of the header are compared with the property's ID. The text is read
        // up to its first zero byte, and the message list is left as it was, so a second call
        // returns the earlier texts again.
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if ((message.mHeader & 0xFFFFFF) == mConsole->mMessengers[4].GetPropertyID())
                texts.emplace_back(reinterpret_cast<const char*>(message.mBytes.data()));
        return texts;
    }

    Kt_FakeRack mRack;
    FX_IF_Rack* mPreviousRack = nullptr;
};

TEST_F(DM_FileCommands, AShowIsSavedNewOrOverAnOldOneAndLoadedBack)
{
    const std::string show = Path("Gig.kro");
    // A file left by an earlier run would make the first save fail, because command 0 refuses to
    // write over an existing file.
    Cmn_FS::Delete(Cmn_String(show.c_str()));
    // The fader's value marks which state a file holds. It gets a new value before each step, so a
    // load that did nothing would show.
    Channel(0).mFader.SetValue(-100);
    File(0, 0, 0, show);
    EXPECT_TRUE(Cmn_FS::IsFile(show.c_str()));
    EXPECT_THAT(TakeReports(), HasSubstr("New show file '" + show + "'"));
    EXPECT_STREQ(mConsole->mLastKnownAs.GetValue().mText, Path("Gig").c_str());

    // A new show is not written over an old one.
    Channel(0).mFader.SetValue(-200);
    File(0, 0, 0, show);
    EXPECT_THAT(TakeReports(), HasSubstr("'success' failed"));
    Channel(0).mFader.SetValue(-300);
    // Finding -100 here proves two things: the load replaced -300, and the refused save did not
    // write -200 into the file.
    File(2, 0, 0, show);
    EXPECT_EQ(Fader(0), -100);

    // The fader is at -100 from the load just done, so that value is written again, and the next
    // load must replace -400 with it.
    File(1, 0, 0, show);
    EXPECT_THAT(TakeReports(), HasSubstr("Overwriting show file '" + show + "'"));
    Channel(0).mFader.SetValue(-400);
    File(2, 0, 0, show);
    EXPECT_EQ(Fader(0), -100);
    EXPECT_THAT(TakeReports(), Not(HasSubstr("'success' failed")));

    // The reload takes the current show again, and leaves one entry for it.
    Channel(0).mFader.SetValue(-500);
    // The count is taken before the reload, so an entry added for the same path would be noticed.
    const size_t shows = mConsole->mLoadedShows.size();
    mConsole->ReloadCurrentShow();
    EXPECT_EQ(Fader(0), -100);
    EXPECT_EQ(mConsole->mLoadedShows.size(), shows);
    EXPECT_EQ(mConsole->mCurrentShow.mPath, Cmn_String(show.c_str()));

    // A show that is not there changes nothing.
    Channel(0).mFader.SetValue(-600);
    File(2, 0, 0, Path("Missing.kro"));
    EXPECT_EQ(Fader(0), -600);
    EXPECT_THAT(TakeReports(), HasSubstr("'success' failed"));
}

TEST_F(DM_FileCommands, PlugInSettingsGoThroughPresetsAndTheStores)
{
    mRack.mSettings[3] = PlugInSetting(0x33);
    const std::vector<uint8_t> original = RackBytes(3);
    const std::string preset = Path("Reverb.kpr");
    // For a plug-in the second argument is the rack slot. The preset is saved from slot 3 and
    // loaded into slot 5, so the file is not tied to the slot it came from.
    File(0, 1, 3, preset);
    File(2, 1, 5, preset);
    EXPECT_EQ(RackBytes(5), original);

    File(5, 1, 3);
    File(6, 1, 7);
    EXPECT_EQ(RackBytes(7), original);
    // Slot 9 was never given a setting, so this copy fails with both a message to the GUI and a
    // report.
    File(5, 1, 9);
    EXPECT_THAT(GUIMessages(),
                testing::ElementsAre("Plug-in settings copied.", "Plug-in settings pasted.",
                                     "No plug-in settings to copy."));
    EXPECT_THAT(TakeReports(), HasSubstr("'success' failed"));

    // The hold store gives its setting back only to the slot it came from.
    mRack.mSettings[4] = PlugInSetting(0x44);
    const std::vector<uint8_t> held = RackBytes(4);
    File(3, 1, 4);
    File(4, 1, 8);
    EXPECT_THAT(TakeReports(), HasSubstr("effectNum == store->GetTargetNumber()"));
    EXPECT_TRUE(RackBytes(8).empty());
    // Slot 4 is changed after the copy, so only a real paste can bring back the bytes filled with
    // 0x44.
    mRack.mSettings[4] = PlugInSetting(0x45);
    File(4, 1, 4);
    EXPECT_EQ(RackBytes(4), held);
    EXPECT_EQ(TakeReports(), "");
}

// The bytes of a file.
std::vector<uint8_t> FileBytes(const std::string& inPath)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(inPath.c_str(), "rb"))
    {
        // The character stays an int until it is compared, because a byte of 0xFF held in a char
        // could be taken for EOF and end the read early.
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            bytes.push_back(uint8_t(c));
        std::fclose(file);
    }
    return bytes;
}

TEST_F(DM_FileCommands, AnEQPresetLoadsOntoAnotherChannelAndSavesAgainByteForByte)
{
    // The strip items ignore File's slot here and work on the strip held by a target property:
    // true picks the input target, false the output target. Moving the target is what sends the
    // same preset to another channel.
    DM_StripTarget(*mConsole, true).SetValue(Channel(0).GetStripType());
    Channel(0).mEQIsAnalog.SetValue(true);
    Channel(0).mEQBands[4].mGain.SetValue(Channel(0).mEQBands[4].mGain.mMaximum);
    Channel(0).mHPF.mIsIn.SetValue(true);
    const std::string preset = Path("Vocal EQ.kpr");
    File(0, 2, 0, preset);
    const std::vector<uint8_t> saved = FileBytes(preset);
    // An assertion that stops the test, since the index below and the 30-byte write at the end
    // both need a file of at least that size.
    ASSERT_EQ(saved.size(), 96u);
    // On disk the header is big-endian: the length first.
    EXPECT_EQ(saved[3], 96);

    DM_StripTarget(*mConsole, true).SetValue(Channel(5).GetStripType());
    File(2, 2, 0, preset);
    EXPECT_TRUE(Channel(5).mEQIsAnalog.GetValue());
    EXPECT_EQ(Channel(5).mEQBands[4].mGain.GetValue(), Channel(0).mEQBands[4].mGain.GetValue());
    EXPECT_TRUE(Channel(5).mHPF.mIsIn.GetValue());
    // Channel 5 is saved over channel 0's file. Equal bytes mean that the load lost nothing and
    // that the preset records nothing about which channel it came from.
    File(1, 2, 0, preset);
    EXPECT_EQ(FileBytes(preset), saved);
    EXPECT_EQ(TakeReports(), "");

    // A compressor's preset is no EQ: refused, and the channel keeps its EQ.
    const std::string comp = Path("Comp.kpr");
    File(0, 4, 0, comp);
    // The loaded EQ had switched this on. Switching it off first means that a wrongly accepted
    // preset would be seen to turn it on again.
    Channel(5).mEQIsAnalog.SetValue(false);
    File(2, 2, 0, comp);
    EXPECT_FALSE(Channel(5).mEQIsAnalog.GetValue());
    EXPECT_THAT(TakeReports(), HasSubstr("'success' failed"));
    // A damaged file likewise.
    if (FILE* file = std::fopen(preset.c_str(), "wb"))
    {
        // The first 30 of 96 bytes are kept, so the length at the front still says 96 while the
        // data ends early.
        std::fwrite(saved.data(), 1, 30, file);
        std::fclose(file);
    }
    File(2, 2, 0, preset);
    EXPECT_FALSE(Channel(5).mEQIsAnalog.GetValue());
    EXPECT_THAT(TakeReports(), HasSubstr("'success' failed"));
}

TEST_F(DM_FileCommands, AClipboardEQPasteReachesTheTargetAndTheOtherSelectedStrips)
{
    DM_StripTarget(*mConsole, true).SetValue(Channel(0).GetStripType());
    Channel(0).mEQBands[0].mGain.SetValue(Channel(0).mEQBands[0].mGain.mMinimum);
    const int32_t gain = Channel(0).mEQBands[0].mGain.GetValue();
    File(5, 2);
    EXPECT_EQ(DM_SectionClipboardHeader(*mConsole, eDM_SectionClipboard_EQ).GetValue().mProductID,
              0x48455134u);
    for (int32_t channel : {2, 3, 4})
        Channel(channel).mIsSelected.SetValue(true);
    // The selection mixes input channels with an FX return, so the paste has to cross strip types.
    // Channel 1 stays unselected as the control.
    mConsole->mStrips.mFXReturnStrips[1].mIsSelected.SetValue(true);
    DM_StripTarget(*mConsole, true).SetValue(Channel(3).GetStripType());
    File(6, 2);
    for (int32_t channel : {2, 3, 4})
        EXPECT_EQ(Channel(channel).mEQBands[0].mGain.GetValue(), gain) << channel;
    EXPECT_EQ(mConsole->mStrips.mFXReturnStrips[1].mEQBands[0].mGain.GetValue(), gain);
    EXPECT_NE(Channel(1).mEQBands[0].mGain.GetValue(), gain);
    EXPECT_THAT(GUIMessages(), testing::ElementsAre("EQ settings copied.", "EQ settings pasted."));
}

TEST_F(DM_FileCommands, TheHoldStoreGivesProcessingSettingsBackOnlyWhereTheyCameFrom)
{
    DM_StripTarget(*mConsole, true).SetValue(Channel(6).GetStripType());
    Channel(6).mCompLim.mThreshold.SetValue(Channel(6).mCompLim.mThreshold.mMinimum);
    const int32_t threshold = Channel(6).mCompLim.mThreshold.GetValue();
    File(3, 4);
    DM_StripTarget(*mConsole, true).SetValue(Channel(7).GetStripType());
    // The stored target number is channel 6's and the target is now channel 7, so the paste is
    // refused and the threshold stays.
    File(4, 4);
    EXPECT_THAT(TakeReports(), HasSubstr("target.GetAs12Bits() == store->GetTargetNumber()"));
    EXPECT_NE(Channel(7).mCompLim.mThreshold.GetValue(), threshold);
    // The hold store holds a compressor: no gate from it.
    File(4, 5);
    EXPECT_THAT(TakeReports(), HasSubstr("storeObject == store->GetStoreObject()"));

    // The threshold goes to the other end of its range, so the paste has something to restore.
    Channel(6).mCompLim.mThreshold.SetValue(Channel(6).mCompLim.mThreshold.mMaximum);
    DM_StripTarget(*mConsole, true).SetValue(Channel(6).GetStripType());
    File(4, 4);
    EXPECT_EQ(Channel(6).mCompLim.mThreshold.GetValue(), threshold);
    // Unlike the clipboard commands, copying to and pasting from the hold store send the GUI no
    // text, whether they succeed or are refused.
    EXPECT_TRUE(GUIMessages().empty());
}

TEST_F(DM_FileCommands, TheOutputTargetsGraphicEQGoesThroughTheClipboardToAnother)
{
    Configure([](CME_ConfigDescriptor& ioConfiguration) { ioConfiguration.mNumGEQs = 4; });
    DM_AuxMasterStrip& from = Aux(0);
    // The EQ number sits in the upper 16 bits and counts from one: number 2 is m31BandEQs[1], and
    // number 3, given to the next aux, is m31BandEQs[2].
    from.m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{uint32_t(2) << 16});
    Aux(1).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned{uint32_t(3) << 16});
    DM_31BandEQ& eq = mConsole->m31BandEQs[1];
    eq.mBandGains[7].SetValue(eq.mBandGains[7].mMaximum);
    DM_StripTarget(*mConsole, false).SetValue(from.GetStripType());
    File(5, 3);
    DM_StripTarget(*mConsole, false).SetValue(Aux(1).GetStripType());
    // The paste goes to the EQ assigned to the target strip, so moving the output target from the
    // first aux to the second moves it from index 1 to index 2.
    File(6, 3);
    EXPECT_EQ(mConsole->m31BandEQs[2].mBandGains[7].GetValue(), eq.mBandGains[7].mMaximum);
    EXPECT_THAT(GUIMessages(),
                testing::ElementsAre("GEQ settings copied.", "GEQ settings pasted."));

    // An output without a graphic EQ has none to copy.
    DM_StripTarget(*mConsole, false).SetValue(Aux(2).GetStripType());
    // This aux was given no EQ, so its number is not above zero and the copy stops at that check.
    File(5, 3);
    EXPECT_THAT(TakeReports(), HasSubstr("eqNum > 0"));
}

TEST_F(DM_FileCommands, BothDynamicsRunTheCompressorFirstAndTheGateOnlyAfterIt)
{
    DM_StripTarget(*mConsole, true).SetValue(Channel(1).GetStripType());
    File(5, 6);
    EXPECT_THAT(GUIMessages(),
                testing::ElementsAre("Comp/Lim settings copied.", "Exp/Gate settings copied."));
    EXPECT_EQ(TakeReports(), "");

    // An FX return has no dynamics: the compressor's refusal ends the command.
    mSender.mMessages.clear();
    DM_StripTarget(*mConsole, true).SetValue(mConsole->mStrips.mFXReturnStrips[0].GetStripType());
    File(5, 6);
    const std::string reports = TakeReports();
    // Equal first and last positions mean the text occurs at most once: had the gate been tried as
    // well, there could be a second report. Both searches also agree when nothing is found, so the
    // next check makes sure it is there.
    EXPECT_EQ(reports.find("IsMicLine"), reports.rfind("IsMicLine"));
    EXPECT_THAT(reports, HasSubstr("IsMicLine"));
    EXPECT_TRUE(GUIMessages().empty());
}

TEST_F(DM_FileCommands, AnInputChannelGoesToAPresetAndThroughTheClipboardOntoTheTarget)
{
    DM_StripTarget(*mConsole, true).SetValue(Channel(2).GetStripType());
    Channel(2).mFader.SetValue(-150);
    const std::string preset = Path("Kick.ich");
    File(0, 7, 0, preset);
    // Moved away from the saved -150, so the load has to bring the value back.
    Channel(2).mFader.SetValue(-10);
    File(2, 7, 0, preset);
    EXPECT_EQ(Fader(2), -150);

    File(5, 7);
    DM_StripTarget(*mConsole, true).SetValue(Channel(4).GetStripType());
    File(6, 7);
    EXPECT_EQ(Fader(4), -150);

    // An output target is no input channel.
    DM_StripTarget(*mConsole, true).SetValue(Aux(0).GetStripType());
    File(5, 7);
    EXPECT_THAT(TakeReports(), HasSubstr("inputStripType.IsAnInput()"));
}

TEST_F(DM_FileCommands, TheScopeSetCopyReplacesTheGridWhichBecomesThePreviousOne)
{
    const DM_StripType channel = Channel(1).GetStripType();
    DM_SnapshotRecallSafe grid = mConsole->mRecallSafe[0].GetValue();
    grid.SetSafe(0, channel, true);
    mConsole->mRecallSafe[0].SetValue(grid);
    // Nothing has been copied yet, so this paste is refused.
    File(6, 8);
    EXPECT_THAT(TakeReports(), HasSubstr("scopeSetCopy"));
    File(5, 8);
    grid.SetSafe(0, channel, false);
    mConsole->mRecallSafe[0].SetValue(grid);
    // The copy has the channel safe and the current grid does not. After the paste, entry 0 holds
    // the copy and entry 1 the grid that was current just before it.
    File(6, 8);
    EXPECT_TRUE(mConsole->mRecallSafe[0].GetValue().IsSafe(0, channel));
    EXPECT_FALSE(mConsole->mRecallSafe[1].GetValue().IsSafe(0, channel));
}
} // namespace

namespace
{
// Writes inBytes bytes of inFrom's file (all of them for -1) into inTo, or a text when inFrom is
// empty.
void WriteFile(const std::string& inTo, const std::string& inFrom, long inBytes,
               const char* inText = "")
{
    std::vector<uint8_t> bytes = inFrom.empty()
                                     ? std::vector<uint8_t>(inText, inText + std::strlen(inText))
                                     : FileBytes(inFrom);
    // A count can only shorten the data: a negative one, or one beyond the file's size, leaves it
    // whole.
    if (inBytes >= 0 && static_cast<size_t>(inBytes) < bytes.size())
        bytes.resize(static_cast<size_t>(inBytes));
    if (FILE* file = std::fopen(inTo.c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
} // namespace

// A show or preset file that cannot be saved or loaded opens the alert of what went wrong, of the
// shows or of the presets; a save that succeeded, or a file that is not there, opens none.
TEST_F(DM_FileCommands, AFileThatCannotBeSavedOrLoadedOpensItsAlert)
{
    DM_StripTarget(*mConsole, true).SetValue(Channel(0).GetStripType());
    const std::string show = Path("Alerts.kro");
    const std::string eq = Path("Alerts EQ.kpr");
    const std::string comp = Path("Alerts Comp.kpr");
    Cmn_FS::Delete(Cmn_String(show.c_str()));
    File(0, 0, 0, show);
    File(0, 2, 0, eq);
    File(0, 4, 0, comp);
    const std::string noteAsShow = Path("Notes.kro");
    WriteFile(noteAsShow, "", -1, "These are notes, not a show.\n");
    const std::string cutShow = Path("Cut.kro");
    // Half of a real show, so it starts like a valid file and fails for its missing end, unlike
    // the notes, which were never a show.
    WriteFile(cutShow, show, static_cast<long>(FileBytes(show).size() / 2));
    const std::string shortPreset = Path("Short.kpr");
    WriteFile(shortPreset, eq, 10);
    // A file where the preset's folder should be.
    const std::string blocked = show + "/Blocked.kpr";
    const struct
    {
        const char* mWhat;
        int32_t mCommand, mItem;
        std::string mPath;
        int32_t mAlert; // the one opened, as (presets ? 4 : 0) + EDM_FileAlert; -1 none
    } cases[] = {
        {"a show saved", 1, 0, show, -1},
        {"a new show over an old one", 0, 0, show, eDM_FileAlert_SaveFailed},
        {"a show that is not there", 2, 0, Path("Missing.kro"), -1},
        {"notes as a show", 2, 0, noteAsShow, eDM_FileAlert_Unreadable},
        {"a show cut short", 2, 0, cutShow, eDM_FileAlert_Unreadable},
        {"an EQ saved", 1, 2, eq, -1},
        {"an EQ saved where a file is", 0, 2, blocked, 4 + eDM_FileAlert_SaveFailed},
        {"an EQ that is not there", 2, 2, Path("Missing.kpr"), -1},
        {"an EQ too short for a header", 2, 2, shortPreset, 4 + eDM_FileAlert_Unreadable},
        {"a compressor as an EQ", 2, 2, comp, 4 + eDM_FileAlert_Unreadable},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Each row starts with all alerts closed, so an open one can only come from that row's
        // command.
        for (DM_AlertControlProperty& alert : mConsole->mFileAlerts)
            alert.SetValue(eAlertControl_Close);
        File(c.mCommand, c.mItem, 0, c.mPath);
        // Both halves are checked, the shows' alerts and the presets', so an alert opened in the
        // wrong half fails too. A row with -1 matches no index and needs every alert closed.
        for (int32_t n = 0; n < 2 * eDM_FileAlert_Count; ++n)
            EXPECT_EQ(mConsole->mFileAlerts[n].GetValue(),
                      n == c.mAlert ? eAlertControl_Open : eAlertControl_Close)
                << "alert " << n;
    }
    // The failing rows left reports behind; they are dropped so the checks below see only their
    // own.
    TakeReports();

    // A load that failed while reading, and a version not supported; the codes that no operation
    // gives are failures, and open nothing.
    mConsole->ReportSettingsFileResult(3, true);
    EXPECT_EQ(DM_FileAlert(*mConsole, true, eDM_FileAlert_LoadFailed).GetValue(),
              eAlertControl_Open);
    mConsole->ReportSettingsFileResult(5, false);
    EXPECT_EQ(DM_FileAlert(*mConsole, false, eDM_FileAlert_Version).GetValue(), eAlertControl_Open);
    for (const int32_t code : {6, -1})
    {
        mConsole->ReportSettingsFileResult(code, true);
        EXPECT_THAT(TakeReports(), HasSubstr("'false' failed")) << code;
    }
    // The same code 3 that opens an alert for a settings file is a failure here: the two functions
    // do not accept the same set of codes.
    mConsole->ReportPresetFileResult(3, true);
    EXPECT_THAT(TakeReports(), HasSubstr("'false' failed"));
    // Code 5 above opened the version alert of the shows only, so the presets' one must still be
    // closed.
    EXPECT_EQ(DM_FileAlert(*mConsole, true, eDM_FileAlert_Version).GetValue(), eAlertControl_Close);
}
