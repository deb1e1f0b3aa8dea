// The software update alert: it lists the updaters found on the drives other than the system's
// one at a time ("Next" steps through them, skipping files that have gone), and its right button
// has the launcher quit the console and run the one shown. Made on the first update request, kept
// for the run; each request searches again. Main thread only.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "Shared/LS_Updater.h"

#include <functional>
#include <vector>

class GUI_UpdateAlert : public GUI_Alert
{
public:
    using Finder = std::function<bool(std::vector<LS_Updater>&)>;
    using Runner = std::function<bool(const Cmn_String& inPath)>;

    // The finder and the runner are the launcher's unless a test gives its own.
    explicit GUI_UpdateAlert(Finder inFinder = {}, Runner inRunner = {});
    ~GUI_UpdateAlert() override;

    // The update request: honoured in test mode or config mode only.
    static void OnUpdateRequest(bool inConfigMode);

    void SearchForUpdates();
    void OnLeftButton() override;
    void OnRightButton() override;
    size_t GetIndex() const { return mIndex; }

private:
    void ShowUpdater();
    void ShowTryAgain(const char* inTitle, const char* inText);

    Finder mFinder;
    Runner mRunner;
    std::vector<LS_Updater> mUpdaters;
    size_t mIndex = 0;
};
