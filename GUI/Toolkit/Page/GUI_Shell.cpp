/*
 * Holds the current shell; installing null falls back to the plain one.
 */
#include "GUI/Toolkit/Page/GUI_Shell.h"

GUI_Shell GUI_Shell::sPlainShell;
GUI_Shell* GUI_Shell::sShell = &GUI_Shell::sPlainShell;

void GUI_Shell::Install(GUI_Shell* inShell)
{
    sShell = inShell ? inShell : &sPlainShell;
}
