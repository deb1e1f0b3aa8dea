// The bytes of the requests that the strip panes send, for comparing with what a recording
// writer received: a header (property ID, request kind), then the value.
#pragma once

#include "Mixcore/Public/Strips/DM_Strip.h"

#include <cstdint>
#include <vector>

namespace KtStrip
{
using Bytes = std::vector<uint8_t>;

inline void Append32(Bytes& ioBytes, int32_t inValue)
{
    const auto value = static_cast<uint32_t>(inValue);
    ioBytes.insert(ioBytes.end(), {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                   uint8_t(value >> 24)});
}

inline Bytes Header(const DM_PropertyBase& inProperty, uint8_t inKind = 1)
{
    const uint32_t id = inProperty.GetPropertyID();
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), inKind};
}

inline Bytes Command(const DM_PropertyBase& inCommander, int32_t inDomain, int32_t inCommand,
                     int32_t inFirst = 0, int32_t inSecond = 0, int32_t inThird = 0)
{
    Bytes bytes = Header(inCommander);
    for (int32_t value : {inDomain, inCommand, inFirst, inSecond, inThird})
        Append32(bytes, value);
    return bytes;
}

inline Bytes Selection(const DM_Strip& inStrip, bool inSelect, bool inAdd)
{
    Bytes bytes = Header(inStrip.mSelectionRequest);
    bytes.insert(bytes.end(), {uint8_t(inSelect), uint8_t(inAdd)});
    return bytes;
}

inline Bytes RawBool(const DM_PropertyBase& inProperty, bool inValue)
{
    Bytes bytes = Header(inProperty);
    bytes.push_back(inValue ? 1 : 0);
    return bytes;
}

// A switch request (kind 12) on a strip's on/off control.
inline Bytes Switch(const DM_PropertyBase& inControl, const DM_Strip& inStrip,
                    int32_t inControlType, bool inValue)
{
    Bytes bytes = Header(inControl, 12);
    const uint16_t strip = inStrip.GetStripType().mValue;
    bytes.insert(bytes.end(), {0, 0, uint8_t(strip), uint8_t(strip >> 8)});
    Append32(bytes, inControlType);
    Append32(bytes, inValue ? 1 : 0);
    return bytes;
}
// A strip-control request (kind 10 relative, 11 absolute) on a strip's continuous control, the
// change kept to the strip (no selection, links followed).
inline Bytes Level(const DM_PropertyBase& inControl, const DM_Strip& inStrip, int32_t inControlType,
                   int32_t inValue, uint8_t inKind = 10)
{
    Bytes bytes = Header(inControl, inKind);
    const uint16_t strip = inStrip.GetStripType().mValue;
    bytes.insert(bytes.end(), {0, 0, uint8_t(strip), uint8_t(strip >> 8)});
    Append32(bytes, inControlType);
    Append32(bytes, inValue);
    return bytes;
}

// A value request (kind 1) with the value's bytes as they lie in memory.
template <class T> Bytes Raw(const DM_PropertyBase& inProperty, const T& inValue)
{
    Bytes bytes = Header(inProperty);
    const auto* value = reinterpret_cast<const uint8_t*>(&inValue);
    bytes.insert(bytes.end(), value, value + sizeof(T));
    return bytes;
}
} // namespace KtStrip
