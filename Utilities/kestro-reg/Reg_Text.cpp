/*
 * Turns registry sections into .reg text and back, with text in code page 1252 in memory and UTF-8
 * in the file. Reg_Format writes the key line and hands the values to FormatValue, which picks the
 * quoted, the dword or the hex form from a value's type and bytes. Reg_Parse cuts the text into
 * lines, and a Cursor moves along a value line, so that one small reader starts where the last one
 * stopped. Readers return false with the reason in outError, and Reg_Parse puts the line number
 * before it. Both directions must agree on escapes, byte order and wrapping, or exported text
 * would not import again.
 */
#include "Utilities/kestro-reg/Reg_Text.h"

#include "LSCmn/Cmn_CodePage.h"
#include "Platform/Plt_Registry.h"

#include <cstdio>

namespace
{
using Plt_Registry::EType;

constexpr size_t kHexLineWidth = 76; // hex data wraps after this column, as the form does

std::string ToFile(std::string_view inText)
{
    return Cmn_CodePage::ToUTF8(inText.data(), inText.size());
}

// Text of the file in code page 1252; false when it is not valid UTF-8 or holds a character that
// the code page has not (the conversion would store '?' in its place).
bool FromFile(std::string_view inText, std::string& outText, std::string& outError)
{
    outText = Cmn_CodePage::FromUTF8(inText.data(), inText.size());
    // The round trip is the test: whatever the conversion could not keep comes back different. A
    // real '?' in the file comes back as itself and passes.
    if (ToFile(outText) == inText)
        return true;
    outError = "text that is not UTF-8, or a character that code page 1252 has not";
    return false;
}

bool IsStringType(uint32_t inType)
{
    return inType == Plt_Registry::eType_String || inType == Plt_Registry::eType_ExpandString ||
           inType == Plt_Registry::eType_MultiString;
}

std::string_view TrimLeft(std::string_view inText)
{
    while (!inText.empty() && (inText.front() == ' ' || inText.front() == '\t'))
        inText.remove_prefix(1);
    return inText;
}

std::string_view TrimRight(std::string_view inText)
{
    while (!inText.empty() && (inText.back() == ' ' || inText.back() == '\t'))
        inText.remove_suffix(1);
    return inText;
}

// ---- writing

bool HasLineBreak(std::string_view inText)
{
    return inText.find_first_of("\r\n") != std::string_view::npos;
}

std::string Quoted(std::string_view inText)
{
    std::string out = "\"";
    // Escaping after the conversion works because the bytes of a multi-byte UTF-8 character are
    // 0x80 or above, so none can look like a backslash or a quote.
    for (char c : ToFile(inText))
    {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// A text value written as "text": one terminating zero, no other zero, no line break.
bool IsPlainText(uint32_t inType, const std::vector<uint8_t>& inData)
{
    // ReadData gives quoted text exactly one ending zero, so data that ends otherwise would come
    // back changed. It takes the hex form instead, as empty data does.
    if (inType != Plt_Registry::eType_String || inData.empty() || inData.back() != 0)
        return false;
    std::string_view text(reinterpret_cast<const char*>(inData.data()), inData.size() - 1);
    return text.find('\0') == text.npos && !HasLineBreak(text);
}

// Each code-page byte of a string-typed value is one UTF-16LE code unit in the file.
std::vector<uint8_t> ToUTF16(const std::vector<uint8_t>& inData)
{
    std::vector<uint8_t> out;
    out.reserve(inData.size() * 2);
    for (uint8_t b : inData)
    {
        // The low byte goes first: the euro sign, 0x80 in the code page, is U+20AC and becomes AC
        // 20.
        char32_t code = Cmn_CodePage::ToUnicode(static_cast<char>(b));
        out.push_back(static_cast<uint8_t>(code & 0xFF));
        out.push_back(static_cast<uint8_t>(code >> 8));
    }
    return out;
}

// ioLine comes in holding the name and the type, which count towards the width. With "a"=hex: (8
// characters) and 3 characters a byte, the first line passes 76 after 23 bytes (77); later lines
// start with 2 blanks and take 25.
void AppendHex(std::string& ioLine, std::string& ioText, const std::vector<uint8_t>& inBytes)
{
    char hex[4];
    for (size_t i = 0; i < inBytes.size(); ++i)
    {
        std::snprintf(hex, sizeof hex, "%02x", inBytes[i]);
        ioLine += hex;
        // The last byte gets no comma and no wrap, so a backslash is written only when more bytes
        // follow.
        if (i + 1 == inBytes.size())
            break;
        ioLine += ',';
        if (ioLine.size() > kHexLineWidth)
        {
            ioText += ioLine + "\\\n";
            ioLine = "  ";
        }
    }
    ioText += ioLine;
}

// The hex form at the end takes whatever the two short forms cannot hold, such as a dword that is
// not 4 bytes long, and keeps the type number in the parentheses.
void FormatValue(const Reg_Value& inValue, std::string& ioText)
{
    std::string line = inValue.mName.empty() ? "@=" : Quoted(inValue.mName) + "=";
    const std::vector<uint8_t>& data = inValue.mData;
    if (IsPlainText(inValue.mType, data))
    {
        ioText += line + Quoted({reinterpret_cast<const char*>(data.data()), data.size() - 1});
    }
    else if (inValue.mType == Plt_Registry::eType_DWord && data.size() == 4)
    {
        char number[16];
        // The bytes 01 02 00 00 give dword:00000201. The top byte is made unsigned before the
        // shift, because 0x80 or more moved up 24 bits does not fit a signed int.
        std::snprintf(number, sizeof number, "dword:%08x",
                      data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24);
        ioText += line + number;
    }
    else
    {
        if (inValue.mType == Plt_Registry::eType_Binary)
            line += "hex:";
        else
        {
            char type[24];
            std::snprintf(type, sizeof type, "hex(%x):", inValue.mType);
            line += type;
        }
        AppendHex(line, ioText, IsStringType(inValue.mType) ? ToUTF16(data) : data);
    }
    ioText += '\n';
}

// ---- reading

struct Cursor
{
    // A view only: the text must outlive the cursor. mPos stays within 0 to the text's size, which
    // substr in Take relies on.
    std::string_view mText;
    size_t mPos = 0;
    bool AtEnd() const { return mPos >= mText.size(); }
    // The zero at the end matches no blank, digit or quote, so loops that peek stop there without
    // a test of their own.
    char Peek() const { return AtEnd() ? '\0' : mText[mPos]; }
    bool Take(std::string_view inPrefix)
    {
        // The position moves only on a match, so a caller can try one prefix after another from
        // the same place.
        if (mText.substr(mPos, inPrefix.size()) != inPrefix)
            return false;
        mPos += inPrefix.size();
        return true;
    }
    void SkipBlanks()
    {
        while (Peek() == ' ' || Peek() == '\t')
            ++mPos;
    }
};

// A quoted text with the escapes \\ and \"; the result is code page 1252.
bool ReadQuoted(Cursor& ioCursor, std::string& outText, std::string& outError)
{
    if (!ioCursor.Take("\""))
        return outError = "a quoted text was expected", false;
    // Bytes are gathered as UTF-8 and converted at the closing quote, since a character of several
    // bytes cannot be converted one byte at a time.
    std::string utf8;
    while (!ioCursor.AtEnd())
    {
        char c = ioCursor.mText[ioCursor.mPos++];
        if (c == '"')
            return FromFile(utf8, outText, outError) ||
                   (outError = "a quoted text holds " + outError, false);
        if (c == '\\')
        {
            // A backslash as the last character peeks a zero and is refused as an unknown escape.
            c = ioCursor.Peek();
            if (c != '\\' && c != '"')
                return outError = "unknown escape in a quoted text", false;
            ++ioCursor.mPos;
        }
        utf8 += c;
    }
    return outError = "a quoted text has no end", false;
}

int HexDigit(char inChar)
{
    if (inChar >= '0' && inChar <= '9')
        return inChar - '0';
    if (inChar >= 'a' && inChar <= 'f')
        return inChar - 'a' + 10;
    if (inChar >= 'A' && inChar <= 'F')
        return inChar - 'A' + 10;
    return -1;
}

// One to inMaxDigits hexadecimal digits.
bool ReadHexNumber(Cursor& ioCursor, size_t inMaxDigits, uint64_t& outNumber)
{
    outNumber = 0;
    size_t digits = 0;
    // Digits beyond the limit are still read and counted. High digits may be shifted out then, but
    // the count makes the result false.
    for (int d; (d = HexDigit(ioCursor.Peek())) >= 0; ++ioCursor.mPos, ++digits)
        outNumber = outNumber << 4 | static_cast<uint64_t>(d);
    return digits > 0 && digits <= inMaxDigits;
}

// Comma-separated bytes, blanks allowed around them, possibly none.
bool ReadHexBytes(Cursor& ioCursor, std::vector<uint8_t>& outBytes)
{
    outBytes.clear();
    ioCursor.SkipBlanks();
    if (ioCursor.AtEnd())
        return true;
    while (true)
    {
        uint64_t byte;
        if (!ReadHexNumber(ioCursor, 2, byte))
            return false;
        outBytes.push_back(static_cast<uint8_t>(byte));
        ioCursor.SkipBlanks();
        if (ioCursor.AtEnd())
            return true;
        // After a comma another byte must follow, so "01," is refused while an empty list is
        // accepted above.
        if (!ioCursor.Take(","))
            return false;
        ioCursor.SkipBlanks();
    }
}

bool FromUTF16(std::vector<uint8_t>& ioData, std::string& outError)
{
    if (ioData.size() % 2 != 0)
        return outError = "text in hex needs an even number of bytes (UTF-16LE)", false;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < ioData.size(); i += 2)
    {
        const char32_t unit = static_cast<char32_t>(ioData[i] | ioData[i + 1] << 8);
        const char byte = Cmn_CodePage::FromUnicode(unit);
        // A unit without a code page byte does not survive the way back. Units are taken singly,
        // so half of a surrogate pair is refused too.
        if (Cmn_CodePage::ToUnicode(byte) != unit)
            return outError = "text in hex holds a character that code page 1252 has not", false;
        out.push_back(static_cast<uint8_t>(byte));
    }
    // The data is replaced only once all units are converted; on failure it still holds the UTF-16
    // bytes.
    ioData = std::move(out);
    return true;
}

bool ReadData(Cursor& ioCursor, Reg_Value& outValue, std::string& outError)
{
    // The first characters decide the kind. A deletion leaves type and data at their defaults.
    if (ioCursor.Take("-"))
        outValue.mDelete = true;
    else if (ioCursor.Peek() == '"')
    {
        std::string text;
        if (!ReadQuoted(ioCursor, text, outError))
            return false;
        outValue.mType = Plt_Registry::eType_String;
        outValue.mData.assign(text.begin(), text.end());
        outValue.mData.push_back(0);
    }
    else if (ioCursor.Take("dword:"))
    {
        uint64_t number;
        if (!ReadHexNumber(ioCursor, 8, number))
            return outError = "a dword needs 1 to 8 hexadecimal digits", false;
        outValue.mType = Plt_Registry::eType_DWord;
        // Low byte first, the reverse of FormatValue: dword:201 gives 01 02 00 00.
        for (int i = 0; i < 4; ++i)
            outValue.mData.push_back(static_cast<uint8_t>(number >> (8 * i)));
    }
    else if (ioCursor.Take("hex"))
    {
        uint64_t type = Plt_Registry::eType_Binary;
        // Without a parenthesis the type stays binary; once one is open, both the number and the
        // closing one are required.
        if (ioCursor.Take("(") && !(ReadHexNumber(ioCursor, 8, type) && ioCursor.Take(")")))
            return outError = "malformed hex(type)", false;
        if (!ioCursor.Take(":") || !ReadHexBytes(ioCursor, outValue.mData))
            return outError = "malformed hexadecimal bytes", false;
        outValue.mType = static_cast<uint32_t>(type);
        if (IsStringType(outValue.mType) && !FromUTF16(outValue.mData, outError))
            return false;
    }
    else
        return outError = "unknown kind of value", false;
    ioCursor.SkipBlanks();
    return ioCursor.AtEnd() || (outError = "unexpected text after the value", false);
}

bool ReadValueLine(std::string_view inLine, Reg_Value& outValue, std::string& outError)
{
    Cursor cursor{inLine};
    // "@" leaves the name empty, which is also what a quoted empty name gives.
    if (!cursor.Take("@") && !ReadQuoted(cursor, outValue.mName, outError))
        return false;
    cursor.SkipBlanks();
    if (!cursor.Take("="))
        return outError = "'=' expected after the name", false;
    cursor.SkipBlanks();
    return ReadData(cursor, outValue, outError);
}
} // namespace

bool Reg_Format(const Reg_Section& inSection, std::string& ioText, std::string& outError)
{
    if (HasLineBreak(inSection.mPath))
        return outError = "a key name holds a line break", false;
    // The key line is appended before the value names are checked, so after a failure ioText can
    // hold part of the section.
    ioText += (inSection.mDelete ? "[-" : "[") + ToFile(inSection.mPath) + "]\n";
    for (const Reg_Value& value : inSection.mValues)
    {
        if (HasLineBreak(value.mName))
            return outError = "a value name holds a line break", false;
        FormatValue(value, ioText);
    }
    ioText += '\n';
    return true;
}

bool Reg_Parse(std::string_view inText, std::vector<Reg_Section>& outSections,
               std::string& outError)
{
    outSections.clear();
    if (inText.substr(0, 3) == "\xEF\xBB\xBF")
        inText.remove_prefix(3);
    std::vector<std::string_view> lines;
    // The <= also takes the piece after the last line feed, even when empty: "a\n" gives "a" and
    // "". The loop ends because start then passes the size.
    for (size_t start = 0; start <= inText.size();)
    {
        size_t end = inText.find('\n', start);
        if (end == inText.npos)
            end = inText.size();
        std::string_view line = inText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }

    bool headerSeen = false;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const size_t number = i + 1;
        std::string_view line = TrimRight(TrimLeft(lines[i]));
        auto fail = [&](const std::string& inWhy)
        {
            return outError = "line " + std::to_string(number) + ": " + inWhy, false;
        };
        // Blank lines may come before the header, but a ';' line may not: it is compared with the
        // header and fails.
        if (line.empty() || (headerSeen && line.front() == ';'))
            continue;
        if (!headerSeen)
        {
            if (line != kRegHeader)
                return fail("the file does not start with \"" + std::string(kRegHeader) + "\"");
            headerSeen = true;
        }
        else if (line.front() == '[')
        {
            // At least one character must stand between the brackets, because path.front() below
            // needs it.
            if (line.back() != ']' || line.size() < 3)
                return fail("malformed key line");
            Reg_Section section;
            section.mLine = number;
            std::string_view path = line.substr(1, line.size() - 2);
            section.mDelete = path.front() == '-';
            if (section.mDelete)
                path.remove_prefix(1);
            if (!FromFile(path, section.mPath, outError))
                return fail("the key name holds " + outError);
            outSections.push_back(std::move(section));
        }
        else
        {
            // Hex data goes on over lines that end with a backslash (no other value ends so).
            std::string joined(line);
            // Joining moves i on, so the outer loop does not see these lines again, while number
            // still names the first one. "hex:01,\" and "  02" become "hex:01,02". A backslash on
            // the last line stays and fails as malformed.
            while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size())
            {
                joined.pop_back();
                joined += TrimRight(TrimLeft(lines[++i]));
            }
            Reg_Value value;
            value.mLine = number;
            if (!ReadValueLine(joined, value, outError))
                return fail(outError);
            // The section before decides: a value needs an open key, and a [-path] section takes
            // none.
            if (outSections.empty() || outSections.back().mDelete)
                return fail("a value outside a key");
            outSections.back().mValues.push_back(std::move(value));
        }
    }
    if (!headerSeen)
        return outError = "the file is empty", false;
    return true;
}
