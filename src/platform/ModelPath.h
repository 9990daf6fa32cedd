#pragma once
// File-system names in the model. The model and its records keep a path as Shift-JIS text, but
// the system's names are any Unicode and even bytes that are not UTF-8. Every conversion between
// the two happens here, and it never fails: a character without an exact CP932 round trip
// (josé's é, 김, 〜 U+301C, − U+2212, ¥, an emoji), a byte that is not UTF-8 and a character of
// CP932's user-defined area itself are each kept as an escape of two user-defined characters,
// so the name comes back byte for byte. The older program reads such a name as two 外字; it has
// no file of that name anyway.
//
// Escape layout: a value v (a code point, or 0x110000 + byte - 0x80 for a byte that is not
// UTF-8) is written as the cells v / 1250 and v % 1250; cell c is the double-byte character
// lead 0xF0 + c / 125, trail 0x80 + c % 125. Trail bytes of 0x80 and above are never ASCII, so
// no separator, dot or letter appears inside an escape.

#include "platform/AnsiString.h"

#include <QByteArray>
#include <QString>
#include <string_view>

// The system's bytes of a name (argv, the environment, a directory entry) as a model path.
AnsiString NativePathToModel(std::string_view native);
AnsiString NativePathToModel(const QByteArray& native);
// A name Qt gave (dialogs, drops, QDir listings) as a model path.
AnsiString PathToModel(const QString& path);

// The system's bytes of a model path, exactly as they came. Raises EConvertError (with a
// Japanese text) only for bytes that are no Shift-JIS at all, such as a damaged record.
QByteArray ModelPathToNative(const AnsiString& path);
// The model path for Qt's file classes and for showing. Qt names files in UTF-8: a byte that
// is not UTF-8 shows as U+FFFD here, and only ModelPathToNative still reaches that file.
QString ModelPathToQString(const AnsiString& path);
// ModelPathToQString for names read from files, which may hold bytes that are no Shift-JIS:
// those show as U+FFFD instead of raising.
QString ModelPathToDisplay(const AnsiString& path);

// True when the model path needs no escape: it reads the same in the older program.
bool IsPlainSjisPath(const AnsiString& path);
