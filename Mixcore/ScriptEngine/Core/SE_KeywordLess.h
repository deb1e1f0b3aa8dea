// Keyword order without regard to case: ASCII upper-case letters count as their lower-case forms,
// then the byte values decide.
#pragma once

struct SE_KeywordLess
{
    bool operator()(const char* inLeft, const char* inRight) const;
};
