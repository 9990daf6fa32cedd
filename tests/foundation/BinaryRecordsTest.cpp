/*
 * Pins the byte layout of stored words, longs, texts, text lists and headers, and how reading them
 * fails. Writers run through Written so their bytes can be compared, while readers get a
 * TMemoryStream built from hex or from a writer's output. Several tests also check the stream
 * position, because fields lie back to back and one byte too many or too few would shift what
 * follows. Broken input is told apart by exception type, and in places by message.
 */
#include "foundation/BinaryRecords.h"
#include "foundation/StartupConstants.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(BinaryRecords, WordsAndLongsAreLittleEndian)
{
    EXPECT_EQ(ToHex(Written([](TStream& s) { WriteWord(s, 0x1234); })), "34 12");
    EXPECT_EQ(ToHex(Written([](TStream& s) { WriteLong(s, -2); })), "FE FF FF FF");
    // Six bytes serve both reads: the word takes two, then the rewind lets the long take four. The
    // same FF bytes give 65535 as a word but -1 as a long, so only the long is signed.
    TMemoryStream in(HexBytes("FF FF FF FF FF FF"));
    EXPECT_EQ(ReadWord(in), 65535); // never -1
    in.SetPosition(0);
    EXPECT_EQ(ReadLong(in), -1);
}

struct TextCase {
    const char* storedHex;
    const char* expectedText;
    // The 4-byte count plus n, even where the text is cut at a NUL: 4 + 5 = 9 for a result of one
    // character.
    int64_t positionAfter;
    const char* why;
};

const TextCase kTexts[] = {
    {"00 00 00 00", "", 4, "the empty text is four zero bytes"},
    {"03 00 00 00 41 42 43", "ABC", 7, "plain text"},
    {"05 00 00 00 41 00 42 43 44", "A", 9, "a NUL ends the text, but all n bytes are consumed"},
    {"02 00 00 00 83 89", "\x83\x89", 6, "Shift-JIS bytes stay as stored"},
};

TEST(BinaryRecords, ReadStringTable)
{
    for (const auto& c : kTexts) {
        SCOPED_TRACE(c.why);
        TMemoryStream s(HexBytes(c.storedHex));
        EXPECT_EQ(ReadString(s), c.expectedText);
        EXPECT_EQ(s.GetPosition(), c.positionAfter);
    }
}

struct BadTextCase {
    const char* storedHex;
    // True when the count can be read but cannot be right, false when the stream ends inside the
    // count.
    bool brokenStructure; // else: stream read error
    const char* why;
};

const BadTextCase kBadTexts[] = {
    {"FF FF FF FF", true, "negative count"},
    {"FF FF FF 7F 41", true, "count far beyond the bytes left: refused before allocating"},
    {"0A 00 00 00 41 42 43 44", true, "count of 10 with only 4 bytes left"},
    {"02 00", false, "the count itself is cut short"},
};

TEST(BinaryRecords, ReadStringRefusesBrokenCounts)
{
    for (const auto& c : kBadTexts) {
        SCOPED_TRACE(c.why);
        TMemoryStream s(HexBytes(c.storedHex));
        if (c.brokenStructure) {
            try {
                ReadString(s);
                ADD_FAILURE() << "no exception";
            } catch (const EStreamError&) {
                ADD_FAILURE() << "stream error instead of a structure error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), Sjis("ファイル構造が異常です"));
            }
        } else {
            EXPECT_THROW(ReadString(s), EReadError);
        }
    }
}

TEST(BinaryRecords, StringRoundTrip)
{
    const AnsiString text = Sjis("用紙　ラベル");
    const Bytes bytes = Written([&](TStream& s) { WriteString(s, text); });
    // The size is in bytes, not characters, and no terminator is stored.
    EXPECT_EQ(bytes.size(), 4 + text.size());
    TMemoryStream in(bytes);
    EXPECT_EQ(ReadString(in), text);
}

TEST(BinaryRecords, StringLists)
{
    EXPECT_EQ(ToHex(Written([](TStream& s) { WriteStrings(s, {}); })), "00 00");
    const TStrings lines = {"one", "", Sjis("三")};
    TMemoryStream in(Written([&](TStream& s) { WriteStrings(s, lines); }));
    // The old entry shows that ReadStrings replaces the list instead of adding to it.
    TStrings read = {"stale"};
    ReadStrings(in, read);
    EXPECT_EQ(read, lines);
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(BinaryRecords, ListOfMoreThan65535LinesIsRefusedNotTruncated)
{
    // The count is a word, so 65536 would wrap to 0. The size of 0 below shows that the refusal
    // comes before anything is written.
    const TStrings lines(65536, "x");
    TMemoryStream s;
    EXPECT_THROW(WriteStrings(s, lines), EDataFileException);
    EXPECT_EQ(s.GetSize(), 0);
    const TStrings most(65535, "");
    TMemoryStream ok;
    WriteStrings(ok, most);
    ok.SetPosition(0);
    EXPECT_EQ(ReadWord(ok), 65535);
}

TEST(BinaryRecords, VersionWord)
{
    EXPECT_NO_THROW(CheckDataVersion(0));
    // Only 0 passes here. Even 400, the version in a file header, is refused as a record version.
    for (int v : {1, 400, 65535}) {
        try {
            CheckDataVersion(v);
            ADD_FAILURE() << v;
        } catch (const EDataFileException& e) {
            EXPECT_EQ(e.Message(), Sjis("データファイルが不正です"));
        }
    }
    // The word is checked before any field of the record is read.
    TMemoryStream s(HexBytes("01 00 05 00 00 00"));
    EXPECT_THROW(ReadRecordVersion(s), EDataFileException);
    // Just the version word is consumed; the four bytes after it stay unread.
    EXPECT_EQ(s.GetPosition(), 2);
}

TEST(BinaryRecords, DesignFileHeaderBytes)
{
    EXPECT_EQ(ToHex(Written([](TStream& s) { WriteFileHeader(s, DesignFileSignature); })),
              "56 52 4B 2D 44 54 90 01");
    // A foreign signature does not throw: it is handed back for the caller to compare. Only a file
    // too short for the header raises an error. The version bytes 90 01 are 0x0190 = 400.
    TMemoryStream in(HexBytes("56 52 4B 2D 50 50 90 01"));
    const TFileHeader h = ReadFileHeader(in, DesignFileSignature);
    EXPECT_EQ(h.Signature, "VRK-PP");
    EXPECT_NE(h.Signature, DesignFileSignature);
    EXPECT_EQ(h.Version, 400);
    TMemoryStream shortFile(HexBytes("56 52 4B"));
    EXPECT_THROW(ReadFileHeader(shortFile, DesignFileSignature), EReadError);
}

TEST(StartupConstants, AreSet)
{
    EXPECT_EQ(FormatVersion, 400);
    EXPECT_EQ(AppTitle, Sjis("VARNEK ペルマロ３"));
    // A header stores its signature with no length in front, so one of another length would move
    // the version word.
    for (const AnsiString* sig : {&DesignFileSignature, &PaperFileSignature, &ClipFormatSignature,
                                  &ClipDataSignature, &PrintInfoSignature, &LabelLibSignature})
        EXPECT_EQ(sig->size(), 6u);
    EXPECT_EQ(DesignFileExt, "PMD");
    EXPECT_EQ(PrintInfoFileExt, "PMI");
    EXPECT_EQ(PaperFileBaseName, "LABELP");
}

} // namespace
