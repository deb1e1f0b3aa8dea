// A page whose own panes are not built yet: it shows only its name.
#pragma once

#include "GUI/Toolkit/GUIPage.h"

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
