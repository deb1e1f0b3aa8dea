// What the show tabs tell of the one selected show file: its dates, size and file version, and
// either why it cannot be used or the configuration saved in it and what loading it would do
// here, coloured by severity; and its comment, which the user edits in place (the file's
// Description is rewritten). Only the Description is ever read, and only when the selection, the
// path or the file's write time changed, or the tab was shown.
#pragma once

#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class CME_ConfigDescriptor;
class CME_HWEnvironment;
class GUI_FilingCollection;

class GUI_ShowFileInfo
{
public:
    explicit GUI_ShowFileInfo(GUI_FilingCollection* inCollection) : mCollection(inCollection) {}

    // True when the description changed.
    bool Refresh(bool inForce);
    // Writes the comment into the described file.
    void SetComment(const Cmn_String& inComment);

    const Cmn_String& GetComment() const { return mComment; }
    const Cmn_String& GetFileInfo() const { return mFileInfo; }
    const Cmn_String& GetMessage() const { return mMessage; }
    const Cmn_String& GetPath() const { return mPath; }
    int32_t GetSeverity() const { return mSeverity; }

    // The saved configuration in words, and what this console would make of it (the severity
    // rises to what the notes warrant; the preservation note is set for the version notes).
    static Cmn_String DescribeConfiguration(const CME_ConfigDescriptor& inSaved,
                                            const CME_HWEnvironment& inSavedEnvironment);
    static Cmn_String CompatibilityNotes(const CME_ConfigDescriptor& inSaved,
                                         const CME_HWEnvironment& inSavedEnvironment,
                                         const CME_ConfigDescriptor& inCurrent,
                                         const CME_HWEnvironment& inCurrentEnvironment,
                                         bool inStandAlone, int32_t& inOutSeverity,
                                         Cmn_String& outPreservation);
    static Cmn_String VersionNotes(int32_t inStatus, const Cmn_String& inPreservation,
                                   int32_t& inOutSeverity);

private:
    GUI_FilingCollection* mCollection;
    Cmn_String mComment;
    Cmn_String mFileInfo;
    Cmn_String mMessage;
    int32_t mSeverity = 0;
    Cmn_String mPath;
    uint64_t mLastWriteTime = 0;
};

// The description pane: the file information, then the message in the severity's colour.
class GUI_ShowInfoPane : public GUI_CaptionPane
{
public:
    static constexpr Plt_Colour cSeverityColours[3] = {0x00FFDDB4, 0x0000A2F9, 0x003146FF};

    GUI_ShowInfoPane(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                     GUI_FilingCollection* inCollection);
    GUI_ShowFileInfo& GetInfo() { return mInfo; }
    // The tab is shown: the file is read again.
    void ForceRefresh(bool inRedraw);
    void OnDraw() override;
    void OnPageShown() override;

private:
    void Apply(bool inRedraw);
    GUI_ShowFileInfo mInfo;
};

// The comment pane: edits like a note (caret at the end, Enter breaks the line), read-only
// unless exactly one show file is selected.
class GUI_ShowCommentPane : public GUI_TextEditPane
{
public:
    static constexpr int32_t cTextLimit = 65535;
    static constexpr uint64_t cSightingInterval = 3000;

    GUI_ShowCommentPane(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                        GUI_ShowFileInfo* inInfo);
    ~GUI_ShowCommentPane() override;

    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void BeginEditOnPage() override;
    bool IsReadOnly() const;
    // The hidden answer changes every three seconds while it shows (a pane timer looks twice a
    // second, and stops once the answer is gone).
    void OnTimer(uint32_t inTimerID) override;
    const Cmn_String& GetSightingText() const { return mSightingText; }

    // The next line of the table (shared by every comment pane).
    static Cmn_String NextSightingLine();
    // The phrase that shows the hidden answer on a development system.
    static bool IsTriggerPhrase(const Cmn_String& inText);

private:
    GUI_ShowFileInfo* mInfo;
    mutable Cmn_String mShownPath;
    mutable Cmn_String mSightingText;
    uint64_t mLastSightingTime = 0;
    uint32_t mTimerID = 0;
};

// On a development system (test mode, or neither the console itself nor stand-alone).
bool GUI_IsDevelopmentSystem();
