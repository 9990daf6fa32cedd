#pragma once
// A full disk without root or a mount: work runs in a child process whose files cannot grow
// beyond a number of bytes. SIGXFSZ is ignored there, so a write past the limit fails with
// EFBIG as a write into a full disk fails with ENOSPC.

#include <cstdint>
#include <functional>
#include <string>

// Runs work in the child and answers the text it returned, or a text that says how the
// child ended when it did not return.
std::string RunWithFileSizeLimit(int64_t limit, const std::function<std::string()>& work);
