// The filing's alerts: the question before a deletion, and the alerts that report a failed file
// operation, one per title for the whole run.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"

#include <cstdint>

class GUI_FilingCollection;

// "Alert" with OK and Cancel; OK deletes what was pending (1 files, 2 folders, 3 consoles).
class GUI_FilingConfirmAlert : public GUI_Alert
{
public:
    explicit GUI_FilingConfirmAlert(GUI_FilingCollection& inCollection);
    void OnRightButton() override;
    void SetPendingDeletion(int32_t inWhat) { mPendingDeletion = inWhat; }
    int32_t GetPendingDeletion() const { return mPendingDeletion; }

private:
    GUI_FilingCollection& mCollection;
    int32_t mPendingDeletion = 0;
};

// The title and the question for deleting the selection (both empty when nothing is selected
// or inWhat is not 1 to 3).
void GUI_DeleteQuestion(int32_t inWhat, const GUI_FilingCollection& inCollection,
                        Cmn_String& outTitle, Cmn_String& outMessage);

namespace GUI_Filing
{
// Opens the alert of the title (made on first use) with the failure's text by its code.
void ShowFilingAlert(const Cmn_String& inTitle, const Cmn_String& inMessage, int32_t inCode);
// The alert of a title, null before its first use.
GUI_Alert* FindFilingAlert(const Cmn_String& inTitle);
// The console-settings file of the user data, saved from or loaded into the console.
void SaveConsoleSettings();
void LoadConsoleSettings();
} // namespace GUI_Filing

// The pages outside filing report their file errors in the same alerts, one per title.
inline void GUI_ShowFilingError(const Cmn_String& inTitle, const Cmn_String& inMessage,
                                int32_t inKind)
{
    GUI_Filing::ShowFilingAlert(inTitle, inMessage, inKind);
}
