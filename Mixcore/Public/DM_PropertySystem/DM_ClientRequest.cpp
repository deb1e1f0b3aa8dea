#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"

#include <cstring>

DM_ClientRequest::DM_ClientRequest(uint32_t inPropertyID, EClientRequestKind inKind, bool inOnline,
                                   uint32_t inBodySize)
    : mSize(sizeof(DM_Client2ServerMsg) + inBodySize)
{
    if (mSize > kInlineSize)
        mHeap.reset(new char[mSize]);
    const uint32_t header = (inPropertyID & kClientRequest_IDMask) |
                            (static_cast<uint32_t>(inKind) << 24) |
                            (inOnline ? kClientRequest_OnlineBit : 0);
    std::memcpy(mHeap ? mHeap.get() : mInline, &header, sizeof(header));
}

DM_ClientRequest DM_ClientRequest::Value(uint32_t inPropertyID, EClientRequestKind inKind,
                                         const void* inValue, uint32_t inSize, bool inOnline)
{
    DM_ClientRequest request(inPropertyID, inKind, inOnline, inSize);
    if (inSize != 0)
        std::memcpy(request.Body(), inValue, inSize);
    return request;
}

DM_ClientRequest DM_ClientRequest::Invert(uint32_t inPropertyID, bool inOnline)
{
    return DM_ClientRequest(inPropertyID, eClientRequestKind_Invert, inOnline, 0);
}

DM_ClientRequest DM_ClientRequest::StepEncoder(uint32_t inPropertyID, int32_t inSteps)
{
    return Value(inPropertyID, eClientRequestKind_StepEncoder, &inSteps, sizeof(inSteps));
}

DM_ClientRequest DM_ClientRequest::StripControl(EClientRequestKind inKind, uint32_t inControlID,
                                                const DM_StripControlRequest& inBody)
{
    return Value(inControlID, inKind, &inBody, sizeof(inBody));
}

DM_ClientRequest DM_ClientRequest::Text(uint32_t inPropertyID, uint8_t inClientMask,
                                        const char* inText)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(inText));
    DM_ClientRequest request(inPropertyID, eClientRequestKind_Text, false, length + 2);
    char* body = request.Body();
    body[0] = static_cast<char>(inClientMask);
    std::memcpy(body + 1, inText, length + 1);
    return request;
}
