// What a filing list learns from its filing collection model: every object of the four lists
// (folders, files, volumes, consoles) added, removed, selected or deselected, renamed or changed,
// by its index in its list; each notice comes through its own hook and, before it, through
// OnNotice for an observer that treats the lists alike. An observer registers itself for its
// life.
#pragma once

#include <cstdint>

class GUI_FilingCollection;
enum EGUI_FilingList : int32_t;
enum EGUI_FilingNotice : int32_t;

class GUI_FilingCollectionObserver
{
public:
    explicit GUI_FilingCollectionObserver(GUI_FilingCollection& inCollection);
    virtual ~GUI_FilingCollectionObserver();
    GUI_FilingCollectionObserver(const GUI_FilingCollectionObserver&) = delete;
    GUI_FilingCollectionObserver& operator=(const GUI_FilingCollectionObserver&) = delete;

    virtual void OnNotice(EGUI_FilingList /*inList*/, EGUI_FilingNotice /*inNotice*/,
                          int32_t /*inIndex*/)
    {
    }

    virtual void OnFolderAdded(int32_t /*inIndex*/) {}
    virtual void OnFolderRemoved(int32_t /*inIndex*/) {}
    virtual void OnFolderSelectionChanged(int32_t /*inIndex*/, bool /*inSelected*/) {}
    virtual void OnFolderRenamed(int32_t /*inIndex*/, const char* /*inNewName*/) {}
    virtual void OnFolderChanged(int32_t /*inIndex*/) {}

    virtual void OnFileAdded(int32_t /*inIndex*/) {}
    virtual void OnFileRemoved(int32_t /*inIndex*/) {}
    virtual void OnFileSelectionChanged(int32_t /*inIndex*/, bool /*inSelected*/) {}
    virtual void OnFileRenamed(int32_t /*inIndex*/, const char* /*inNewName*/) {}
    virtual void OnFileChanged(int32_t /*inIndex*/) {}

    virtual void OnVolumeAdded(int32_t /*inIndex*/) {}
    virtual void OnVolumeRemoved(int32_t /*inIndex*/) {}
    virtual void OnVolumeSelectionChanged(int32_t /*inIndex*/, bool /*inSelected*/) {}
    virtual void OnVolumeRenamed(int32_t /*inIndex*/, const char* /*inNewName*/) {}
    virtual void OnVolumeChanged(int32_t /*inIndex*/) {}

    virtual void OnConsoleAdded(int32_t /*inIndex*/) {}
    virtual void OnConsoleRemoved(int32_t /*inIndex*/) {}
    virtual void OnConsoleSelectionChanged(int32_t /*inIndex*/, bool /*inSelected*/) {}
    virtual void OnConsoleRenamed(int32_t /*inIndex*/, const char* /*inNewName*/) {}
    virtual void OnConsoleChanged(int32_t /*inIndex*/) {}

    GUI_FilingCollection& GetFilingCollection() const { return mFilingCollection; }

    // The list links keep whether they are armed here.
    uint32_t mArmed = 0;

protected:
    GUI_FilingCollection& mFilingCollection;
};

// Where a filing collection's copies report their progress: the report kinds of the copy
// handler (message, in progress, complete, failure).
class GUI_FilingProgressReceiver
{
public:
    virtual ~GUI_FilingProgressReceiver() = default;
    virtual void OnProgress(int32_t inKind, const char* inText, int32_t inValue) = 0;
};
