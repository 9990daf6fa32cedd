/*
 * Checks the conversion between native file names, which are arbitrary bytes, and model paths,
 * which are Shift_JIS strings with escapes for whatever that encoding cannot hold. A name must
 * return byte for byte, and one with a Shift_JIS form must be stored as exactly that form. The
 * last test takes converted names through the file streams to real files and looks them up again
 * by their native bytes.
 */
#include "platform/ModelPath.h"

#include "platform/Exceptions.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies nothing, so the array must outlive the view. The length is passed along instead of being
// searched for through a terminator.
std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Names a user's system holds, as its bytes.
const QByteArray kNames[] = {
    "josé",
    "müller",
    "김철수",
    "案内〜2024.pmd",    // U+301C, as Linux input methods type the wave dash
    "案内～2024.pmd",    // U+FF5E, as Windows types it: another file
    "売上−2",            // U+2212
    "a—b‖c¢£¬",
    "🎉",
    "価格¥100",          // U+00A5 would become a separator through CP932
    "外\xEE\x80\x80字",   // U+E000, CP932's first user-defined character
    "bad\xFFname",       // a byte that is not UTF-8
    "\xC3(\xE3\x81",     // cut and broken sequences
    "MyLabel/名刺.PMD",
};

TEST(ModelPath, EveryNameComesBackByteForByte)
{
    for (const QByteArray& name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const AnsiString model = NativePathToModel(View(name));
        EXPECT_EQ(ModelPathToNative(model), name);
        // Only names that survive decoding and encoding have a true QString form. "bad\xFFname"
        // would come back with U+FFFD in place of its byte, so the Qt comparisons are left out for
        // it.
        if (QString::fromUtf8(name).toUtf8() == name) {
            EXPECT_EQ(ModelPathToQString(model), QString::fromUtf8(name));
            EXPECT_EQ(PathToModel(QString::fromUtf8(name)), model);
        }
    }
}

TEST(ModelPath, NamesWithAShiftJisFormAreStoredAsTheOlderProgramStoresThem)
{
    for (const char* name : {"MyLabel/名刺.PMD", "案内～2024.pmd", "ﾊﾞｯｸ.csv", "ABC"}) {
        SCOPED_TRACE(name);
        const AnsiString model = PathToModel(QString::fromUtf8(name));
        EXPECT_EQ(model, Utf8ToSjis(name));
        EXPECT_TRUE(IsPlainSjisPath(model));
    }
    // é has no Shift_JIS form, so this path holds an escape and is not plain.
    EXPECT_FALSE(IsPlainSjisPath(PathToModel(QStringLiteral("josé"))));
}

TEST(ModelPath, AnEscapeHoldsNoAsciiByteSoSeparatorsAndExtensionsStayWhereTheyWere)
{
    const AnsiString model = PathToModel(QStringLiteral("/home/josé/案内〜2024.pmd"));
    // The six bytes before the first escaped character and the four after the last stay as they
    // were, so code that cuts paths by byte position keeps working.
    EXPECT_EQ(model.substr(0, 6), "/home/");
    EXPECT_EQ(model.substr(model.size() - 4), ".pmd");
    size_t slashes = 0;
    for (char c : model)
        slashes += c == '/';
    // One slash each before home, josé and the file name; an escape holding the byte 2F would
    // raise the count.
    EXPECT_EQ(slashes, 3u);
    // Characters that have a Shift_JIS form keep their usual bytes even next to the escaped 〜.
    EXPECT_NE(model.find(Utf8ToSjis("案内")), AnsiString::npos);
}

TEST(ModelPath, UserDefinedCharactersOfOlderDesignsReadAsBefore)
{
    // One user-defined character (F040) and one with an ASCII trail byte: no escape.
    const AnsiString older = "\xF0\x40" "a\xF1\x9F.txt";
    EXPECT_EQ(ModelPathToQString(older), SjisToQString(older));
}

TEST(ModelPath, BytesThatAreNoShiftJisRaiseAJapaneseErrorOrShowAsReplacement)
{
    // 0x81 is a lead byte, and here the string ends before its trail byte.
    const AnsiString damaged = "abc\x81";
    try {
        ModelPathToNative(damaged);
        FAIL() << "a damaged name converted";
    } catch (const EConvertError& e) {
        EXPECT_NE(AnsiString(e.what()).find(Sjis("ファイル名が壊れています")), std::string::npos);
    }
    // The display form does not raise for the same bytes: the lone lead byte becomes one U+FFFD,
    // so a damaged name can still be shown.
    EXPECT_EQ(ModelPathToDisplay(damaged), QStringLiteral("abc\uFFFD"));
    EXPECT_EQ(ModelPathToDisplay(PathToModel(QStringLiteral("josé 〜"))), QStringLiteral("josé 〜"));
}

TEST(ModelPath, FilesNamedBeyondShiftJisAndBeyondUtf8OpenThroughTheStreams)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const QByteArray& name : {QByteArray("案内〜2024.pmd"), QByteArray("josé.csv"), QByteArray("bad\xFFname.pmd")}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray native = folder + "/" + name;
        const AnsiString model = NativePathToModel(View(native));
        {
            TSafeFileStream out(model);
            out.WriteBuffer("data", 4);
            out.Commit();
        }
        struct stat status {};
        ASSERT_EQ(::stat(native.constData(), &status), 0) << "the file has the name's own bytes";
        {
            // Opening for reading and writing must keep the old content. Writing four bytes at
            // position 4 then extends "data" to the eight bytes of "datamore".
            TFileStream again(model, TFileMode::fmOpenReadWrite);
            again.SetPosition(4);
            again.WriteBuffer("more", 4);
        }
        TFileStream in(model, TFileMode::fmOpenRead);
        char read[8] = {};
        in.ReadBuffer(read, 8);
        EXPECT_EQ(std::string(read, 8), "datamore");
        // Neither the safe save nor the second opening may have made a file under a differently
        // converted name.
        EXPECT_EQ(ListFolder(NativePathToModel(View(folder))).size(), 1u) << "no new file left beside it";
        // Empties the folder for the next name, whose count must again be 1.
        ASSERT_EQ(::unlink(native.constData()), 0);
    }
}

} // namespace
