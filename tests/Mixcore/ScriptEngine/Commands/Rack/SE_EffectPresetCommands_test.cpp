// Presets saved and loaded by scripts, byte for byte, in the folder of their library and product,
// and the waits for a slot's settings to change.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;

std::vector<uint8_t> ReadBytes(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
}

class SE_EffectPresetCommands : public KtSE::RackScripts
{
protected:
    void SetUp() override
    {
        KtSE::RackScripts::SetUp();
        Cmn_String folder;
        ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_EffectPresets, false));
        mPresets = folder.c_str();
        // Two halls, at numbers 1 and 2 (slots 1 and 26).
        RunWithHost("ConfigMode 1\nSetEffectType 1 1\nSetEffectType 2 1\n");
        TakeHostLog();
    }
    // Settings of the hall's plug-in: one chunk header and the plug-in's own bytes.
    static std::unique_ptr<FX_EffectSetting> MakeSetting(uint8_t inFirst, uint8_t inLast)
    {
        const SZubPlugInChunkHeader header{24 + 6,
                                           1,
                                           KtFX::Code("Kstr"),
                                           KtFX::Code("Verb"),
                                           KtFX::Code("Typ0"),
                                           KtFX::Code("PARM")};
        std::array<uint8_t, 30> bytes{};
        std::memcpy(bytes.data(), &header, sizeof(header));
        bytes[24] = inFirst;
        bytes[29] = inLast;
        auto setting = std::make_unique<FX_EffectSetting>();
        EXPECT_TRUE(setting->SetData(bytes.data(), bytes.size()));
        return setting;
    }
    std::vector<uint8_t> SettingBytes(int32_t inSlot) const
    {
        const FX_EffectSetting* setting = mRack->GetEffectSetting(inSlot);
        return setting ? std::vector<uint8_t>(setting->GetDataPtr(),
                                              setting->GetDataPtr() + setting->GetDataSize())
                       : std::vector<uint8_t>();
    }
    // The hall's product folder within a library.
    std::filesystem::path Product(const char* inLibrary) const
    {
        char code[16];
        std::snprintf(code, sizeof code, " [%06X]", KtFX::Code("Verb"));
        return mPresets / inLibrary / (std::string("Kestro Verbs") + code);
    }

    std::filesystem::path mPresets;
};

TEST_F(SE_EffectPresetCommands, APresetSavedAndLoadedByAScriptRoundTripsByteForByte)
{
    ASSERT_TRUE(mRack->SetEffectSetting(1, *MakeSetting(0x11, 0xEE), false));
    mRack->Answer();
    const std::vector<uint8_t> original = SettingBytes(1);
    ASSERT_EQ(original.size(), 30u);
    TakeHostLog();

    EXPECT_EQ(RunWithHost("SaveEffectSettings 1 \"Live\" \"First\"\n"
                          "LoadEffectSettings 2 \"Live\" \"First.KPR\"\n"
                          "SaveEffectSettings 2 \"Live\" \"Second.kpr\"\n"),
              "");
    EXPECT_EQ(TakeHostLog(), "settings slot 26 30 bytes\n");
    EXPECT_EQ(SettingBytes(26), original);
    const std::vector<uint8_t> first = ReadBytes(Product("Live") / "First.kpr");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(ReadBytes(Product("Live") / "Second.kpr"), first);
    // A name without the extension gets it; one with it, in any case, gets no second one.
    EXPECT_FALSE(std::filesystem::exists(Product("Live") / "First.KPR.kpr"));
    // Without a library the preset stays in the presets folder.
    EXPECT_EQ(RunWithHost("SaveEffectSettings 1 \"\" \"Bare\"\n"), "");
    EXPECT_EQ(ReadBytes(Product("") / "Bare.kpr"), first);
}

TEST_F(SE_EffectPresetCommands, PresetsThatCannotBeReadOrWrittenAreReported)
{
    std::string trace = RunWithHost("LoadEffectSettings 1 \"Live\" \"Nowhere\"\n"
                                    "SaveEffectSettings 1 \"Live\" \"Empty\"\n");
    const std::string path = (Product("Live") / "Nowhere.kpr").string();
    EXPECT_THAT(trace, HasSubstr("Loading preset '" + path + "' failed\n"));
    // A slot without settings saves nothing and says nothing.
    EXPECT_THAT(trace, testing::Not(HasSubstr("Saving preset")));
    EXPECT_FALSE(std::filesystem::exists(Product("Live") / "Empty.kpr"));
    std::filesystem::remove_all(mPresets);
    trace = RunWithHost("LoadEffectSettings 1 \"Live\" \"First\"\n");
    EXPECT_THAT(trace, HasSubstr("No preset folder.\n"));
}

TEST_F(SE_EffectPresetCommands, AWaitEndsWhenTheSlotGetsSettingsOrItsTimeIsOver)
{
    // The slot has no settings: its count reads 0 until the host gives it some.
    mBetweenTurns = [this](int32_t inTurn)
    {
        if (inTurn == 20)
        {
            mRack->SetEffectSetting(26, *MakeSetting(1, 2), false);
            mRack->Answer();
        }
    };
    EXPECT_EQ(RunWithHost("GetEffectSettingsChangeCount 2 before\nWaitEffectSettingsChanged 2\n"
                          "GetEffectSettingsChangeCount 2 after\n"),
              "");
    EXPECT_EQ(Variable("before").AsInteger(), 0);
    EXPECT_NE(Variable("after").AsInteger(), 0);
    mBetweenTurns = nullptr;

    const uint64_t start = Cmn_Time::GetInMilliseconds();
    RunWithHost("GetEffectSettingsChangeCount 2 count\nWaitEffectSettingsChanged 2 count 0.5\n");
    EXPECT_GE(Cmn_Time::GetInMilliseconds() - start, 500u);
}
} // namespace
