// The auto-saver in the real program: a client changes the console, the data model saves it a few
// seconds later, and a data model killed afterwards comes back with every value.
#include "LSCmn/Cmn_FS.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The changes: 40 channel faders and 10 channel pans, each to a value of its own.
constexpr int32_t kFaders = 40;
constexpr int32_t kPans = 10;

int32_t FaderLevel(int32_t inChannel)
{
    return -20 - 7 * inChannel;
}
int32_t PanPosition(int32_t inChannel)
{
    return inChannel % 2 == 0 ? -30 - inChannel : 30 + inChannel;
}

class DM_AutoSaveProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!gLSFolderFinder.IsInitialized())
            gLSFolderFinder.Init();
        Cmn_String folder;
        ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true));
        mAutoSavePath = folder + kAutoSaveFileName;
        // The data model starts from its defaults.
        Cmn_FS::Delete(mAutoSavePath);
        ASSERT_TRUE(mMixcore.Start());
        OpenConsole();
    }
    void TearDown() override
    {
        mConsole.reset();
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }
    // A client's copy of the data model's console, over its block as it is now.
    void OpenConsole()
    {
        mConsole.reset();
        mBlock = std::make_unique<IPC_SharedMemory>(cDataModelDataName);
        const void* image = DM_OpenConsoleImage(*mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock->GetUserDataSize()), nullptr);
    }
    DM_MicLineInputStrip& Channel(int32_t inIndex)
    {
        return mConsole->mStrips.mMicLineStrips[inIndex];
    }
    // Whether the auto-save file holds a whole show (a save writes it beside the file and swaps
    // it in whole, so a file that loads is the save's).
    bool AutoSaveFileLoads() const
    {
        LS_ShowFile show;
        show.SetPath(mAutoSavePath);
        return show.Load(false) == eSTResult_Success && show.IsUsable();
    }

    KtMixcore::Process mMixcore;
    Cmn_String mAutoSavePath;
    std::unique_ptr<IPC_SharedMemory> mBlock;
    std::unique_ptr<DM_SharedConsole> mConsole;
};

TEST_F(DM_AutoSaveProcess, AKilledDataModelComesBackWithTheChangesItAutoSaved)
{
    {
        Kt::DMClientPeer gui("GUI");
        gui.ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
        for (int32_t channel = 0; channel < kFaders; ++channel)
            gui.Send(DM_ClientRequest::Set(Channel(channel).mFader.GetPropertyID(),
                                           FaderLevel(channel)));
        for (int32_t channel = 0; channel < kPans; ++channel)
            gui.Send(DM_ClientRequest::Set(Channel(channel).mMainPan.GetPropertyID(),
                                           PanPosition(channel)));
        const DM_PropertyBase& messenger = mConsole->mMessengers[0];
        gui.Send(DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, "sent"));
        gui.ReadUntil("text " + std::to_string(messenger.GetPropertyID()) + " 'sent'");
    }
    ASSERT_EQ(mConsole->GetImageValue<int32_t>(Channel(kFaders - 1).mFader),
              FaderLevel(kFaders - 1));

    // The auto-saver's delay runs from the first change; the save then ends on its own thread.
    ASSERT_TRUE(Kt::WaitUntil([this] { return AutoSaveFileLoads(); }, 60000));

    mMixcore.Kill();
    mConsole.reset();
    ASSERT_TRUE(mMixcore.Start());
    EXPECT_TRUE(mMixcore.WaitForTrace("Begin Load of Show File"));
    OpenConsole();
    for (int32_t channel = 0; channel < kFaders; ++channel)
        EXPECT_EQ(mConsole->GetImageValue<int32_t>(Channel(channel).mFader), FaderLevel(channel))
            << "channel " << channel + 1;
    for (int32_t channel = 0; channel < kPans; ++channel)
        EXPECT_EQ(mConsole->GetImageValue<int32_t>(Channel(channel).mMainPan), PanPosition(channel))
            << "channel " << channel + 1;
}

// A snapshot command after the auto-save file exists: the next auto-save keeps the file it
// replaces as a history copy, and the clients are told of the description that offers to go
// back to it.
TEST_F(DM_AutoSaveProcess, TheHistoryCopyOfAnAutoSaveIsOfferedToTheClients)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil("text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''");
    const uint32_t commander = mConsole->mCommanders[0].GetPropertyID();
    gui.Send(DM_ClientRequest::Set(commander, DM_Command{5, 0, {0, 0, 0}}));
    ASSERT_TRUE(Kt::WaitUntil([this] { return AutoSaveFileLoads(); }, 60000));

    gui.Send(DM_ClientRequest::Set(commander, DM_Command{5, 1, {0, 0, 0}}));
    gui.ReadUntil("plain " + std::to_string(mConsole->mUndoDescription.GetPropertyID()));
    const DM_Name<300> undo = mConsole->GetImageValue<DM_Name<300>>(mConsole->mUndoDescription);
    EXPECT_EQ(std::string(undo.mText, undo.GetLength())
                  .rfind("Snapshots list prior to duplicating snapshot 1", 0),
              0u)
        << undo.mText;
    EXPECT_TRUE(mMixcore.WaitForTrace("Created history file: '"));
}
} // namespace
