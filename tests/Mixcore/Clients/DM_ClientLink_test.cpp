// The road of one change, end to end: a real Mixcore started stand-alone and real client processes
// (kt_dm_client) that connect as the GUI and the other clients do, send requests and print what
// they are told. Property IDs and values come from a client copy of the console built here over
// the data model's block.
#include "Mixcore/Public/Client/DM_ClientNotification.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using KtMixcore::kLineBound;

long Count(const std::vector<std::string>& inLines, const std::string& inLine)
{
    return std::count(inLines.begin(), inLines.end(), inLine);
}

std::string Plain(const DM_PropertyBase& inProperty)
{
    return "plain " + std::to_string(inProperty.GetPropertyID());
}

// Mixcore runs stand-alone for each test.
class DM_ClientLink : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mMixcore.Start());
        const void* image = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(image, nullptr);
        mConsole = std::make_unique<DM_SharedConsole>(image);
        ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    }
    // Kills the data model and starts a new one over what it left.
    void RestartMixcore()
    {
        mMixcore.Kill();
        ASSERT_TRUE(mMixcore.Start());
    }
    void TearDown() override
    {
        EXPECT_EQ(mMixcore.Quit(), 0);
        if (HasFailure())
            mMixcore.PrintLines();
    }

    bool WaitForTrace(const std::string& inText) { return mMixcore.WaitForTrace(inText); }
    // Asks the data model to echo a marker text to the client, on a messenger property: every
    // message that the client's earlier requests caused comes before it.
    std::vector<std::string> UntilMarker(Kt::DMClientPeer& inClient, uint8_t inOwnMask,
                                         const std::string& inMarker)
    {
        const DM_PropertyBase& messenger = mConsole->mMessengers[0];
        inClient.Send(
            DM_ClientRequest::Text(messenger.GetPropertyID(), inOwnMask, inMarker.c_str()));
        return inClient.ReadUntil("text " + std::to_string(messenger.GetPropertyID()) + " '" +
                                  inMarker + "'");
    }
    std::string SyncText() const
    {
        return "text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''";
    }
    DM_Strip& Channel(int32_t inIndex) { return mConsole->mStrips.mMicLineStrips[inIndex]; }
    int32_t Value(const DM_Control& inControl) const
    {
        return mConsole->GetImageValue<int32_t>(inControl);
    }

    KtMixcore::Process mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
};

TEST_F(DM_ClientLink, AConnectingClientGetsEveryCarriedValueAsSyncValuesThenTheSyncText)
{
    uint32_t carried = 0;
    for (uint32_t id = 1; id <= DM_PropertyBase::GetPropertyCount(); ++id)
        carried += DM_PropertyBase::GetProperty(id)->IsSentInline() ? 1 : 0;
    ASSERT_GT(carried, 0u);

    Kt::DMClientPeer gui("GUI");
    const std::vector<std::string> resent = gui.ReadUntil(SyncText());
    EXPECT_EQ(resent.size(), carried);
    for (const std::string& line : resent)
        EXPECT_THAT(line, testing::MatchesRegex("value [0-9]+ 0 0 [0-9a-f]+")) << line;
}

TEST_F(DM_ClientLink, TenQuickChangesGiveOneMessageAndOneMoreOnceTheClientHasTakenIt)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    gui.Command("hold");
    const DM_Control& fader = Channel(0).mFader;
    for (int32_t level = -100; level > -200; level -= 10)
        gui.Send(DM_ClientRequest::Set(fader.GetPropertyID(), level));
    EXPECT_EQ(Count(UntilMarker(gui, kClientMask_GUI, "first"), Plain(fader)), 1);
    EXPECT_EQ(Value(fader), -190);

    gui.Command("clear " + std::to_string(fader.GetPropertyID()));
    gui.Send(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-300)));
    EXPECT_EQ(Count(UntilMarker(gui, kClientMask_GUI, "second"), Plain(fader)), 1);
}

TEST_F(DM_ClientLink, AFaderRequestOnChannelOneReachesTheSelectedChannelsOnceEach)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    // The start level of a channel left alone (the default patching's, with stage inputs).
    const int32_t startLevel = Value(Channel(3).mFader);
    for (int32_t channel = 0; channel < 3; ++channel)
        gui.Send(DM_ClientRequest::Set(Channel(channel).mIsSelected.GetPropertyID(), true));
    const DM_StripControlRequest body{1, 0, DM_StripType(eStripType_Input_MicLine, 0), 0, -250};
    gui.Send(DM_ClientRequest::StripControl(eClientRequestKind_SetStripControlAbsolute,
                                            Channel(0).mFader.GetPropertyID(), body));
    const std::vector<std::string> told = UntilMarker(gui, kClientMask_GUI, "done");
    for (int32_t channel = 0; channel < 3; ++channel)
    {
        EXPECT_EQ(Value(Channel(channel).mFader), -250) << channel;
        EXPECT_EQ(Count(told, Plain(Channel(channel).mFader)), 1) << channel;
    }
    EXPECT_EQ(Value(Channel(3).mFader), startLevel);
    EXPECT_EQ(Count(told, Plain(Channel(3).mFader)), 0);
}

// The select buttons as a client presses them: three channels (the first alone, then two added)
// and one half of a linked aux pair. A fader request then reaches every selected channel and the
// pair's other half once, each with one notification.
TEST_F(DM_ClientLink, StripsSelectedByTheirButtonsTakeAFaderRequestOnceEachWithTheirPartners)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    const auto press = [&](DM_Strip& inStrip, bool inAdd)
    {
        const DM_SelectionRequest request{static_cast<uint16_t>(1 | (inAdd ? 1 : 0) << 8)};
        gui.Send(DM_ClientRequest::Set(inStrip.mSelectionRequest.GetPropertyID(), request));
    };
    DM_Strip& aux = mConsole->mStrips.mAuxStrips[0];
    DM_Strip& partner = mConsole->mStrips.mAuxStrips[1];
    const int32_t startLevel = Value(Channel(1).mFader);
    gui.Send(DM_ClientRequest::Set(mConsole->mAuxBusPairLinks[0][0].GetPropertyID(), true));
    press(Channel(4), false);
    press(Channel(0), false);
    press(Channel(2), true);
    press(Channel(5), true);
    press(aux, false);
    UntilMarker(gui, kClientMask_GUI, "selected");
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mConsoleCounters[2]), 3);
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mLastInputTarget), Channel(5).GetStripType());
    EXPECT_FALSE(mConsole->GetImageValue(Channel(4).mIsSelected));

    const DM_StripControlRequest onChannel{1, 0, Channel(2).GetStripType(), 0, -250};
    gui.Send(DM_ClientRequest::StripControl(eClientRequestKind_SetStripControlAbsolute,
                                            Channel(2).mFader.GetPropertyID(), onChannel));
    const DM_StripControlRequest onAux{1, 0, aux.GetStripType(), 0, -120};
    gui.Send(DM_ClientRequest::StripControl(eClientRequestKind_SetStripControlAbsolute,
                                            aux.mFader.GetPropertyID(), onAux));
    const std::vector<std::string> told = UntilMarker(gui, kClientMask_GUI, "done");
    for (int32_t channel : {0, 2, 5})
    {
        EXPECT_EQ(Value(Channel(channel).mFader), -250) << channel;
        EXPECT_EQ(Count(told, Plain(Channel(channel).mFader)), 1) << channel;
    }
    for (DM_Strip* strip : {&aux, &partner})
    {
        EXPECT_EQ(Value(strip->mFader), -120);
        EXPECT_EQ(Count(told, Plain(strip->mFader)), 1);
    }
    for (int32_t channel : {1, 3, 4})
    {
        EXPECT_EQ(Value(Channel(channel).mFader), startLevel) << channel;
        EXPECT_EQ(Count(told, Plain(Channel(channel).mFader)), 0) << channel;
    }
}

// Aux 1 and 2 linked as a pair: a solo of one side reaches both, once each, and the console's
// count of soloed output strips goes back to 0 when the solo is taken off the other side.
TEST_F(DM_ClientLink, ASoloOfALinkedBusPairReachesBothAndTheCountsComeBackToZero)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    DM_Strip& aux1 = mConsole->mStrips.mAuxStrips[0];
    DM_Strip& aux2 = mConsole->mStrips.mAuxStrips[1];
    const DM_Property<int32_t>& outputSolos = mConsole->mConsoleCounters[6];
    gui.Send(DM_ClientRequest::Set(mConsole->mAuxBusPairLinks[0][0].GetPropertyID(), true));
    gui.Send(DM_ClientRequest::Set(aux1.mSoloRequest.GetPropertyID(), DM_SoloRequest{1}));
    const std::vector<std::string> soloed = UntilMarker(gui, kClientMask_GUI, "soloed");
    EXPECT_TRUE(mConsole->GetImageValue<bool>(mConsole->mAuxBusPairLinks[0][0]));
    for (DM_Strip* aux : {&aux1, &aux2})
    {
        EXPECT_TRUE(mConsole->GetImageValue<bool>(aux->mIsSoloed));
        EXPECT_EQ(Count(soloed, Plain(aux->mIsSoloed)), 1);
    }
    EXPECT_EQ(mConsole->GetImageValue<int32_t>(outputSolos), 2);

    gui.Send(DM_ClientRequest::Set(aux2.mSoloRequest.GetPropertyID(), DM_SoloRequest{0}));
    UntilMarker(gui, kClientMask_GUI, "unsoloed");
    EXPECT_FALSE(mConsole->GetImageValue<bool>(aux1.mIsSoloed));
    EXPECT_FALSE(mConsole->GetImageValue<bool>(aux2.mIsSoloed));
    for (int32_t counter = 4; counter < 8; ++counter)
        EXPECT_EQ(mConsole->GetImageValue<int32_t>(mConsole->mConsoleCounters[counter]), 0)
            << counter;
}

// A stereo channel split into two mono channels and joined again, as a client asks for it in
// config mode: its select button alone, the stereo pairing command; then both halves, the command
// again. Each rebuild is told to the client for every channel that changed, and the console ends
// with each channel's stereo flag, name and fader as they began. (A named stereo channel's halves
// would keep their side in their names.)
TEST_F(DM_ClientLink, AStereoChannelSplitAndJoinedAgainEndsAsItBegan)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    const auto press = [&](int32_t inChannel, bool inAdd)
    {
        const DM_SelectionRequest request{static_cast<uint16_t>(1 | (inAdd ? 1 : 0) << 8)};
        gui.Send(
            DM_ClientRequest::Set(Channel(inChannel).mSelectionRequest.GetPropertyID(), request));
    };
    const auto pair = [&](const std::string& inMarker)
    {
        gui.Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                       DM_Command{23, 0, {0, 0, 0}}));
        return UntilMarker(gui, kClientMask_GUI, inMarker);
    };
    const auto name = [&](int32_t inChannel)
    {
        return std::string(mConsole->GetImageValue(Channel(inChannel).mName).mText);
    };
    const auto stereo = [&](int32_t inChannel)
    {
        return mConsole->GetImageValue(Channel(inChannel).mIsStereo);
    };
    const auto told = [](const std::vector<std::string>& inTold, const DM_PropertyBase& inProperty)
    {
        return Count(inTold, Plain(inProperty)) > 0;
    };
    struct Settings
    {
        bool mStereo;
        std::string mName;
        int32_t mFader;
        bool operator==(const Settings&) const = default;
    };
    const auto settings = [&]
    {
        std::vector<Settings> all;
        const int32_t channels = mConsole->GetImageValue(mConsole->mNumberChannels);
        for (int32_t channel = 0; channel < channels; ++channel)
            all.push_back({stereo(channel), name(channel), Value(Channel(channel).mFader)});
        return all;
    };

    // Channels 3 and 4 made one stereo channel the same way; "Bass" comes after it.
    gui.Send(DM_ClientRequest::Set(Channel(4).mName.GetPropertyID(), DM_Name<16>("Bass")));
    press(2, false);
    press(3, true);
    pair("made");
    ASSERT_TRUE(WaitForTrace("Make stereo: 3m 4m."));
    ASSERT_TRUE(stereo(2));
    ASSERT_EQ(name(3), "Bass");
    gui.Send(DM_ClientRequest::Set(Channel(2).mFader.GetPropertyID(), int32_t(-100)));
    UntilMarker(gui, kClientMask_GUI, "ready");
    const std::vector<Settings> before = settings();

    press(2, false);
    const std::vector<std::string> split = pair("split");
    EXPECT_TRUE(WaitForTrace("Make stereo: 3s."));
    for (int32_t channel : {2, 3})
    {
        EXPECT_FALSE(stereo(channel)) << channel;
        EXPECT_EQ(Value(Channel(channel).mFader), -100) << channel;
    }
    EXPECT_EQ(name(4), "Bass");
    EXPECT_TRUE(told(split, Channel(2).mIsStereo));
    for (const DM_PropertyBase* changed : std::initializer_list<const DM_PropertyBase*>{
             &Channel(3).mName, &Channel(3).mFader, &Channel(4).mName})
        EXPECT_TRUE(told(split, *changed)) << changed->GetPropertyID();

    press(2, false);
    press(3, true);
    const std::vector<std::string> joined = pair("joined");
    EXPECT_EQ(settings(), before);
    EXPECT_TRUE(told(joined, Channel(2).mIsStereo));
    for (const DM_PropertyBase* changed : std::initializer_list<const DM_PropertyBase*>{
             &Channel(3).mName, &Channel(3).mFader, &Channel(4).mName})
        EXPECT_TRUE(told(joined, *changed)) << changed->GetPropertyID();
    // Each rebuild found its layout and settings whole: nothing was reported but the fresh
    // start's missing surface layout.
    EXPECT_EQ(mMixcore.CountTraces("Failed Verify"), mMixcore.CountTraces("unitFound"));
}

// A client that asks a channel's stereo flag directly gets the join or split of that channel
// alone, as the pairing command makes it: the channel after a joined one becomes its right side and
// the later ones move down; split again, each channel is back in its place. The layout stays whole
// for the pairing command's next rebuild.
TEST_F(DM_ClientLink, AStereoFlagAskedDirectlyJoinsOrSplitsThatChannelOnItsOwn)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    const auto stereo = [&](int32_t inChannel)
    {
        return mConsole->GetImageValue(Channel(inChannel).mIsStereo);
    };
    const auto name = [&](int32_t inChannel)
    {
        return std::string(mConsole->GetImageValue(Channel(inChannel).mName).mText);
    };
    const auto inUse = [&]
    {
        return mConsole->GetImageValue(mConsole->mNumberChannels);
    };
    const int32_t channels = inUse();
    ASSERT_FALSE(stereo(2) || stereo(3));
    gui.Send(DM_ClientRequest::Set(Channel(4).mName.GetPropertyID(), DM_Name<16>("Bass")));
    UntilMarker(gui, kClientMask_GUI, "named");

    gui.Send(DM_ClientRequest::Set(Channel(2).mIsStereo.GetPropertyID(), true));
    EXPECT_TRUE(WaitForTrace("Channel 3 made stereo on its own."));
    UntilMarker(gui, kClientMask_GUI, "joined");
    EXPECT_TRUE(stereo(2));
    EXPECT_FALSE(stereo(3));
    EXPECT_EQ(name(3), "Bass");
    EXPECT_EQ(inUse(), channels - 1);

    gui.Send(DM_ClientRequest::Set(Channel(2).mIsStereo.GetPropertyID(), false));
    EXPECT_TRUE(WaitForTrace("Channel 3 made mono on its own."));
    UntilMarker(gui, kClientMask_GUI, "split");
    EXPECT_FALSE(stereo(2));
    EXPECT_FALSE(stereo(3));
    EXPECT_EQ(name(4), "Bass");
    EXPECT_EQ(inUse(), channels);

    // The last channel has no channel after it to join.
    gui.Send(DM_ClientRequest::Set(Channel(channels - 1).mIsStereo.GetPropertyID(), true));
    EXPECT_TRUE(WaitForTrace("Channel " + std::to_string(channels) +
                             " stays mono: no mono channel after it becomes its right side."));
    UntilMarker(gui, kClientMask_GUI, "refused");
    EXPECT_FALSE(stereo(channels - 1));

    // The pairing command then joins two channels from a whole layout.
    for (int32_t channel : {6, 7})
    {
        const DM_SelectionRequest request{static_cast<uint16_t>(1 | (channel == 7 ? 1 : 0) << 8)};
        gui.Send(
            DM_ClientRequest::Set(Channel(channel).mSelectionRequest.GetPropertyID(), request));
    }
    gui.Send(DM_ClientRequest::Set(mConsole->mCommanders[0].GetPropertyID(),
                                   DM_Command{23, 0, {0, 0, 0}}));
    ASSERT_TRUE(WaitForTrace("Make stereo: 7m 8m."));
    UntilMarker(gui, kClientMask_GUI, "paired");
    EXPECT_TRUE(stereo(6));
    EXPECT_EQ(inUse(), channels - 1);
    EXPECT_EQ(mMixcore.CountTraces("Failed Verify"), mMixcore.CountTraces("unitFound"));
}

// The restarted client keeps its block as the dead one left it: only the data model can clear
// the bit that would otherwise hold back the property's notifications for good.
TEST_F(DM_ClientLink, AClientKilledWithABitSetIsToldOfTheNextChangeWhenItComesBack)
{
    const DM_Control& fader = Channel(4).mFader;
    {
        Kt::DMClientPeer test("QAT", {"--keep-bits"});
        test.ReadUntil(SyncText());
        test.Command("hold");
        test.Send(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-120)));
        EXPECT_EQ(Count(UntilMarker(test, kClientMask_AutoTest, "held"), Plain(fader)), 1);
        test.Command("bit " + std::to_string(fader.GetPropertyID()));
        // Other properties may be told of meanwhile (the data model's own work goes on); the
        // fader, whose bit the client holds, is not told of again.
        EXPECT_EQ(Count(test.ReadUntil("bit " + std::to_string(fader.GetPropertyID()) + " 1"),
                        Plain(fader)),
                  0);
        test.Process().Kill(SIGKILL);
        test.Process().Wait();
    }
    Kt::DMClientPeer again("QAT", {"--keep-bits"});
    again.ReadUntil(SyncText());
    again.Send(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-130)));
    EXPECT_EQ(Count(UntilMarker(again, kClientMask_AutoTest, "again"), Plain(fader)), 1);
}

TEST_F(DM_ClientLink, ATextInAnotherClientsNameIsRefused)
{
    Kt::DMClientPeer gui("GUI");
    Kt::DMClientPeer test("QAT");
    gui.ReadUntil(SyncText());
    test.ReadUntil(SyncText());
    const uint32_t messenger = mConsole->mMessengers[1].GetPropertyID();
    gui.Send(DM_ClientRequest::Text(messenger, kClientMask_AutoTest, "forged"));
    UntilMarker(gui, kClientMask_GUI, "sent");
    EXPECT_TRUE(WaitForTrace("Refused a text on property " + std::to_string(messenger)));
    EXPECT_EQ(Count(UntilMarker(test, kClientMask_AutoTest, "after"),
                    "text " + std::to_string(messenger) + " 'forged'"),
              0);
}

// A client busy elsewhere (a GUI building its copy of the console) serves its reply pipe only
// after the data model's first attempt; it still gets the re-send and the sync text, once, and
// nothing before them.
TEST_F(DM_ClientLink, AReplyPipeThatComesUpLateStillGetsTheResendAndTheSyncOnce)
{
    Kt::DMClientPeer gui("GUI", {"--late"});
    ASSERT_TRUE(
        WaitForTrace("Background connection started for '\\\\.\\PIPE\\Kestro Pipe DM->GUI'"));
    const DM_Control& fader = Channel(0).mFader;
    gui.Send(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-60)));
    gui.Command("serve");
    const std::vector<std::string> before = gui.ReadUntil(SyncText());
    ASSERT_FALSE(before.empty());
    for (const std::string& line : before)
        EXPECT_EQ(line.rfind("value ", 0), 0u) << line;
    gui.Send(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t(-70)));
    const std::vector<std::string> after = UntilMarker(gui, kClientMask_GUI, "end");
    EXPECT_EQ(Count(after, SyncText()), 0);
    EXPECT_EQ(Count(after, Plain(fader)), 1);
}

// A text the client asked for before its reply pipe was there waits for it: it comes after the
// re-send, just before the sync text, once.
TEST_F(DM_ClientLink, ATextAskedForBeforeTheSyncComesJustBeforeTheSyncText)
{
    Kt::DMClientPeer gui("GUI", {"--late"});
    ASSERT_TRUE(
        WaitForTrace("Background connection started for '\\\\.\\PIPE\\Kestro Pipe DM->GUI'"));
    const uint32_t messenger = mConsole->mMessengers[0].GetPropertyID();
    gui.Send(DM_ClientRequest::Text(messenger, kClientMask_GUI, "early"));
    // Served after the first: its trace says that the first was served before the reply pipe.
    gui.Send(DM_ClientRequest::Text(messenger, kClientMask_AutoTest, "forged"));
    ASSERT_TRUE(WaitForTrace("Refused a text on property " + std::to_string(messenger)));
    gui.Command("serve");
    const std::vector<std::string> before = gui.ReadUntil(SyncText());
    const std::string early = "text " + std::to_string(messenger) + " 'early'";
    EXPECT_EQ(Count(before, early), 1);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), early);
    EXPECT_EQ(Count(UntilMarker(gui, kClientMask_GUI, "end"), early), 0);
}

// A GUI that dies with a key down would leave the key held for the data model and the other
// clients; the control surface sees it released.
TEST_F(DM_ClientLink, AGUIThatDiesWithShiftDownLeavesShiftReleased)
{
    DM_Property<bool>& shift =
        *DM_GetModifierKeyProperty(*mConsole, eDM_Client_GUI, eDM_ModifierKey_Shift);
    Kt::DMClientPeer surface("CS");
    surface.ReadUntil(SyncText());
    {
        Kt::DMClientPeer gui("GUI");
        gui.ReadUntil(SyncText());
        gui.Send(DM_ClientRequest::Set(shift.GetPropertyID(), true));
        surface.ReadUntil(Plain(shift));
        EXPECT_TRUE(mConsole->GetImageValue(shift));
        gui.Process().Kill(SIGKILL);
        gui.Process().Wait();
    }
    surface.ReadUntil(Plain(shift));
    EXPECT_FALSE(mConsole->GetImageValue(shift));
}
// The GUI's own client: its copy of the console, its request writer, its reader and its sync
// watcher, serving its reply pipe a second after its request pipe connected.
class Kt_GUIClient
{
public:
    explicit Kt_GUIClient(const std::vector<std::string>& inOptions = {"--late"})
        : mChild("kt_gui_client", inOptions)
    {
        std::string ready;
        EXPECT_TRUE(mChild.ReadLine(ready, kLineBound));
        EXPECT_EQ(ready, "ready");
    }
    std::vector<std::string> ReadUntil(const std::string& inLine)
    {
        std::vector<std::string> lines;
        std::string line;
        while (mChild.ReadLine(line, kLineBound))
        {
            if (line == inLine)
                return lines;
            lines.push_back(line);
        }
        ADD_FAILURE() << "no line '" << inLine << "'";
        return lines;
    }
    std::string ReadLine()
    {
        std::string line;
        EXPECT_TRUE(mChild.ReadLine(line, kLineBound));
        return line;
    }
    // A command, then the line it prints.
    std::string Ask(const std::string& inCommand)
    {
        mChild.Write(inCommand + "\n");
        return ReadLine();
    }
    Kt::Child mChild;
};

std::string Notified(const DM_PropertyBase& inProperty, int32_t inValue)
{
    return "notified " + std::to_string(inProperty.GetPropertyID()) + " " + std::to_string(inValue);
}

TEST_F(DM_ClientLink, TheGUIClientSyncsItsMarkedPropertiesOnceAndAgainAfterARestart)
{
    DM_Strip& channel = Channel(0);
    const int32_t level = Value(channel.mFader);
    Kt_GUIClient gui;
    EXPECT_EQ(gui.ReadUntil("synced"), (std::vector<std::string>{Notified(channel.mFader, level),
                                                                 Notified(channel.mIsMuted, 0)}));

    // A request comes back as the change's notification, with the new value in the block.
    const int32_t newLevel = level == -120 ? -130 : -120;
    gui.mChild.Write("fader " + std::to_string(newLevel) + "\n");
    EXPECT_EQ(gui.ReadLine(), Notified(channel.mFader, newLevel));
    gui.mChild.Write("toggle-mute\n");
    EXPECT_EQ(gui.ReadLine(), Notified(channel.mIsMuted, 1));

    // The data model comes back with the show it starts from; the GUI reconnects and syncs again.
    RestartMixcore();
    const std::vector<std::string> again = gui.ReadUntil("synced");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].rfind("notified " + std::to_string(channel.mFader.GetPropertyID()) + " ", 0),
              0u);
    EXPECT_EQ(
        again[1].rfind("notified " + std::to_string(channel.mIsMuted.GetPropertyID()) + " ", 0),
        0u);
}

// The GUI reads a value in the data model's block as soon as the data model has written it, before
// its notification is served; a value that travels in messages it reads only once the message is.
TEST_F(DM_ClientLink, TheGUIReadsTheBlockAtOnceAndACarriedValueFromItsMessage)
{
    const DM_Control& fader = Channel(0).mFader;
    const DM_PropertyBase& flag = mConsole->mSyncFlags[2];
    ASSERT_TRUE(flag.IsSentInline());
    Kt_GUIClient gui(std::vector<std::string>{});
    gui.ReadUntil("synced");
    Kt::DMClientPeer test("QAT");
    test.ReadUntil(SyncText());
    const int32_t level = Value(fader) == -140 ? -150 : -140;

    ASSERT_EQ(gui.Ask("hold"), "held");
    test.Send(DM_ClientRequest::Set(fader.GetPropertyID(), level));
    test.Send(DM_ClientRequest::Set(flag.GetPropertyID(), true));
    UntilMarker(test, kClientMask_AutoTest, "applied");
    EXPECT_EQ(gui.Ask("get"), "values " + std::to_string(level) + " 0");

    gui.mChild.Write("release\n");
    EXPECT_EQ(gui.ReadLine(), Notified(fader, level));
    EXPECT_EQ(gui.ReadLine(), Notified(flag, 1));
    EXPECT_EQ(gui.Ask("get"), "values " + std::to_string(level) + " 1");
}
} // namespace

// Console events from outside: the GUI presses function switch 1, which the default event
// "Preview Mode (F1)" watches; the event's state changes in the block the GUI reads, and the GUI
// is told of it through the event list's notification, both when it fires and when it falls.
// Its action switches preview on, which fires the default event 4 in its turn.
TEST_F(DM_ClientLink, AFunctionSwitchFromTheGUIFiresItsEventAndTheGUIHearsTheEventChange)
{
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil(SyncText());
    ASSERT_EQ(mConsole->GetNumberEvents(), 8);
    const DM_Event& event = *mConsole->GetEvent(3);
    ASSERT_STREQ(event.GetName().c_str(), "Preview Mode (F1)");
    EXPECT_EQ(event.GetState(), eEventState_Idle);
    const DM_PropertyBase& eventsChanged = mConsole->mEventChangeTriggers[0];
    const uint32_t functionSwitch = mConsole->mGPIMore[0].GetPropertyID();

    gui.Send(DM_ClientRequest::Set(functionSwitch, true));
    // The preview the action starts fires event 4 on a later pass of the event thread, whose
    // change may be told before the marker too, or in the same notification as event 3's.
    EXPECT_GE(Count(UntilMarker(gui, kClientMask_GUI, "pressed"), Plain(eventsChanged)), 1);
    EXPECT_EQ(event.GetState(), eEventState_LogicActive);
    EXPECT_TRUE(WaitForTrace("Event 3 Logic is active."));
    EXPECT_TRUE(
        WaitForTrace("Event 3, Action 1. Performing Action:  Preview Mode, Toggle, Latch."));
    EXPECT_TRUE(WaitForTrace(
        "Event 4, Action 1. Performing Action:  Flash Function Switch 1, On, While Active."));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mPreviewMode), ePreviewMode_Preview);

    gui.Send(DM_ClientRequest::Set(functionSwitch, false));
    EXPECT_GE(Count(UntilMarker(gui, kClientMask_GUI, "released"), Plain(eventsChanged)), 1);
    EXPECT_EQ(event.GetState(), eEventState_Idle);
    EXPECT_TRUE(WaitForTrace("Event 3 Logic is inactive."));
}
