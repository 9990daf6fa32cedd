// The catalogue refresh's rules that need no server: the proxy texts, the newer-than rule,
// which names of a server's list may be written, and the backup's suffix.

#include "paper/WebLinkRules.h"

#include <gtest/gtest.h>

namespace {

struct ProxyCase {
    const char* text;
    const char* host;
    int port;
};

const ProxyCase ProxyCases[] = {
    {"proxy.example:8080", "proxy.example", 8080},
    {"proxy.example", "proxy.example", 0},
    {"http=proxy.example:80;https=secure.example:443", "proxy.example", 80},
    {"ftp=f.example:21;http=proxy.example:3128", "proxy.example", 3128},
    {"http=proxy.example", "proxy.example", 0},
    {"http=;https=secure.example:443", "", 0},
    {"proxy.example:80x", "proxy.example", 0},
    {"proxy.example:-1", "proxy.example", 0},
};

TEST(WebLinkRules, ProxyServerText)
{
    for (const ProxyCase& c : ProxyCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseProxyServer(c.text), (TProxyAddress{c.host, c.port}));
    }
}

struct VariableCase {
    const char* value;
    const char* host;
    int port;
};

const VariableCase VariableCases[] = {
    {"http://proxy.example:3128/", "proxy.example", 3128},
    {"http://user:secret@proxy.example:8080", "proxy.example", 8080},
    {"proxy.example:8080", "proxy.example", 8080},
    {"http://proxy.example", "proxy.example", 0},
    {"", "", 0},
};

TEST(WebLinkRules, ProxyFromTheEnvironmentLeavesCredentialsOut)
{
    for (const VariableCase& c : VariableCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseProxyVariable(QString::fromUtf8(c.value)), (TProxyAddress{c.host, c.port}));
    }
}

TEST(WebLinkRules, NoProxyNamesHostsAndDomains)
{
    const QString host = QStringLiteral("www.maker.example");
    EXPECT_TRUE(NoProxyFor(QStringLiteral("localhost,www.maker.example"), host));
    EXPECT_TRUE(NoProxyFor(QStringLiteral(".maker.example"), host));
    EXPECT_TRUE(NoProxyFor(QStringLiteral("maker.example:80"), host));
    EXPECT_TRUE(NoProxyFor(QStringLiteral("*"), host));
    EXPECT_FALSE(NoProxyFor(QStringLiteral("aker.example"), host)) << "a suffix is a domain only at a dot";
    EXPECT_FALSE(NoProxyFor(QString(), host));
}

QDateTime DayAt(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

struct NewerCase {
    const char* why;
    QDateTime serverDate;
    int64_t serverSize;
    QDateTime localDate;
    int64_t localSize;
    bool newer;
};

const NewerCase NewerCases[] = {
    {"a later day and another size", DayAt(2024, 5, 2), 1000, DayAt(2024, 5, 1), 900, true},
    {"the same day, another size", DayAt(2024, 5, 1, 23), 1000, DayAt(2024, 5, 1, 1), 900, false},
    {"a later day, the same size", DayAt(2024, 5, 2), 1000, DayAt(2024, 5, 1), 1000, false},
    {"an older server file", DayAt(2024, 4, 30), 1000, DayAt(2024, 5, 1), 900, false},
    {"no server date", QDateTime(), 1000, DayAt(2024, 5, 1), 900, false},
    {"no server size", DayAt(2024, 5, 2), 0, DayAt(2024, 5, 1), 900, false},
    {"no local size", DayAt(2024, 5, 2), 1000, DayAt(2024, 5, 1), 0, false},
    {"a missing local file: a day older, size -1", DayAt(2024, 5, 2), 1000, DayAt(2024, 5, 1), -1, true},
    {"the year is compared before the day", DayAt(2025, 1, 1), 1000, DayAt(2024, 12, 31), 900, true},
};

TEST(WebLinkRules, NewerThanRuleComparesDaysAndSizes)
{
    for (const NewerCase& c : NewerCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsNewerFile({c.serverDate, c.serverSize}, {c.localDate, c.localSize}), c.newer);
    }
}

struct NameCase {
    const char* name; // UTF-8
    bool plain;
};

const NameCase NameCases[] = {
    {"L01.png", true},
    {"表紙.png", true}, // 表 ends in the byte 0x5C, which is no separator inside the character
    {"../x", false},
    {"a/b", false},
    {"a\\b", false},
    {".x", false},
    {"..", false},
    {"a..b", false},
    {"", false},
    {"tab\there", false},
};

TEST(WebLinkRules, OnlyPlainNamesMayBeWritten)
{
    for (const NameCase& c : NameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainServerName(Sjis(c.name)), c.plain);
    }
    EXPECT_FALSE(IsPlainServerName(std::string(256, 'a')));
    EXPECT_FALSE(IsPlainServerName("\x81")) << "no Linux form";
}

TEST(WebLinkRules, ListNamesDropTheUnsafeTheExcludedAndRepeats)
{
    const std::string list = "L01.png\r\n../x\r\na/b\n.x\nLABELP.PPR\n  new.png  \naddedlst.txt\nL01.png\n\n" +
                             Sjis("表紙.png");
    EXPECT_EQ(ServerListNames(list, "LABELP.PPR"), (TStrings{"L01.png", "new.png", Sjis("表紙.png")}));
    EXPECT_EQ(ServerListNames("LABELP.PPR\nlabelp.ppr", "LABELP.PPR"), TStrings{"labelp.ppr"})
        << "Linux names are case-sensitive";
}

struct SuffixCase {
    const char* group; // UTF-8
    const char* suffix;
};

const SuffixCase SuffixCases[] = {
    {"ラベル(2024)", "ラベル"},
    {"ラベル", "ラベル"},
    {"../../x(1)", ".._.._x"},
    {"a\\b", "a_b"},
    {"ソフト", "ソフト"}, // ソ ends in 0x5C
    {"line\rbreak", "line_break"},
    {"", ""},
};

TEST(WebLinkRules, BackupSuffixIsTheLastGroupUpToItsBracketMadeSafe)
{
    for (const SuffixCase& c : SuffixCases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(SjisToUtf8(CatalogueBackupSuffix(Sjis(c.group))), c.suffix);
    }
    const AnsiString longName = Sjis(std::string(40, 'a') + "全角全角全角全角全角全角全角");
    const AnsiString suffix = CatalogueBackupSuffix(longName);
    EXPECT_EQ(suffix.size(), 64u);
    EXPECT_EQ(SjisToUtf8(suffix), std::string(40, 'a') + "全角全角全角全角全角全角") << "whole characters only";
}

TEST(WebLinkRules, ServerAddresses)
{
    EXPECT_EQ(WebServerUrl("http://www.maker.example"), QUrl(QStringLiteral("http://www.maker.example")));
    EXPECT_EQ(WebServerUrl("https://www.maker.example:8443/"), QUrl(QStringLiteral("https://www.maker.example:8443")));
    for (const char* refused : {"", "www.maker.example", "ftp://www.maker.example", "http://", "http://u:p@host",
                                "http://host/path", "http://host/?q=1", "file:///etc/passwd"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(WebServerUrl(refused).isValid());
    }
    const QUrl folder = ServerFolderUrl(QUrl(QStringLiteral("http://h.example")), "/stationery/pelmaro/3/paper/");
    EXPECT_EQ(folder.toString(), QStringLiteral("http://h.example/stationery/pelmaro/3/paper/"));
    EXPECT_EQ(ServerFileUrl(folder, Sjis("表 1.png")).toEncoded().toStdString(),
              "http://h.example/stationery/pelmaro/3/paper/%E8%A1%A8%201.png")
        << "percent-encoded as UTF-8";
}

} // namespace
