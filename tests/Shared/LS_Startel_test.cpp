/*
 * Checks copying to the clipboard, and what an installed program answers about its own
 * installation. The clipboard tests put a recording backend in place of the installed one, then
 * compare the texts it kept and the failures written to the log. The installation test works from
 * outside: it sets registry values, copies the peer program into a new folder, runs it as a child
 * process and reads its answers and its log. Registry values outlive a round of that loop, so they
 * are all set again before the peer starts.
 */
#include "Shared/LS_Startel.h"

#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_Clipboard.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
// A clipboard that keeps what it was given, and can refuse either step.
class Kt_RecordingClipboard : public Plt_ClipboardBackend
{
public:
    bool Open() override { return mOpens; }
    // Emptying adds a blank entry instead of clearing the list, so the number of entries tells how
    // often the clipboard was emptied, and a blank last entry means that no text followed.
    void Empty() override { mTexts.emplace_back(); }
    bool SetText(const std::string& inText) override
    {
        if (!mAccepts)
            return false;
        // Fills the entry that Empty() added, so Empty() has to come first: with no entry there is
        // no back() to write to.
        mTexts.back() = inText;
        return true;
    }
    bool GetText(std::string& outText) override
    {
        if (mTexts.empty())
            return false;
        outText = mTexts.back();
        return true;
    }

    bool mOpens = true;
    bool mAccepts = true;
    std::vector<std::string> mTexts;
};

class LS_StartelClipboard : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // The fixture owns the recorder and the platform code only points to it, so the earlier
        // backend is kept here and put back before the recorder is destroyed.
        mPrevious = Plt_SetClipboardBackend(&mClipboard);
    }
    void TearDown() override
    {
        Plt_SetClipboardBackend(mPrevious);
        KtLog::ReportTest<>::TearDown();
    }

    Kt_RecordingClipboard mClipboard;
    Plt_ClipboardBackend* mPrevious = nullptr;
};
} // namespace

TEST_F(LS_StartelClipboard, BareLineFeedsGetCarriageReturns)
{
    struct Case
    {
        const char* mText;
        const char* mExpected;
    };
    // Only a line feed without a carriage return gains one: "one\ntwo\r\nthree" grows by a single
    // character, and its second line end stays as it is.
    const Case cases[] = {
        {"one\ntwo\r\nthree", "one\r\ntwo\r\nthree"},
        {"\nstart", "\r\nstart"},
        {"end\n\n", "end\r\n\r\n"},
        {"", ""},
        {"caf\xE9", "caf\xC3\xA9"}, // code page 1252 leaves as UTF-8
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(LS_Startel::Clipboard_Copy(c.mText));
        EXPECT_EQ(mClipboard.mTexts.back(), c.mExpected);
    }
}

TEST_F(LS_StartelClipboard, RefusalsAreReportedAndLeaveTheClipboardEmpty)
{
    // A refused Open() must stop the copy before Empty(), so the recorder has no entry at all.
    mClipboard.mOpens = false;
    EXPECT_FALSE(LS_Startel::Clipboard_Copy("text"));
    EXPECT_TRUE(mClipboard.mTexts.empty());
    EXPECT_THAT(mMark.Since(), HasSubstr("::OpenClipboard(inWindow)"));

    // Now opening and emptying succeed and only the text is refused. The one blank entry shows
    // that the old content is gone and nothing replaced it.
    mClipboard.mOpens = true;
    mClipboard.mAccepts = false;
    EXPECT_FALSE(LS_Startel::Clipboard_Copy("text"));
    ASSERT_EQ(mClipboard.mTexts.size(), 1u);
    EXPECT_EQ(mClipboard.mTexts[0], "");
    EXPECT_THAT(mMark.Since(), HasSubstr("::SetClipboardData(CF_TEXT, hglbCopy) != 0"));
}

TEST_F(LS_StartelClipboard, NoDisplayNoClipboard)
{
    // With a display the copy could succeed, so the test applies only where both variables are
    // unset or empty.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
        GTEST_SKIP() << "a display exists";
    Plt_SetClipboardBackend(nullptr);
    EXPECT_FALSE(LS_Startel::Clipboard_Copy("text"));
    EXPECT_THAT(mMark.Since(), HasSubstr("::OpenClipboard(inWindow)"));
}

namespace
{
// An installation of the peer program in the test's home: <home>/<name>/bin/kt_startel_peer.
struct Kt_Installation
{
    explicit Kt_Installation(const char* inName)
        : mRoot(Kt::HomeFolder() + "/" + inName), mBin(mRoot + "/bin")
    {
        fs::create_directories(mBin);
        // copy_file makes no folders and fails if the target exists, so the bin folder comes first
        // and an installation name can be used only once per home.
        fs::copy_file(Kt::BinFolder() + "/kt_startel_peer", mBin + "/kt_startel_peer");
    }
    void PutDriverLibrary(const std::string& inFolder)
    {
        // The file holds a word of text and no library code, so the cases can vary only whether it
        // is there and where.
        std::ofstream(inFolder + "/" + LS_Startel::kDriverLibraryFile) << "simulated";
    }
    // The peer's answers line and its log.
    void Run(std::string& outAnswers, std::string& outLog)
    {
        // The peer prints its answers first and the path of its log second. The log is read after
        // Wait(), when the peer can add nothing more to it.
        Kt::Child peer(mBin + "/kt_startel_peer", {});
        std::string logPath;
        EXPECT_TRUE(peer.ReadLine(outAnswers));
        EXPECT_TRUE(peer.ReadLine(logPath));
        EXPECT_EQ(peer.Wait(), 0);
        outLog = KtLog::ReadFile(logPath);
    }

    std::string mRoot, mBin;
};

// A null pointer deletes the value, which gives the cases three states: absent, false and true.
void SetPreference(const char* inName, const bool* inValue)
{
    Cmn_Registry preferences(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro");
    if (inValue)
        preferences.Write(inName, *inValue);
    else
        preferences.Delete(inName);
}
} // namespace

TEST(LS_Startel, InstallationAnswers)
{
    const bool cFalse = false, cTrue = true;
    enum ELibrary
    {
        eNone,
        eBeside,
        eAbove
    };
    struct Case
    {
        const char* mName;
        bool mAppliance;
        const bool* mStandalone;
        const bool* mOrdering;
        ELibrary mLibrary;
        const char* mAnswers;
        bool mReported; // "isQelDllPresent"
    };
    // Standalone mode is the answer when its value is absent, and also when the value is false but
    // no library is found; only that last case is reported. Window ordering is answered 1 only off
    // standalone mode. The appliance overrides both preferences: standalone true and ordering
    // false still give "standalone 0 ordering 1".
    const Case cases[] = {
        {"fresh", false, nullptr, nullptr, eNone, "embedded 0 standalone 1 ordering 0", false},
        {"absent means editor", false, nullptr, &cTrue, eBeside,
         "embedded 0 standalone 1 ordering 0", false},
        {"console install", false, &cFalse, nullptr, eBeside, "embedded 0 standalone 0 ordering 0",
         false},
        {"ordered", false, &cFalse, &cTrue, eAbove, "embedded 0 standalone 0 ordering 1", false},
        {"editor asked for", false, &cTrue, &cTrue, eBeside, "embedded 0 standalone 1 ordering 0",
         false},
        {"no library", false, &cFalse, nullptr, eNone, "embedded 0 standalone 1 ordering 0", true},
        {"appliance", true, &cTrue, &cFalse, eNone, "embedded 1 standalone 0 ordering 1", false},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        {
            Cmn_Registry machine(HKEY_LOCAL_MACHINE, LS_Startel::kMachineKey);
            machine.Write(LS_Startel::kApplianceModeValue, c.mAppliance);
        }
        SetPreference("Standalone Mode", c.mStandalone);
        SetPreference("Enforce Window Ordering", c.mOrdering);
        // The running index gives each case a new folder, so a library placed for one case is not
        // found by the next.
        Kt_Installation installation(("install" + std::to_string(index++)).c_str());
        if (c.mLibrary == eBeside)
            installation.PutDriverLibrary(installation.mBin);
        if (c.mLibrary == eAbove)
            installation.PutDriverLibrary(installation.mRoot);

        std::string answers, log;
        installation.Run(answers, log);
        EXPECT_EQ(answers, c.mAnswers);
        // Compares found with expected, so a report that should not be there fails the case just
        // as a missing one does.
        EXPECT_EQ(log.find("isQelDllPresent") != std::string::npos, c.mReported) << log;
    }
}
