// The plug-in collection lists the modules of the plug-in folder in their enabled form, enables,
// disables and deletes them and names them after their installers; the installed installers
// remove on uninstall exactly the files that no other installer brings, between their scripts.
#include "Filing/Cmn_CopyHandler.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PluginCollection.h"
#include "Shared/LS_TestSupport.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/Filing/Kt_FilingObserver.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Gives each test the plug-in, installer and program folders as paths, and helpers that fill them
// and turn a collection into comparable text. The tests work on real files: they write a folder,
// scan it, call the collection and then look at the disk again.
class LS_PluginCollectionTest : public KtLog::ReportTest<>
{
protected:
    // The base is set up first, then the folders are looked up. The plug-in folder must be asked
    // for between the two SetInstallation calls, as its place depends on the installation. The
    // collections created after the switch back still work on this folder, which the tests rely on
    // when they fill mPlugIns.
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        gLSFolderFinder.Init();
        // On the console's machine the plug-ins lie below the program files, in the test's home;
        // elsewhere beside the programs, which are not the test's to fill.
        LS_TestSupport::SetInstallation(true, false);
        Cmn_String folder;
        gLSFolderFinder.FindFolder(folder, eLS_Folder_RUXPlugIns, true);
        LS_TestSupport::SetInstallation(false, true);
        mPlugIns = folder.c_str();
        mInstallers = Kt::OwnFolder(eLS_Folder_PlugInInstallers);
        Cmn_String programs;
        gLSFolderFinder.FindFolder(programs, eCmn_Folder_ProgramFiles, true);
        mPrograms = programs.c_str();
    }
    // Creates the collection and scans it. The installers are scanned before the plug-ins, because
    // the plug-ins get their display names from them. If the creation fails, the result is empty,
    // so a test that depends on it has to check it.
    Kt::Owned<LS_PluginCollection> Plugins()
    {
        Kt::Owned<LS_PluginCollection> plugins(LS_Collection::CreatePluginCollection());
        if (plugins)
        {
            plugins->GetInstallers()->Scan();
            plugins->ScanWithCallback(&Kt::AdoptObject, 0);
        }
        return plugins;
    }
    // Turns the listed items into lines of the form identification=display name, with " off" added
    // for a disabled one: a disabled Sub/Delay.rvq reads "Sub/Delay.rvk=Delay off". The order is
    // that of mItems, so comparing the lines checks the sorting too.
    std::vector<std::string> Plugins(const LS_PluginCollection& inPlugins)
    {
        std::vector<std::string> listed;
        for (const FL_Item* item : inPlugins.mItems)
        {
            // The cast is there to call AsPlugin on a const item; the item is only read.
            const LS_PluginItem* plugin = const_cast<FL_Item*>(item)->AsPlugin();
            listed.push_back(std::string(plugin->GetIdentification().c_str()) + "=" +
                             plugin->GetDisplayName().c_str() +
                             (plugin->IsEnabled() ? "" : " off"));
        }
        return listed;
    }
    // An installer folder whose "RUX Plug-Ins" holds the modules (with their resource files).
    void Installer(const std::string& inName, const std::vector<std::string>& inModules,
                   const std::vector<std::string>& inPrograms = {})
    {
        // For "Delay Pack" and Delay.rvk this writes Delay.rvk and Delay.rvk.rsr below "Delay
        // Pack/RUX Plug-Ins". A module without its .rsr makes no installer, so a test that wants
        // an incomplete one writes the file itself.
        for (const std::string& module : inModules)
        {
            // The content is the installer's name, so a file found later in the plug-in folder
            // tells where it came from.
            Kt::WriteFile(mInstallers + inName + "/RUX Plug-Ins/" + module, inName);
            Kt::WriteFile(mInstallers + inName + "/RUX Plug-Ins/" + module + ".rsr", inName);
        }
        for (const std::string& file : inPrograms)
            Kt::WriteFile(mInstallers + inName + "/Program Files/" + file, inName);
    }
    // Writes just the files named and adds no .rsr, so a test can leave a module without its
    // resource file. The content "installed" sets these files apart from those an installer
    // brings.
    void Installed(const std::vector<std::string>& inFiles)
    {
        for (const std::string& file : inFiles)
            Kt::WriteFile(mPlugIns + file, "installed");
    }

    // The folder paths end with a slash, because file names are appended to them directly.
    std::string mPlugIns;
    std::string mInstallers;
    std::string mPrograms;
};

// A module ending in .rvq is a disabled one, but it is listed under its .rvk name, so its
// identification stays the same when its state changes.
TEST_F(LS_PluginCollectionTest, ModulesAreListedInTheirEnabledFormAndLeftoversGo)
{
    // Each name stands for one case: a disabled module in a sub-folder, an enabled one with its
    // ending in capitals, a "._" leftover of a module, which the scan deletes, and a "._" file of
    // no module, which it leaves. README and notes.txt are not listed.
    Installed({"Sub/Delay.rvq", "Sub/Delay.rvk.rsr", "._Delay.rvk", "._notes.txt", "README",
               "Echo.RVK", "Echo.RVK.rsr", "notes.txt"});
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    ASSERT_TRUE(plugins);
    // In the order of their names.
    EXPECT_EQ(Plugins(*plugins),
              (std::vector<std::string>{"Sub/Delay.rvk=Delay off", "Echo.RVK=Echo"}));
    EXPECT_FALSE(fs::exists(mPlugIns + "._Delay.rvk"));
    EXPECT_TRUE(fs::exists(mPlugIns + "._notes.txt"));
    // The search ignores upper and lower case, the sub-folder and the difference between .rvk and
    // .rvq: "delay.RVQ" finds the item identified as Sub/Delay.rvk.
    EXPECT_EQ(plugins->FindItem("delay.RVQ"), plugins->GetItem(0)) << "by its file's name";
    // A sub-folder becomes part of the identification and does not form a collection of its own.
    EXPECT_EQ(plugins->FindCollection("Sub"), nullptr);
    // The programs it starts find the plug-in folder.
    EXPECT_EQ(Plt_File::GetEnvironment("RUXPLUGINSFOLDER") + "/", mPlugIns);

    // An enabled module beside its disabled copy wins, and the copy goes.
    Installed({"Sub/Delay.rvk"});
    // Sub/Delay.rvk and Sub/Delay.rvq now both exist and share one identification, so the scan has
    // to settle on one of them.
    plugins->Scan();
    EXPECT_EQ(Plugins(*plugins),
              (std::vector<std::string>{"Sub/Delay.rvk=Delay", "Echo.RVK=Echo"}));
    EXPECT_FALSE(fs::exists(mPlugIns + "Sub/Delay.rvq"));
}

// A plug-in has two states, the one on disk and the marked one. MarkEnabled changes the mark,
// ApplyEnabledStates brings the files in line with the marks, and both Scan and
// RevertEnabledStates set the marks back to what the files say.
TEST_F(LS_PluginCollectionTest, MarksAreAppliedByRenamingTheModuleAlone)
{
    Installed({"Delay.rvk", "Delay.rvk.rsr", "Echo.rvq", "Echo.rvk.rsr"});
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    // The indexes used below rest on exactly these two items in the order of their names: 0 is
    // Delay, 1 is Echo.
    ASSERT_EQ(plugins->mItems.size(), 2u);
    FL_Item* delay = plugins->GetItem(0);
    EXPECT_TRUE(plugins->MarkEnabled(0, false));
    EXPECT_TRUE(plugins->MarkEnabled(1, true));
    // The mark alone renames nothing: on disk Delay is still enabled while its mark already says
    // disabled.
    EXPECT_TRUE(plugins->IsEnabledOnDisk(0));
    EXPECT_FALSE(plugins->IsMarkedEnabled(0));
    // A scan before the marks are applied takes the files' states back.
    plugins->Scan();
    EXPECT_TRUE(plugins->IsMarkedEnabled(0));
    EXPECT_FALSE(plugins->IsMarkedEnabled(1));

    // The scan has dropped the first marks, so they are set again before they are applied.
    plugins->MarkEnabled(0, false);
    plugins->MarkEnabled(1, true);
    plugins->ApplyEnabledStates();
    // Each entry is a path and the file's content. Only the module's own ending changes: Delay.rvk
    // becomes Delay.rvq, while Delay.rvk.rsr keeps its name in either state. The content
    // "installed" shows that the files were moved and not written anew.
    EXPECT_THAT(Kt::ReadTree(mPlugIns),
                testing::UnorderedElementsAre("Delay.rvk.rsr=installed", "Delay.rvq=installed",
                                              "Echo.rvk=installed", "Echo.rvk.rsr=installed"));
    plugins->Scan();
    // The pointer was taken before the states were applied and two scans ago. The scan keeps the
    // item of a plug-in it finds again, so the pointer still refers to the same plug-in.
    EXPECT_EQ(plugins->GetItem(0), delay) << "the same plug-in, disabled";
    EXPECT_EQ(Plugins(*plugins),
              (std::vector<std::string>{"Delay.rvk=Delay off", "Echo.rvk=Echo"}));
    // Echo was enabled on disk by the apply above, so reverting turns this mark back to enabled.
    plugins->MarkEnabled(1, false);
    plugins->RevertEnabledStates();
    EXPECT_TRUE(plugins->IsMarkedEnabled(1));

    KtLog::Mark mark;
    // With two items, 2 is the first index out of range. Both calls answer false and each traces
    // the failed check, hence a count of 2.
    EXPECT_FALSE(plugins->MarkEnabled(2, true));
    EXPECT_FALSE(plugins->IsEnabledOnDisk(2));
    EXPECT_EQ(KtLog::Count(mark.Since(), "inIndex < mItems.size()"), 2u);
}

// A plug-in's display name lists the installers that bring its module, and a plug-in that none
// brings is named after its file without the ending.
TEST_F(LS_PluginCollectionTest, PlugInsAreNamedAfterTheirInstallers)
{
    Installer("Delay Pack", {"Delay.rvk"});
    Installer("Studio Bundle", {"Tools/Readme.rvk", "Delay.rvk"});
    // With an empty module list the helper writes nothing; the folder comes into being with
    // Lonely.rvk below, which has no .rsr and so does not make it an installer.
    Installer("Broken", {});
    Kt::WriteFile(mInstallers + "Broken/RUX Plug-Ins/Lonely.rvk", "no resource");
    // A leftover inside an installer's folder, which the scan of the installers has to delete as
    // the plug-in scan does in its own folder.
    Kt::WriteFile(mInstallers + "Studio Bundle/RUX Plug-Ins/._Delay.rvk", "leftover");
    Installed({"Delay.rvk", "Delay.rvk.rsr", "Reverb.rvk", "Reverb.rvk.rsr"});
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installers = plugins->GetInstallers();
    ASSERT_NE(installers, nullptr);
    // Only folders with a complete module are installers, filed under their main module.
    ASSERT_EQ(installers->mCollections.size(), 2u);
    // Collections are found without regard to upper and lower case; the folder is called "Studio
    // Bundle".
    LS_InstallerItem* bundle = installers->FindCollection("studio bundle")->AsInstaller();
    ASSERT_NE(bundle, nullptr);
    EXPECT_STREQ(bundle->GetPluginPath().c_str(), "Delay.rvk") << "files before sub-folders";
    EXPECT_STREQ(bundle->GetInstallerName().c_str(), "Studio Bundle");
    EXPECT_STREQ(bundle->GetMainFilePath().c_str(),
                 (mInstallers + "Studio Bundle/RUX Plug-Ins/Delay.rvk").c_str());
    EXPECT_FALSE(fs::exists(mInstallers + "Studio Bundle/RUX Plug-Ins/._Delay.rvk"));
    // Delay.rvk is in both installers, so both names appear, joined by a comma. Reverb.rvk is in
    // neither.
    EXPECT_EQ(Plugins(*plugins), (std::vector<std::string>{"Delay.rvk=Delay Pack, Studio Bundle",
                                                           "Reverb.rvk=Reverb"}));
    // A module in a sub-folder is the main one when the folder's own files hold none.
    Installer("Tools", {"Sub/Meter.rvk"});
    // The folder "Tools" was written after the first scan, so the installers are scanned again
    // before it is looked up.
    installers->Scan();
    EXPECT_STREQ(installers->FindCollection("Tools")->AsInstaller()->GetPluginPath().c_str(),
                 "Sub/Meter.rvk");
    // Unlinked, the plug-ins carry their modules' names.
    installers->LinkPluginCollection(nullptr);
    EXPECT_EQ(Plugins(*plugins),
              (std::vector<std::string>{"Delay.rvk=Delay", "Reverb.rvk=Reverb"}));
}

// Checks the choice file by file: of the files the installer brings, those that another installer
// also brings stay, and files that no installer brings are not touched.
TEST_F(LS_PluginCollectionTest, AnUninstallKeepsWhatAnotherInstallerBrings)
{
    Installer("Delay", {"Delay.rvk", "Echo.rvk"}, {"Common/Shared.dll", "Delay/Delay.txt"});
    Installer("Other", {"Other.rvk"}, {"Common/Shared.dll"});
    // Both modules of "Delay" are disabled on disk, which shows the difference between them. The
    // main module goes as Delay.rvq together with Delay.rvk.rsr. Of Echo only Echo.rvk.rsr goes,
    // because the installer brings Echo.rvk, which is not there, and not Echo.rvq.
    Installed(
        {"Delay.rvq", "Delay.rvk.rsr", "Echo.rvq", "Echo.rvk.rsr", "Other.rvk", "Other.rvk.rsr"});
    // One file for each outcome: brought by two installers, by the uninstalled one alone, and by
    // none.
    for (const char* file : {"Common/Shared.dll", "Delay/Delay.txt", "Delay/Mine.txt"})
        Kt::WriteFile(mPrograms + file, "installed");
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installers = plugins->GetInstallers();
    KtLog::Mark mark;
    EXPECT_TRUE(installers->Uninstall(installers->FindCollection("Delay")->AsInstaller()));
    // The main module goes disabled too; another module only in the form the installer brings.
    EXPECT_THAT(Kt::ReadTree(mPlugIns),
                testing::UnorderedElementsAre("Echo.rvq=installed", "Other.rvk=installed",
                                              "Other.rvk.rsr=installed"));
    EXPECT_TRUE(fs::exists(mPrograms + "Common/Shared.dll"));
    EXPECT_FALSE(fs::exists(mPrograms + "Delay/Delay.txt"));
    EXPECT_TRUE(fs::exists(mPrograms + "Delay/Mine.txt")) << "no installer brought it";
    // The kept file and the folder that holds it are both traced, as the folder cannot go while
    // the file stays.
    EXPECT_THAT(mark.Since(), HasSubstr("keep 'Common/Shared.dll'"));
    EXPECT_THAT(mark.Since(), HasSubstr("keep 'Common'"));
    EXPECT_THAT(mark.Since(), HasSubstr("Delete '" + mPrograms + "Delay/Delay.txt'"));
    EXPECT_TRUE(fs::exists(mInstallers + "Delay/RUX Plug-Ins/Delay.rvk")) << "still installable";

    KtLog::Mark refused;
    // RemoveFiles takes either an installer or a plug-in's main file, and exactly one of them.
    // With neither it does nothing but trace the failed check.
    EXPECT_FALSE(installers->RemoveFiles(nullptr, nullptr));
    EXPECT_THAT(refused.Since(), HasSubstr("inInstaller == 0 && inPluginMainFile != 0 || "
                                           "inInstaller != 0 && inPluginMainFile == 0"));
}

// Uninstall also takes a plug-in. One that an installer brings is removed through that installer's
// files; one without an installer loses its module and its resource file.
TEST_F(LS_PluginCollectionTest, APlugInOfNoInstallerLosesItsFilesAndAPlugInOfOneItsInstallersFiles)
{
    Installer("Delay", {"Delay.rvk"});
    Installed({"Delay.rvk", "Delay.rvk.rsr", "Loose.rvq", "Loose.rvk.rsr", "Bare.rvk"});
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installers = plugins->GetInstallers();
    ASSERT_EQ(plugins->mItems.size(), 3u);
    // Looks the plug-in up at each call and uses the result unchecked, so the name must be one of
    // those installed above.
    auto plugin = [&](const char* inName)
    {
        return plugins->FindItem(inName)->AsPlugin();
    };
    // The disabled module Loose.rvq goes along with its resource file, which is named after the
    // enabled form, Loose.rvk.rsr.
    EXPECT_TRUE(installers->Uninstall(plugin("Loose.rvq")));
    // False does not mean that nothing happened: Bare.rvk itself is deleted, as the empty folder
    // below shows, and only the missing Bare.rvk.rsr makes the uninstall count as failed.
    EXPECT_FALSE(installers->Uninstall(plugin("Bare.rvk"))) << "no resource file to delete";
    EXPECT_TRUE(installers->Uninstall(plugin("Delay.rvk")));
    EXPECT_TRUE(Kt::ReadTree(mPlugIns).empty());

    // A selection is tried whole; those that failed are named once.
    Installed({"Alpha.rvk", "Beta.rvk", "Gamma.rvk", "Gamma.rvk.rsr"});
    plugins->Scan();
    plugins->mItems.SelectAll();
    KtLog::Mark mark;
    // The answer is true although two of the three failed. The failures are told in the one report
    // below, so a caller must not read the result as "all removed".
    EXPECT_TRUE(installers->UninstallSelection(plugins.get()));
    EXPECT_THAT(mark.Since(), HasSubstr("Plug-In Uninstall Failed: The uninstall of the plug-ins "
                                        "Alpha and Beta failed."));
    EXPECT_TRUE(Kt::ReadTree(mPlugIns).empty());
}

// A script named Uninstall_before.bat runs before any file is removed. It stops the uninstall by
// leaving a text in the registry value InstallResult, and that text is repeated in the trace.
TEST_F(LS_PluginCollectionTest, AnUninstallScriptCanStopTheUninstall)
{
    Installer("Delay", {"Delay.rvk"});
    Installed({"Delay.rvk", "Delay.rvk.rsr"});
    // The scripts append to this file, so its lines show which of them ran, how often and in what
    // order.
    const std::string order = Kt::HomeFolder() + "/script-order";
    // The script's content is made of shell commands, in spite of its ending. The paths stand in
    // single quotes, as they may contain spaces.
    Kt::WriteFile(
        mInstallers + "Delay/Uninstall_before.bat",
        "echo before >> '" + order + "'\n'" + Kt::BinFolder() +
            "/kestro-reg' set 'HKCU\\Software\\Halvorn\\tmp' InstallResult sz 'not now'\n");
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installers = plugins->GetInstallers();
    LS_InstallerItem* delay = installers->FindCollection("Delay")->AsInstaller();
    KtLog::Mark mark;
    EXPECT_FALSE(installers->Uninstall(delay));
    EXPECT_THAT(mark.Since(), HasSubstr("Installation cancelled after running " + mInstallers +
                                        "Delay/Uninstall_before.bat: 'not now'"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_EQ(Kt::ReadFile(order), "before\n");

    // A script that leaves no verdict lets it go on; the after script runs at its end.
    Kt::WriteFile(mInstallers + "Delay/Uninstall_before.bat", "echo before >> '" + order + "'\n");
    // The line is written only if the module no longer exists. An "after" in the file therefore
    // proves both that the script ran and that it ran after the removal.
    Kt::WriteFile(mInstallers + "Delay/Uninstall_after.bat",
                  "test -e '" + mPlugIns + "Delay.rvk' || echo after >> '" + order + "'\n");
    // This run succeeds although the run before it left "not now", so an old verdict must not
    // count for a new uninstall.
    EXPECT_TRUE(installers->Uninstall(delay));
    // The first "before" is from the cancelled run, the second from this one. The cancelled run
    // added no "after".
    EXPECT_EQ(Kt::ReadFile(order), "before\nbefore\nafter\n");
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
}

// Installs from the installers of a volume, cached in the console's installers folder first.
class LS_InstallerInstallTest : public LS_PluginCollectionTest
{
protected:
    // Builds on the folders of the base class. The volume is a member and already exists here, so
    // its path can be used; the installers on it lie in "TDM Plug-Ins". Answer takes the place of
    // the licence window, and the answers are emptied because they are static and would pass from
    // one test to the next.
    void SetUp() override
    {
        LS_PluginCollectionTest::SetUp();
        mAvailable = mVolume->GetFullPath().c_str() + std::string("TDM Plug-Ins/");
        Kt::CopyReports().clear();
        LS_InstallerCollection::SetLicenseWindow(&Answer);
        sAnswers.clear();
    }
    // The licence function is taken out again so that it is not called by tests outside this
    // fixture.
    void TearDown() override
    {
        LS_InstallerCollection::SetLicenseWindow(nullptr);
        LS_PluginCollectionTest::TearDown();
    }
    // An installer on the volume.
    void Offer(const std::string& inName, const std::vector<std::string>& inExtra = {})
    {
        // The one name serves for the folder, the module and the content: "Delay" gives Delay/RUX
        // Plug-Ins/Delay.rvk and its .rsr, a complete installer.
        Kt::WriteFile(mAvailable + inName + "/RUX Plug-Ins/" + inName + ".rvk", inName);
        Kt::WriteFile(mAvailable + inName + "/RUX Plug-Ins/" + inName + ".rvk.rsr", inName);
        // Further files hold their own relative path as content.
        for (const std::string& file : inExtra)
            Kt::WriteFile(mAvailable + inName + "/" + file, file);
    }
    // Lists the installers on the volume. This is a collection apart from the installed installers
    // that Plugins() brings along: it serves as the source of an install and does not carry one
    // out.
    Kt::Owned<LS_InstallerCollection> Available()
    {
        Kt::Owned<LS_InstallerCollection> available(
            LS_Collection::CreatePluginInstallerCollection(mVolume.get()));
        if (available)
            available->ScanWithCallback(&Kt::AdoptObject, 0);
        return available;
    }
    // Picks the collected reports of one kind and joins text and value with a space, so "Complete"
    // with the value -1 reads "Complete -1". A text that itself ends in a space therefore shows
    // two spaces before the number.
    std::vector<std::string> Reports(ECopyProgress inKind)
    {
        std::vector<std::string> reports;
        for (const Kt::CopyReport& report : Kt::CopyReports())
            if (report.mKind == inKind)
                reports.push_back(report.mText + " " + std::to_string(report.mValue));
        return reports;
    }
    // Stands in for the user. It notes the title and the licence's text, read while the question
    // is being asked, and hands out the prepared answers in order. With none prepared it refuses,
    // so a question that a test did not expect makes its install fail.
    static LS_InstallerCollection::ELicenseAnswer Answer(const Cmn_String& inFile,
                                                         const Cmn_String& inTitle)
    {
        sAsked.push_back(std::string(inTitle.c_str()) + ": " + Kt::ReadFile(inFile.c_str()));
        const auto answer =
            sAnswers.empty() ? LS_InstallerCollection::eLicenseAnswer_Refused : sAnswers.front();
        if (!sAnswers.empty())
            sAnswers.erase(sAnswers.begin());
        return answer;
    }

    // The handler lives as long as the fixture, as the installs of these tests copy files.
    Cmn_CopyHandler mHandler;
    Kt::Owned<FL_Partition> mVolume = Kt::MakeVolume("stick", "STICK");
    std::string mAvailable;
    // Static, because Answer is handed over as a plain function and has no fixture object to
    // reach.
    static inline std::vector<LS_InstallerCollection::ELicenseAnswer> sAnswers;
    static inline std::vector<std::string> sAsked;
};

// Follows one installer through both stages: from the volume into the installers folder, without
// its documentation, and from there to the places where its parts belong.
TEST_F(LS_InstallerInstallTest, AnInstallerIsCachedWithoutItsDocumentationAndInstalled)
{
    // The extra files cover each treatment: the documentation and the Trackmill folder are left
    // out of the cache, Notes.txt is cached, and the program file and the preset are also
    // installed.
    Offer("Delay", {"documentation/Manual.pdf", "Trackmill/Session.txt", "Notes.txt",
                    "Program Files/Halvorn/Delay/Delay.dll", "Presets/Delay/Room.kpr"});
    // Replaces the plain text written by Offer with a real preset. Its 0xA comes back as the six
    // digits in the folder name "Delay [00000A]" below.
    Kt::WritePreset(mAvailable + "Delay/Presets/Delay/Room.kpr", 40, 1, 0xA, 40);
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installed = plugins->GetInstallers();
    Kt::Owned<LS_InstallerCollection> available = Available();
    ASSERT_EQ(available->mCollections.size(), 1u);
    EXPECT_EQ(available->GetCollectionType(), eLS_CollectionType_PluginInstaller);
    available->mCollections.SelectAll();
    // The installed collection does the work, and the selection is taken from the available one.
    EXPECT_TRUE(installed->InstallSelection(available.get(), &Kt::CollectCopyReport));

    // Searching for "anual" finds the manual whether or not its name begins with a capital.
    EXPECT_THAT(Kt::ReadTree(mInstallers + "Delay"), Not(testing::Contains(HasSubstr("anual"))));
    EXPECT_THAT(Kt::ReadTree(mInstallers + "Delay"), Not(testing::Contains(HasSubstr("Session"))));
    EXPECT_TRUE(fs::exists(mInstallers + "Delay/Notes.txt"));
    // The content is what Offer wrote, so the module has come all the way from the volume.
    EXPECT_EQ(Kt::ReadFile(mPlugIns + "Delay.rvk"), "Delay");
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk.rsr"));
    EXPECT_TRUE(fs::exists(mPrograms + "Halvorn/Delay/Delay.dll"));
    EXPECT_TRUE(fs::exists(Kt::OwnFolder(eLS_Folder_EffectPresets) +
                           "Factory Presets/Delay [00000A]/Room.kpr"));
    // The one end of the whole selection; no copy's own end.
    EXPECT_EQ(Reports(eCopyProgress_Complete), std::vector<std::string>{"Complete -1"});
    EXPECT_THAT(Reports(eCopyProgress_Message),
                testing::IsSupersetOf({"Caching Delay  -1", "Installing Delay  -1"}));
    // Both collections are read again after the install, the installers first, so that the new
    // plug-in can be named after its installer.
    installed->Scan();
    plugins->Scan();
    EXPECT_EQ(Plugins(*plugins), std::vector<std::string>{"Delay.rvk=Delay"});
}

// The order is fixed: first the script, then the licence, then the copying. Each of the first two
// can end the install, and the plug-in folder stays as it was.
TEST_F(LS_InstallerInstallTest, AVerdictOrARefusedLicenceStopsTheInstallBeforeAnyCopy)
{
    Installer("Delay", {"Delay.rvk"});
    Kt::WriteFile(mInstallers + "Delay/License.txt", "the terms");
    const std::string order = Kt::HomeFolder() + "/script-order";
    // The script notes its run and then leaves the verdict "stop", which is enough to cancel.
    Kt::WriteFile(mInstallers + "Delay/Install_before.bat",
                  "echo before >> '" + order + "'\n'" + Kt::BinFolder() +
                      "/kestro-reg' set 'HKCU\\Software\\Halvorn\\tmp' InstallResult sz stop\n");
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installed = plugins->GetInstallers();
    LS_InstallerItem* delay = installed->FindCollection("Delay")->AsInstaller();
    KtLog::Mark mark;
    // 0 and 100 are the ends of the progress range that this install may report in.
    EXPECT_FALSE(installed->Install(delay, &Kt::CollectCopyReport, 0, 100));
    EXPECT_THAT(mark.Since(), HasSubstr("Installation cancelled after running " + mInstallers +
                                        "Delay/Install_before.bat: 'stop'"));
    EXPECT_TRUE(sAsked.empty()) << "no licence after a verdict";
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));

    // Without a verdict the licence is asked; refused, nothing is copied.
    Kt::WriteFile(mInstallers + "Delay/Install_before.bat", "echo before >> '" + order + "'\n");
    // sAnswers is empty here, so Answer refuses.
    EXPECT_FALSE(installed->Install(delay, &Kt::CollectCopyReport, 0, 100));
    EXPECT_EQ(sAsked, std::vector<std::string>{"License Agreement for Delay: the terms"});
    // The script ran in the refused install too, because it comes before the licence.
    EXPECT_EQ(Kt::ReadFile(order), "before\nbefore\n");
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
    // Accepted for all: no licence is asked again in this run.
    sAnswers = {LS_InstallerCollection::eLicenseAnswer_AcceptedForAll};
    EXPECT_TRUE(installed->Install(delay, &Kt::CollectCopyReport, 0, 100));
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk"));
    // No answer is left, so a further question would be refused and this install would fail.
    EXPECT_TRUE(installed->Install(delay, nullptr, 0, 100));
    // One question was refused and one accepted for all; the third install added none.
    EXPECT_EQ(sAsked.size(), 2u);
}

// A reinstall of a selection shares one progress range among its installers and gives one end
// report. Failures are gathered and named together at the end, and one failure does not keep the
// others from being tried.
TEST_F(LS_InstallerInstallTest, ReinstallsReportTheirStretchesAndFailuresAreNamedOnce)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
    {
        Installer(name, {std::string(name) + ".rvk"});
        // A script that does nothing gives each installer a "pre-install script" step to report.
        Kt::WriteFile(mInstallers + name + "/Install_before.bat", "true\n");
    }
    // A plug-in of no installer, which neither of the two reinstalls may remove.
    Installed({"Kept.rvk", "Kept.rvk.rsr"});
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installed = plugins->GetInstallers();
    installed->mCollections.SelectAll();
    EXPECT_TRUE(installed->ReinstallSelection(&Kt::CollectCopyReport));
    // Each one's pre-install script at 3 % of its third (a slow copy may report between).
    std::vector<std::string> steps;
    // Reports that begin with "Plug-In files: " are dropped, because their number depends on how
    // long the copying takes. The three scripts are then left at the start of each third of 100:
    // 0, 33.3 and 66.7, rounded to 0, 33 and 67.
    for (const std::string& report : Reports(eCopyProgress_InProgress))
        if (report.rfind("Plug-In files: ", 0) != 0)
            steps.push_back(report);
    EXPECT_EQ(steps, (std::vector<std::string>{"pre-install script 0", "pre-install script 33",
                                               "pre-install script 67", "Complete 100"}));
    EXPECT_THAT(Reports(eCopyProgress_Message),
                testing::IsSupersetOf({"Reinstalling Alpha: -1", "Reinstalling Gamma: -1"}));
    // The "Complete 100" above is a progress report. The end report is of another kind, has the
    // value -1 and comes once for all three installers.
    EXPECT_EQ(Reports(eCopyProgress_Complete), std::vector<std::string>{"Complete -1"});
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        EXPECT_TRUE(fs::exists(mPlugIns + name + ".rvk")) << name;

    // Two whose plug-ins went after the listing: each is tried and refused, both are named.
    fs::remove_all(mInstallers + "Alpha/RUX Plug-Ins");
    fs::remove_all(mInstallers + "Beta/RUX Plug-Ins");
    KtLog::Mark mark;
    // As with UninstallSelection, the answer is true even though two failed; the report is what
    // names them.
    EXPECT_TRUE(installed->ReinstallSelection(nullptr));
    EXPECT_THAT(mark.Since(), HasSubstr("Plug-In Reinstall Failed: The reinstall of the plug-ins "
                                        "Alpha and Beta failed."));
    EXPECT_TRUE(fs::exists(mPlugIns + "Kept.rvk"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Gamma.rvk"));
}

// The check for a complete module is made by Cache itself against the disk, and it comes before
// the first copy, so that not even an empty folder is left behind.
TEST_F(LS_InstallerInstallTest, AnIncompleteInstallerIsRefusedBeforeAnythingIsCopied)
{
    Offer("Delay");
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    Kt::Owned<LS_InstallerCollection> available = Available();
    ASSERT_EQ(available->mCollections.size(), 1u);
    // Deleted after the scan, so the installer is still listed although it is no longer complete.
    fs::remove(mAvailable + "Delay/RUX Plug-Ins/Delay.rvk.rsr");
    KtLog::Mark mark;
    EXPECT_FALSE(plugins->GetInstallers()->Cache(available->FindCollection("Delay")->AsInstaller(),
                                                 nullptr, 0, 100));
    EXPECT_THAT(mark.Since(), HasSubstr("holds no complete plug-in module"));
    EXPECT_FALSE(fs::exists(mInstallers + "Delay"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
    // The collections of available installers install nothing themselves.
    KtLog::Mark refused;
    EXPECT_FALSE(
        available->Install(available->FindCollection("Delay")->AsInstaller(), nullptr, 0, 100));
    EXPECT_THAT(refused.Since(),
                HasSubstr("GetCollectionType() == eLS_CollectionType_InstalledPluginInstaller"));
}

// The ways the screen's wait for a copy's transfer can go, and what the install makes of each.
enum class ECopyWait
{
    Served,      // the screen is served until the transfer ends
    CarriedOn,   // the serving itself carries the copy on to its end (a loop of the screen's)
    CancelledBy, // the copy is cancelled from the screen meanwhile
    GivenUp,     // the program's end cuts the wait short
};
// Chooses how the next waits go. It is a global because ServeScreenUntil is handed over as a plain
// function.
ECopyWait sCopyWait = ECopyWait::Served;
// Counts the waits that began while a copy was running, which proves that the install really waits
// through this function.
int sWaitsWhileCopying = 0;

// Plays the screen's wait. True means that the awaited object was signalled, false that the wait
// was cut short, which the install has to take as a failure.
bool ServeScreenUntil(Plt_Waitable inWaitable)
{
    if (gIF_CopyHandler->IsBusy())
        ++sWaitsWhileCopying;
    switch (sCopyWait)
    {
    case ECopyWait::CarriedOn:
        // Handles events until the copy is no longer busy, so the transfer that is being waited
        // for may be long over when the loop ends. The common wait at the end must return even
        // then.
        while (gIF_CopyHandler->IsBusy())
            if (gIF_EventManager->ProcessOneEvent(10000) == eIF_Event_Error)
                return false;
        break;
    case ECopyWait::CancelledBy:
        // Cancelling does not end the wait: the function goes on to the common wait below and
        // answers true. The install therefore has to learn of the cancelling from the copy's own
        // end state.
        gIF_CopyHandler->Cancel();
        break;
    case ECopyWait::GivenUp:
        // Returns while the copy may still be running. The test checks afterwards that the install
        // did not leave it busy.
        return false;
    case ECopyWait::Served:
        break;
    }
    // Index 0 is the one object waited for. There is no time limit, so a transfer that never
    // signalled would hang the test.
    return Plt_WaitAny(&inWaitable, 1, kPlt_Infinite) == 0;
}

// Each copy of an install waits for its transfers through the screen's wait, and the install
// goes on only when the copy ended complete, whoever carried it there.
TEST_F(LS_InstallerInstallTest, TheCopiesWaitWhileTheScreenIsServedAndTellTheirEnd)
{
    // CarriedOn calls gIF_EventManager, so one is created if none exists. It belongs to this test
    // and goes with it.
    std::unique_ptr<Cmn_EventManager> manager;
    if (!gIF_EventManager)
        manager = std::make_unique<Cmn_EventManager>();
    Installer("Delay", {"Delay.rvk"}, {"Halvorn/Delay/Delay.dll"});
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installed = plugins->GetInstallers();
    LS_InstallerItem* delay = installed->FindCollection("Delay")->AsInstaller();
    // Set only now, after the preparation, and taken out again at the end, because it applies to
    // later installs as well.
    LS_InstallerCollection::SetEventWait(&ServeScreenUntil);
    struct Case
    {
        ECopyWait mWait;
        bool mInstalled;
        const char* mTrace; // a failed verification the install traces
    } cases[] = {
        {ECopyWait::Served, true, nullptr},
        {ECopyWait::CarriedOn, true, nullptr},
        {ECopyWait::CancelledBy, false, "progress == eCopyProgress_Complete"},
        {ECopyWait::GivenUp, false,
         "theApp.ProcessMessagesUntilEvent(gIF_CopyHandler->GetAsyncIOHandle())"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mWait));
        // Both targets are cleared for each case, so that a file found afterwards was copied in
        // this very case.
        fs::remove_all(mPlugIns);
        fs::remove_all(mPrograms + "Halvorn");
        sCopyWait = c.mWait;
        sWaitsWhileCopying = 0;
        KtLog::Mark mark;
        EXPECT_EQ(c.mInstalled, installed->Install(delay, nullptr, 0, 100));
        // Without this a case could pass by copying without ever using the wait.
        EXPECT_GT(sWaitsWhileCopying, 0);
        // Holds for the cancelled and the given-up copy as well: the install must not return
        // before the copy has ended, or the next case would start with a busy handler.
        EXPECT_FALSE(gIF_CopyHandler->IsBusy());
        EXPECT_EQ(c.mInstalled, fs::exists(mPlugIns + "Delay.rvk"));
        EXPECT_EQ(c.mInstalled, fs::exists(mPrograms + "Halvorn/Delay/Delay.dll"))
            << "no copy after one that did not end complete";
        // The two cases that install name no trace, so there is nothing to look for.
        if (c.mTrace)
        {
            EXPECT_THAT(mark.Since(), HasSubstr(c.mTrace));
        }
    }
    LS_InstallerCollection::SetEventWait(nullptr);
}

// Run by the test below from a copy of this program installed with the registry tool in the
// test's home: the thumbnails go beside the programs.
TEST_F(LS_InstallerInstallTest, DISABLED_ThumbnailsAndRegistrySettingsComeWithTheInstall)
{
    Installer("Delay", {"Delay.rvk"});
    Kt::WriteFile(mInstallers + "Delay/Thumbnails/Delay.png", "icon");
    // A registry file with the usual heading and line ends of carriage return and line feed. It
    // sets one number, Mode, to 2, which is read back below.
    Kt::WriteFile(mInstallers + "Delay/Settings.reg",
                  "Windows Registry Editor Version 5.00\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Halvorn\\Delay]\r\n\"Mode\"=dword:00000002\r\n");
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installed = plugins->GetInstallers();
    ASSERT_TRUE(installed->Install(installed->FindCollection("Delay")->AsInstaller(),
                                   &Kt::CollectCopyReport, 0, 100));
    // The icons folder lies beside the running program, which is why this test needs a program
    // installed in the test's home.
    Cmn_String icons;
    gLSFolderFinder.FindFolder(icons, eLS_Folder_PI_Icons, false);
    EXPECT_EQ(Kt::ReadFile(std::string(icons.c_str()) + "Delay.png"), "icon");
    Cmn_Registry key(HKEY_CURRENT_USER, "Software\\Halvorn\\Delay", eRegistryAccess_ReadOnly);
    int32_t mode = 0;
    EXPECT_TRUE(key.Read("Mode", mode));
    EXPECT_EQ(mode, 2);
    // The settings come at 85 of the range 0 to 100 given to Install.
    EXPECT_THAT(Reports(eCopyProgress_InProgress), testing::Contains("Registry settings... 85"));
}

// Runs the disabled test above in a child process, started from a program folder inside the test's
// home, so that the thumbnail is written there and not beside the real test program.
TEST_F(LS_InstallerInstallTest, ThumbnailsAndRegistrySettingsComeWithTheInstall)
{
    const std::string installed = Kt::HomeFolder() + "/install/tests/";
    fs::create_directories(installed);
    // A hard link gives the program a second path without copying it. With a symbolic link,
    // /proc/self/exe would lead the child back to the original folder. Both paths must lie on the
    // same file system for this.
    fs::create_hard_link(fs::read_symlink("/proc/self/exe"), installed + "test_LS_Collections");
    fs::create_hard_link(Kt::BinFolder() + "/kestro-reg", installed + "kestro-reg");
    std::string output;
    // The filter picks the one test, and the other switch is needed because a disabled test is
    // skipped even when it is picked.
    EXPECT_EQ(
        Kt::RunProgram(installed + "test_LS_Collections",
                       {"--gtest_also_run_disabled_tests",
                        "--gtest_filter=*DISABLED_ThumbnailsAndRegistrySettingsComeWithTheInstall"},
                       &output),
        0)
        << output;
    // The exit code alone is not enough, as a filter that matches nothing can also end with 0.
    EXPECT_THAT(output, HasSubstr("[  PASSED  ] 1 test"));
}

// The installer brings Linked/Outside.rvk, and in the plug-in folder "Linked" is a link to a
// folder elsewhere. By its path the file looks like one of the installer's, but it must not be
// deleted through the link.
TEST_F(LS_PluginCollectionTest, AnUninstallNeverFollowsALinkOutOfThePlugInFolder)
{
    Installer("Delay", {"Delay.rvk", "Linked/Outside.rvk"});
    const std::string outside = Kt::FreshFolder("outside") + "/";
    Kt::WriteFile(outside + "Outside.rvk", "not ours");
    // The plug-in folder must exist before the link can be created in it.
    fs::create_directories(mPlugIns);
    fs::create_directory_symlink(outside, mPlugIns + "Linked");
    Installed({"Delay.rvk", "Delay.rvk.rsr"});
    Kt::Owned<LS_PluginCollection> plugins = Plugins();
    LS_InstallerCollection* installers = plugins->GetInstallers();
    // Leaving the linked file alone does not count as a failure, and the installer's own module is
    // still removed.
    EXPECT_TRUE(installers->Uninstall(installers->FindCollection("Delay")->AsInstaller()));
    EXPECT_EQ(Kt::ReadFile(outside + "Outside.rvk"), "not ours");
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
}

// The list completes the sentence of the failure report, as in "The uninstall of the plug-ins
// Alpha and Beta failed." One name takes the singular; with more, the last is joined by "and" and
// those before it by commas.
TEST(LS_InstallerCollection, TheFailedListNamesEveryPlugIn)
{
    const struct
    {
        std::vector<Cmn_String> mNames;
        const char* mText;
    } cases[] = {
        {{"Delay"}, "plug-in Delay"},
        {{"Delay", "Echo"}, "plug-ins Delay and Echo"},
        {{"Delay", "Echo", "Flanger"}, "plug-ins Delay, Echo and Flanger"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(LS_InstallerCollection::FailedListText(c.mNames).c_str(), c.mText);
}
} // namespace
