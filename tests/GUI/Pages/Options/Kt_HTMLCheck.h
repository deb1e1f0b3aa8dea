// Whether an HTML text is well formed the way the system report writes it: every element opened
// is closed, in reverse order. "meta" stands alone; line breaks are left out, since the report
// writes both "<br>" alone and "br" elements that hold a block.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace KtHTML
{
// Empty when well formed, else what is wrong and where.
inline std::string Unbalanced(const std::string& inHTML)
{
    std::vector<std::string> open;
    for (size_t at = inHTML.find('<'); at != std::string::npos; at = inHTML.find('<', at + 1))
    {
        const size_t end = inHTML.find('>', at);
        if (end == std::string::npos)
            return "a tag without its end at " + std::to_string(at);
        const bool closing = inHTML[at + 1] == '/';
        size_t nameEnd = at + (closing ? 2 : 1);
        while (nameEnd < end && !std::isspace(static_cast<unsigned char>(inHTML[nameEnd])))
            ++nameEnd;
        std::string name = inHTML.substr(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1));
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "br" || name == "meta")
            continue;
        if (!closing)
            open.push_back(name);
        else if (open.empty() || open.back() != name)
            return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back()) + " at " +
                   std::to_string(at);
        else
            open.pop_back();
    }
    return open.empty() ? "" : "<" + open.back() + "> is not closed";
}
} // namespace KtHTML
