#pragma once
// Names a user's system holds that trip a program keeping them in Shift-JIS: names Shift-JIS
// cannot spell as they are (letters beyond it, characters whose CP932 form reads back as another
// character, 〜 U+301C and − U+2212, an emoji, a byte that is not UTF-8), and names it spells with
// a trail byte that is an ASCII character (表 0x95 0x5C holds no backslash, ポ 0x83 0x7C no "|").
// The tests use each as a folder's and a file's name, made and checked by the system's own
// calls, byte for byte.

#include "platform/ModelPath.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct TSystemName {
    QByteArray Bytes;
    // Qt names files in UTF-8: a name that is not is reached only by the system's own calls.
    bool QtReaches() const { return QString::fromUtf8(Bytes).toUtf8() == Bytes; }
    QString Text() const { return QFile::decodeName(Bytes); }
};

// The names Shift-JIS cannot spell: each is kept in the model as an escape.
inline const std::vector<TSystemName>& BeyondShiftJisNames()
{
    static const std::vector<TSystemName> names = {
        {"jos\xC3\xA9"},                                  // josé
        {"m\xC3\xBCller"},                                // müller
        {"\xEA\xB9\x80\xEC\xB2\xA0\xEC\x88\x98"},         // 김철수
        {"\xE6\xA1\x88\xE5\x86\x85\xE3\x80\x9C" "2024"},  // 案内〜2024, U+301C
        {"\xE5\xA3\xB2\xE4\xB8\x8A\xE2\x88\x92" "2"},     // 売上−2, U+2212
        {"\xF0\x9F\x8E\x89"},                             // 🎉
        {"bad\xFFname"},
    };
    return names;
}

// Plain Shift-JIS names whose characters end in a trail byte that is an ASCII character: a
// byte-wise walk finds a separator, a bar, a bracket or a letter to fold inside them.
inline const std::vector<TSystemName>& TrailByteNames()
{
    static const std::vector<TSystemName> names = {
        {"\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88"}, // ソフト, 0x83 0x5C, a backslash
        {"\xE8\xA1\xA8\xE7\xB4\x99"},             // 表紙, 0x95 0x5C
        {"\xE8\x83\xBD\xE5\x8A\x9B"},             // 能力, 0x94 0x5C
        {"\xE5\x8D\x81\xE5\xAD\x97"},             // 十字, 0x8F 0x5C
        {"\xE7\x94\xB3\xE8\xBE\xBC"},             // 申込, 0x90 0x5C
        {"\xE3\x83\x9D"},                         // ポ, 0x83 0x7C, a bar
        {"\xE3\x82\xA1"},                         // ァ, 0x83 0x40, an at sign
        {"\xE3\x83\xBC"},                         // ー, 0x81 0x5B, a bracket
        {"\xE3\x82\xA2"},                         // ア, 0x83 0x41, a capital A
    };
    return names;
}

// Every name above.
inline const std::vector<TSystemName>& SystemNames()
{
    static const std::vector<TSystemName> names = [] {
        std::vector<TSystemName> all = BeyondShiftJisNames();
        all.insert(all.end(), TrailByteNames().begin(), TrailByteNames().end());
        return all;
    }();
    return names;
}

// The names Qt's file classes and dialogs can name: all but those that are not UTF-8.
inline std::vector<TSystemName> QtReachableNames(const std::vector<TSystemName>& from = SystemNames())
{
    std::vector<TSystemName> names;
    for (const TSystemName& name : from)
        if (name.QtReaches())
            names.push_back(name);
    return names;
}

inline std::string_view ViewOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The model's path of the system's bytes.
inline AnsiString ModelPathOf(const QByteArray& native)
{
    return NativePathToModel(ViewOf(native));
}

inline bool MakeNativeFolder(const QByteArray& path)
{
    return ::mkdir(path.constData(), 0700) == 0;
}

inline bool WriteNativeFile(const QByteArray& path, std::string_view bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && written;
}

inline QByteArray ReadNativeFile(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

inline bool NativeFileExists(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}
