#include "GUI/Toolkit/Page/GUI_Shell.h"

namespace
{
GUI_Shell sPlainShell;
GUI_Shell* sShell = &sPlainShell;
} // namespace

GUI_Shell& GUI_Shell::Get()
{
    return *sShell;
}

void GUI_Shell::Install(GUI_Shell* inShell)
{
    sShell = inShell ? inShell : &sPlainShell;
}
