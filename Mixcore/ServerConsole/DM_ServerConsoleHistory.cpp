// The history comments: what the user did since the last history copy of the console, turned
// into that copy's description when it is written.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <cctype>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t kHistoryListLength = 80;
constexpr uint32_t kLiveAndPreview = eLoadFlag_SnapshotableState | eLoadFlag_PreviewState;
// All three must be gathered before the undo text may speak of the whole console. The preview
// state is left out, as it is not meant to be gathered together with the live state.
constexpr uint32_t kWholeConsole =
    eLoadFlag_SnapshotList | eLoadFlag_SnapshotableState | eLoadFlag_NonSnapshotableState;

// The texts of the load flags, in the order they are gathered.
constexpr std::pair<uint32_t, const char*> kLoadFlagTexts[] = {
    {eLoadFlag_NonSnapshotableState, "non-snapshotable settings & options"},
    {eLoadFlag_SnapshotList, "snapshots list"},
    {eLoadFlag_SnapshotableState, "control surface state"},
    {eLoadFlag_PreviewState, "previewed control surface state"}};

// "C, b and a" of the texts a, b, c: the last one first, its first letter upper-cased.
Cmn_String JoinLastFirst(const std::vector<const char*>& inTexts)
{
    // A single text gets no separator and an empty list gives an empty string. The cast to
    // unsigned char is needed because toupper is undefined for negative character values.
    Cmn_String text;
    for (size_t i = inTexts.size(); i-- > 0;)
    {
        const char* item = inTexts[i];
        if (i + 1 == inTexts.size())
        {
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
            ++item;
        }
        else
            text += i == 0 ? " and " : ", ";
        text += item;
    }
    return text;
}
} // namespace

// The comments and their repeat counts are parallel lists and must grow together;
// MakeHistoryDescription checks that their sizes match. It later takes the comments and the
// gathered flags and empties both.
void DM_ServerConsole::AddHistoryComment(const Cmn_String& inComment, uint32_t inLoadFlags,
                                         bool inSaveFirst)
{
    // The save has to come before the new comment and flags are added, so that they do not end up
    // in the description of the copy it makes.
    if (inSaveFirst && mAutoSaver != nullptr)
        mAutoSaver->SaveIfChanged(false, true);
    // Only a direct repeat is folded: A, A, B, A is kept as A, B, A with the counts 2, 1, 1.
    if (!mHistoryComments.empty() && mHistoryComments.back() == inComment)
        ++mHistoryCommentsRepeatCount.back();
    else
    {
        mHistoryComments.push_back(inComment);
        mHistoryCommentsRepeatCount.push_back(1);
    }
    // Flags are merged for a repeated comment too, since the same text may arrive with other
    // flags.
    mHistorySnapshotUndoLoadFlags |= inLoadFlags;
    if (mAutoSaver != nullptr)
        mAutoSaver->SaveSoon();
}

// The verb is joined directly to what follows, so it must bring its own trailing space. A number
// from 1 names one snapshot, -1 stands for the selected ones and -2 for the selected ones that are
// not locked; with another number the verb stands alone.
void DM_ServerConsole::AddSnapshotHistoryComment(const char* inVerb, int32_t inWhich,
                                                 uint32_t inLoadFlags)
{
    if (!SnapshotSystemOn())
        return;
    Cmn_String text(inVerb);
    const auto oneSnapshot = [this](int32_t inNumber)
    {
        Cmn_String item("snapshot ");
        item += Cmn_String(inNumber);
        if (const DM_Snapshot* snapshot = GetSnapshotRecord(inNumber))
        {
            item += " \"";
            item += snapshot->GetName();
            item += "\"";
        }
        return item;
    };
    if (inWhich >= 1)
        text += oneSnapshot(inWhich);
    else if (inWhich == -1 || inWhich == -2)
    {
        const bool onlyEditable = inWhich == -2;
        const int32_t count =
            onlyEditable ? CountSelectedSnapshotsFlagClear() : GetNumberSelectedSnapshots();
        // The search starts from 0, and the position it leaves behind is used as the snapshot's
        // number. If nothing is selected, or the search finds nothing, only the verb is recorded.
        int32_t position = 0;
        if (count == 1 && (onlyEditable ? GetNextSelectedUnlockedSnapshot(position) != nullptr
                                        : GetNextSelectedSnapshot(position) != nullptr))
            text += oneSnapshot(position);
        else if (count >= 2)
            text += DescribeSnapshots(kHistoryListLength, onlyEditable, true);
    }
    // Live and previewed state must not share one history copy. If the gathered flags hold the
    // preview state and this action touches the live state, or the reverse, what was gathered is
    // saved first.
    const uint32_t gathered = mHistorySnapshotUndoLoadFlags;
    const bool saveFirst = ((inLoadFlags & eLoadFlag_SnapshotableState) != 0 &&
                            (gathered & eLoadFlag_PreviewState) != 0) ||
                           ((inLoadFlags & eLoadFlag_PreviewState) != 0 &&
                            (gathered & eLoadFlag_SnapshotableState) != 0);
    AddHistoryComment(text, inLoadFlags, saveFirst);
}

// Follows the snapshot version, without a case for locked ones. It passes no load flags, so a copy
// described by event comments alone gets an empty undo description.
void DM_ServerConsole::AddEventHistoryComment(const char* inVerb, int32_t inWhich)
{
    Cmn_String text(inVerb);
    int32_t single = inWhich >= 1 ? inWhich : 0;
    if (inWhich == -1)
    {
        const int32_t count = GetNumberSelectedEvents();
        int32_t position = 0;
        if (count == 1 && GetNextSelectedEvent(position) != nullptr)
            single = position;
        else if (count >= 2)
            text += DescribeEvents(kHistoryListLength, true);
    }
    if (single >= 1)
    {
        text += "event ";
        text += EventNumberText(single, true);
    }
    AddHistoryComment(text, 0, false);
}

// Uses up what AddHistoryComment gathered, so each comment is described in one copy only. Without
// comments it returns false and leaves outDescription untouched.
bool DM_ServerConsole::MakeHistoryDescription(DM_HistoryDescription& outDescription)
{
    if (mHistoryComments.empty())
        return false;
    Cmn_VERIFY(
        (mHistorySnapshotUndoLoadFlags & (eLoadFlag_SnapshotableState | eLoadFlag_PreviewState)) !=
        (eLoadFlag_SnapshotableState | eLoadFlag_PreviewState));
    mLastHistoryDescriptionTime = Cmn_Time::GetInMilliseconds();
    Cmn_String action;
    if (Cmn_VERIFY(mHistoryComments.size() > 0 &&
                   mHistoryComments.size() == mHistoryCommentsRepeatCount.size()))
    {
        // The newest first, the oldest last after " and ".
        const size_t count = mHistoryComments.size();
        action = mHistoryComments[count - 1];
        // Covers just the entries between newest and oldest, as the test runs before the
        // decrement. For A, B, C, i starts at 2 and the body runs once with 1, giving "C, B and
        // A"; with one or two comments it does not run.
        for (size_t i = count - 1; i-- > 1;)
        {
            action += ", ";
            action += mHistoryComments[i];
        }
        if (count > 1)
        {
            action += " and ";
            action += mHistoryComments[0];
        }
    }
    mHistoryComments.clear();
    mHistoryCommentsRepeatCount.clear();
    action += ".";

    const uint32_t flags = mHistorySnapshotUndoLoadFlags;
    outDescription.mComment = "Console state prior to ";
    outDescription.mComment += action;
    outDescription.mLoadFlags = flags;
    outDescription.mUndoDescription = Cmn_String();
    if ((flags & kWholeConsole) == kWholeConsole)
        outDescription.mUndoDescription = outDescription.mComment;
    else if (flags != 0)
    {
        // For the snapshots list and the live state together, the undo text begins "Control
        // surface state and snapshots list prior to ".
        std::vector<const char*> strings;
        for (const auto& [flag, text] : kLoadFlagTexts)
            if ((flags & flag) != 0)
                strings.push_back(text);
        // Flags outside the text table would leave the list empty; the undo description then stays
        // empty.
        if (Cmn_VERIFY(strings.size() > 0))
        {
            Cmn_String undo = JoinLastFirst(strings);
            undo += " prior to ";
            undo += action;
            outDescription.mUndoDescription = undo;
        }
    }
    // Cleared only now, after the flags have been copied out, so that the next copy starts
    // gathering from nothing.
    mHistorySnapshotUndoLoadFlags = 0;
    return true;
}
