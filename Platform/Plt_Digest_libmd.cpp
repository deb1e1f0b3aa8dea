/*
 * Runs libmd's init, update and final steps over the whole input in one pass.
 */
#include "Platform/Plt_Digest.h"

#include <md5.h>

static_assert(MD5_DIGEST_LENGTH == 16);

void Plt_MD5(const void* inData, size_t inSize, uint8_t outDigest[16])
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, static_cast<const uint8_t*>(inData), inSize);
    MD5Final(outDigest, &context);
}
