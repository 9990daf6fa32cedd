#pragma once
// The binary record primitives every file of the program is built from: little-endian
// words and longs, counted Shift-JIS texts, text lists, record version words and the
// 8-byte file header.

#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <cstdint>

// An invalid record ("データファイルが不正です" unless told otherwise).
class EDataFileException : public Exception {
public:
    EDataFileException();
    explicit EDataFileException(AnsiString message) : Exception(std::move(message)) {}
};

// "データファイルが不正です"
const AnsiString& InvalidDataFileMessage();
// "ファイル構造が異常です": a structure that cannot be right (a count beyond the data).
const AnsiString& BrokenFileStructureMessage();
// What the user is told when a record cannot be read: the failure's own text where it has one
// for the user, the invalid-file text with an internal text on a line after it, and the plain
// invalid-file text for data that end too early or anything unforeseen.
AnsiString ReadFailureText(const std::exception& error);

void WriteWord(TStream& stream, uint16_t value);
int32_t ReadWord(TStream& stream);
void WriteLong(TStream& stream, int32_t value);
int32_t ReadLong(TStream& stream);

void WriteString(TStream& stream, const AnsiString& text);
// A negative count, or one larger than the bytes left in the stream, raises Exception
// "ファイル構造が異常です" before anything is allocated.
AnsiString ReadString(TStream& stream);

// Raises EDataFileException for lists of more than 65535 lines rather than writing a
// count that no longer matches.
void WriteStrings(TStream& stream, const TStrings& lines);
void ReadStrings(TStream& stream, TStrings& lines);

void CheckDataVersion(int32_t version);
// Reads a record's version word and checks it.
void ReadRecordVersion(TStream& stream);

void WriteFileHeader(TStream& stream, const AnsiString& signature);
struct TFileHeader {
    AnsiString Signature;
    int32_t Version = 0;
};
// Reads as many bytes as the expected signature has, then the version word.
TFileHeader ReadFileHeader(TStream& stream, const AnsiString& expectedSignature);
