// The requests are read by a text archive of the library's kind whose counts and text lengths are
// checked against the size of the archive before anything is allocated for them: the library's
// own reader sizes a string or a collection by the number it reads, so that a crafted count would
// ask for gigabytes. The format read and written is the library's plain text archive, unchanged.
#include "Mixcore/AutoTest/DM_AutoTestArchive.h"

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/variant.hpp>
#include <boost/serialization/vector.hpp>

#include <cstdio>
#include <istream>
#include <sstream>
#include <stdexcept>

// No element is serialized through a pointer: none is tracked, the variant no more than the
// others (the library would track it, for its own loading's sake, and number every element).
BOOST_CLASS_TRACKING(ValueHolder::Value, boost::serialization::track_never)

class DM_BoundedTextIArchive : public boost::archive::text_iarchive_impl<DM_BoundedTextIArchive>
{
    using Base = boost::archive::text_iarchive_impl<DM_BoundedTextIArchive>;
    friend class boost::archive::detail::interface_iarchive<DM_BoundedTextIArchive>;
    friend class boost::archive::basic_text_iarchive<DM_BoundedTextIArchive>;
    friend class boost::archive::load_access;

public:
    // No count or length may exceed inLimit, the size of the whole archive: each counted item
    // and each character takes at least one byte of it.
    DM_BoundedTextIArchive(std::istream& inStream, size_t inLimit)
        : Base(inStream, 0), mLimit(inLimit)
    {
        init();
    }

protected:
    template <class T> void load(T& outValue) { Base::load(outValue); }
    void load(boost::serialization::collection_size_type& outCount)
    {
        std::size_t count = 0;
        Base::load(count);
        outCount = boost::serialization::collection_size_type(Bounded(count, "count"));
    }
    void load(std::string& outText)
    {
        std::size_t size = 0;
        *this->This() >> size;
        Bounded(size, "text");
        // The one separating space, as the library's own reader skips it.
        is.get();
        outText.resize(size);
        if (size != 0)
            is.read(outText.data(), static_cast<std::streamsize>(size));
        if (!is)
            throw std::runtime_error("the archive ends inside a text");
    }

private:
    std::size_t Bounded(std::size_t inValue, const char* inWhat) const
    {
        if (inValue > mLimit)
            throw std::length_error(std::string("the archive holds a ") + inWhat +
                                    " larger than itself");
        return inValue;
    }
    size_t mLimit;
};

template class boost::archive::detail::archive_serializer_map<DM_BoundedTextIArchive>;
template class boost::archive::basic_text_iarchive<DM_BoundedTextIArchive>;
template class boost::archive::text_iarchive_impl<DM_BoundedTextIArchive>;

namespace
{
class TextForm : public boost::static_visitor<std::string>
{
public:
    std::string operator()(int64_t inValue) const { return std::to_string(inValue); }
    std::string operator()(uint64_t inValue) const { return std::to_string(inValue); }
    std::string operator()(double inValue) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", inValue);
        return text;
    }
    std::string operator()(const std::string& inValue) const { return inValue; }
    std::string operator()(bool inValue) const { return inValue ? "1" : "0"; }
    std::string operator()(const ValueHolder::VariableName& inValue) const { return inValue.mName; }
};
} // namespace

std::string ValueHolder::GetText() const
{
    if (mType == eType_Text)
    {
        const std::string* text = boost::get<std::string>(&mValue);
        if (!text)
            throw std::invalid_argument("a text element (type 4) holds no text");
        return *text;
    }
    return boost::apply_visitor(TextForm(), mValue);
}

DM_AutoTestSequence DM_ReadAutoTestArchive(const std::string& inText)
{
    if (inText.size() > cDM_MaxRequestSize)
        throw std::length_error("a request of " + std::to_string(inText.size()) +
                                " bytes is longer than the " + std::to_string(cDM_MaxRequestSize) +
                                " accepted");
    std::istringstream stream(inText);
    DM_BoundedTextIArchive archive(stream, inText.size());
    DM_AutoTestSequence sequence;
    archive >> sequence;
    // The library stops where its sequence ends: what follows would be a second request glued
    // to the first, or a damaged one.
    stream >> std::ws;
    if (!stream.eof())
        throw std::invalid_argument("the archive has bytes after its end");
    return sequence;
}

std::string DM_WriteAutoTestArchive(const DM_AutoTestSequence& inSequence)
{
    std::ostringstream stream;
    {
        boost::archive::text_oarchive archive(stream);
        archive << inSequence;
    }
    return stream.str();
}
