// Merge, exact and sync copies of small trees: what each side holds afterwards.
#include "Filing/Cmn_CopyHandler.h"
#include "tests/Filing/Kt_CopyTree.h"

#include <gtest/gtest.h>

namespace
{
// Runs a table of small trees through the handler's merge, exact and sync copies and compares both
// folders with the lists expected. A TreeCase holds the trees to write on sides A and B, the copy
// type and the entries each side must hold afterwards, as Kt::ReadTree gives them: "path=content"
// for a file, a closing slash for a folder. The test writes both sides under a folder named after
// the case, runs the copy, then runs it once more over the result, which must stay as it is.
struct TreeCase
{
    const char* mName;
    ECopyType mType;
    Kt::Tree mA;
    Kt::Tree mB;
    // Empty when A must come out as it went in: the test then compares with what it read before
    // the copy.
    std::vector<std::string> mAfterA;
    std::vector<std::string> mAfterB;
};

// A copy may end at once or stay in progress; the second kind is driven to its end here, so the
// caller gets a final result either way. Any type other than merge and exact runs as a sync.
ECopyProgress RunCopy(Cmn_CopyHandler& ioHandler, ECopyType inType, const std::string& inA,
                      const std::string& inB)
{
    ECopyProgress result =
        inType == eCopyType_MergeCopy
            ? ioHandler.MergeCopy(inA.c_str(), inB.c_str(), Kt::CollectCopyReport)
        : inType == eCopyType_ExactCopy
            ? ioHandler.ExactCopy(inA.c_str(), inB.c_str(), Kt::CollectCopyReport)
            : ioHandler.Sync(inA.c_str(), inB.c_str(), Kt::CollectCopyReport);
    if (result == eCopyProgress_InProgress)
        result = ioHandler.RunToCompletion();
    return result;
}

// The source's entries: a file that the destination lacks, one that differs, one that equals it
// (same size and time: its other content shows it is left alone), a file meeting a folder and a
// folder meeting a file.
const Kt::Tree cMergeSource = {{"new.kro", "new", 10},    {"changed.kro", "two", 20},
                               {"same.kro", "abc", 30},   {"Shows/a.kro", "a", 40},
                               {"fileThere", "file", 50}, {"folderThere/x.kro", "x", 60},
                               {"Empty/", "", 0}};
// changed.kro is three bytes on both sides, so the time alone (21 here, 20 in the source) shows
// the difference. The destination's file is the newer one and is still replaced: merge and exact
// copies do not ask which is newer.
const Kt::Tree cMergeDestination = {{"changed.kro", "one", 21},
                                    {"same.kro", "xyz", 30},
                                    {"old.kro", "old", 5},
                                    {"fileThere/inner.kro", "in", 1},
                                    {"folderThere", "was a file", 1},
                                    {"Gone/deep/g.kro", "g", 1}};

const TreeCase cTreeCases[] = {
    {"MergeCopiesWhatDiffersAndKeepsTheRest",
     eCopyType_MergeCopy,
     cMergeSource,
     cMergeDestination,
     {},
     {"Empty/", "Gone/", "Gone/deep/", "Gone/deep/g.kro=g", "Shows/", "Shows/a.kro=a",
      "changed.kro=two", "fileThere=file", "folderThere/", "folderThere/x.kro=x", "new.kro=new",
      "old.kro=old", "same.kro=xyz"}},
    {"ExactCopyMirrorsTheSource",
     eCopyType_ExactCopy,
     cMergeSource,
     cMergeDestination,
     {},
     {"Empty/", "Shows/", "Shows/a.kro=a", "changed.kro=two", "fileThere=file", "folderThere/",
      "folderThere/x.kro=x", "new.kro=new", "same.kro=xyz"}},
    {"SyncTakesTheNewerFileOfEitherSide",
     eCopyType_Sync,
     {{"a.kro", "newer in A", 100},
      {"b.kro", "older in A", 10},
      {"onlyA.kro", "A", 1},
      {"equal.kro", "long text", 50},
      {"Sub/s.kro", "s", 5}},
     {{"a.kro", "older in B", 10},
      {"b.kro", "newer in B", 100},
      {"onlyB/o.kro", "B", 1},
      {"equal.kro", "short", 50}},
     {"Sub/", "Sub/s.kro=s", "a.kro=newer in A", "b.kro=newer in B", "equal.kro=long text",
      "onlyA.kro=A", "onlyB/", "onlyB/o.kro=B"},
     {"Sub/", "Sub/s.kro=s", "a.kro=newer in A", "b.kro=newer in B", "equal.kro=short",
      "onlyA.kro=A", "onlyB/", "onlyB/o.kro=B"}},
    {"SyncRenamesTheFolderThatMeetsAFile",
     eCopyType_Sync,
     {{"X", "file X", 10}, {"X.1", "taken in A", 10}},
     {{"X/inner.kro", "i", 10}},
     {"X.1=taken in A", "X.2/", "X.2/inner.kro=i", "X=file X"},
     {"X.1=taken in A", "X.2/", "X.2/inner.kro=i", "X=file X"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TreeCase; a failure then shows the case's name instead of the bytes of the struct.
void PrintTo(const TreeCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class Cmn_CopyTrees : public testing::TestWithParam<TreeCase>
{
};

TEST_P(Cmn_CopyTrees, EachSideEndsAsTheTypeSays)
{
    const TreeCase& c = GetParam();
    const std::string root = Kt::FreshFolder(c.mName);
    const std::string a = root + "/A";
    const std::string b = root + "/B";
    Kt::WriteTree(a, c.mA);
    Kt::WriteTree(b, c.mB);
    const std::vector<std::string> before = Kt::ReadTree(a);
    Cmn_CopyHandler handler;
    // The reports are shared by all tests of the program; without this, an earlier copy's
    // "Operation complete." would be counted below, where exactly one is expected.
    Kt::CopyReports().clear();
    ASSERT_EQ(eCopyProgress_Complete, RunCopy(handler, c.mType, a, b));
    EXPECT_EQ(c.mAfterA.empty() ? before : c.mAfterA, Kt::ReadTree(a));
    EXPECT_EQ(c.mAfterB, Kt::ReadTree(b));
    EXPECT_EQ(std::vector<std::string>{"Operation complete."},
              Kt::CopyTexts(eCopyProgress_Complete));
    EXPECT_FALSE(handler.IsBusy());
    // The copied files keep their times: the same copy again finds nothing to do.
    Kt::CopyReports().clear();
    // The same handler is used again, so this also shows that a finished copy leaves it ready for
    // another.
    ASSERT_EQ(eCopyProgress_Complete, RunCopy(handler, c.mType, a, b));
    EXPECT_EQ(c.mAfterB, Kt::ReadTree(b));
    EXPECT_EQ(c.mAfterA.empty() ? before : c.mAfterA, Kt::ReadTree(a));
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Trees, Cmn_CopyTrees, testing::ValuesIn(cTreeCases),
                         [](const auto& inInfo) { return std::string(inInfo.param.mName); });
} // namespace
