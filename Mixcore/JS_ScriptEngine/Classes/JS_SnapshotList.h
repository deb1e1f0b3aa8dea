// SnapshotList: the console's snapshot list. Counts and readings come from the console and the
// snapshot records; every change is a snapshot command record handed to the console's command
// property, which carries it out before the call returns, or (making a snapshot current and
// selecting) a call of the server console's snapshot operations. Every object is alike.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_SnapshotList
{
public:
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    // The list and the modes.
    static bool GetNumSnapshots(JS_Call& ioCall);
    static bool DeleteSnapshot(JS_Call& ioCall);
    static bool RecallSnapshot(JS_Call& ioCall);
    static bool RecallNextSnapshot(JS_Call& ioCall);
    static bool RecallPreviousSnapshot(JS_Call& ioCall);
    static bool GetLastRecalledSnapshot(JS_Call& ioCall);
    static bool DuplicateSelectedSnapshots(JS_Call& ioCall);
    static bool SelectSnapshots(JS_Call& ioCall);
    static bool GetNextSelectedSnapshot(JS_Call& ioCall);
    static bool TargetSnapshot(JS_Call& ioCall);
    static bool TargetNextSnapshot(JS_Call& ioCall);
    static bool TargetPreviousSnapshot(JS_Call& ioCall);
    static bool GetTargetSnapshot(JS_Call& ioCall);
    static bool StoreSelectedSnapshot(JS_Call& ioCall);
    static bool CreateSnapshot(JS_Call& ioCall);
    static bool UndoSnapshotCommand(JS_Call& ioCall);
    static bool ResortSnapshotsByTimeCode(JS_Call& ioCall);
    static bool MoveSelectedSnapshot(JS_Call& ioCall);
    static bool SetEditMode(JS_Call& ioCall);
    static bool GetInEditMode(JS_Call& ioCall);
    static bool SetPropagateMode(JS_Call& ioCall);
    static bool GetInPropagateMode(JS_Call& ioCall);
    static bool SetPreviewMode(JS_Call& ioCall);
    static bool GetInPreviewMode(JS_Call& ioCall);
    static bool SetSnapshotSystemDisabled(JS_Call& ioCall);
    static bool GetSnapshotSystemDisabled(JS_Call& ioCall);
    static bool GetRecallSafeOn(JS_Call& ioCall);
    // The contents of one snapshot.
    static bool SetTypeScope(JS_Call& ioCall);
    static bool SetStripScope(JS_Call& ioCall);
    static bool GetStripTypeArray(JS_Call& ioCall);
    static bool GetScopeTypeArray(JS_Call& ioCall);
    static bool SetSnapshotName(JS_Call& ioCall);
    static bool GetSnapshotName(JS_Call& ioCall);
    static bool GetSnapshotTypeScope(JS_Call& ioCall);
    static bool GetSnapshotStripScope(JS_Call& ioCall);
    static bool SetSnapshotTimeCode(JS_Call& ioCall);
    static bool GetSnapshotTimeCode(JS_Call& ioCall);
    static bool SetSnapshotComment(JS_Call& ioCall);
    static bool GetSnapshotComment(JS_Call& ioCall);
    static bool SetSnapshotXFadeTime(JS_Call& ioCall);
    static bool GetSnapshotXFadeTime(JS_Call& ioCall);
    static bool SetSnapshotLock(JS_Call& ioCall);
    static bool GetSnapshotLock(JS_Call& ioCall);
    static bool AddPlugInToSnapshot(JS_Call& ioCall);
    static bool RemovePlugInFromSnapshot(JS_Call& ioCall);

    // A scope name's data-type scope number (21, traced, for no scope) and a strip-type name's
    // strip type (0, traced, for none); blanks and hyphens dropped, case ignored.
    static int32_t GetScopeTypeByName(const Cmn_String& inName);
    static int32_t GetStripTypeByName(const Cmn_String& inName);
};
