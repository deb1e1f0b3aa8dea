// The Transfer tab over the console's own user data and a removable volume of a test drive table,
// with the real copy handler: backups that wait for the data model's save of the settings, a
// restore that makes the data model load them, a sync that meets a volume turned read-only,
// cancelling, and the diagram, titles and selection rules of the transfer kinds.
#include "GUI/Pages/Filing/GUI_TransferController.h"

#include "Filing/Cmn_CopyHandler.h"
#include "Filing/FL_Observatory.h"
#include "GUI/Frame/GUIFooter_Panes.h"
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"
#include "GUI/Pages/Filing/GUI_PlugInTypeChooser.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Volume.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Shared/Kt_DriveTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace
{
std::vector<std::string> SubFolders(const std::string& inFolder)
{
    std::vector<std::string> names;
    if (fs::is_directory(inFolder))
        for (const auto& entry : fs::directory_iterator(inFolder))
            if (entry.is_directory())
                names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The machine's volumes, but for the stick, whose lock a test can switch on.
class StickLock : public Plt_VolumeQuery
{
public:
    explicit StickLock(std::string inRoot)
        : mRoot(std::move(inRoot)), mMachine(Plt_GetVolumeQuery()),
          mPrevious(Plt_SetVolumeQuery(this))
    {
    }
    ~StickLock() override { Plt_SetVolumeQuery(mPrevious); }
    bool GetInfo(const std::string& inPath, Plt_VolumeInfo& outInfo) override
    {
        if (!mMachine.GetInfo(inPath, outInfo))
            return false;
        outInfo.mReadOnly = outInfo.mReadOnly || (mLocked && OnStick(inPath));
        return true;
    }
    bool GetLabel(const std::string& inPath, std::string& outLabel) override
    {
        return mMachine.GetLabel(inPath, outLabel);
    }
    bool mLocked = false;

private:
    bool OnStick(const std::string& inPath) const { return (inPath + "/").rfind(mRoot, 0) == 0; }
    std::string mRoot;
    Plt_VolumeQuery& mMachine;
    Plt_VolumeQuery* mPrevious;
};

class GUI_TransferControllerTest : public KtStrip::PaneTest
{
protected:
    GUI_TransferControllerTest() : KtStrip::PaneTest({0, 0, 1024, 700}) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mUserData = Kt::OwnFolder(eLS_Folder_UserData);
        // Other tests of the process leave shows there too: each test starts on its own.
        fs::remove_all(mUserData + "Shows");
        Kt::WriteFile(mUserData + "Console Settings.kro", "settings of now");
        Kt::WriteFile(mUserData + "Shows/Tour/Night 1.kro", "night 1");
        mStick = mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
        mSettings->mFilingOperationMode.Set(1);
    }
    void TearDown() override
    {
        mController.reset();
        // The user data is the whole program's: the next test finds it as it was.
        fs::remove_all(mUserData + "Shows");
        fs::remove(SettingsPath());
        // The copies' traces are the copy handler's; a failed check is a fault unless the test
        // took it.
        EXPECT_THAT(TakeReports(), Not(HasSubstr("REPORT >>>")));
        // The alerts end with the test's windows, as with the program.
        GUI_Alert::DestroyAll();
        KtStrip::PaneTest::TearDown();
    }
    // The tab for a kind, shown, with the stick chosen.
    void Open(int32_t inKind)
    {
        mSettings->mTransferTab.Set(inKind);
        mController = std::make_unique<GUI_TransferController>(&Page(), Root());
        mController->ActivateCollections();
        GUI_FilingCollection& external = mController->External();
        for (int32_t i = 0; i < external.GetNumVolumes(); ++i)
            if (external.GetVolumeName(i) == "STICK" &&
                external.GetIndexOfFirstSelectedVolume() != i)
                external.SelectVolume(i);
        Take();
        mShell.Take();
    }
    // A click on the button, as far as its action goes.
    static void Press(GUI_ActionButton* inButton)
    {
        ASSERT_NE(inButton->GetAction(), nullptr);
        ASSERT_FALSE(inButton->IsDisabled());
        inButton->GetAction()->OnPress(0);
        inButton->GetAction()->OnRelease();
    }
    // The store command the GUI sent last since the previous look: its command and path;
    // {-1, ""} when it sent none.
    std::pair<int32_t, std::string> LastStoreCommand()
    {
        const KtStrip::Bytes header = KtStrip::Header(mConsole->mStoreCommand);
        std::pair<int32_t, std::string> last{-1, ""};
        for (const KtStrip::Bytes& request : Take())
        {
            if (request.size() != header.size() + sizeof(DM_StoreCommand) ||
                !std::equal(header.begin(), header.end(), request.begin()))
                continue;
            DM_StoreCommand command;
            std::memcpy(static_cast<void*>(&command), request.data() + header.size(),
                        sizeof(command));
            last = {command.mCommand, std::string(command.mText)};
        }
        return last;
    }
    // The data model has carried the store command out.
    void DataModelAnswers() { mSettings->mFilingOperationMode.Set(3); }
    void RunCopy()
    {
        if (mHandler.IsBusy())
            mHandler.RunToCompletion();
    }
    int32_t FilingState() const { return mSettings->mFilingOperationMode.Get(); }
    std::string SettingsPath() const { return mUserData + "Console Settings.kro"; }

    Cmn_EventManager mEvents;
    FL_ObservatoryInternals mObservatory;
    Kt_DriveTable mDrives;
    Cmn_CopyHandler mHandler;
    std::string mUserData;
    std::string mStick;
    std::unique_ptr<GUI_TransferController> mController;
};

TEST_F(GUI_TransferControllerTest, ADatedBackupWaitsForTheSettingsSaveAndEachTakesItsOwnSecond)
{
    Open(eTransferKind_Console);
    EXPECT_TRUE(mController->GetImportButton()->IsDisabled()) << "no console on the stick";
    const std::string consoles = mStick + "Kestro/Consoles/";
    for (int32_t backup = 1; backup <= 2; ++backup)
    {
        Press(mController->GetExportButton());
        EXPECT_EQ(LastStoreCommand(), std::make_pair(1, SettingsPath()));
        EXPECT_EQ(FilingState(), 2);
        EXPECT_TRUE(mController->GetExportButton()->IsDisabled()) << "one backup at a time";
        EXPECT_EQ(SubFolders(consoles).size(), size_t(backup - 1)) << "nothing before the save";
        Kt::WriteFile(SettingsPath(), "settings saved " + std::to_string(backup));
        DataModelAnswers();
        RunCopy();
        EXPECT_THAT(FilingState(), testing::AnyOf(1, 3)) << "ready again";
        EXPECT_EQ(mController->GetPendingTransfer(), ePendingTransfer_None);
    }
    const std::vector<std::string> names = SubFolders(consoles);
    ASSERT_EQ(names.size(), 2u) << "the second backup took the next second's name";
    const std::regex dated("[A-Z][a-z]+ [0-9]{2} [0-9]{4} [0-9]{2}-[0-9]{2}-[0-9]{2}[AP]M");
    for (const std::string& name : names)
    {
        EXPECT_TRUE(std::regex_match(name, dated)) << name;
        EXPECT_EQ(Kt::ReadFile(consoles + name + "/Shows/Tour/Night 1.kro"), "night 1");
    }
    std::vector<std::string> settings;
    for (const std::string& name : names)
        settings.push_back(Kt::ReadFile(consoles + name + "/Console Settings.kro"));
    EXPECT_THAT(settings, testing::UnorderedElementsAre("settings saved 1", "settings saved 2"));
    EXPECT_THAT(mShell.Take(),
                testing::AllOf(Contains("copy cancel 6 0"), Contains("footer 6  -1")));
}

TEST_F(GUI_TransferControllerTest, ARestoreLoadsTheSettingsAndAFailedOneDoesNot)
{
    const std::string foh = mStick + "Kestro/Consoles/FOH/";
    Kt::WriteFile(foh + "Console Settings.kro", "settings of the backup");
    Kt::WriteFile(foh + "Shows/Festival/Main.kro", "main");
    const struct
    {
        int32_t kind;
        bool showsComeBack;
    } cases[] = {{eTransferKind_ConsoleSettings, false}, {eTransferKind_Console, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        fs::remove_all(mUserData + "Shows/Festival");
        Kt::WriteFile(SettingsPath(), "settings of now");
        Open(c.kind);
        GUI_FilingCollection& external = mController->External();
        external.SelectConsole(external.FindConsoleByName("FOH"), true);
        Press(mController->GetImportButton());
        EXPECT_TRUE(mController->IsRestoring());
        RunCopy();
        EXPECT_EQ(Kt::ReadFile(SettingsPath()), "settings of the backup");
        EXPECT_EQ(fs::exists(mUserData + "Shows/Festival/Main.kro"), c.showsComeBack);
        EXPECT_EQ(LastStoreCommand(), std::make_pair(2, SettingsPath()))
            << "the data model loads what came back";
        EXPECT_FALSE(mController->IsRestoring());
    }

    // The backup went after the listing: the restore fails, and nothing is loaded.
    fs::remove_all(foh);
    Press(mController->GetImportButton());
    RunCopy();
    EXPECT_EQ(LastStoreCommand().first, -1);
    EXPECT_FALSE(mController->IsRestoring());
    GUI_Alert* alert = GUI_Filing::FindFilingAlert("Transfer Operation Failed");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsOpen());
    TakeReports();
}

TEST_F(GUI_TransferControllerTest, ASyncOntoAVolumeTurnedReadOnlyRaisesTheAlert)
{
    Kt::WriteFile(mStick + "Kestro/Consoles/Tolva/Shows/Tour/Night 2.kro", "night 2");
    Open(eTransferKind_ShowFolder);
    ASSERT_NE(mController->External().GetFolderCollection(), nullptr);
    Press(mController->GetSyncButton());
    EXPECT_EQ(mController->GetPendingTransfer(), ePendingTransfer_SyncCollections);
    EXPECT_EQ(LastStoreCommand(), std::make_pair(1, SettingsPath()));
    // The stick's lock is switched on while the data model saves.
    StickLock lock(mStick);
    lock.mLocked = true;
    DataModelAnswers();
    RunCopy();
    GUI_Alert* alert = GUI_Filing::FindFilingAlert("Transfer Operation Failed");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->IsOpen());
    EXPECT_STREQ(alert->GetText().c_str(),
                 "The operation can't be performed, because the volume 'STICK' is read only.");
    EXPECT_THAT(FilingState(), testing::AnyOf(1, 3)) << "ready again";
    EXPECT_FALSE(fs::exists(mStick + "Kestro/Consoles/Tolva/Shows/Tour/Night 1.kro"));
    TakeReports();

    // Writable again, the sync goes both ways.
    alert->Close();
    lock.mLocked = false;
    Press(mController->GetSyncButton());
    DataModelAnswers();
    RunCopy();
    EXPECT_EQ(Kt::ReadFile(mStick + "Kestro/Consoles/Tolva/Shows/Tour/Night 1.kro"), "night 1");
    EXPECT_EQ(Kt::ReadFile(mUserData + "Shows/Tour/Night 2.kro"), "night 2");
}

TEST_F(GUI_TransferControllerTest, TheFootersCancelEndsARestoreWhichStillLoadsTheSettings)
{
    const std::string foh = mStick + "Kestro/Consoles/FOH/";
    Kt::WriteFile(foh + "Console Settings.kro", "settings of the backup");
    for (int32_t i = 0; i < 20; ++i)
        Kt::WriteFile(foh + "Shows/Tour/Show " + std::to_string(i) + ".kro",
                      std::string(200000, char('a' + i)));
    Open(eTransferKind_Console);
    GUI_FilingCollection& external = mController->External();
    external.SelectConsole(external.FindConsoleByName("FOH"), true);
    Press(mController->GetImportButton());
    ASSERT_TRUE(mHandler.IsBusy());
    // The handler's report after its first period: the footer shows the phase, the file and
    // the cancel button.
    mController->OnCopyProgress(eCopyProgress_InProgress, "Shows/Tour/Show 1.kro", 5);
    EXPECT_THAT(mShell.Take(), testing::AllOf(Contains("copy cancel 6 1"),
                                              Contains(HasSubstr("Shows/Tour/Show 1.kro -1"))));
    EXPECT_EQ(FilingState(), 2);
    GUI_CancelCopyAction cancel;
    EXPECT_FALSE(cancel.IsDisabled());
    cancel.OnPress(0);
    RunCopy();
    EXPECT_FALSE(mHandler.IsBusy());
    EXPECT_EQ(FilingState(), 3);
    EXPECT_THAT(mShell.Take(),
                testing::AllOf(Contains("copy cancel 6 0"), Contains("footer 6  -1")));
    EXPECT_EQ(LastStoreCommand(), std::make_pair(2, SettingsPath()));
    EXPECT_FALSE(fs::exists(mUserData + "Shows/Tour/Show 19.kro")) << "not copied on";
}

TEST_F(GUI_TransferControllerTest, TheDiagramChoosesTheKindAndTheSidesFollowIt)
{
    Kt::WriteFile(mUserData + "Shows/Band/Song.kro", "song");
    Kt::WriteFile(mStick + "Kestro/Consoles/Tolva/Shows/Tour/x.kro", "x");
    Open(eTransferKind_Console);
    EXPECT_FALSE(mController->GetSyncButton()->IsVisible(false));
    EXPECT_FALSE(mController->GetInternalTable()->IsVisible(true));
    EXPECT_EQ(mController->GetTitle(), "Transfer \"Console\"");

    GUI_TransferSelectionPanel* panel = mController->GetSelectionPanel();
    const struct
    {
        Plt_Point at; // in the panel
        int32_t kind;
        const char* title;
    } clicks[] = {
        {{200, 100}, eTransferKind_ShowFolder, "Transfer \"Show Folder\""},
        {{130, 300}, eTransferKind_ShowFolder, "Transfer \"Show Folder\""}, // outside every box
        {{300, 100}, eTransferKind_PresetFolder, "Transfer \"Preset Folder\""},
        {{300, 290}, eTransferKind_PluginPreset, "Transfer Plug-In Preset"}, // no effect types
        {{300, 190}, eTransferKind_BuiltInPreset, "Transfer \"Kestro 4 Band EQ\" Built-In Preset"},
        {{384, 190}, eTransferKind_BuiltInPreset, "Transfer \"Kestro 4 Band EQ\" Built-In Preset"},
        {{150, 200}, eTransferKind_Show, "Transfer \"Show\""},
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.title);
        EXPECT_TRUE(panel->OnLButtonDown(0, click.at.x, click.at.y));
        EXPECT_EQ(mSettings->mTransferTab.Get(), click.kind);
        EXPECT_EQ(mController->GetAppliedKind(), click.kind);
        EXPECT_EQ(mController->GetTitle(), click.title);
    }

    // Show folders: a folder chosen on one side clears the other side's.
    mSettings->mTransferTab.Set(eTransferKind_ShowFolder);
    GUI_FilingCollection& internal = mController->Internal();
    GUI_FilingCollection& external = mController->External();
    EXPECT_TRUE(mController->GetSyncButton()->IsVisible(false));
    EXPECT_THAT(mController->GetSyncButton()->GetHelpTextObject()->GetText().c_str(),
                HasSubstr("cannot be undone"));
    ASSERT_EQ(external.GetNumFolders(), 1);
    external.SelectFolder(0, true);
    internal.SelectFolder(internal.GetFolderCollection()->FindCollection("Band")->GetIndex(), true);
    EXPECT_EQ(external.GetNumSelectedFolders(), 0);
    EXPECT_TRUE(mController->GetImportButton()->IsDisabled());
    EXPECT_FALSE(mController->GetExportButton()->IsDisabled());
    external.SelectFolder(0, true);
    EXPECT_EQ(internal.GetNumSelectedFolders(), 0);
    EXPECT_FALSE(mController->GetImportButton()->IsDisabled());

    // Exporting the folder copies it in and clears the volume's selection only.
    internal.SelectFolder(internal.GetFolderCollection()->FindCollection("Band")->GetIndex(), true);
    Press(mController->GetExportButton());
    RunCopy();
    EXPECT_EQ(Kt::ReadFile(mStick + "Kestro/Consoles/Tolva/Shows/Band/Song.kro"), "song");
    EXPECT_EQ(internal.GetNumSelectedFolders(), 1);
}

TEST_F(GUI_TransferControllerTest, PresetKindsStartWhereTheirKindBegins)
{
    Open(eTransferKind_BuiltInPreset);
    mController->SelectPresetKind(3);
    EXPECT_EQ(mController->GetTitle(), "Transfer \"Kestro Compressor\" Built-In Preset");
    EXPECT_EQ(mController->GetTitlePane()->GetOrigin().y, 84);
    EXPECT_EQ(mController->Internal().GetKind(), eLS_CollectionType_EffectPreset);
    mController->SelectPresetKind(5);
    EXPECT_EQ(mController->Internal().GetKind(), eLS_CollectionType_InputChannelPreset);
    EXPECT_EQ(mController->GetTitle(), "Transfer \"Kestro Input Channel\" Built-In Preset");
    // A title of two lines stands 10 pixels higher than one of one line.
    EXPECT_EQ(mController->GetTitlePane()->GetOrigin().y, 74);
    // A plug-in beyond the table changes nothing.
    mController->SelectPresetKind(6);
    EXPECT_EQ(mController->GetPresetKind(), 5);
    // The preset folders start at the first built-in type, whatever was chosen before.
    mSettings->mTransferTab.Set(eTransferKind_PresetFolder);
    EXPECT_EQ(mController->GetPresetKind(), 1);
    EXPECT_EQ(mController->Internal().GetKind(), eLS_CollectionType_EffectPreset);
    EXPECT_EQ(mController->GetTitle(), "Transfer \"Preset Folder\"");
    EXPECT_EQ(mController->GetTitlePane()->GetOrigin().y, 84);
    mSettings->mTransferTab.Set(eTransferKind_BuiltInPreset);
    EXPECT_EQ(mController->GetTitle(), "Transfer \"Kestro 4 Band EQ\" Built-In Preset");
}
// The plug-in preset chooser offers the effect types by category, as the rack's type menu does: a
// type under each of its categories, "Other" for a type of none, one item per plug-in unless every
// layout is asked for; its answer names the type by its identifiers.
TEST_F(GUI_TransferControllerTest, ThePlugInPresetChooserOffersTheTypesInTheirCategories)
{
    struct Type
    {
        const char* name;
        const char* second;
        int32_t inputs;
        int32_t outputs;
        uint32_t categories;
        uint32_t product;
        bool removed;
    };
    const Type types[] = {
        {"Verb", "Hall", 2, 2, 1u << 3, 0x10, false},                // 1: Reverb, stereo
        {"Verb", "Hall", 1, 1, 1u << 3, 0x10, false},                // 2: its mono layout
        {"Strip", "Chan", 2, 2, (1u << 0) | (1u << 1), 0x11, false}, // 3: EQ and Dynamics
        {"Array", "Surr", 6, 6, 1u << 9, 0x12, false},               // 4: six inputs: not offered
        {"Tone", "Gen", 0, 1, 0, 0x13, false},                       // 5: no category: Other
        {"Gone", "Old", 1, 1, 1u << 3, 0x14, true},                  // 6: removed
        {"Air", "Hall", 1, 2, 1u << 3, 0x15, false},                 // 7: Reverb, mono to stereo
    };
    {
        DM_EffectTypesLock lock;
        DM_EffectTypesBlock* block = mConsole->GetEffectTypesBlock();
        block->mCount = 0;
        for (const Type& type : types)
        {
            DM_SharedEffectType& record = block->mRecords[block->mCount++];
            record = DM_SharedEffectType{};
            record.mAvailable = 1;
            record.mTypeID = {0x4B53544F, type.product, 1};
            record.mNumberInputs = type.inputs;
            record.mNumberOutputs = type.outputs;
            record.mCategories = type.categories;
            record.mFlags[4] = type.removed ? 1 : 0;
            std::snprintf(record.mName, sizeof record.mName, "%s", type.name);
            std::snprintf(record.mSecondName, sizeof record.mSecondName, "%s", type.second);
        }
    }
    const auto items = [](GUI_PopupMenu& inMenu)
    {
        std::vector<std::string> texts;
        for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(inMenu))
            texts.push_back(entry.path + (entry.marks != 0 ? " *" : ""));
        return texts;
    };
    Open(eTransferKind_PluginPreset);
    // The tab starts at the first type.
    EXPECT_EQ(mController->GetPresetKind(), 6);
    GUI_ChoicePopupPane& chooser = *mController->GetPlugInChooser();
    int32_t a = 0;
    int32_t b = 0;
    std::unique_ptr<GUI_PopupMenu> menu(chooser.BuildMenu(0, a, b));
    ASSERT_TRUE(menu != nullptr);
    EXPECT_THAT(items(*menu),
                testing::ElementsAre("EQ", "EQ/Strip", "Dynamics", "Dynamics/Strip", "Reverb *",
                                     "Reverb/Air", "Reverb/Verb *", "Other", "Other/Tone"));
    // A choice names its type by the identifiers; the tab takes that type's presets.
    std::string air;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
        if (entry.path == "Reverb/Air")
            air = entry.answer;
    EXPECT_EQ(air, ":4b53544f:15:1:");
    chooser.OnPopupText(air.c_str(), a, b);
    EXPECT_EQ(mController->GetPresetKind(), 5 + 7);
    chooser.OnPopupText(":4b53544f:99:1:", a, b);
    EXPECT_EQ(mController->GetPresetKind(), 5 + 7) << "an unknown type changes nothing";

    // Every layout with its channels, and each type's tag.
    GUI_PopupMenu full;
    GUI_FillPlugInTypeChooser(full, 2, false, true);
    EXPECT_THAT(items(full),
                testing::ElementsAre("EQ", "EQ/Strip (stereo) - Chan [000011]", "Dynamics",
                                     "Dynamics/Strip (stereo) - Chan [000011]", "Reverb *",
                                     "Reverb/Air (1 in, 2 out) - Hall [000015]",
                                     "Reverb/Verb (stereo) - Hall [000010]",
                                     "Reverb/Verb (mono) - Hall [000010] *", "Other",
                                     "Other/Tone (0 in, 1 out) - Gen [000013]"));
}

TEST_F(GUI_TransferControllerTest, KeysActOnTheSideThatHoldsTheSelection)
{
    for (const char* show : {"Tour/Night 2.kro", "Tour/Day.kro", "Band/Song.kro"})
        Kt::WriteFile(mUserData + "Shows/" + show, show);
    Kt::WriteFile(mStick + "Kestro/Consoles/Tolva/Shows/Tour/Night 5.kro", "5");
    Kt::WriteFile(mStick + "Kestro/Consoles/Tolva/Shows/Tour/Night 6.kro", "6");
    Open(eTransferKind_Show);
    GUI_FilingCollection& internal = mController->Internal();
    GUI_FilingCollection& external = mController->External();
    const auto selected = [](GUI_FilingCollection& inSide)
    {
        return inSide.HasSelectedFile() ? std::string(inSide.GetFirstSelectedFile()->GetName())
                                        : std::string();
    };
    internal.ClearFolderSelection();
    internal.SelectFolder(internal.GetFolderCollection()->FindCollection("Tour")->GetIndex(), true);
    ASSERT_EQ(internal.GetNumFiles(), 3);
    ASSERT_EQ(external.GetNumFiles(), 2);

    // Left takes the left list's first file when it has none; the arrows then move there.
    EXPECT_FALSE(mController->Navigate(eGUI_Scroll_Left)) << "the page may act on it too";
    EXPECT_EQ(selected(internal), "Day.kro");
    mController->Navigate(eGUI_Scroll_End);
    EXPECT_EQ(selected(internal), "Night 2.kro");
    // Type-to-find looks on the side with a selection: the volume's once it has one.
    EXPECT_EQ(mController->Find("Ni", eGUI_FindMode_First), eGUI_Find_Found);
    EXPECT_EQ(selected(internal), "Night 1.kro");
    mController->Navigate(eGUI_Scroll_Right);
    EXPECT_EQ(selected(external), "Night 5.kro");
    EXPECT_EQ(mController->Find("Night", eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_EQ(selected(external), "Night 6.kro");
    EXPECT_EQ(mController->Find("Day", eGUI_FindMode_First), eGUI_Find_NoMatch);
    GUI_Utilities::SetModifierOverride(false, true, false);
    EXPECT_TRUE(mController->OnKeyDown('A'));
    GUI_Utilities::ClearModifierOverride();
    EXPECT_EQ(external.GetNumSelectedFiles(), 2);
    EXPECT_EQ(internal.GetNumSelectedFiles(), 0) << "files are selected on one side only";
}
} // namespace
