// The windows whose own panes are not built yet: a page that shows only its name, and the header
// and footer strips that the program places in its host window.
#pragma once

#include "GUI/GUIPage.h"

#include <memory>
#include <string>

class GUI_EmptyPage : public CGUIPage
{
public:
    explicit GUI_EmptyPage(std::string inName) : mName(std::move(inName)) {}
    const std::string& GetName() const { return mName; }

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;

private:
    std::string mName;
};

// The header and the footer, made as children of the host window at their rectangles; null when
// the window could not be made.
std::unique_ptr<CGUIPage> GUI_CreateHeader(Plt_Window* inHost, const Plt_Rect& inRect);
std::unique_ptr<CGUIPage> GUI_CreateFooter(Plt_Window* inHost, const Plt_Rect& inRect);
