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
    std::vector<uint8_t> bytes(sizeof(SZubPlugInChunkHeader) + 4, inFill);
    const SZubPlugInChunkHeader header{
        static_cast<uint32_t>(bytes.size()), 1, 0x4D6B7231, 0x50726431, 0x54797031, 0};
    std::memcpy(bytes.data(), &header, sizeof header);
    FX_EffectSetting setting;
    EXPECT_TRUE(setting.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return std::unique_ptr<FX_EffectSetting>(setting.Clone());
}

class DM_FileCommands : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallBehaviours(mConsole);
        mPreviousRack = gFXRack;
        gFXRack = &mRack;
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
        command.mCommand = inCommand;
        command.mArguments[0] = inItem;
        command.mArguments[1] = inSlot;
        std::snprintf(command.mText, sizeof command.mText, "%s", inPath.c_str());
        EXPECT_TRUE(mConsole->mStoreCommand.RequestSetValue(command));
        EXPECT_EQ(mConsole->mStoreCommand.GetValue(), DM_StoreCommand{});
    }
    std::string Path(const char* inName) const { return Kt::HomeFolder() + "/" + inName; }
    int32_t Fader(int32_t inChannel) { return Channel(inChannel).mFader.GetValue(); }
    std::vector<uint8_t> RackBytes(int32_t inSlot)
    {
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
    Cmn_FS::Delete(Cmn_String(show.c_str()));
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
    File(2, 0, 0, show);
    EXPECT_EQ(Fader(0), -100);

    File(1, 0, 0, show);
    EXPECT_THAT(TakeReports(), HasSubstr("Overwriting show file '" + show + "'"));
    Channel(0).mFader.SetValue(-400);
    File(2, 0, 0, show);
    EXPECT_EQ(Fader(0), -100);
    EXPECT_THAT(TakeReports(), Not(HasSubstr("'success' failed")));

    // The reload takes the current show again, and leaves one entry for it.
    Channel(0).mFader.SetValue(-500);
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
    File(0, 1, 3, preset);
    File(2, 1, 5, preset);
    EXPECT_EQ(RackBytes(5), original);

    File(5, 1, 3);
    File(6, 1, 7);
    EXPECT_EQ(RackBytes(7), original);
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
    mRack.mSettings[4] = PlugInSetting(0x45);
    File(4, 1, 4);
    EXPECT_EQ(RackBytes(4), held);
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_FileCommands, BothDynamicsRunTheCompressorFirstAndTheGateOnlyAfterIt)
{
    File(0, 6, 0, Path("Dynamics.kpr"));
    const std::string reports = TakeReports();
    EXPECT_THAT(reports, HasSubstr("file command 0 of item 4 did nothing"));
    EXPECT_THAT(reports, Not(HasSubstr("item 5")));
}

TEST_F(DM_FileCommands, AnInputChannelGoesToAPresetAndThroughTheClipboardOntoTheTarget)
{
    DM_StripTarget(*mConsole, true).SetValue(Channel(2).GetStripType());
    Channel(2).mFader.SetValue(-150);
    const std::string preset = Path("Kick.ich");
    File(0, 7, 0, preset);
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
    File(6, 8);
    EXPECT_THAT(TakeReports(), HasSubstr("scopeSetCopy"));
    File(5, 8);
    grid.SetSafe(0, channel, false);
    mConsole->mRecallSafe[0].SetValue(grid);
    File(6, 8);
    EXPECT_TRUE(mConsole->mRecallSafe[0].GetValue().IsSafe(0, channel));
    EXPECT_FALSE(mConsole->mRecallSafe[1].GetValue().IsSafe(0, channel));
}
} // namespace
