#pragma once
// The scanner library's "test" backend as the only scanner of the test: a configuration
// folder of its own (SANE_CONFIG_DIR without a trailing ":", so that no other backend loads
// and nothing probes the network or USB) whose dll.conf names "test" only, with the backend's
// own settings in test.conf. The library keeps the folder's path for the process, so every
// case rewrites the files of one folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace sane_test {

inline const QTemporaryDir& ConfigFolder()
{
    static const QTemporaryDir folder;
    static const bool pointed = qputenv("SANE_CONFIG_DIR", folder.path().toLocal8Bit());
    (void)pointed;
    return folder;
}

inline void Write(const char* name, const QByteArray& text)
{
    QFile file(QDir(ConfigFolder().path()).filePath(QString::fromLatin1(name)));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

// test.conf with the backend's stock settings: grey, 8 bits, 50 dpi, 80 x 100 mm, "Solid
// black", reads answering readStatus.
inline QByteArray TestConfig(int devices = 2, const char* readStatus = "Default")
{
    return QByteArray("number_of_devices ") + QByteArray::number(devices) +
           "\nmode Gray\ndepth 8\nhand-scanner false\nthree-pass false\nthree-pass-order RGB\n"
           "resolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\nresolution 50.0\n"
           "test-picture \"Solid black\"\ninvert-endianess false\nread-limit false\n"
           "read-limit-size 1\nread-delay false\nread-delay-duration 1000\n"
           "read-status-code \"" + QByteArray(readStatus) + "\"\nfuzzy-parameters false\nppl-loss 0\n"
           "non-blocking false\nselect-fd false\nenable-test-options false\n"
           "geometry_min 0.0\ngeometry_max 200.0\ngeometry_quant 1.0\n"
           "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n";
}

// dll.conf with the test backend (or none), and the stock test.conf.
inline void UseTestBackend(bool withScanner = true, int devices = 2, const char* readStatus = "Default")
{
    Write("dll.conf", withScanner ? QByteArray("test\n") : QByteArray());
    Write("test.conf", TestConfig(devices, readStatus));
}

// The backend's reader thread takes asynchronous cancels; one that lands while the thread is
// inside the allocator leaves it locked when the thread ends, and the scan that cancelled it
// waits for good. Every scan ends in that cancel, so cases that scan run in a child process,
// and a child caught so is tried again.
inline void RunApart(const std::function<void()>& body)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            body();
            std::fflush(nullptr);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        for (int tenths = 0; tenths < 100; ++tenths) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed in its process";
                return;
            }
            ::usleep(100000);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ADD_FAILURE() << "every try hung in the scanner library";
}

} // namespace sane_test
