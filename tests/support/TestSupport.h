#pragma once
// Shared helpers of the test tables: byte vectors, hex dumps and streams over them.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"
#include "platform/Stream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// "56 52 4B" -> bytes; spaces are ignored.
Bytes HexBytes(const std::string& hex);
// Bytes -> "56 52 4B", the form failures print and new table rows are made from.
std::string ToHex(const Bytes& bytes);
// Runs writer on a fresh memory stream and answers what it wrote.
Bytes Written(const std::function<void(TStream&)>& writer);
// The Shift-JIS message of the exception f raises, or "(nothing raised)".
AnsiString MessageOf(const std::function<void()>& f);
// MessageOf as UTF-8, for tables that write their expected messages as literals.
std::string Utf8MessageOf(const std::function<void()>& f);
// The moment of a calendar date and time; a date outside the calendar fails the test.
TDateTime MomentOf(const TDateTimeParts& parts);
// A file's bytes, or "<missing>" when it cannot be read.
QByteArray FileContents(const QString& path);
// The folder of test data files shipped in the repository (tests/data).
QString TestDataPath(const QString& name);
// This process's own copy of a shared file (made on first use, in a temporary folder that
// lives as long as the process): a file the program locks while it reads it, such as the
// paper catalogue of the build, is opened there, so test programs running side by side
// never meet on its lock. Empty when the file cannot be copied.
QString ProcessCopyOf(const QString& path);

// Failures print texts as texts, not as arrays of 16-bit units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Collects the messages logged (qDebug, qWarning...) while it lives, in place of printing
// them; one at a time.
class TLogCapture {
public:
    TLogCapture();
    ~TLogCapture();
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    const QStringList& Messages() const { return m_messages; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

// Whether this run provides every service and tool a case may want (the README's test command
// starts CUPS, PostgreSQL and Xvfb and installs the tools, and says so in RM_TEST_NOTHING_MISSING).
bool RunProvidesEverything();

// Skips a case for want of a service or tool (a daemon, a program, a locale); in a run that
// provides everything, the want is a fault and the case fails instead.
#define SKIP_FOR_WANT_OF(reason)                                                                   \
    do {                                                                                           \
        if (RunProvidesEverything())                                                               \
            GTEST_FAIL() << "this run provides everything, yet: " << (reason);                     \
        GTEST_SKIP() << (reason);                                                                  \
    } while (false)
