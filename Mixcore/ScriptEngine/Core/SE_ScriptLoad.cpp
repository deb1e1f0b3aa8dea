// Loading a script: finding its file, cutting it into lines and words, following its includes
// and building one command per line. A script is outside input: every fault is told with its file
// and line, and the script is all or nothing.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <cstring>
#include <filesystem>

namespace
{
bool IsLineEnd(char inChar)
{
    return inChar == '\r' || inChar == '\n';
}

const char* SkipBlanks(const char* inPosition, const char* inEnd)
{
    while (inPosition < inEnd && SE_IsBlank(*inPosition))
        ++inPosition;
    return inPosition;
}

// Stops on the line end character itself, so that CountLineEnds can still count it.
const char* LineEnd(const char* inPosition, const char* inEnd)
{
    while (inPosition < inEnd && !IsLineEnd(*inPosition))
        ++inPosition;
    return inPosition;
}

// Whether a word or a closing quote may end at this position.
bool EndsWord(const char* inPosition, const char* inEnd)
{
    return inPosition == inEnd || SE_IsBlank(*inPosition) || IsLineEnd(*inPosition);
}

// Counts one run of line ends: a CR LF pair is one line end, blank lines count.
uint32_t CountLineEnds(const char*& ioPosition, const char* inEnd)
{
    // CRs and LFs are counted apart and the larger count wins: CR LF CR LF gives 2 and 2, so two
    // lines, while LF LF LF gives 0 and 3, so three.
    uint32_t crs = 0;
    uint32_t lfs = 0;
    for (; ioPosition < inEnd && IsLineEnd(*ioPosition); ++ioPosition)
        ++(*ioPosition == '\r' ? crs : lfs);
    return crs > lfs ? crs : lfs;
}

bool IsIncludeLine(const char* inPosition, const char* inEnd)
{
    static constexpr char cInclude[] = "include";
    constexpr std::ptrdiff_t length = sizeof(cInclude) - 1;
    if (inEnd - inPosition <= length || !SE_IsBlank(inPosition[length]))
        return false;
    // Setting bit 0x20 makes a capital letter small: 'I' is 0x49 and becomes 0x69, 'i'. The length
    // check above keeps the index inside the text.
    for (std::ptrdiff_t i = 0; i < length; ++i)
        if ((inPosition[i] | 0x20) != cInclude[i])
            return false;
    return true;
}

std::string Lowered(const char* inText)
{
    std::string lowered(inText);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// A string word's text after its opening quote, escapes resolved, to its closing quote.
bool TakeStringWord(const char*& ioPosition, const char* inEnd, std::string& ioWord)
{
    for (; ioPosition < inEnd && !IsLineEnd(*ioPosition); ++ioPosition)
    {
        if (*ioPosition == '"')
        {
            // The closing quote stays in the word. Anything but a blank or a line end right after
            // it, as in "a"b, fails the line.
            ioWord += *ioPosition++;
            return EndsWord(ioPosition, inEnd);
        }
        if (*ioPosition != '\\')
        {
            ioWord += *ioPosition;
            continue;
        }
        // Steps onto the escaped character; the loop's own increment then steps past it. A
        // backslash right before a line end reaches the default case and fails.
        if (++ioPosition == inEnd)
            return false;
        switch (*ioPosition)
        {
        case '"':
        case '\\':
            ioWord += *ioPosition;
            break;
        case 'n':
        case 'N':
            ioWord += '\n';
            break;
        case 'r':
        case 'R':
            ioWord += '\r';
            break;
        case 't':
        case 'T':
            ioWord += '\t';
            break;
        default:
            return false;
        }
    }
    // No closing quote: the word ends at the line end and is of no valid type.
    return true;
}

// Copies the words with their ending zeros into one block and stores pointers into it: "set" and
// "x" take 4 + 2 = 6 bytes, the second word at offset 4. The pointers are valid only as long as
// mTexts is.
void PackWords(const std::vector<std::string>& inWords, SE_LineWords& outWords)
{
    // The size is summed first because the block must not move once pointers into it are stored.
    size_t size = 0;
    for (const std::string& word : inWords)
        size += word.size() + 1;
    outWords.mTexts = std::make_unique<char[]>(size ? size : 1);
    char* text = outWords.mTexts.get();
    for (const std::string& word : inWords)
    {
        std::memcpy(text, word.c_str(), word.size() + 1);
        outWords.mParameters.Append(text);
        text += word.size() + 1;
    }
}
} // namespace

// The flag, not the list, decides in GetScriptFolders: after an empty list is set, no script is
// found and the default folders are not tried.
void SE_ScriptEngine::SetScriptFolders(std::vector<Cmn_String> inFolders)
{
    mScriptFolders = std::move(inFolders);
    mScriptFoldersSet = true;
}

std::vector<Cmn_String> SE_ScriptEngine::GetScriptFolders() const
{
    if (mScriptFoldersSet)
        return mScriptFolders;
    // The order matters, as FindScriptFile takes the first match: in test mode a script in the
    // eLS_Folder_DevScripts folder hides one of the same name in the other.
    std::vector<Cmn_String> folders;
    Cmn_String folder;
    if (Cmn_InTestMode() && !LS_Startel::IsXPEmbedded() &&
        gLSFolderFinder.FindFolder(folder, eLS_Folder_DevScripts, false))
        folders.push_back(folder);
    if (gLSFolderFinder.FindFolder(folder, eLS_Folder_Scripts, false))
        folders.push_back(folder);
    return folders;
}

bool SE_ScriptEngine::FindScriptFile(const char* inScriptName, Cmn_String& outPath) const
{
    if (!inScriptName || !*inScriptName)
        return false;
    for (const Cmn_String& folder : GetScriptFolders())
    {
        Cmn_String path = folder;
        if (path.Last() != '/')
            path += '/';
        path += inScriptName;
        // With an error code, a path that can not be examined counts as no match instead of
        // throwing, and the next folder is tried.
        std::error_code error;
        if (std::filesystem::is_regular_file(Cmn_FS::ToSystemPath(path.c_str()), error))
        {
            outPath = path;
            return true;
        }
    }
    return false;
}

// Looks for the file first, so a name that is not found leaves the selected script and its
// commands as they were. Nothing is compiled here; the commands stay empty until LoadScript runs.
// Start falls back on the name written to the settings when no script is selected.
bool SE_ScriptEngine::SelectScript(const char* inScriptName)
{
    Cmn_String path;
    if (!FindScriptFile(inScriptName, path))
        return false;
    ClearScript();
    mScriptName = inScriptName;
    if (mSettings.Inited())
        mSettings.Write("SE Last Script", mScriptName);
    return true;
}

// Both lists go together, as an index into one names the same line in the other.
void SE_ScriptEngine::ClearScript()
{
    mCommands.clear();
    mCommandWords.clear();
}

// Appends to mCommands without emptying it first, so SelectScript has to come before, as in Load
// and ReturnToCallingScript. A failure drops the commands built before the fault and sets the
// error state, in which StartRunning does nothing.
bool SE_ScriptEngine::LoadScript(const char* inScriptName)
{
    mScriptFunctions.clear();
    if (ReadAndCompile(inScriptName))
        return true;
    Trace("'%s' can not be run.\n", inScriptName);
    ClearScript();
    SetState(eSE_State_Error);
    return false;
}

bool SE_ScriptEngine::ReadAndCompile(const char* inScriptName)
{
    Cmn_String path;
    if (!FindScriptFile(inScriptName, path))
    {
        Trace("'%s' could not be found.\n", inScriptName);
        return false;
    }
    Cmn_String text;
    if (!text.ReadFile(path, cMaxScriptSize))
    {
        Trace("'%s' could not be read.\n", inScriptName);
        return false;
    }
    // The script's own name goes in first, so that an include leading back to it adds nothing.
    IncludeSet included{Lowered(inScriptName)};
    return CompileScript(included, inScriptName, text);
}

// Main and included scripts both pass through here: CompileLine and CompileInclude call back into
// it, so the commands of an included script land in mCommands at the place of its include line.
bool SE_ScriptEngine::CompileScript(IncludeSet& ioIncluded, const Cmn_String& inScriptName,
                                    const Cmn_String& inText)
{
    const char* position = inText.c_str();
    const char* const end = position + inText.GetLength();
    uint32_t lineNumber = 1;
    while (position < end)
    {
        position = SkipBlanks(position, end);
        const char* const lineStart = position;
        const ELineResult result = CompileLine(ioIncluded, inScriptName, lineNumber, position, end);
        // The fault is already told. If A includes B and B includes C, a fault in C traces C's
        // line, then B's include line, then A's.
        if (result == ELineResult::eFailedIncluded)
            return false;
        if (result == ELineResult::eFailed)
        {
            // CompileLine may have moved the position before it failed, so the line is copied from
            // its saved start.
            const std::string line(lineStart, LineEnd(lineStart, end));
            Trace("'%s' line %u could not be compiled:\n\t%s\n", inScriptName.c_str(), lineNumber,
                  line.c_str());
            return false;
        }
        // A line's words stop before its end; skip what a split leaves (a dropped comment).
        position = LineEnd(SkipBlanks(position, end), end);
        lineNumber += CountLineEnds(position, end);
    }
    return true;
}

SE_ScriptEngine::ELineResult
SE_ScriptEngine::CompileLine(IncludeSet& ioIncluded, const Cmn_String& inScriptName,
                             uint32_t inLineNumber, const char*& ioPosition, const char* inEnd)
{
    if (IsIncludeLine(ioPosition, inEnd))
        return CompileInclude(ioIncluded, inScriptName, inLineNumber, ioPosition, inEnd);
    // Held by pointer so that the words keep their address when mCommandWords takes them over or
    // grows.
    auto words = std::make_unique<SE_LineWords>();
    if (!SplitWords(ioPosition, inEnd, *words))
        return ELineResult::eFailed;
    // A blank line or a lone comment adds no command, so command indexes and line numbers differ.
    if (words->mParameters.Size() == 0)
        return ELineResult::eOK;
    std::unique_ptr<SE_Command> command(SE_CreateCommand(words->mParameters));
    if (!command)
    {
        SE_WriteCommandHelp(words->mParameters[0]);
        return ELineResult::eFailed;
    }
    command->mScriptName = inScriptName;
    command->mLineNumber = inLineNumber;
    mCommands.push_back(std::move(command));
    mCommandWords.push_back(std::move(words));
    return ELineResult::eOK;
}

// Takes the quoted name and, after it, at most a comment. Escapes are not resolved in the name,
// unlike in a string word.
SE_ScriptEngine::ELineResult
SE_ScriptEngine::CompileInclude(IncludeSet& ioIncluded, const Cmn_String& inScriptName,
                                uint32_t inLineNumber, const char*& ioPosition, const char* inEnd)
{
    // 7 is the length of "include", which IsIncludeLine has already matched.
    const char* position = SkipBlanks(ioPosition + 7, inEnd);
    if (position == inEnd || *position != '"')
        return ELineResult::eFailed;
    const char* const nameStart = ++position;
    while (position < inEnd && *position != '"' && !IsLineEnd(*position))
        ++position;
    if (position == nameStart || position == inEnd || *position != '"')
        return ELineResult::eFailed;
    const std::string name(nameStart, position);
    position = SkipBlanks(position + 1, inEnd);
    if (position < inEnd &&
        (*position == '#' || (*position == '/' && position + 1 < inEnd && position[1] == '/')))
        position = LineEnd(position, inEnd);
    if (position < inEnd && !IsLineEnd(*position))
        return ELineResult::eFailed;
    ioPosition = position;

    Cmn_String path;
    if (!FindScriptFile(name.c_str(), path))
    {
        Trace("'%s' could not be found to be included in '%s' line %u.\n", name.c_str(),
              inScriptName.c_str(), inLineNumber);
        return ELineResult::eFailed;
    }
    Cmn_String text;
    if (!text.ReadFile(path, cMaxScriptSize))
    {
        Trace("'%s' could not be read to be included in '%s' line %u.\n", name.c_str(),
              inScriptName.c_str(), inLineNumber);
        return ELineResult::eFailed;
    }
    // Inserting before compiling is what ends a circle of includes: if A includes B and B includes
    // A, the second A is already in the set and adds no commands. The key is the name as written,
    // in lower case, not the path found.
    if (!ioIncluded.insert(Lowered(name.c_str())).second)
        return ELineResult::eOK;
    if (CompileScript(ioIncluded, name.c_str(), text))
        return ELineResult::eOK;
    Trace("'%s' was included by '%s' line %u.\n", name.c_str(), inScriptName.c_str(), inLineNumber);
    return ELineResult::eFailedIncluded;
}

// The first character alone decides the kind of a word, so a '#' or a quote inside a plain word,
// as in a#b, belongs to that word. On success the position is left at the line end or the end of
// the text.
bool SE_ScriptEngine::SplitWords(const char*& ioPosition, const char* inEnd, SE_LineWords& outWords)
{
    std::vector<std::string> words;
    const char*& position = ioPosition;
    for (;;)
    {
        position = SkipBlanks(position, inEnd);
        if (position == inEnd || IsLineEnd(*position))
            break;
        if (*position == '#' || (*position == '/' && position + 1 < inEnd && position[1] == '/'))
        {
            position = LineEnd(position, inEnd);
            break;
        }
        std::string word(1, *position++);
        if (word[0] == '"')
        {
            if (!TakeStringWord(position, inEnd, word))
                return false;
        }
        else if (word[0] == '\'')
        {
            // The search stops at the line end, so a quote on a later line can not close this
            // expression.
            const char* const close = static_cast<const char*>(
                std::memchr(position, '\'', LineEnd(position, inEnd) - position));
            // An expression without its closing quote is told as a fault of the line.
            if (!close)
                return false;
            // Blanks are dropped: 'a + 1' is stored, and given to CompileExpression, as 'a+1' with
            // both quotes.
            for (; position < close; ++position)
                if (!SE_IsBlank(*position))
                    word += *position;
            ++position;
            word += '\'';
            if (!EndsWord(position, inEnd) || !CompileExpression(word.c_str()))
                return false;
        }
        else
            while (!EndsWord(position, inEnd))
                word += *position++;
        words.push_back(std::move(word));
        if (position < inEnd && SE_IsBlank(*position))
            ++position;
    }
    PackWords(words, outWords);
    return true;
}

bool SE_ScriptEngine::DeclareFunction(const char* inFunctionName)
{
    if (mScriptFunctions.count(inFunctionName))
    {
        Trace("Function \"%s\" declared multiple times.\n", inFunctionName);
        return false;
    }
    // The count of commands so far is the index the next one gets: 5 when five are built.
    // CompileLine appends a command only after SE_CreateCommand has returned.
    mScriptFunctions[inFunctionName] = static_cast<uint32_t>(mCommands.size());
    return true;
}

// Runs one line without adding it to mCommands. A null line, one without words and a control
// command all give false, and nothing is run. Of a longer text only the first line is taken.
bool SE_ScriptEngine::ExecuteLineNow(const char* inLine)
{
    const std::string line(inLine ? inLine : "");
    const char* position = line.c_str();
    const char* const end = position + line.size();
    position = SkipBlanks(position, end);
    // Declared before the command built from it, so that it is destroyed after it.
    SE_LineWords words;
    if (!SplitWords(position, end, words) || words.mParameters.Size() == 0)
        return false;
    std::unique_ptr<SE_Command> command(SE_CreateCommand(words.mParameters));
    if (!command || command->AsControl())
        return false;
    // A waiting command is run again at once, so this call holds its thread until the command is
    // done.
    while (!command->Execute())
    {
    }
    return true;
}
