/*
 * Exercises the small helpers of the foundation layer: line and key reading, CSV quoting, file
 * copying, fixed date and time formats, browser launching, font names, event silencing and
 * reference-counted components. Most tests compare results with literal values, and text outside
 * ASCII is converted to Shift_JIS first. Some tests change state that the whole process shares,
 * such as the message service, the URL handlers and the format settings; the browser test puts its
 * hooks back before it ends. The two QObject classes are declared in this source file, so the moc
 * output is included at the end.
 */
#include "foundation/ComponentUnknown.h"
#include "foundation/CsvUtils.h"
#include "foundation/EventSilencing.h"
#include "foundation/FileUtils.h"
#include "foundation/FormatSettings.h"
#include "foundation/SystemUtils.h"
#include "foundation/TextLines.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

TEST(TextLines, ReadEntriesSkippingCommentsAndEmptyLines)
{
    // CRLF, a lone LF and a lone CR each end a line here, and the last line ends with the text
    // itself.
    const std::string text = ";comment\r\n\r\nName = Foo\nBad\rLast=\t x \t";
    TMemoryStream s(std::vector<uint8_t>(text.begin(), text.end()));
    TTextLines lines(s);
    AnsiString line, key, value;
    ASSERT_TRUE(lines.ReadEntry(line, key, value));
    EXPECT_EQ(line, "Name = Foo");
    EXPECT_EQ(key, "Name");
    EXPECT_EQ(value, "Foo");
    ASSERT_TRUE(lines.ReadEntry(line, key, value)) << "a line without = still counts";
    EXPECT_EQ(line, "Bad");
    // Without "=" the outputs are emptied, so the Name and Foo of the entry before do not linger.
    EXPECT_EQ(key, "");
    EXPECT_EQ(value, "");
    // Comments are skipped only when read from the stream; a pushed-back line bypasses that filter
    // and comes before the next stream line.
    lines.PushBack(";pushed");
    ASSERT_TRUE(lines.ReadEntry(line, key, value)) << "a pushed-back comment comes back as it is";
    EXPECT_EQ(line, ";pushed");
    ASSERT_TRUE(lines.ReadEntry(line, key, value));
    EXPECT_EQ(key, "Last");
    EXPECT_EQ(value, "x") << "tabs are control characters and trimmed";
    // An empty pushed-back line must still count as waiting, so the reader cannot use an empty
    // string to mean that nothing was pushed back.
    lines.PushBack("");
    ASSERT_TRUE(lines.ReadEntry(line, key, value)) << "even an empty pushed-back line";
    EXPECT_EQ(line, "");
    EXPECT_FALSE(lines.ReadEntry(line, key, value));
}

TEST(TextLines, SplitKeyValue)
{
    AnsiString key, value;
    const AnsiString longValue = "  " + std::string(12000, 'v') + "  ";
    EXPECT_TRUE(TTextLines::SplitKeyValue("k=" + longValue, key, value));
    // The value has 2 + 12000 + 2 characters. Its first 10000 are two blanks and 9998 letters, and
    // trimming drops the blanks. The "k=" does not count towards the limit.
    EXPECT_EQ(value, std::string(9998, 'v')) << "cut to 10000 before trimming";
    // The first "=" separates, later ones belong to the value.
    EXPECT_TRUE(TTextLines::SplitKeyValue("a=b=c", key, value));
    EXPECT_EQ(key, "a");
    EXPECT_EQ(value, "b=c");
    // Preset so that the check below proves the key is cleared on failure and not just left alone.
    key = "x";
    EXPECT_FALSE(TTextLines::SplitKeyValue("none", key, value));
    EXPECT_EQ(key, "");
    // A cut never leaves half a double-byte character behind.
    const AnsiString kana = "k=" + std::string(9999, 'v') + "\x82\xA0";
    EXPECT_TRUE(TTextLines::SplitKeyValue(kana, key, value));
    EXPECT_EQ(value.size(), 9999u);
}

TEST(TextLines, SmallHelpers)
{
    // The lines are "a", "b", an empty one and "c". The final CR ends "c" and does not start a
    // fifth line.
    EXPECT_EQ(SplitTextLines("a\r\nb\n\nc\r").size(), 4u);
    EXPECT_TRUE(AreAllLinesEmpty({}));
    EXPECT_TRUE(AreAllLinesEmpty({"", ""}));
    EXPECT_FALSE(AreAllLinesEmpty({"", " "}));
    EXPECT_EQ(RemoveTrailingCRLF("ab\r\n"), "ab");
    EXPECT_EQ(RemoveTrailingCRLF("ab\r\n\r\n"), "ab\r\n") << "only one pair";
    // Only the full CR LF pair is removed; a lone LF stays.
    EXPECT_EQ(RemoveTrailingCRLF("\n"), "\n");
    EXPECT_EQ(RemoveTrailingCRLF("ab\n"), "ab\n");
}

TEST(Csv, QuoteAndUnquote)
{
    struct Row {
        AnsiString plain, quoted;
        const char* why;
    };
    // An empty field is written without quotes and must be read back that way, although other text
    // without an opening quote is rejected, as "ab" is below.
    const Row rows[] = {
        {"", "", "empty stays empty"},
        {"ab", "\"ab\"", ""},
        {"a\"b", "\"a\"\"b\"", "quotes doubled"},
        {Sjis("表\""), Sjis("\"表\"\"\""), "a kanji with trail 0x5C"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(QuoteCsvField(r.plain), r.quoted);
        EXPECT_EQ(UnquoteCsvField(r.quoted), r.plain);
    }
    EXPECT_EQ(UnquoteCsvField("\"a\"\"b\"c"), "a\"b") << "the rest after the closing quote is ignored";
    EXPECT_EQ(UnquoteCsvField("\"abc"), "abc") << "the end of the text ends the field";
    try {
        UnquoteCsvField("ab");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "not quoted");
    }
}

// Gives each test its own temporary folder. Path returns the Shift_JIS form that the copy function
// takes, while Write and Read go through Qt directly and so check the copy independently.
class FileCopy : public ::testing::Test {
protected:
    AnsiString Path(const char* name) { return QStringToSjis(m_dir.filePath(name)); }
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile is closed when it goes out of scope, so the bytes are on file before a test
        // starts copying.
        f.write(bytes);
    }
    QByteArray Read(const char* name)
    {
        QFile f(m_dir.filePath(name));
        // The marker keeps a file that cannot be opened apart from an empty one, which matters for
        // the copy of size 0.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir m_dir;
};

TEST_F(FileCopy, CopiesEveryBlockSize)
{
    // The sizes lie just below, at and just above 8192, and 20000 is two such blocks plus 3616
    // bytes, so both full and partial last reads are covered. The larger contents run through all
    // 256 byte values, so a copy in text mode would show.
    for (int size : {0, 1, 8191, 8192, 8193, 20000}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7);
        Write("src", bytes);
        CopyFileBuffered(Path("src"), Path("dst"), false);
        EXPECT_EQ(Read("dst"), bytes);
    }
}

TEST_F(FileCopy, KeepDate)
{
    Write("src", "abc");
    QFile src(m_dir.filePath("src"));
    // Qt sets file times only through an open file, so the source is opened for writing although
    // its contents stay as they are.
    ASSERT_TRUE(src.open(QIODevice::ReadWrite));
    // A date far in the past cannot be confused with the time of the copy, which the "fresh" case
    // relies on.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    ASSERT_TRUE(src.setFileTime(old, QFileDevice::FileModificationTime));
    src.close();
    CopyFileBuffered(Path("src"), Path("kept"), true);
    EXPECT_EQ(QFileInfo(m_dir.filePath("kept")).lastModified(), old);
    CopyFileBuffered(Path("src"), Path("fresh"), false);
    EXPECT_NE(QFileInfo(m_dir.filePath("fresh")).lastModified(), old);
}

TEST_F(FileCopy, RefusesToCopyAFileOntoItself)
{
    Write("src", "precious");
    ASSERT_TRUE(QFile::link(m_dir.filePath("src"), m_dir.filePath("alias")));
    // The same file is named by an equal path, through a link and with a "./" in the path, so
    // comparing path strings is not enough. Creating the destination would truncate the source, so
    // the refusal has to come before that, and the contents are checked after each attempt.
    for (const AnsiString& dst : {Path("src"), Path("alias"), Path("./src")}) {
        SCOPED_TRACE(dst);
        try {
            CopyFileBuffered(Path("src"), dst, false);
            FAIL();
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), dst + Sjis("が作成できません"));
        }
        EXPECT_EQ(Read("src"), "precious");
    }
}

TEST_F(FileCopy, Failures)
{
    try {
        CopyFileBuffered(Path("missing"), Path("dst"), false);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), Path("missing") + Sjis("がオープンできません\rファイルがありません"));
    }
    Write("src", "abc");
    // The parent folder does not exist, so the destination cannot be created; the copy does not
    // make missing folders.
    const AnsiString bad = Path("no-such-folder/dst");
    try {
        CopyFileBuffered(Path("src"), bad, false);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), bad + Sjis("が作成できません"));
    }
    // An existing destination is no error and is replaced.
    Write("dst", "old");
    CopyFileBuffered(Path("src"), Path("dst"), false);
    EXPECT_EQ(Read("dst"), "abc");
}

TEST(FormatSettings, FixedValues)
{
    SetFixedFormatSettings();
    EXPECT_EQ(FormatSettings.CurrencyString, "\\");
    EXPECT_EQ(FormatSettings.NegCurrFormat, 2);
    EXPECT_EQ(FormatSettings.ShortDateFormat, "yy/MM/dd");
    EXPECT_EQ(FormatSettings.LongDateFormat, Sjis("yyyy'年'M'月'd'日'"));
    EXPECT_EQ(FormatSettings.TimeAMString, Sjis("午前"));
    EXPECT_EQ(FormatSettings.ShortTimeFormat, "AMPM h:mm");
    EXPECT_EQ(LineStyleItems, TStrings(6));
}

// Gives a date as whole days since 1899-12-30, the day 0 of these date values; 1900-01-01 is 2.
// The time of day is the fraction, so 6:00 adds 0.25.
double Day(int y, int m, int d)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

TEST(FormatSettings, DateAndTimeReaders)
{
    struct Row {
        AnsiString text;
        double value;
        const char* why;
    };
    const Row dates[] = {
        {"2024/1/5", Day(2024, 1, 5), "four-digit year"},
        {"24/01/05", Day(2024, 1, 5), "two-digit year below 50"},
        {"99/12/31", Day(1999, 12, 31), "two-digit year from 50"},
        {" 1899/12/30 ", 0, "the epoch, blanks around"},
    };
    for (const auto& r : dates) {
        SCOPED_TRACE(r.why);
        EXPECT_DOUBLE_EQ(StrToDateFixed(r.text), r.value);
    }
    // Month and day alone take this year, read before and after in case the year turns.
    const int yearBefore = QDate::currentDate().year();
    const double monthDay = StrToDateFixed("3/1");
    const int yearAfter = QDate::currentDate().year();
    EXPECT_TRUE(monthDay == Day(yearBefore, 3, 1) || monthDay == Day(yearAfter, 3, 1)) << monthDay;
    for (const char* bad : {"", "2024/13/1", "2024/2/30", "2024-01-05", "1/2/3/4", "abc", "2024/1/", "12345/1/1"})
        EXPECT_THROW(StrToDateFixed(bad), EConvertError) << bad;

    const Row times[] = {
        {"12:30", 0.5 + 30.0 / 1440, ""},
        {"0:00:30", 30.0 / 86400, "seconds"},
        {Sjis("午後 1:15"), (13 * 60 + 15) / 1440.0, "afternoon marker before"},
        {Sjis("12:00午前"), 0, "12 in the morning is midnight"},
        {"1:00 PM", 13 / 24.0, "AM/PM after"},
    };
    for (const auto& r : times) {
        SCOPED_TRACE(r.why);
        EXPECT_DOUBLE_EQ(StrToTimeFixed(r.text), r.value);
    }
    // Minutes are required, so "12" fails, and an hour above 12 cannot be combined with a marker,
    // so "13:00 PM" fails although "13:00" alone would be in range.
    for (const char* bad : {"24:00", "12", "1:60", "13:00 PM", "a:b"})
        EXPECT_THROW(StrToTimeFixed(bad), EConvertError) << bad;

    EXPECT_DOUBLE_EQ(StrToDateTimeFixed("2000/1/1 6:00"), Day(2000, 1, 1) + 0.25);
    EXPECT_DOUBLE_EQ(StrToDateTimeFixed("2000/1/1"), Day(2000, 1, 1));
    try {
        StrToDateTimeFixed("2000/1/1 x");
        FAIL();
    } catch (const EConvertError& e) {
        // Only the time part is wrong, but the message quotes the whole input.
        EXPECT_EQ(e.Message(), Sjis("'2000/1/1 x' は正しい日付ではありません"));
    }
}

// Receives the addresses that would otherwise go to the desktop. Qt calls the handler by its name,
// so Open has to be a slot known to moc.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

TEST(SystemUtils, OpenWebBrowserOnlyForWebAddresses)
{
    UrlCatcher catcher;
    // "file" and "ftp" are caught too, although they must be refused: should one get through, the
    // count below would show it and no program would start.
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    auto recorder = std::make_unique<TRecordingMessageService>();
    // Ownership moves into SetMessageService, so a plain pointer is kept to read the recorded
    // messages. It is used only until the service is replaced below.
    TRecordingMessageService* shown = recorder.get();
    SetMessageService(std::move(recorder));

    EXPECT_TRUE(OpenWebBrowser("https://example.com/a?b=1"));
    // The scheme is compared without regard to case.
    EXPECT_TRUE(OpenWebBrowser("HTTP://example.com/"));
    ASSERT_EQ(catcher.Opened.size(), 2);
    EXPECT_TRUE(shown->Shown.empty());
    for (const char* refused : {"file:///tmp/x.desktop", "/usr/bin/xterm", "ftp://example.com/", "http://", ""})
        EXPECT_FALSE(OpenWebBrowser(refused)) << refused;
    EXPECT_EQ(catcher.Opened.size(), 2) << "nothing else reached the desktop";
    // Each of the five refused addresses, the empty one included, shows one message.
    ASSERT_EQ(shown->Shown.size(), 5u);
    EXPECT_EQ(shown->Shown[0].Text, Sjis("WEBブラウザを起動できませんでした。"));
    EXPECT_EQ(shown->Shown[0].Icon, TMsgIcon::Error);

    // Service and handlers apply to the whole process, so they are reset here and do not reach
    // later tests.
    SetMessageService(nullptr);
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST(SystemUtils, UsableFontNames)
{
    const TStrings& names = GetUsableFontNames();
    EXPECT_EQ(&names, &GetUsableFontNames()) << "built once";
    for (const auto& n : names) {
        // Stops the test before n[0] is read from an empty name.
        ASSERT_FALSE(n.empty());
        EXPECT_TRUE(n[0] != '@' && n[0] != '$' && n[0] != '%') << n;
    }
    EXPECT_FALSE(IsShiftDown());
    // The names a design stores are the same in every locale: the English ones, each once.
    const auto listed = [&](const char* name) { return std::count(names.begin(), names.end(), Sjis(name)); };
    // These counts of 1 hold only where the IPA fonts are installed, so the test depends on the
    // machine's fonts.
    EXPECT_EQ(listed("IPAGothic"), 1);
    EXPECT_EQ(listed("IPAPMincho"), 1);
    EXPECT_EQ(listed("IPAゴシック"), 0);
    EXPECT_EQ(listed("IPA P明朝"), 0);
}

class Emitter : public QObject {
    Q_OBJECT
signals:
    void Changed();
};

TEST(EventSilencing, NestsAndRestores)
{
    Emitter e;
    int count = 0;
    QObject::connect(&e, &Emitter::Changed, [&] { ++count; });
    {
        TEventSilencer outer(&e);
        emit e.Changed();
        {
            // The inner scope finds the control already silenced, and its end has to return it to
            // that state and not to a live one.
            TEventSilencer inner(&e);
            emit e.Changed();
        }
        emit e.Changed();
        EXPECT_EQ(count, 0) << "the inner scope's end does not wake the control";
    }
    emit e.Changed();
    EXPECT_EQ(count, 1);

    Emitter other;
    // Saves nest for each control separately, and the restores need not mirror the order across
    // controls. After the first restore of e one save of it is still open, so the count stays at
    // 1; the second restore brings its events back.
    SaveEventHandlers(&e, true);
    SaveEventHandlers(&other, true); // a nested save of another control
    SaveEventHandlers(&e, true);     // and of the same one
    RestoreEventHandlers(&e);
    emit e.Changed();
    EXPECT_EQ(count, 1);
    RestoreEventHandlers(&other);
    RestoreEventHandlers(&e);
    emit e.Changed();
    EXPECT_EQ(count, 2);
    RestoreEventHandlers(&e); // unpaired: nothing happens
    SaveEventHandlers(&e, false);
    emit e.Changed();
    EXPECT_EQ(count, 3) << "save without clear keeps the events";
    // The save without clearing still needs its own restore, or e would keep an open save.
    RestoreEventHandlers(&e);
}

class IThing {
public:
    virtual ~IThing() = default;
    virtual int Value() const = 0;
};
// TDataSetLike does not implement this interface, so querying for it must give an empty reference.
class IOther {
public:
    virtual ~IOther() = default;
};

int g_freed = 0;

// The constructor attaches the counted object and the destructor releases it before counting
// itself as freed. With freeWithRefs the references end its life; without it, whoever created it
// must delete it.
class TDataSetLike : public TRefCountedComponent, public IThing {
public:
    explicit TDataSetLike(bool freeWithRefs) { CreateComponentUnknown(this, freeWithRefs); }
    ~TDataSetLike() override
    {
        ReleaseComponentUnknown(this);
        ++g_freed;
    }
    int Value() const override { return 42; }
};

TEST(ComponentUnknown, LivesAsLongAsItsReferences)
{
    g_freed = 0;
    auto* ds = new TDataSetLike(true);
    ASSERT_NE(ds->ComObject(), nullptr);
    EXPECT_EQ(ds->ComObject()->RefCount(), 1);
    {
        auto a = TComponentRef<IThing>::Query(ds);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Value(), 42);
        auto b = a;
        // The count starts at 1 for the component itself, and a and b add one each. Dropping b and
        // then a brings it back to 1, which is when the component is freed if the flag is set. ds
        // must not be touched after the block.
        EXPECT_EQ(ds->ComObject()->RefCount(), 3);
        EXPECT_FALSE(TComponentRef<IOther>::Query(ds)) << "no such interface";
        b.Reset();
        EXPECT_EQ(g_freed, 0);
    }
    EXPECT_EQ(g_freed, 1) << "the last outside reference freed the data set";

    auto* owned = new TDataSetLike(false);
    {
        auto a = TComponentRef<IThing>::Query(owned);
        EXPECT_EQ(owned->ComObject()->RefCount(), 2);
    }
    EXPECT_EQ(g_freed, 1) << "without the flag the owner frees it";
    // The count is back at 1 as before, but without the flag the component stays alive, so the
    // delete below is needed.
    EXPECT_EQ(owned->ComObject()->RefCount(), 1);
    delete owned;
    EXPECT_EQ(g_freed, 2);
}

} // namespace

#include "UtilitiesTest.moc"
