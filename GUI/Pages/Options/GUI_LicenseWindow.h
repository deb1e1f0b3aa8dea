// The licence-agreement window: a modal window over the GUI that shows an agreement file (rich or
// plain text) under a title, with a scroll bar and the buttons "Accept" and "Decline", and answers
// which was pressed. The plug-in installer shows it before installing a plug-in that brings an
// agreement and stops when it is declined; the window only shows the text and returns the choice.
#pragma once

#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_String.h"
#include "Shared/LS_InstallerCollection.h"

#include <cstdint>

class GUI_CaptionPane;
class GUI_LicenseTextScroller;
class GUI_TextButton;
class GUI_VScrollBar;
class GUI_LicenseWindow;

// The window's page: caption, text, scroll bar and the two buttons.
class GUI_LicenseAgreementPage : public CGUIPage
{
public:
    static constexpr const char* cWindowClass = "GUI License Agreement";
    static constexpr int32_t cWidth = 724;
    static constexpr int32_t cHeight = 450;
    static constexpr int32_t cButtonY = 385;
    static constexpr int32_t cAcceptRight = 694;
    static constexpr int32_t cButtonGap = 30;
    static constexpr int32_t cMinimumButtonWidth = 50;
    static constexpr int32_t cButtonBitmap = -740;
    // The most of a file that is read.
    static constexpr uint64_t cMaximumTextSize = 16777215;

    // Creates the window centred on inCentre (a failure is traced and leaves no window).
    GUI_LicenseAgreementPage(GUI_LicenseWindow& inWindow, const Plt_Rect& inCentre,
                             Plt_Window* inParent);

    // True when the file was read and its text shown; a missing, unreadable or empty file leaves
    // the text empty.
    bool LoadText(const Cmn_String& inPath);
    void SetCaption(const Cmn_String& inCaption);

    GUI_CaptionPane* GetCaption() const { return mCaption; }
    GUI_LicenseTextScroller* GetScroller() const { return mScroller; }
    GUI_VScrollBar* GetScrollBar() const { return mScrollBar; }
    GUI_TextButton* GetAcceptButton() const { return mAccept; }
    GUI_TextButton* GetDeclineButton() const { return mDecline; }

    // Where the buttons lie for labels of the given widths: Accept's left edge and Decline's.
    static int32_t AcceptX(int32_t inAcceptWidth);
    static int32_t DeclineX(int32_t inAcceptWidth, int32_t inDeclineWidth);

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    // The page's scroll keys move the text; every other key is taken and dropped.
    bool OnPageKey(uint32_t inKey);

    GUI_LicenseWindow& mWindow;
    GUI_CaptionPane* mCaption = nullptr;
    GUI_LicenseTextScroller* mScroller = nullptr;
    GUI_VScrollBar* mScrollBar = nullptr;
    GUI_TextButton* mAccept = nullptr;
    GUI_TextButton* mDecline = nullptr;
};

class GUI_LicenseWindow
{
public:
    enum EResult : int32_t
    {
        eResult_None = 0,
        eResult_Accept = 1,
        eResult_Decline = 2,
        // Accept pressed with Alt held, in test mode: no further agreements in this run.
        eResult_AcceptForAll = 5,
    };

    GUI_LicenseWindow(const Cmn_String& inPath, Plt_Window* inParent);
    // The page goes, and the GUI's page on screen is drawn again at once.
    ~GUI_LicenseWindow();
    GUI_LicenseWindow(const GUI_LicenseWindow&) = delete;
    GUI_LicenseWindow& operator=(const GUI_LicenseWindow&) = delete;

    void SetTitle(const Cmn_String& inTitle) { mTitle = inTitle; }
    // Makes the page (once), loads the file and puts the title on the caption.
    bool Initialise();
    // Shows the window and serves the GUI's messages until a button ends it; on the GUI's thread.
    EResult RunModal();
    // A button's end: Accept answers 5 in test mode with Alt held, else 1; Decline 2.
    void End(EResult inResult);
    void Accept();
    void Decline() { End(eResult_Decline); }

    EResult GetResult() const { return mResult; }
    GUI_LicenseAgreementPage* GetPage() const { return mPage; }

private:
    Cmn_String mPath;
    Cmn_String mTitle;
    Plt_Window* mParent;
    GUI_LicenseAgreementPage* mPage = nullptr;
    EResult mResult = eResult_None;
};

// The installer's licence question as the GUI asks it: the window, run on the GUI's thread (a
// caller on another thread waits for it), and its answer.
LS_InstallerCollection::ELicenseAnswer GUI_ShowLicenseAgreement(const Cmn_String& inFile,
                                                                const Cmn_String& inTitle);
