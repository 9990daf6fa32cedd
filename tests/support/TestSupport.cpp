/*
 * Turns hex text into bytes and back, runs callbacks to collect what they write or raise, and
 * locates, reads and copies test files. Two things outlive a call: the table of files already
 * copied, and the pointer through which Qt's message hook, a plain function, reaches the live
 * TLogCapture.
 */
#include "support/TestSupport.h"

#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

Bytes HexBytes(const std::string& hex)
{
    Bytes out;
    // Digits are gathered first and paired afterwards, so white space may fall even inside a pair:
    // "5 652" gives 56 52.
    std::string digits;
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            throw std::invalid_argument("bad hex text");
    }
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd hex text");
    for (size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(const Bytes& bytes)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i)
            out += ' ';
        out += buf;
    }
    return out;
}

Bytes Written(const std::function<void(TStream&)>& writer)
{
    TMemoryStream stream;
    writer(stream);
    return stream.Bytes();
}

TDateTime MomentOf(const TDateTimeParts& parts)
{
    TDateTime moment = 0;
    // EXPECT_TRUE marks the test as failed but lets it run on, so the caller still gets a value.
    EXPECT_TRUE(EncodeDateTime(parts, moment)) << parts.Year << "/" << parts.Month << "/" << parts.Day;
    return moment;
}

QString TestDataPath(const QString& name)
{
    const QString root = qEnvironmentVariable("RM_TEST_DATA", QStringLiteral(RM_TEST_DATA_DIR));
    return root + QLatin1Char('/') + name;
}

QByteArray FileContents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString ProcessCopyOf(const QString& path)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> copies;
    const auto known = copies.constFind(path);
    if (known != copies.cend())
        return *known;
    // One sub-folder per file keeps the file's own name, which its readers may expect.
    const QString sub = folder.filePath(QString::number(copies.size()));
    const QString copy = sub + QLatin1Char('/') + QFileInfo(path).fileName();
    // A failure is not entered in the table, so the next call for this path tries again under the
    // same folder number.
    if (!folder.isValid() || !QDir().mkpath(sub) || !QFile::copy(path, copy))
        return {};
    // QFile::copy carries the source's permissions over; this makes the copy of a read-only file
    // writable.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copies.insert(path, copy);
    return copy;
}

AnsiString MessageOf(const std::function<void()>& f)
{
    // Only Exception and its descendants are caught; anything else passes on to the caller.
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

std::string Utf8MessageOf(const std::function<void()>& f)
{
    return SjisToUtf8(MessageOf(f));
}

namespace {

TLogCapture* CurrentCapture = nullptr;

} // namespace

TLogCapture::TLogCapture()
{
    // Set before the hook goes in, so the first message finds its collector; the destructor undoes
    // both in reverse.
    CurrentCapture = this;
    m_previous = qInstallMessageHandler(&TLogCapture::Handle);
}

TLogCapture::~TLogCapture()
{
    qInstallMessageHandler(m_previous);
    CurrentCapture = nullptr;
}

void TLogCapture::Handle(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (CurrentCapture)
        CurrentCapture->m_messages << message;
}

bool RunProvidesEverything()
{
    return qEnvironmentVariable("RM_TEST_NOTHING_MISSING") == QLatin1String("1");
}
