#include "ImageEd/ImageEdAssert.h"

#include <cstring>
#include <string>

void AssertionFailed(const char* file, int line)
{
    // The path from src/ on, as the build machine's folders mean nothing to a reader.
    const char* shown = std::strstr(file, "src/");
    throw EAssertionFailed("Assertion failure (" + std::string(shown ? shown : file) + ", line " +
                           std::to_string(line) + ")");
}

void RaiseProgrammingError()
{
    throw Exception("Programming Error");
}
