/*
 * Trims typed names and decides which of them may be used as a file name.
 */
#include "GUI/Pages/Filing/GUI_FilingNames.h"

#include "LSCmn/Cmn_FS.h"

Cmn_String GUI_WithoutTrailingBlanks(const Cmn_String& inName)
{
    int32_t length = inName.GetLength();
    while (length > 0 && inName.c_str()[length - 1] == ' ')
        --length;
    // "Show 1" with two blanks after it is cut from 8 to 6; a name of blanks becomes empty, which
    // GUI_IsAcceptableFileName refuses.
    return inName.Begin(length);
}

bool GUI_IsAcceptableFileName(const Cmn_String& inName)
{
    if (inName.IsEmpty() || !Cmn_FS::IsAValidFileName(inName.c_str()))
        return false;
    bool onlyDots = true;
    for (const char* at = inName.c_str(); *at; ++at)
    {
        // Where char is signed, bytes from 0x80 up would be negative and fail the control test
        // below.
        const auto byte = static_cast<unsigned char>(*at);
        if (byte < 0x20 || byte == 0x7F || Cmn_FS::IsAnIllegalCharacter(byte))
            return false;
        onlyDots = onlyDots && byte == '.';
    }
    return !onlyDots;
}
