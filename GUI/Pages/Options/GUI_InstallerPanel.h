// The installer half of the plug-ins tab: the source button (the drives that hold installers and
// "Previous Installs"), the installer list with its scroll bar, and the install button, which is
// enabled in configuration mode while installers are selected, no question is open and no file
// operation runs. The install's progress goes to the footer and the GUI's file-operation state.
#pragma once

#include "GUI/Pages/Options/GUI_InstallerCollection.h"
#include "GUI/Pages/Options/GUI_InstallerListTable.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"

#include <memory>

class CGUIPage;
class GUI_ActionButton;
class GUI_Pane;

// The file-operation state and the footer's activity line follow the install; a failure opens
// "Installation Failed".
class GUI_InstallerPanelProgress : public GUI_InstallProgressListener
{
public:
    static constexpr int32_t cFooterPriority = 6;

    void OnProgress(int32_t inKind, const Cmn_String& inText, int32_t inValue) override;

private:
    Cmn_String mTitle;
};

// The source button's values, from 1: the drives, a separator and "Previous Installs" (alone
// without drives).
class GUI_InstallerSourceChoices : public GUI_ChoiceSource
{
public:
    static constexpr const char* cPreviousInstalls = "Previous Installs";

    explicit GUI_InstallerSourceChoices(GUI_InstallerCollection* inModel) : mModel(inModel) {}

    int32_t GetCount() override;
    Cmn_String GetText(int32_t inValue);
    int32_t GetValue();
    void SetValue(int32_t inValue);

    int32_t GetChoice() override { return GetValue(); }
    void SetChoice(int32_t inChoice, int32_t, int32_t) override { SetValue(inChoice); }
    Cmn_String GetItemText(int32_t inItem) override { return GetText(inItem); }

private:
    GUI_InstallerCollection* mModel;
};

class GUI_InstallButtonAction : public GUI_ButtonAction
{
public:
    explicit GUI_InstallButtonAction(GUI_InstallerCollection* inModel) : mModel(inModel) {}
    bool IsDisabled() override;
    void OnRelease() override;

private:
    GUI_InstallerCollection* mModel;
};

// Redraws the install button when an installer or a source is chosen.
class GUI_InstallerPanelObserver : public GUI_InstallerCollectionObserver
{
public:
    GUI_InstallerPanelObserver(GUI_InstallerCollection* inModel, GUI_Pane* inButton)
        : GUI_InstallerCollectionObserver(inModel), mButton(inButton)
    {
    }
    void OnInstallerSelected(int32_t, bool) override;
    void OnSourceSelected(int32_t, bool) override;

private:
    GUI_Pane* mButton;
};

// The source button reads its value again when the drives change.
class GUI_InstallerSourceChoicesObserver : public GUI_InstallerCollectionObserver
{
public:
    GUI_InstallerSourceChoicesObserver(GUI_InstallerCollection* inModel,
                                       GUI_ChoicePopupPane* inPopup);
    void OnSourceRemoved(int32_t) override { Follow(); }
    void OnSourceSelected(int32_t, bool) override { Follow(); }
    void OnSourceRenamed(int32_t, const char*) override { Follow(); }
    void OnSourceChanged(int32_t) override { Follow(); }

private:
    void Follow();

    GUI_ChoicePopupPane* mPopup;
};

class GUI_InstallerPanel
{
public:
    static constexpr const char* cInstallHelp =
        "Click to install the plug-ins selected in the list on the left.\r\nNote: you must be in "
        "Config mode for this button to be enabled.";

    // inPartner: the installed plug-ins' list, the only list the installer list gives the key
    // focus up to.
    GUI_InstallerPanel(CGUIPage* inOwner, GUI_Pane* inParent, GUI_PlugInCollection* inPlugIns,
                       GUI_SingleSelectionObserver* inObserver, GUI_KeyHandler* inPartner);
    ~GUI_InstallerPanel();
    GUI_InstallerPanel(const GUI_InstallerPanel&) = delete;
    GUI_InstallerPanel& operator=(const GUI_InstallerPanel&) = delete;

    GUI_InstallerCollection& GetModel() const { return *mModel; }
    GUI_InstallerListTable* GetTable() const { return mTable; }
    GUI_ActionButton* GetInstallButton() const { return mInstallButton; }
    GUI_ChoicePopupPane* GetSourcePopup() const { return mSourcePopup; }
    GUI_InstallerSourceChoices& GetSourceChoices() const { return *mSourceChoices; }

    // The folders are watched while the tab is shown; the list keeps the key focus then.
    void SetActive(bool inActive);
    void FocusList();

private:
    std::unique_ptr<GUI_InstallerPanelProgress> mProgress;
    std::unique_ptr<GUI_InstallerCollection> mModel;
    std::unique_ptr<GUI_InstallerSourceChoices> mSourceChoices;
    std::unique_ptr<GUI_InstallerListModel> mListModel;
    GUI_InstallerListTable* mTable = nullptr;
    GUI_ChoicePopupPane* mSourcePopup = nullptr;
    GUI_ActionButton* mInstallButton = nullptr;
    std::unique_ptr<GUI_InstallerPanelObserver> mButtonObserver;
    std::unique_ptr<GUI_InstallerSourceChoicesObserver> mChoicesObserver;
    std::unique_ptr<GUI_InstallerTableObserver> mTableObserver;
    GUI_SingleSelectionObserver* mSingleSelectionObserver;
};
