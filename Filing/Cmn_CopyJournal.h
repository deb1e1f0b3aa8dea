// What a copy that was killed midway leaves to the next one: the temporary files it made, each
// with its identity on its volume. A copy that starts deletes those of the list that are still
// there as the very files recorded, and nothing else: a user's own "X.tmp" is never in the list,
// and a name that another file took since has another identity. The list is not flushed: after
// a power cut a temporary file may stay behind, but none is ever deleted that was not ours. One
// handler at a time keeps the journal (its open refuses sharing); another copies without one.
#pragma once
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_File.h"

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
    // A temporary file this copy created and holds open (its path in the system's text).
    void Record(Plt_File::Handle inFile, const Cmn_String& inPath);
    // The copy ended and deleted its own temporary files: the list is emptied.
    void End();

private:
    bool Open();
    void RemoveLeftovers();
    void Empty();

    std::string mPath;
    Plt_File::Handle mFile = Plt_File::cInvalidHandle;
    bool mOpenFailed = false;
    bool mHoldsEntries = false;
};
