// A page whose own panes are not built yet: it shows only its name. A right click on it opens a
// menu of the console's pages, and the one chosen is asked for as a tab asks for it.
#pragma once

#include "GUI/Toolkit/Page/GUIPage.h"

#include <string>
#include <vector>

class GUI_EmptyPage : public CGUIPage
{
public:
    // inPageNames: every page in page order (none: no menu).
    explicit GUI_EmptyPage(std::string inName, std::vector<std::string> inPageNames = {})
        : mName(std::move(inName)), mPageNames(std::move(inPageNames))
    {
    }
    const std::string& GetName() const { return mName; }

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;

private:
    std::string mName;
    std::vector<std::string> mPageNames;
};
