/*
 * Tests saving a document on a background thread: where the completion runs, what is refused
 * meanwhile, and how the thread ends. Each test hands BackgroundSave an ObservedParameters, which
 * reports into an Outcome on the test's stack, because the parameters themselves are deleted
 * before the results are checked. The test then brings the completion about through
 * ProcessOneEvent, CompleteBackgroundSave or StopBackgroundThread. Last, Loads reads the file back
 * and compares it with the fixture's document.
 */
#include "LSCmn/Cmn_EventManager.h"
#include "Storage/St_Document.h"
#include "tests/Storage/Kt_StorageDocument.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
// Parameters that tell the test when and where they were completed and deleted.
struct Outcome
{
    bool mCompleted = false;
    bool mDeleted = false;
    // Stays -1 until the parameters are deleted, since only their destructor fills it in.
    int32_t mResult = -1;
    std::thread::id mCompletedOn;
};

// Create it with new, as the document deletes it. It holds the Outcome by reference, so the
// Outcome must outlive it.
class ObservedParameters : public St_SaveParameters
{
public:
    explicit ObservedParameters(Outcome& inOutcome) : mOutcome(inOutcome) {}
    // The last moment at which mResult can be read, so it is copied out here.
    ~ObservedParameters() override
    {
        mOutcome.mDeleted = true;
        mOutcome.mResult = mResult;
    }
    void OnSaveComplete() override
    {
        mOutcome.mCompleted = true;
        mOutcome.mCompletedOn = std::this_thread::get_id();
    }

private:
    Outcome& mOutcome;
};

// Runs the test's thread first-in-first-out on one CPU: a thread it starts (inheriting the CPU)
// runs only once the test's thread blocks. That is how a thread scheduled late is made certain.
class LateThreads
{
public:
    // The old CPU set and policy are read before either is changed, so that the destructor can put
    // them back.
    LateThreads()
    {
        sched_getaffinity(0, sizeof mCPUs, &mCPUs);
        pthread_getschedparam(pthread_self(), &mPolicy, &mParameter);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_param first{};
        // The lowest real-time priority is enough: a first-in-first-out thread is not preempted by
        // threads of equal or lower priority.
        first.sched_priority = 1;
        mInPlace = sched_setaffinity(0, sizeof one, &one) == 0 &&
                   pthread_setschedparam(pthread_self(), SCHED_FIFO, &first) == 0;
    }
    // Also runs when a test skips or an assertion returns early, so later tests get normal
    // scheduling back.
    ~LateThreads()
    {
        pthread_setschedparam(pthread_self(), mPolicy, &mParameter);
        sched_setaffinity(0, sizeof mCPUs, &mCPUs);
    }
    bool InPlace() const { return mInPlace; }

private:
    cpu_set_t mCPUs{};
    int mPolicy = SCHED_OTHER;
    sched_param mParameter{};
    bool mInPlace = false;
};

class St_BackgroundSaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        KtSt::InitFolders();
        mDocument.SetPath((Kt::HomeFolder() + "/Background.kro").c_str());
        KtSt::FillDocument(mDocument, 1, 50);
    }

    // Compares encodings, so a file that loads but holds older content counts as a failure.
    bool Loads() const
    {
        St_Document loaded(".kro");
        loaded.SetPath((Kt::HomeFolder() + "/Background.kro").c_str());
        return loaded.Load(false) == eSTResult_Success &&
               KtSt::Encode(loaded.GetDocument()) == KtSt::Encode(mDocument.GetDocument());
    }

    // Declared before the document, so it is destroyed after it and still exists while the
    // document goes.
    Cmn_EventManager mManager;
    St_Document mDocument{".kro"};
};
} // namespace

TEST_F(St_BackgroundSaveTest, CompletionRunsOnTheEventManagersThread)
{
    Outcome outcome;
    ASSERT_EQ(mDocument.BackgroundSave(new ObservedParameters(outcome)), eSTResult_Success);
    EXPECT_TRUE(mDocument.IsBackgroundSaving());

    // Refused while one is under way: the parameters are deleted with result 1.
    Outcome refused;
    EXPECT_EQ(mDocument.BackgroundSave(new ObservedParameters(refused)), eSTResult_FileError);
    EXPECT_TRUE(refused.mDeleted);
    EXPECT_EQ(refused.mResult, eSTResult_FileError);
    Cmn_String xml;
    EXPECT_EQ(mDocument.ExportXML(xml), eSTResult_FileError);
    EXPECT_TRUE(xml.IsEmpty());

    ASSERT_EQ(mManager.ProcessOneEvent(60000), eIF_Event_Handled);
    EXPECT_TRUE(outcome.mCompleted);
    EXPECT_EQ(outcome.mCompletedOn, std::this_thread::get_id());
    EXPECT_TRUE(outcome.mDeleted);
    EXPECT_EQ(outcome.mResult, eSTResult_Success);
    EXPECT_FALSE(mDocument.IsBackgroundSaving());
    EXPECT_TRUE(Loads());
    EXPECT_NE(mManager.ProcessOneEvent(0), eIF_Event_Handled) << "the document unregistered";

    // The thread stays for the next save.
    KtSt::FillDocument(mDocument, 2, 50);
    // The document was refilled with other content, so the first save's file would no longer
    // satisfy Loads.
    Outcome second;
    ASSERT_EQ(mDocument.BackgroundSave(new ObservedParameters(second)), eSTResult_Success);
    EXPECT_TRUE(mDocument.CompleteBackgroundSave());
    EXPECT_TRUE(second.mCompleted && second.mDeleted);
    EXPECT_TRUE(Loads());
    EXPECT_TRUE(mDocument.CompleteBackgroundSave()) << "none under way";
}

TEST_F(St_BackgroundSaveTest, TheThreadIsNamedAndEndsWithTheDocument)
{
    Outcome outcome;
    {
        St_Document document(".kro");
        document.SetPath((Kt::HomeFolder() + "/Background.kro").c_str());
        KtSt::FillDocument(document, 1, 50);
        ASSERT_EQ(document.BackgroundSave(new ObservedParameters(outcome)), eSTResult_Success);
        bool named = false;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            // Linux keeps at most 15 characters of a thread's name, and "Background Save" has
            // exactly 15, so it compares whole.
            named = named || name == "Background Save";
        }
        EXPECT_TRUE(named);
        KtSt::LogMark mark;
        document.StopBackgroundThread();
        EXPECT_NE(mark.Since().find("St_Document::BackgroundSaveTask quits..."), std::string::npos);
        EXPECT_TRUE(outcome.mCompleted) << "a finished save is completed when the thread stops";
    }
    EXPECT_TRUE(outcome.mDeleted);
    // The document saved here was another one, but filled with the same arguments (1, 50) as the
    // fixture's, so the comparison holds.
    EXPECT_TRUE(Loads());
    // The stop already completed the save, so no event for the destroyed document may be left to
    // handle.
    EXPECT_NE(mManager.ProcessOneEvent(0), eIF_Event_Handled);
}

TEST_F(St_BackgroundSaveTest, AThreadThatFirstRunsAfterTheQuitStillSavesItsShow)
{
    Outcome outcome;
    {
        LateThreads late;
        if (!late.InPlace())
            GTEST_SKIP() << "first-in-first-out scheduling is not allowed to this user";
        ASSERT_EQ(mDocument.BackgroundSave(new ObservedParameters(outcome)), eSTResult_Success);
        // The save's thread has not run its loop yet: the quit comes first.
        mDocument.StopBackgroundThread();
    }
    EXPECT_TRUE(outcome.mCompleted) << "the save the thread was started for was dropped";
    EXPECT_EQ(outcome.mResult, eSTResult_Success);
    EXPECT_TRUE(Loads());
}
