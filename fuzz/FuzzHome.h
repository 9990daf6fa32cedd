#pragma once
// Points the user's configuration and data folders (where the settings tree and the desktop's
// recent documents live) at an empty folder of the fuzzing process's own while the object
// lives; the previous values come back afterwards, so the replay test leaves its process as
// it found it.

#include "FuzzTarget.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

class TFuzzHome {
public:
    TFuzzHome();
    ~TFuzzHome();
    TFuzzHome(const TFuzzHome&) = delete;
    TFuzzHome& operator=(const TFuzzHome&) = delete;

    // The folder; emptied when the object is made.
    QString Path() const;
    // Writes the bytes into the file at path below the folder, making its folders.
    QString WriteFile(const QString& path, const uint8_t* data, size_t size) const;

private:
    struct TSaved {
        const char* Name;
        bool WasSet;
        QByteArray Value;
    };
    TSaved m_config;
    TSaved m_data;
};

// The file's bytes as an input; none when it cannot be read.
TFuzzInput FileBytes(const QString& path);
