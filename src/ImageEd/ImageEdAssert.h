#pragma once
// The image editor's guards against programming errors: a broken guard names the source
// and the line, so it is never taken for a message to the user.

#include "platform/Exceptions.h"

RM_DECLARE_EXCEPTION(EAssertionFailed, Exception);

[[noreturn]] void AssertionFailed(const char* file, int line);
// A size that does not match is the caller's mistake: "Programming Error".
[[noreturn]] void RaiseProgrammingError();

#define IMAGEED_ASSERT(condition) ((condition) ? void(0) : AssertionFailed(__FILE__, __LINE__))
