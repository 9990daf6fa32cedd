#pragma once
// The libraries a test executable tests. rm_testsupport cannot link every library, so each
// test executable defines this function in one small source of its own (tests/<name>/
// LibrariesUnderTest.cpp) that calls the install functions of its top libraries; the shared
// test main runs it once from a GoogleTest global environment before any test. A test never
// registers a library's kinds itself.
void InstallLibrariesUnderTest();
