// A folder's collection follows the folder through mark-and-sweep rescans: objects keep their
// identity, observer and selection, and observers hear only of real changes.
#include "Filing/Cmn_CopyHandler.h"
#include "Filing/FL_Collection.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/Filing/Kt_FilingObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace
{
// Checks collections of files and folders, mostly against real folders on disk: rescans, lookups,
// filters, renames, deletions and imports. Objects enter the lists through Kt::AdoptObject, handed
// to ScanWithCallback; the collection keeps that callback, so a later plain Scan offers new
// objects to it too. What observers hear gathers in the shared Kt::FilingLog, which tests empty
// with TakeLog just before the step they judge and again at their end, so that nothing leaks into
// the next test. CollectionPtr ends a collection through Destroy when it leaves scope.
struct CollectionDeleter
{
    void operator()(FL_Collection* inCollection) const { inCollection->Destroy(); }
};
using CollectionPtr = std::unique_ptr<FL_Collection, CollectionDeleter>;

CollectionPtr Open(const std::string& inFolder)
{
    return CollectionPtr(FL_Collection::Create(inFolder.c_str()));
}

// Gives "name@index" with the index the item itself holds, not its place in this loop, so a list
// that was reordered without renumbering its items fails the comparison.
std::vector<std::string> ItemNames(const FL_Collection& inCollection)
{
    std::vector<std::string> names;
    for (const FL_Item* item : inCollection.mItems)
        names.push_back(std::string(item->GetName().c_str()) + "@" +
                        std::to_string(item->GetIndex()));
    return names;
}

// Swapping hands out the entries and empties the log in one step. Calls that ignore the result are
// there to discard what was said so far.
std::vector<std::string> TakeLog()
{
    std::vector<std::string> log;
    log.swap(Kt::FilingLog());
    return log;
}

// The stream is a temporary that closes at the end of the statement, so the text has reached the
// file before a scan that follows. An existing file is cut to nothing first.
void Write(const std::string& inPath, const std::string& inText)
{
    std::ofstream(inPath) << inText;
}

TEST(FL_Collection, ARescanKeepsObjectsAndTellsOnlyRealChanges)
{
    const std::string root = Kt::FreshFolder("scan");
    Write(root + "/b.kro", "b");
    Write(root + "/A.kro", "a");
    Write(root + "/c.txt", "c");
    fs::create_directory(root + "/Sub");
    CollectionPtr folder = Open(root);
    ASSERT_TRUE(folder);
    folder->ScanWithCallback(&Kt::AdoptObject, 0);
    // Items by their names without extensions, indexed in order.
    EXPECT_EQ(ItemNames(*folder), (std::vector<std::string>{"A.kro@0", "b.kro@1", "c.txt@2"}));
    ASSERT_EQ(folder->mCollections.size(), 1u);
    EXPECT_STREQ(folder->mCollections[0]->GetFullPath().c_str(), (root + "/Sub/").c_str());
    // Kept so that later lookups can be compared by address. b.kro stands at 1, after A.kro,
    // because the order ignores case.
    FL_Item* b = folder->GetItem(1);
    folder->mItems.Select(1, true);
    TakeLog();

    // Unchanged: nothing is said.
    folder->Scan();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    // A new spelling in letter case only: the same object, silently renamed, still selected.
    fs::rename(root + "/b.kro", root + "/B.kro");
    folder->Scan();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    // The old spelling still finds the object, at the same address, although its name is now
    // B.kro.
    EXPECT_EQ(folder->FindItem("b.kro"), b);
    EXPECT_STREQ(b->GetName().c_str(), "B.kro");
    EXPECT_TRUE(b->IsSelected());
    // Another name: the old object goes, a new one comes; a change of size is told.
    fs::rename(root + "/c.txt", root + "/d.txt");
    // The file grows from 1 byte to 6, so the change shows even if both writes fall within one
    // tick of the file time.
    Write(root + "/A.kro", "longer");
    folder->Scan();
    // (A new object is told of its first place in the list.)
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.kro:Changed", "c.txt:Removed",
                                                   "c.txt:Deleted", "d.txt:Changed"}));
    EXPECT_EQ(ItemNames(*folder), (std::vector<std::string>{"A.kro@0", "B.kro@1", "d.txt@2"}));
    EXPECT_EQ(folder->mItems.GetSelectedCount(), 1u);
    // The folder gone: every object is told and goes.
    fs::remove_all(root);
    folder->Scan();
    // Both sizes are unsigned, so the sum is 0 only if both lists are empty.
    EXPECT_EQ(folder->mItems.size() + folder->mCollections.size(), 0u);
    const std::vector<std::string> gone = TakeLog();
    // B.kro was still selected, so its going must also be told as a deselection, once. From here
    // on only counts are checked, not the order of the objects.
    EXPECT_EQ(std::count(gone.begin(), gone.end(), "B.kro:Deselected"), 1);
    for (const char* name : {"A.kro", "B.kro", "d.txt", "Sub"})
        EXPECT_EQ(std::count(gone.begin(), gone.end(), std::string(name) + ":Removed"), 1) << name;
    EXPECT_EQ(folder->mItems.GetSelectedCount(), 0u);
}

// More entries than the system gives in one read of a folder: none is lost or doubled, each has
// its own size, names beyond ASCII arrive in the system's code page and links stay out.
TEST(FL_Collection, ALargeFolderListsEveryEntryOnceWithItsSize)
{
    const std::string root = Kt::FreshFolder("large");
    constexpr int cCount = 600;
    const std::string padding(60, 'x');
    // The names begin with 1000 to 1599, all of four digits, so their sorted order is that of the
    // numbers and item i is file i. Sizes run from 0 to 49 and start again: file 123 begins with
    // 1123 and holds 23 bytes.
    for (int i = 0; i < cCount; ++i)
        Write(root + "/" + std::to_string(1000 + i) + padding + ".kro", std::string(i % 50, 'd'));
    // The name on disk is UTF-8, where the last letter takes two bytes. The lookup below spells it
    // as the single byte C9, the capital, so it succeeds only if the name was converted and case
    // is ignored for accented letters too.
    Write(root + "/Caf\xc3\xa9.kro", "utf");
    // The link has a matching extension and an existing target, so being a link is the one reason
    // for it to be left out.
    fs::create_symlink(root + "/1000" + padding + ".kro", root + "/link.kro");
    CollectionPtr folder = Open(root);
    folder->ScanWithCallback(&Kt::AdoptObject, 0);
    // The 600 numbered files and the accented one. The latter begins with a letter and sorts after
    // the digits, which leaves indexes 0 to 599 to the others.
    ASSERT_EQ(folder->mItems.size(), static_cast<size_t>(cCount + 1));
    for (int i = 0; i < cCount; ++i)
    {
        const FL_Item* item = folder->GetItem(static_cast<size_t>(i));
        ASSERT_STREQ(item->GetName().c_str(),
                     (std::to_string(1000 + i) + padding + ".kro").c_str());
        EXPECT_EQ(item->GetFileSize(), static_cast<uint64_t>(i % 50)) << i;
    }
    EXPECT_NE(folder->FindItem("CAF\xc9.KRO"), nullptr);
    EXPECT_EQ(folder->FindItem("link.kro"), nullptr);
    TakeLog();
}

TEST(FL_Collection, WithoutACallbackObjectsAreRememberedButNotListed)
{
    const std::string root = Kt::FreshFolder("unobserved");
    Write(root + "/a.kro", "a");
    fs::create_directory(root + "/Sub");
    CollectionPtr folder = Open(root);
    // With no callback nobody takes the objects, so they stay out of the lists and FindUnobserved
    // is the way to reach them.
    folder->Scan();
    EXPECT_EQ(folder->FindItem("a.kro"), nullptr);
    EXPECT_EQ(folder->FindCollection("sub"), nullptr);
    FL_Object* remembered = folder->FindUnobserved("A.KRO");
    ASSERT_NE(remembered, nullptr);
    // Not offered again: it stays unobserved, the same object.
    folder->ScanWithCallback(&Kt::AdoptObject, 0);
    EXPECT_EQ(folder->FindUnobserved("a.kro"), remembered);
    EXPECT_EQ(folder->mItems.size(), 0u);
    // Gone from the folder, it is forgotten; back again, it is new and offered.
    fs::remove(root + "/a.kro");
    folder->Scan();
    EXPECT_EQ(folder->FindUnobserved("a.kro"), nullptr);
    Write(root + "/a.kro", "a");
    // A plain Scan is enough: the callback from the ScanWithCallback above is still in force, and
    // the file counts as new because the scan before this one forgot it.
    folder->Scan();
    EXPECT_NE(folder->FindItem("a.kro"), nullptr);
    TakeLog();
}

TEST(FL_Collection, TheFilterChoosesTheNamesWithoutRegardToCase)
{
    const std::string root = Kt::FreshFolder("filter");
    for (const char* name : {"a.kro", "B.KRO", "c.txt"})
        Write(root + "/" + name, name);
    CollectionPtr folder = Open(root);
    folder->SetFilter("*.Kro");
    folder->ScanWithCallback(&Kt::AdoptObject, 0);
    EXPECT_EQ(ItemNames(*folder), (std::vector<std::string>{"a.kro@0", "B.KRO@1"}));
    // The next scan follows a new filter: what it leaves out goes.
    folder->SetFilter("*.*");
    // B.KRO and a.kro were already listed; c.txt is new to the collection and comes in through the
    // callback kept from the first scan.
    folder->Scan();
    EXPECT_EQ(ItemNames(*folder), (std::vector<std::string>{"a.kro@0", "B.KRO@1", "c.txt@2"}));
    folder->SetFilter("c*");
    folder->Scan();
    EXPECT_EQ(ItemNames(*folder), (std::vector<std::string>{"c.txt@0"}));
    TakeLog();
}

TEST(FL_Collection, ARenameThroughTheListKeepsTheObjectAndMovesIt)
{
    const std::string root = Kt::FreshFolder("rename");
    for (const char* name : {"a.kro", "m.kro", "z.kro"})
        Write(root + "/" + name, name);
    CollectionPtr folder = Open(root);
    folder->ScanWithCallback(&Kt::AdoptObject, 0);
    FL_Item* a = folder->GetItem(0);
    folder->mItems.Select(0, true);
    TakeLog();
    // x.kro belongs between m.kro and z.kro, so the object moves from index 0 to 1 and m.kro drops
    // to 0. The list is right at once, without a rescan.
    ASSERT_TRUE(folder->RenameItem(0, "x.kro"));
    EXPECT_EQ(ItemNames(*folder), (std::vector<std::string>{"m.kro@0", "x.kro@1", "z.kro@2"}));
    EXPECT_EQ(folder->FindItem("x.kro"), a);
    EXPECT_EQ(folder->FindItem("a.kro"), nullptr);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(fs::exists(root + "/x.kro"));
    TakeLog();
    // The rename has already brought the object in line with the disk, so the scan must not take
    // x.kro for a new file and a.kro for a lost one.
    folder->Scan();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
    // A name that is taken is refused and nothing changes, the other file least of all.
    EXPECT_FALSE(folder->RenameItem(0, "z.kro"));
    EXPECT_EQ(ItemNames(*folder), (std::vector<std::string>{"m.kro@0", "x.kro@1", "z.kro@2"}));
    // Each file was written with its own name as content, so a z.kro overwritten by the refused
    // rename of m.kro would read "m.kro" here.
    std::ifstream z(root + "/z.kro");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(z), {}), "z.kro");
    // Past the end: false.
    EXPECT_FALSE(folder->RenameItem(3, "q.kro"));
    TakeLog();
}

TEST(FL_Vector, ANewObjectGoesBeforeThoseThatCompareEqual)
{
    for (bool ascending : {true, false})
    {
        // The comparison leaves out the extension, so x.kro and x.txt are equal to it. x.txt is
        // inserted later and must stand first of the two in both directions: a descending list is
        // not simply the ascending one reversed.
        FL_Vector<FL_Item> list(&FL_Object::CompareBaseNames);
        // Set while the list is empty, so that all four insertions are placed by the same
        // direction.
        list.mAscending = ascending;
        for (const char* name : {"x.kro", "a.kro", "x.txt", "z.kro"})
        {
            FL_DirectoryEntry entry;
            entry.mName = name;
            list.Insert(new FL_Item("/nowhere/", entry));
        }
        list.Renumber();
        std::vector<std::string> order;
        for (const FL_Item* item : list)
            order.push_back(item->GetName().c_str());
        const std::vector<std::string> expected =
            ascending ? std::vector<std::string>{"a.kro", "x.txt", "x.kro", "z.kro"}
                      : std::vector<std::string>{"z.kro", "x.txt", "x.kro", "a.kro"};
        EXPECT_EQ(order, expected);
    }
}

TEST(FL_Object, OnlyAThreeLetterExtensionIsCut)
{
    struct Case
    {
        const char* mName;
        bool mFolder;
        const char* mBase;
        const char* mExtension;
    };
    // "a..kr" has a dot four places from its end, but what follows it is ".kr", not three letters,
    // so nothing is cut. ".txt" stays whole, as cutting it would leave an empty base name.
    // "Shows.old" would be cut as a file and is kept because it is a folder.
    const Case cases[] = {
        {"Show 1.kro", false, "Show 1", "kro"},
        {"archive.tar.gz", false, "archive.tar.gz", ""},
        {"a.txt", false, "a", "txt"},
        {".txt", false, ".txt", ""},
        {"a.tx", false, "a.tx", ""},
        {"Shows.old", true, "Shows.old", ""},
        {"notes.html", false, "notes.html", ""},
        {"a..kr", false, "a..kr", ""},
    };
    for (const Case& c : cases)
    {
        FL_DirectoryEntry entry;
        entry.mName = c.mName;
        // The attribute makes the entry a folder, although the object built from it below is an
        // FL_Item in either case.
        entry.mAttributes = c.mFolder ? Plt_File::cAttributeDirectory : Plt_File::cAttributeNormal;
        FL_Item object("/nowhere/", entry);
        EXPECT_STREQ(object.GetNameWithoutExtension().c_str(), c.mBase) << c.mName;
        EXPECT_STREQ(object.GetExtension().c_str(), c.mExtension) << c.mName;
    }
}

TEST(FL_Collection, DeletingClearsReadOnlyAndTakesTheWholeTree)
{
    const std::string root = Kt::FreshFolder("delete");
    fs::create_directories(root + "/Tree/Deep");
    Write(root + "/Tree/Deep/locked.kro", "x");
    Write(root + "/Tree/top.kro", "y");
    fs::permissions(root + "/Tree/Deep/locked.kro", fs::perms::owner_read);
    EXPECT_TRUE(FL_Collection::DeleteFromDisk((root + "/Tree/Deep/locked.kro").c_str(),
                                              Plt_File::cInvalidAttributes));
    // The name is free again because the deletion above worked. The file is locked a second time
    // so that DeleteTree meets a read-only file two folders down.
    Write(root + "/Tree/Deep/locked.kro", "x");
    fs::permissions(root + "/Tree/Deep/locked.kro", fs::perms::owner_read);
    std::vector<std::string> reported;
    // A lambda can use a static variable without capturing it, and only a lambda without captures
    // converts to a plain function pointer. The pointer refers to a local vector, so it must be
    // set before the call and is of no use after this test.
    static std::vector<std::string>* sReported = nullptr;
    sReported = &reported;
    EXPECT_TRUE(FL_Collection::DeleteTree((root + "/Tree").c_str(),
                                          [](int32_t, const char* inText, int32_t)
                                          { sReported->push_back(inText); }));
    EXPECT_FALSE(fs::exists(root + "/Tree"));
    EXPECT_FALSE(reported.empty());
    // Nothing there: false.
    EXPECT_FALSE(
        FL_Collection::DeleteFromDisk((root + "/Tree").c_str(), Plt_File::cInvalidAttributes));
}

// Runs a copy that the handler started to its end.
ECopyProgress Finish(ECopyProgress inResult)
{
    // A result that is already final, such as a refusal, is returned without touching the handler.
    while (inResult == eCopyProgress_InProgress)
        inResult = gIF_CopyHandler->WaitAndContinue();
    return inResult;
}

TEST(FL_Collection, ImportCopiesUnderItsNameAndRefusesTheOtherKind)
{
    const std::string root = Kt::FreshFolder("import");
    Kt::WriteTree(root + "/From",
                  {{"Show.kro", "show", 5}, {"Set/", "", 0}, {"Set/a.kro", "a", 5}});
    // The kinds are crossed on purpose: Set is a folder in From and a file here, Show.kro the
    // other way round.
    Kt::WriteTree(root + "/To", {{"Set", "a file", 5}, {"Show.kro/", "", 0}});
    Cmn_CopyHandler handler;
    CollectionPtr from = Open(root + "/From");
    CollectionPtr to = Open(root + "/To");
    from->ScanWithCallback(&Kt::AdoptObject, 0);
    ASSERT_EQ(from->mItems.size(), 1u);
    ASSERT_EQ(from->mCollections.size(), 1u);
    Kt::CopyReports().clear();
    // The refusal comes straight from Import, with no copy to wait for, so Finish is not needed as
    // it is further down.
    EXPECT_EQ(to->Import(from->GetItem(0), &Kt::CollectCopyReport, true), eCopyProgress_Failure);
    EXPECT_EQ(to->Import(from->GetCollection(0), &Kt::CollectCopyReport, true),
              eCopyProgress_Failure);
    // The texts stand in the order of the two calls, the file's refusal first.
    EXPECT_EQ(Kt::CopyTexts(eCopyProgress_Failure),
              (std::vector<std::string>{
                  "'" + root + "/To/Show.kro' is a folder, can't import a file there.",
                  "'" + root + "/To/Set' is a file, can't import a folder there."}));
    // Into a folder where the names are free, merged and mirrored.
    const std::string free = Kt::FreshFolder("import-to");
    CollectionPtr other = Open(free);
    EXPECT_EQ(Finish(other->Import(from->GetItem(0), nullptr, true)), eCopyProgress_Complete);
    // The last argument chooses the kind of copy: false mirrors the folder, true above merges.
    // Both imports run without a report callback.
    EXPECT_EQ(Finish(other->Import(from->GetCollection(0), nullptr, false)),
              eCopyProgress_Complete);
    // The target began empty, so the two imports together must rebuild the whole of From, names
    // and contents alike.
    EXPECT_EQ(Kt::ReadTree(free), Kt::ReadTree(root + "/From"));
    TakeLog();
}
} // namespace
