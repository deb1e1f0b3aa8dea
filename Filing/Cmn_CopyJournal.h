// What a copy that was killed midway leaves to the next one: the temporary files it made, each
// with its identity on its volume, recorded before the file can be seen under the name. A copy
// that starts deletes those of the list that are still there as the very files recorded, and
// nothing else: a user's own "X.tmp" is never in the list, and a name that another file took
// since has another identity. The list is not flushed: after a power cut a temporary file may
// stay behind, but none is ever deleted that was not ours. One handler at a time keeps the
// journal (its open refuses sharing); another copies without one.
#pragma once
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_File.h"

#include <random>
#include <string>

class Cmn_CopyJournal
{
public:
    // inPath: the journal's file in the file system's form; empty: the console home's.
    explicit Cmn_CopyJournal(std::string inPath = {});
    ~Cmn_CopyJournal();
    Cmn_CopyJournal(const Cmn_CopyJournal&) = delete;
    Cmn_CopyJournal& operator=(const Cmn_CopyJournal&) = delete;

    // Before a copy: deletes what an earlier copy left and empties the list.
    void Begin();
    // Creates the temporary file of inTarget (system's text) under the first free one of
    // inTarget + ".tmp", ".tmp.1", ".tmp.2" and so on, open for reading and writing without
    // sharing; outPath is its name. The file is made without a name, recorded, then named; where
    // the volume has no unnamed files it is made under a name of its own that only this journal
    // gives ("X.tmp~" and a random number), recorded first, then renamed. Where the volume can
    // neither rename nor link without replacing, it keeps that name. On failure the last error
    // says why and outPath is the name it could not create.
    Plt_File::Handle CreateTemporary(const Cmn_String& inTarget, Cmn_String& outPath);
    // The copy ended and deleted its own temporary files: the list is emptied.
    void End();

private:
    bool Open();
    void RemoveLeftovers();
    void Empty();
    void Record(const Plt_File::FileIdentity& inIdentity, const Cmn_String& inPath);
    Plt_File::Handle CreateNamedLater(const Cmn_String& inTarget, Cmn_String& outPath);
    Plt_File::Handle CreateUnderOwnName(const Cmn_String& inTarget, Cmn_String& outPath);

    std::string mPath;
    Plt_File::Handle mFile = Plt_File::cInvalidHandle;
    bool mOpenFailed = false;
    bool mHoldsEntries = false;
    std::mt19937_64 mRandom{std::random_device{}()};
};
