// kestro-key: presses and releases keys in the running GUI, as the keyboard filter forwards them
// from other programs; it reaches a headless GUI too. Each KEY is a name (F1 to F12, A to Z, 0 to
// 9, Esc, Enter, Tab, Space, Backspace, Delete, Insert, Home, End, PageUp, PageDown, Left, Right,
// Up, Down) or a virtual key number, with any of the prefixes Shift+, Ctrl+ and Alt+. It ends with
// 0 once the keys are posted, 1 when no GUI runs, 2 for a key it does not know.
//
//     kestro-key KEY...          (kestro-key F3, kestro-key Ctrl+Enter)
#include "GUI/App/GUI_ForwardedKey.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Shared/LS_Startel.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct KeyName
{
    const char* mName;
    uint32_t mKey;
    char mCharacter; // 0: none
};

constexpr KeyName cKeyNames[] = {
    {"Esc", 0x1B, 0x1B},    {"Enter", 0x0D, '\r'}, {"Tab", 0x09, '\t'},   {"Space", 0x20, ' '},
    {"Backspace", 0x08, 8}, {"Delete", 0x2E, 0},   {"Insert", 0x2D, 0},   {"Home", 0x24, 0},
    {"End", 0x23, 0},       {"PageUp", 0x21, 0},   {"PageDown", 0x22, 0}, {"Left", 0x25, 0},
    {"Up", 0x26, 0},        {"Right", 0x27, 0},    {"Down", 0x28, 0},
};
constexpr uint32_t cVK_F1 = 0x70;

bool SameName(const std::string& inText, const char* inName)
{
    size_t i = 0;
    for (; i < inText.size() && inName[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(inText[i])) !=
            std::tolower(static_cast<unsigned char>(inName[i])))
            return false;
    return i == inText.size() && inName[i] == 0;
}

// Takes a prefix such as "Ctrl+" off the text; true when it was there.
bool TakePrefix(std::string& ioText, const char* inPrefix)
{
    const std::string prefix(inPrefix);
    if (ioText.size() <= prefix.size() || !SameName(ioText.substr(0, prefix.size()), inPrefix))
        return false;
    ioText.erase(0, prefix.size());
    return true;
}

// The first parameter of the forwarded keystroke; false for a key it does not know.
bool ParseKey(std::string inText, uint32_t& outParameter)
{
    uint32_t modifiers = 0;
    for (bool more = true; more;)
    {
        more = false;
        for (auto [prefix, bit] : {std::pair{"Shift+", cGUI_ForwardedKeyShift},
                                   std::pair{"Ctrl+", cGUI_ForwardedKeyControl},
                                   std::pair{"Alt+", cGUI_ForwardedKeyAlt}})
            if (TakePrefix(inText, prefix))
            {
                modifiers |= bit;
                more = true;
            }
    }
    uint32_t key = 0;
    char character = 0;
    const bool shift = (modifiers & cGUI_ForwardedKeyShift) != 0;
    if (inText.size() == 1 && std::isalnum(static_cast<unsigned char>(inText[0])))
    {
        key = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(inText[0])));
        character = shift ? static_cast<char>(key)
                          : static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    }
    else if (inText.size() >= 2 && (inText[0] == 'F' || inText[0] == 'f') &&
             std::isdigit(static_cast<unsigned char>(inText[1])))
    {
        char* end = nullptr;
        const long number = std::strtol(inText.c_str() + 1, &end, 10);
        if (*end != '\0' || number < 1 || number > 12)
            return false;
        key = cVK_F1 + static_cast<uint32_t>(number - 1);
    }
    else if (!inText.empty() && std::isdigit(static_cast<unsigned char>(inText[0])))
    {
        char* end = nullptr;
        const unsigned long number = std::strtoul(inText.c_str(), &end, 0);
        if (*end != '\0' || number == 0 || number > 0xFF)
            return false;
        key = static_cast<uint32_t>(number);
    }
    else
    {
        const KeyName* found = nullptr;
        for (const KeyName& name : cKeyNames)
            if (SameName(inText, name.mName))
                found = &name;
        if (!found)
            return false;
        key = found->mKey;
        character = found->mCharacter;
    }
    outParameter =
        key | (static_cast<uint32_t>(static_cast<unsigned char>(character)) << 16) | modifiers;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr,
                     "usage: kestro-key KEY...\nKEY: F1-F12, A-Z, 0-9, Esc, Enter, Tab, Space, "
                     "Backspace, Delete, Insert, Home, End, PageUp, PageDown, Left, Right, Up, "
                     "Down, or a virtual key number, with any of Shift+, Ctrl+ and Alt+\n");
        return 2;
    }
    std::vector<uint32_t> keys;
    for (int i = 1; i < argc; ++i)
    {
        uint32_t parameter = 0;
        if (!ParseKey(argv[i], parameter))
        {
            std::fprintf(stderr, "kestro-key: no key named '%s'\n", argv[i]);
            return 2;
        }
        keys.push_back(parameter);
    }
    const Plt_WindowHandle host = Plt_FindWindow(LS_Startel::kGUIWindowClass, nullptr);
    Plt_WindowPoster poster;
    if (host == kPlt_NoWindow || !poster.Open(host))
    {
        std::fprintf(stderr, "kestro-key: no GUI runs (its host window is not there)\n");
        return 1;
    }
    for (uint32_t key : keys)
        if (!poster.Post({cGUI_ForwardedKeyMessage, key, cGUI_ForwardedKeyPress}) ||
            !poster.Post({cGUI_ForwardedKeyMessage, key, cGUI_ForwardedKeyRelease}))
        {
            std::fprintf(stderr, "kestro-key: the GUI took no more keys\n");
            return 1;
        }
    return 0;
}
