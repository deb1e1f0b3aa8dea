// Registered window messages: a name that programs agree on stands for a message number, the same
// in every program of the namespace. The names live in one table file of the runtime folder, in the
// order they were first registered; a name's number is 0xC100 plus its place in the table, so it
// stays the same while a program that registered a name runs: the last of them to end removes the
// table. Names are compared without case.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string_view>

inline constexpr uint32_t kPlt_FirstRegisteredMessage = 0xC100;
inline constexpr uint32_t kPlt_LastRegisteredMessage = 0xFFFF;

// The number of the name, registering it when it is new; 0 (errno set) for an empty name, a full
// table, or a table file that cannot be read or written.
COREKIT_API uint32_t Plt_RegisterWindowMessage(std::string_view inName);
