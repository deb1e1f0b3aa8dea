// The elements of the automatic-test program's requests and of their replies, and their text
// archives (the serialization library's plain text archive of a sequence of ValueHolder). The
// requests come from another process: their reader refuses, with an exception, an archive that
// is longer than cMaxRequestSize, malformed or truncated, and never lets a count or a length in
// it make an allocation larger than the archive itself.
#pragma once

#include <boost/variant.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct ValueHolder
{
    // How an element is used; other codes are passed on as the value's text form.
    enum EType : int32_t
    {
        eType_Integer = 0, // the result code of a reply
        eType_Text = 4,
        eType_VariableName = 5,
    };
    struct VariableName
    {
        std::string mName;
        template <class Archive> void serialize(Archive& ioArchive, unsigned int)
        {
            ioArchive& mName;
        }
    };
    using Value = boost::variant<int64_t, uint64_t, double, std::string, bool, VariableName>;

    template <class Archive> void serialize(Archive& ioArchive, unsigned int)
    {
        ioArchive& mType;
        ioArchive& mValue;
    }
    // The word of a script line: a type-4 element's text (which must be the text alternative,
    // else std::invalid_argument), else the value's text form: integers in decimal, a double with
    // 17 significant figures, a boolean as 1 or 0, a variable as its name.
    std::string GetText() const;

    int32_t mType = eType_Integer;
    Value mValue;
};

using DM_AutoTestSequence = std::vector<ValueHolder>;

// Requests longer than this are refused unread.
inline constexpr size_t cDM_MaxRequestSize = 65536;

// Throws a std::exception (the library's, or one of this reader's) on a refused archive.
DM_AutoTestSequence DM_ReadAutoTestArchive(const std::string& inText);
std::string DM_WriteAutoTestArchive(const DM_AutoTestSequence& inSequence);
