// Export marker of the common library. Corekit is built with hidden visibility: a class or
// function that other programs and libraries use is marked COREKIT_API.
#pragma once

#define COREKIT_API __attribute__((visibility("default")))
