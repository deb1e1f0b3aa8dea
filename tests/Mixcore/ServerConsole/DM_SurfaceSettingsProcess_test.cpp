// The surface settings that the console keeps between runs, with real Mixcore processes started
// stand-alone one after the other and a real client: what the client set in one run the next run
// starts with; a damaged value gives its default with a report, and that run's shutdown stores
// every value whole again.
#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using SurfaceModes = std::array<int32_t, 7>;
using SurfaceFlags = std::array<uint8_t, 7>;

class DM_SurfaceSettingsProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        OpenSettings();
    }
    // The data model's settings as the last run left them.
    void OpenSettings()
    {
        ASSERT_TRUE(mSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
    }
    void TearDown() override
    {
        if (HasFailure() && mMixcore)
            mMixcore->PrintLines();
    }

    // A run of Mixcore and a client connected as the GUI. The test reads what that run holds:
    // the values carried in messages as the client's sync gives them, the others in a copy of the
    // run's block.
    void Start()
    {
        ASSERT_TRUE(mSettings.Flush());
        mMixcore = std::make_unique<KtMixcore::Process>();
        ASSERT_TRUE(mMixcore->Start());
        IPC_SharedMemory block(cDataModelDataName);
        ASSERT_NE(DM_OpenConsoleImage(block), nullptr);
        ASSERT_EQ(block.GetUserDataSize(), mImage.size());
        std::memcpy(mImage.data(), block.GetUserDataPtr(), mImage.size());
        if (!mConsole)
        {
            mConsole = std::make_unique<DM_SharedConsole>(mImage.data());
            ASSERT_EQ(mConsole->CheckCompatibility(uint32_t(mImage.size())), nullptr);
        }
        mGUI = std::make_unique<Kt::DMClientPeer>("GUI");
        mCarried.clear();
        for (const std::string& line : mGUI->ReadUntil(
                 "text " + std::to_string(mConsole->mClientSync.GetPropertyID()) + " ''"))
        {
            uint32_t id = 0;
            char hex[64] = {};
            if (std::sscanf(line.c_str(), "value %u 0 0 %63s", &id, hex) == 2)
                mCarried[id] = hex;
        }
    }
    void Quit()
    {
        mGUI->Process().CloseInput();
        EXPECT_EQ(mGUI->Process().Wait(), 0);
        EXPECT_EQ(mMixcore->Quit(), 0);
        OpenSettings();
    }

    // The client sets the values and waits until the data model has taken them.
    void SetAsTheGUI(const std::vector<std::string>& inRequests)
    {
        for (const std::string& request : inRequests)
            mGUI->Command("send " + request);
        const DM_PropertyBase& messenger = mConsole->mMessengers[0];
        mGUI->Send(DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, "set"));
        mGUI->ReadUntil("text " + std::to_string(messenger.GetPropertyID()) + " 'set'");
    }
    template <class T> T Value(const DM_Property<T>& inProperty) const
    {
        if (!inProperty.IsSentInline())
            return mConsole->GetImageValue(inProperty);
        T value{};
        const auto carried = mCarried.find(inProperty.GetPropertyID());
        EXPECT_NE(carried, mCarried.end()) << inProperty.GetPropertyID();
        if (carried != mCarried.end() && carried->second.size() == 2 * sizeof(T))
            for (size_t i = 0; i < sizeof(T); ++i)
                reinterpret_cast<unsigned char*>(&value)[i] =
                    uint8_t(std::stoi(carried->second.substr(2 * i, 2), nullptr, 16));
        return value;
    }
    int32_t Stored(const char* inName)
    {
        int32_t value = -12345;
        EXPECT_TRUE(mSettings.Read(inName, value)) << inName;
        return value;
    }
    template <class T> T StoredBytes(const char* inName)
    {
        T value{};
        EXPECT_TRUE(mSettings.ReadBinary(inName, &value, sizeof(value))) << inName;
        return value;
    }

    Cmn_Registry mSettings;
    std::unique_ptr<KtMixcore::Process> mMixcore;
    std::vector<char> mImage = std::vector<char>(cDataModelDataSize);
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<Kt::DMClientPeer> mGUI;
    std::map<uint32_t, std::string> mCarried;
};

// A set request in the client's hex form.
template <class T> std::string SurfaceRequest(const DM_Property<T>& inProperty, T inValue)
{
    return Kt::Hex(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue));
}
} // namespace

TEST_F(DM_SurfaceSettingsProcess,
       TheNextRunStartsWithWhatTheLastOneSetAndADamagedValueWithItsDefault)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    DM_SharedConsole& c = *mConsole;
    const int32_t monitorDefault = Value<int32_t>(c.mMonitorLevel);
    const int32_t topDefault = Value<int32_t>(c.mInputStripTopRotaryModes[1]);
    const int32_t bottomDefault = Value<int32_t>(c.mInputStripBottomRotaryModes[0]);
    ASSERT_EQ(Value<int32_t>(c.mScribbleViewingAngle), 0);
    SetAsTheGUI({SurfaceRequest<int32_t>(c.mGUIActivePage, 3),
                 SurfaceRequest<int32_t>(c.mScribbleViewingAngle, 1),
                 SurfaceRequest<int32_t>(c.mMasterStripTopMode, 7),
                 SurfaceRequest<int32_t>(c.mMasterStripBottomMode, 3),
                 SurfaceRequest(c.mShowValueWhileMovingFader, true),
                 SurfaceRequest(DM_RotaryIsFlipped(c, true, 2), true),
                 SurfaceRequest<int32_t>(c.mInputStripTopRotaryModes[1], 9),
                 SurfaceRequest<int32_t>(c.mInputStripBottomRotaryModes[0], 21),
                 SurfaceRequest<int32_t>(c.mMonitorLevel, -150),
                 SurfaceRequest<int32_t>(c.mHeadphoneLevel, -60)});
    Quit();
    EXPECT_EQ(Stored("Last Active Page"), 3);
    EXPECT_EQ(Stored("CS Scribble Viewing Angle"), 1);
    EXPECT_EQ(Stored("CS Top Master Rotary Mode"), 7);
    EXPECT_EQ(Stored("CS Bottom Master Rotary Mode"), 3);
    EXPECT_EQ(Stored("CS Show Value While Moving Fader"), 1);
    EXPECT_EQ(Stored("CS Monitor Gain"), -150);
    EXPECT_EQ(Stored("CS Headphones Gain"), -60);
    EXPECT_EQ(StoredBytes<SurfaceFlags>("Input Strip Top Rotaries Are Flipped")[2], 1);
    EXPECT_EQ(StoredBytes<SurfaceModes>("CS Input Strip Top Rotary Modes")[1], 9);
    const SurfaceModes bottom = StoredBytes<SurfaceModes>("CS Input Strip Bottom Rotary Modes");
    EXPECT_EQ(bottom[0], 21);
    // A mode outside the aux modes is also the one the row goes back to.
    EXPECT_EQ(StoredBytes<SurfaceModes>("CS Input Strip Bottom Rotary Mode Opposites")[0], 21);

    // A stored top mode below 4 is one of the last four from an older run (the rows follow each
    // other while the encoders are linked).
    SurfaceModes top = StoredBytes<SurfaceModes>("CS Input Strip Top Rotary Modes");
    top.fill(2);
    ASSERT_TRUE(mSettings.WriteBinary("CS Input Strip Top Rotary Modes", top.data(), sizeof(top)));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Value<int32_t>(c.mScribbleViewingAngle), 1);
    EXPECT_EQ(Value<int32_t>(c.mMasterStripTopMode), 7);
    EXPECT_EQ(Value<int32_t>(c.mMasterStripBottomMode), 3);
    EXPECT_TRUE(Value(c.mShowValueWhileMovingFader));
    EXPECT_TRUE(Value(DM_RotaryIsFlipped(c, true, 2)));
    EXPECT_FALSE(Value(DM_RotaryIsFlipped(c, false, 2)));
    EXPECT_EQ(Value<int32_t>(c.mInputStripTopRotaryModes[3]), 22);
    EXPECT_EQ(Value<int32_t>(c.mInputStripBottomRotaryModes[0]), 21);
    EXPECT_EQ(Value<int32_t>(c.mMonitorLevel), -150);
    EXPECT_EQ(Value<int32_t>(c.mHeadphoneLevel), -60);
    EXPECT_EQ(Value<int32_t>(c.mGUIActivePage), 3);
    EXPECT_EQ(mMixcore->CountTraces("is damaged"), 0);
    Quit();

    // A number stored as bytes, another as a text, the top modes a word short and the bottom
    // modes a word long; a last page beyond the pages gives the first.
    const int32_t angle = 1;
    ASSERT_TRUE(mSettings.WriteBinary("CS Scribble Viewing Angle", &angle, sizeof(angle)));
    ASSERT_TRUE(
        mSettings.WriteBinary("CS Input Strip Top Rotary Modes", top.data(), sizeof(top) - 4));
    const std::array<int32_t, 8> longer{21};
    ASSERT_TRUE(
        mSettings.WriteBinary("CS Input Strip Bottom Rotary Modes", longer.data(), sizeof(longer)));
    ASSERT_TRUE(mSettings.Write("CS Monitor Gain", "-150"));
    ASSERT_TRUE(mSettings.Write("Last Active Page", int32_t{7}));
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const char* name : {"CS Scribble Viewing Angle", "CS Input Strip Top Rotary Modes",
                             "CS Input Strip Bottom Rotary Modes", "CS Monitor Gain"})
        EXPECT_EQ(
            mMixcore->CountTraces("The registry value \"" + std::string(name) + "\" is damaged"), 1)
            << name;
    EXPECT_EQ(Value<int32_t>(c.mScribbleViewingAngle), 0);
    EXPECT_EQ(Value<int32_t>(c.mInputStripTopRotaryModes[1]), topDefault);
    EXPECT_EQ(Value<int32_t>(c.mInputStripBottomRotaryModes[0]), bottomDefault);
    EXPECT_EQ(Value<int32_t>(c.mMonitorLevel), monitorDefault);
    EXPECT_EQ(Value<int32_t>(c.mGUIActivePage), 0);
    // The values that read whole still count.
    EXPECT_EQ(Value<int32_t>(c.mMasterStripTopMode), 7);
    EXPECT_TRUE(Value(DM_RotaryIsFlipped(c, true, 2)));
    Quit();
    EXPECT_EQ(Stored("CS Scribble Viewing Angle"), 0);
    EXPECT_EQ(Stored("CS Monitor Gain"), monitorDefault);
    EXPECT_EQ(StoredBytes<SurfaceModes>("CS Input Strip Top Rotary Modes")[1], topDefault);
    EXPECT_EQ(StoredBytes<SurfaceModes>("CS Input Strip Bottom Rotary Modes")[0], bottomDefault);
}
