/*
 * Describes the single selected show file and lets its comment be read and edited.
 * GUI_ShowFileInfo::Refresh reads the file when the selection or its write time changes, then
 * builds a message from the saved configuration, its fit to the present hardware and the file
 * version, with a severity from 0 to 2. The description pane turns that result into text and
 * colour, while the comment pane refreshes the info object it was given before answering its text.
 * On a development system a trigger phrase makes the comment pane show rotating lines in place of
 * the comment, without writing them to the file.
 */
#include "GUI/Pages/Filing/GUI_ShowInfo.h"

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Platform/GUI/Plt_DC.h"
#include "Shared/LS_ShowFile.h"
#include "Shared/LS_Startel.h"

#include <string>

namespace
{
constexpr const char* cDateFormat = "dddd',' MMMM d',' yyyy";

// Without gGUIMixcore the 12-hour form is used: five past two in the afternoon is 2:05 with the
// AM/PM mark, or 14:05 with the setting on. The text is stored by Refresh, so a change of the
// setting shows only once the file is read again.
Cmn_String TimeText(uint64_t inFileTime)
{
    Plt_File::FileTime time;
    Cmn_FS::ConvertFileTime(inFileTime, time);
    const bool hours24 = gGUIMixcore && gGUIMixcore->mDisplayTime24Hour.Get();
    return Cmn_Time::GetAsString(time, cDateFormat, hours24 ? "H':'mm" : "h':'mm tt", ", ");
}

// An option card that feeds its half serves virtual soundcheck or is an input mode.
Cmn_String SourceMode(int32_t inSource, bool inVirtualSoundcheck)
{
    // Stage inputs get no suffix; the other suffixes start with a space because they are joined
    // directly to the source name.
    if (inSource == eInputSource_Stage)
        return Cmn_String();
    return inVirtualSoundcheck ? " Virtual Soundcheck" : " Input Mode";
}

// " because Jessek1 and a Mix Engine are missing" and its kin; empty when nothing is missing.
Cmn_String ReasonClause(const CME_ConfigDescriptor& inSaved,
                        const CME_HWEnvironment& inSavedEnvironment,
                        const CME_HWEnvironment& inCurrentEnvironment)
{
    // The saved configuration is fitted to the present hardware in a copy, and the differences
    // between the two show what would be lost.
    CME_ConfigDescriptor reduced = inSaved;
    reduced.MakeBestConfig(inCurrentEnvironment);
    // Four engines saved and two present give 2 missing; more engines now than then give a
    // negative number, which is set to 0 below.
    int32_t engines =
        inSavedEnvironment.mNumMixEngineCards - inCurrentEnvironment.mNumMixEngineCards;
    // Missing engines are given as a reason only if the fitted configuration really lost
    // something. The loss of Orvend2 counts towards them only while Jessek2 is present; without
    // that card the loss is not put down to the engines.
    const bool reducedAway = (inSaved.mEnableStage2 && !reduced.mEnableStage2) ||
                             (inSaved.mEnableOrvend2 && !reduced.mEnableOrvend2 &&
                              inCurrentEnvironment.mJessek2Present) ||
                             reduced.mNumChannels < inSaved.mNumChannels ||
                             reduced.mNumFXReturns < inSaved.mNumFXReturns ||
                             reduced.mNumGEQs < inSaved.mNumGEQs;
    if (engines <= 0 || !reducedAway)
        engines = 0;
    const bool jessek1 =
        inSaved.mInputSource1To48 == eInputSource_Jessek && !inCurrentEnvironment.mJessek1Present;
    const bool madi1 =
        inSaved.mInputSource1To48 == eInputSource_MADI && !inCurrentEnvironment.mMADI1Present;
    // The source of inputs 49 to 96 matters only if the saved show had Orvend2 enabled, so a
    // missing second card is not reported otherwise.
    const bool jessek2 = inSaved.mEnableOrvend2 &&
                         inSaved.mInputSource49To96 == eInputSource_Jessek &&
                         !inCurrentEnvironment.mJessek2Present;
    const bool madi2 = inSaved.mEnableOrvend2 && inSaved.mInputSource49To96 == eInputSource_MADI &&
                       !inCurrentEnvironment.mMADI2Present;
    const int32_t cards = int32_t(jessek1) + int32_t(madi1) + int32_t(jessek2) + int32_t(madi2);
    if (cards == 0 && engines == 0)
        return Cmn_String();
    Cmn_String clause = " because ";
    // Each half has one source, so at most one card per half can be missing. With Jessek1, MADI 2
    // and two engines missing, the clause becomes " because Jessek1, MADI 2 and 2 Mix Engines are
    // missing"; without the engines the comma gives way to " and".
    if ((jessek1 || madi1) && (jessek2 || madi2))
    {
        clause += jessek1 ? "Jessek1" : "MADI 1";
        clause += engines > 0 ? "," : " and";
        clause += jessek2 ? " Jessek2 " : " MADI 2 ";
    }
    else if (jessek1)
        clause += "Jessek1 ";
    else if (jessek2)
        clause += "Jessek2 ";
    else if (madi1)
        clause += "MADI 1 ";
    else if (madi2)
        clause += "MADI 2 ";
    if (engines > 0)
    {
        if (cards > 0)
            clause += "and ";
        clause +=
            engines == 1 ? Cmn_String("a Mix Engine ") : Cmn_String(engines) + " Mix Engines ";
    }
    // The verb follows the total: one card alone takes "is", one card and one engine make 2 and
    // take "are".
    clause += engines + cards > 1 ? "are" : "is";
    clause += " missing";
    return clause;
}

// "Tamsk was last seen in <place> by <name> (<versions>)."
constexpr const char* cSightings[25] = {
    "in Bergen by Aslaug (1.0)",        "in Lisbon by Rui (1.0-1.1)",
    "in Osaka by Haruto (1.1)",         "in Tromso by Ingrid (1.1-2.0)",
    "in Ghent by Wout (2.0)",           "in Valparaiso by Camila (2.0-2.5)",
    "in Tartu by Mart (2.5)",           "in Cork by Siobhan (2.5-2.6)",
    "in Brno by Ondrej (2.6)",          "in Dunedin by Aroha (2.6-2.6.1)",
    "in Porto Alegre by Bruna (2.6.1)", "in Krakow by Zofia (2.6.1-2.7)",
    "in Halifax by Declan (2.7)",       "in Aarhus by Freja (2.7-2.8)",
    "in Ljubljana by Nejc (2.8)",       "in Hobart by Matilda (2.8-2.8.5)",
    "in Uppsala by Linnea (2.8.5)",     "in Bilbao by Iker (2.8.5-2.9)",
    "in Graz by Florian (2.9)",         "in Riga by Eliza (2.9-3.0)",
    "in Nantes by Maelle (3.0)",        "in Turku by Aino (1.0-3.0)",
    "in Salvador by Joaquim (2.0-3.0)", "in Sapporo by Yui (2.5-3.0)",
    "in Galway by Ronan (2.7-3.0)",
};
// Shared by all comment panes, so a second pane carries on from the line the first one reached.
uint32_t sSightingIndex = 0;
bool sSightingStarted = false;
} // namespace

// True in test mode, or when the system is neither stand-alone nor XP Embedded. The comment pane
// answers the trigger phrase only where this holds.
bool GUI_IsDevelopmentSystem()
{
    return Cmn_InTestMode() || (!LS_Startel::IsStandAlone() && !LS_Startel::IsXPEmbedded());
}

// ---- the description

bool GUI_ShowFileInfo::Refresh(bool inForce)
{
    // Only a selection of exactly one file is described; several selected files are treated like
    // none.
    FL_Item* file = mCollection && mCollection->GetNumSelectedFiles() == 1
                        ? mCollection->GetFirstSelectedFile()
                        : nullptr;
    if (!file)
    {
        // The change to no file is reported once. Later calls find the path already empty and
        // return false, so the caller has nothing to apply.
        if (mPath.IsEmpty())
            return false;
        mComment.Clear();
        mFileInfo.Clear();
        mMessage.Clear();
        mPath.Clear();
        mSeverity = 0;
        return true;
    }
    const Cmn_String path = file->GetFullPath();
    const uint64_t written = file->GetLastWriteTime();
    // This runs on every draw, so the file is opened only when the path or write time differs or
    // the caller forces it.
    if (path == mPath && written == mLastWriteTime && !inForce)
        return false;
    mPath = path;
    mLastWriteTime = written;
    // Results of the previous file go before the new one is read, so a failed load cannot leave
    // them on show. The severity must start at 0 because the notes below change it only in some
    // cases.
    mComment.Clear();
    mFileInfo.Clear();
    mMessage.Clear();
    mSeverity = 0;
    Cmn_String version;
    LS_ShowFile document;
    document.SetPath(path);
    if (document.LoadDescription() != eSTResult_Success)
    {
        mMessage = "Not a valid Tolva show file (bad format).";
        mSeverity = 2;
    }
    else
    {
        // The tests depend on the numeric order of the status constants: up to Corrupted is no
        // show file, from there up to TooRecent is a version that cannot be used, and the rest up
        // to Current gets the full description. A new status has to be placed with these ranges in
        // mind.
        const int32_t status = document.GetStatus();
        if (status > eShowFileStatus_Current)
            Cmn_Assert::FailedVerify("status <= eShowFileStatus_Current", __FILE__, __LINE__);
        else if (status <= eShowFileStatus_Corrupted)
        {
            mMessage = "This is not a Tolva show file (wrong format).";
            mSeverity = 2;
        }
        else if (status <= eShowFileStatus_TooRecent)
        {
            mMessage = status == eShowFileStatus_NoLongerSupported
                           ? "This version of Tolva show file is no longer supported."
                           : "This version of Tolva show file is newer than what this software "
                             "supports.";
            mSeverity = 2;
            // An unsupported version still gives its version text and user comment, so both panes
            // have something to show beside the error.
            version = LS_ShowFile::GetVersionText(document.GetVersion());
            mComment = document.GetUserComment();
        }
        else
        {
            mComment = document.GetUserComment();
            // With no console, default-constructed values stand for the current configuration and
            // hardware.
            const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
            const CME_ConfigDescriptor current =
                console ? console->GetImageValue(console->mConfiguration) : CME_ConfigDescriptor{};
            const CME_HWEnvironment environment =
                console ? console->GetImageValue(console->mCurrentHWEnvironment)
                        : CME_HWEnvironment{};
            // CompatibilityNotes has to run before VersionNotes: it fills the preservation
            // sentence that VersionNotes appends, and sets the severity that VersionNotes may
            // raise.
            Cmn_String preservation;
            mMessage =
                DescribeConfiguration(document.GetConfigDescriptor(), document.GetHWEnvironment());
            mMessage += CompatibilityNotes(document.GetConfigDescriptor(),
                                           document.GetHWEnvironment(), current, environment,
                                           LS_Startel::IsStandAlone(), mSeverity, preservation);
            mMessage += VersionNotes(status, preservation, mSeverity);
            version = LS_ShowFile::GetVersionText(document.GetVersion());
        }
    }
    // Each note paragraph brings two line feeds. With one note the count is 2 and the file details
    // are set apart by blank lines; with two notes it is 4 and they close up to single line
    // breaks, which saves height.
    int32_t lineFeeds = 0;
    for (int32_t i = 1; i < mMessage.GetLength(); ++i)
        lineFeeds += mMessage.c_str()[i] == '\n' ? 1 : 0;
    const char* separator = lineFeeds > 2 ? "\n" : "\n\n";
    // This system keeps no creation time of its own: a file's is its last-write time.
    mFileInfo = Cmn_String("Created: ") + TimeText(written) + separator +
                "Last Modified: " + TimeText(written) + separator +
                "Size: " + Cmn_String(uint64_t(file->GetFileSize() / 1024)) + " KB" +
                "                     File Version: " + version + "\n";
    // An unreadable file also counts as a change, because its error message and severity have to
    // reach the pane.
    return true;
}

// Writes through a document of its own, opened on the path of the last refresh, and does nothing
// when no file is described. The copy in memory is updated too, so GetComment answers the new text
// without another read.
void GUI_ShowFileInfo::SetComment(const Cmn_String& inComment)
{
    if (mPath.IsEmpty())
        return;
    LS_ShowFile document;
    document.SetPath(mPath);
    if (document.SetComment(inComment) != eSTResult_Success)
        Cmn_Assert::FailedVerify("document.SetComment(inComment) == eSTResult_Success", __FILE__,
                                 __LINE__);
    mComment = inComment;
}

// Uses only values stored with the show, never the present hardware. A show saved with 2 engines,
// 96 channels, 8 returns and 24 equalizers reads "2 Mix Engines, 96 Channels, 8 FX Returns, 24
// Graphic EQs" after the rack name.
Cmn_String GUI_ShowFileInfo::DescribeConfiguration(const CME_ConfigDescriptor& inSaved,
                                                   const CME_HWEnvironment& inSavedEnvironment)
{
    const int32_t engines = inSavedEnvironment.mNumMixEngineCards;
    Cmn_String text = CME_HWEnvironment::GetMainRackTypeName(inSavedEnvironment.mMainRackType);
    text += Cmn_String(", ") + Cmn_String(engines) + " Mix Engine" + (engines >= 2 ? "s" : "");
    text += Cmn_String(", ") + Cmn_String(inSaved.mNumChannels) + " Channels, " +
            Cmn_String(inSaved.mNumFXReturns) + " FX Returns, " + Cmn_String(inSaved.mNumGEQs) +
            " Graphic EQs";
    text += inSaved.mLCRNotLRMPanning ? ", LCR" : ", LR+M";
    text += Cmn_String(", ") + CME_ConfigDescriptor::GetBusConfigModeName(inSaved.mBusConfigMode);
    if (inSaved.mEnableStage2)
        text += ", Stage 2 Enabled";
    // The second card is named from the hardware the show was saved on: MADI 2 if that was
    // present, Jessek2 otherwise.
    if (inSaved.mEnableOrvend2)
        text += Cmn_String(", ") + (inSavedEnvironment.mMADI2Present ? "MADI 2" : "Jessek2") +
                " Enabled";
    text += Cmn_String(", ") + inSaved.GetInputs1To48SourceName() +
            SourceMode(inSaved.mInputSource1To48, inSaved.mUseOrvend1ForVSC);
    text += Cmn_String(", ") + inSaved.GetInputs49To96SourceName() +
            SourceMode(inSaved.mInputSource49To96, inSaved.mUseOrvend2ForVSC);
    return text + ".";
}

// Returns a paragraph for the message and hands back two further results. Severity becomes 1 when
// the system can adapt fully and 2 when it cannot or the saved rack type is invalid; it is left as
// it was when the configurations are equal. The preservation sentence is filled only when the
// configurations differ and the rack type is valid.
Cmn_String GUI_ShowFileInfo::CompatibilityNotes(const CME_ConfigDescriptor& inSaved,
                                                const CME_HWEnvironment& inSavedEnvironment,
                                                const CME_ConfigDescriptor& inCurrent,
                                                const CME_HWEnvironment& inCurrentEnvironment,
                                                bool inStandAlone, int32_t& inOutSeverity,
                                                Cmn_String& outPreservation)
{
    outPreservation.Clear();
    // Tested before the comparison, so an invalid rack type gives severity 2 even if the
    // configurations are equal.
    if (!CME_HWEnvironment::IsMainRackTypeValid(inSavedEnvironment.mMainRackType))
    {
        inOutSeverity = 2;
        return Cmn_String();
    }
    if (inSaved == inCurrent)
        return Cmn_String();
    // If fitting to the present hardware changes nothing, the saved configuration can be
    // reproduced in full. A stand-alone system takes this branch whatever the fitting gives.
    CME_ConfigDescriptor best = inSaved;
    best.MakeBestConfig(inCurrentEnvironment);
    if (best == inSaved || inStandAlone)
    {
        inOutSeverity = 1;
        outPreservation = "All data & behaviors will be preserved.";
        return "\n\nThe system configuration for this saved show differs from the current "
               "configuration. If this show is loaded, the system will automatically reconfigure "
               "to match the saved configuration.";
    }
    Cmn_String text = "\n\nThe system configuration for this saved show can not be fully "
                      "reproduced on this system";
    // A reason is given only if the rack type is the saved one or the present rack is of the
    // FirstChoice type. In other cases, or when ReasonClause finds nothing missing, the sentence
    // simply ends after "on this system".
    if (inCurrentEnvironment.mMainRackType == inSavedEnvironment.mMainRackType ||
        inCurrentEnvironment.mMainRackType == eFOHRackType_FirstChoice)
        text += ReasonClause(inSaved, inSavedEnvironment, inCurrentEnvironment);
    text += ". If this show is loaded, the system will automatically reconfigure to match the "
            "saved configuration as closely as possible.";
    inOutSeverity = 2;
    outPreservation = "Data & behaviors will be preserved wherever possible.";
    return text;
}

// The partly supported statuses raise a severity of 0 to 1 but leave 1 and 2 alone, so a graver
// finding from CompatibilityNotes stands. The fully supported ones add inPreservation, which is
// empty when the configurations match; the paragraph then ends after its first sentence.
Cmn_String GUI_ShowFileInfo::VersionNotes(int32_t inStatus, const Cmn_String& inPreservation,
                                          int32_t& inOutSeverity)
{
    constexpr const char* cNotAll =
        "Not all data & behaviors can be preserved. See user documentation for details.";
    const char* earlier =
        "\n\nThis show file was created using an earlier version of the software. ";
    const char* later = "\n\nThis show file was created using a later version of the software. ";
    switch (inStatus)
    {
    case eShowFileStatus_OlderPartlySupported:
        inOutSeverity = inOutSeverity == 0 ? 1 : inOutSeverity;
        return Cmn_String(earlier) + cNotAll;
    case eShowFileStatus_Older:
        return Cmn_String(earlier) + inPreservation;
    case eShowFileStatus_NewerPartlySupported:
        inOutSeverity = inOutSeverity == 0 ? 1 : inOutSeverity;
        return Cmn_String(later) + cNotAll;
    case eShowFileStatus_Newer:
        return Cmn_String(later) + inPreservation;
    case eShowFileStatus_Current:
        return Cmn_String();
    // Refresh deals with the unusable statuses before calling, so one that arrives here breaks the
    // agreement between the two.
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return Cmn_String();
    }
}

// ---- the description pane

GUI_ShowInfoPane::GUI_ShowInfoPane(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, GUI_FilingCollection* inCollection)
    : GUI_CaptionPane(inPage, inParent, inPosition, inSize, cSeverityColours[0], 14, "Arial",
                      cPlt_DT_WordBreak),
      mInfo(inCollection)
{
}

// The severity is an index into the colour table and is brought back to 0 if it is outside 0 to 2.
// Callers that are about to draw pass false for inRedraw, since invalidating from inside a draw
// would only ask for another one.
void GUI_ShowInfoPane::Apply(bool inRedraw)
{
    int32_t severity = mInfo.GetSeverity();
    if (severity < 0 || severity > 2)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        severity = 0;
    }
    SetFontHeight(14, false);
    SetSecondFontHeight(14, false);
    SetText(mInfo.GetFileInfo());
    SetSecondText(mInfo.GetMessage());
    SetColour(cSeverityColours[severity], false);
    SetSecondColour(cSeverityColours[severity], false);
    if (inRedraw)
        Invalidate(false, true);
}

// Reads the file again even if its path and write time are unchanged. With no file selected and
// nothing shown before, Refresh returns false and the pane stays as it is.
void GUI_ShowInfoPane::ForceRefresh(bool inRedraw)
{
    if (mInfo.Refresh(true))
        Apply(inRedraw);
}

// New text has to be applied before the base class draws, or this draw would still show the old
// file.
void GUI_ShowInfoPane::OnDraw()
{
    if (mInfo.Refresh(false))
        Apply(false);
    GUI_CaptionPane::OnDraw();
}

// Forced, because the console's configuration, its hardware or the clock setting may have changed
// while the page was hidden, and none of these alters the file's path or write time.
void GUI_ShowInfoPane::OnPageShown()
{
    GUI_CaptionPane::OnPageShown();
    ForceRefresh(false);
}

// ---- the comment pane

GUI_ShowCommentPane::GUI_ShowCommentPane(CGUIPage* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                                         Plt_Size inSize, GUI_ShowFileInfo* inInfo)
    : GUI_TextEditPane(inPage, inParent, inPosition, inSize, nullptr, 0x0000FF98, 14, "Arial",
                       cPlt_DT_WordBreak, false, cTextLimit, false),
      mInfo(inInfo)
{
    SetSelectAllOnBegin(false);
    SetMultiLineEnter(true);
}

// The owner keeps the timer for this pane, so it has to be stopped before the pane goes or a later
// tick would reach a destroyed object.
GUI_ShowCommentPane::~GUI_ShowCommentPane()
{
    if (mTimerID != 0 && GetOwner())
        GetOwner()->KillPaneTimer(this, mTimerID);
}

// Without a described file there is nowhere to write a comment.
bool GUI_ShowCommentPane::IsReadOnly() const
{
    return !mInfo || mInfo->GetPath().IsEmpty();
}

// Although const, this brings the info up to date and notes which file is shown. When the path
// changes, the rotating line is dropped, so the next file starts with its own comment.
Cmn_String GUI_ShowCommentPane::GetText() const
{
    if (!mInfo)
        return Cmn_String();
    mInfo->Refresh(false);
    if (mInfo->GetPath() != mShownPath)
    {
        mShownPath = mInfo->GetPath();
        mSightingText.Clear();
    }
    return mSightingText.IsEmpty() ? mInfo->GetComment() : mSightingText;
}

// Refreshing first makes the read-only test judge the present selection instead of the one last
// drawn.
void GUI_ShowCommentPane::BeginEditOnPage()
{
    if (mInfo)
        mInfo->Refresh(false);
    if (!IsReadOnly())
        GUI_TextEditPane::BeginEditOnPage();
}

// A read-only pane reports the click as handled without passing it on, so the base class gets no
// chance to act on it.
bool GUI_ShowCommentPane::OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (IsReadOnly())
        return true;
    return GUI_TextEditPane::OnDoubleClick(inFlags, inX, inY);
}

// Only the beginning of the text is compared; whatever follows the phrase has no effect.
bool GUI_ShowCommentPane::IsTriggerPhrase(const Cmn_String& inText)
{
    return inText.BeginsWith("Ilcpp vi Iolkj", false);
}

// Entered text goes one of three ways. The trigger phrase on a development system starts the
// rotating lines, ordinary text is saved as the file's comment, and text entered while a rotating
// line shows is discarded and the real comment returns. The last case keeps a rotating line from
// being saved as the comment.
void GUI_ShowCommentPane::SetText(const Cmn_String& inText)
{
    if (!mInfo)
        return;
    // The pane learns which file it shows before it answers the text.
    GetText();
    if (GUI_IsDevelopmentSystem() && IsTriggerPhrase(inText))
    {
        mSightingText = NextSightingLine();
        mLastSightingTime = Cmn_Time::GetInMilliseconds();
        // A repeated phrase finds the timer already running and does not start a second one.
        if (mTimerID == 0 && GetOwner())
            mTimerID = GetOwner()->SetPaneTimer(this, 500);
    }
    else if (mSightingText.IsEmpty())
        mInfo->SetComment(inText);
    else
    {
        mInfo->Refresh(false);
        mSightingText.Clear();
    }
    Invalidate(false, true);
}

// The timer stops itself at the first tick after the rotating line was cleared, and the zeroed
// number lets SetText start a new one later.
void GUI_ShowCommentPane::OnTimer(uint32_t)
{
    if (mSightingText.IsEmpty())
    {
        if (mTimerID != 0 && GetOwner())
            GetOwner()->KillPaneTimer(this, mTimerID);
        mTimerID = 0;
        return;
    }
    // Ticks come every 500 ms but only check the clock; the line changes once more than
    // cSightingInterval has passed since the last change.
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (now - mLastSightingTime > cSightingInterval)
    {
        mSightingText = NextSightingLine();
        mLastSightingTime = now;
        Invalidate(false, true);
    }
}

Cmn_String GUI_ShowCommentPane::NextSightingLine()
{
    if (!sSightingStarted)
    {
        // Starting from the clock makes the first line vary from run to run; later calls only step
        // on from there.
        sSightingIndex = uint32_t(Cmn_Time::GetInMilliseconds());
        sSightingStarted = true;
    }
    // Moves on by one and wraps within the 25 entries of cSightings: 24 becomes 50 % 25 = 0, and a
    // clock value of 1003 becomes 1029 % 25 = 4. The remainder also brings the large starting
    // value into range, so 25 has to stay equal to the array's size.
    sSightingIndex = (sSightingIndex + 1u + 25u) % 25u;
    return Cmn_String("Tamsk was last seen ") + cSightings[sSightingIndex] + ".";
}
