// The manual as the program ships it: its pages walked from manual.html, every link and
// picture resolved inside the manual folder, every picture a PNG the build took.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// What a walk over a manual folder found.
struct TManualWalk {
    QStringList Problems;
    QSet<QString> Pages;     // reached, canonical paths
    QSet<QString> Pictures;  // shown, canonical paths
};

// Walks the pages reachable from manual.html in the folder, reading each as XML (the pages
// are written so that a strict reader takes them) and checking what they point at.
class TManualWalker {
public:
    explicit TManualWalker(const QString& folder) : m_root(QFileInfo(folder).canonicalFilePath()) {}

    TManualWalk Walk()
    {
        QStringList queue = {Inside(QStringLiteral("manual.html"), m_root)};
        if (queue.front().isEmpty())
            m_walk.Problems << QStringLiteral("no manual.html");
        while (!queue.isEmpty()) {
            const QString page = queue.takeFirst();
            if (page.isEmpty() || m_walk.Pages.contains(page))
                continue;
            m_walk.Pages.insert(page);
            queue << ReadPage(page);
        }
        QDir folder(m_root);
        for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files))
            if (!m_walk.Pages.contains(folder.filePath(name)))
                m_walk.Problems << name + QStringLiteral(": not reachable from manual.html");
        return m_walk;
    }

private:
    // The canonical path of the reference made from the folder, empty when it names no file
    // inside the manual folder.
    QString Inside(const QString& reference, const QString& from) const
    {
        const QString path = QFileInfo(QDir(from).filePath(reference)).canonicalFilePath();
        if (path.isEmpty() || !path.startsWith(m_root + QLatin1Char('/')) || !QFileInfo(path).isFile())
            return {};
        return path;
    }

    // The pages the page links to.
    QStringList ReadPage(const QString& page)
    {
        const QString name = QFileInfo(page).fileName();
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly)) {
            m_walk.Problems << name + QStringLiteral(": cannot be read");
            return {};
        }
        QXmlStreamReader xml(&file);
        QStringList links;
        QString title;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString element = xml.name().toString();
            if (element == QStringLiteral("title"))
                title = xml.readElementText().trimmed();
            else if (element == QStringLiteral("script"))
                m_walk.Problems << name + QStringLiteral(": holds a script");
            else if (element == QStringLiteral("a") || element == QStringLiteral("link"))
                links << Follow(name, page, xml.attributes().value(QStringLiteral("href")).toString());
            else if (element == QStringLiteral("img"))
                Picture(name, page, xml.attributes().value(QStringLiteral("src")).toString());
        }
        if (xml.hasError())
            m_walk.Problems << name + QStringLiteral(": ") + xml.errorString() + QStringLiteral(" at line ") +
                                   QString::number(xml.lineNumber());
        if (title.isEmpty())
            m_walk.Problems << name + QStringLiteral(": no title");
        return links;
    }

    // The page a link leads to, when it is one; a link that resolves to nothing is a problem.
    QString Follow(const QString& name, const QString& page, const QString& href)
    {
        const QUrl url(href);
        if (href.isEmpty() || url.isRelative() == false || href.startsWith(QStringLiteral("//"))) {
            m_walk.Problems << name + QStringLiteral(": link outside the manual: ") + href;
            return {};
        }
        const QString target = Inside(url.path(), QFileInfo(page).path());
        if (target.isEmpty()) {
            m_walk.Problems << name + QStringLiteral(": broken link ") + href;
            return {};
        }
        return target.endsWith(QStringLiteral(".html")) ? target : QString();
    }

    void Picture(const QString& name, const QString& page, const QString& src)
    {
        const QString target = src.isEmpty() || !QUrl(src).isRelative() ? QString() : Inside(src, QFileInfo(page).path());
        QFile file(target);
        if (target.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            m_walk.Problems << name + QStringLiteral(": missing picture ") + src;
            return;
        }
        if (file.read(8) != kPngSignature || QImage(target, "PNG").isNull()) {
            m_walk.Problems << name + QStringLiteral(": not a PNG picture ") + src;
            return;
        }
        m_walk.Pictures.insert(target);
    }

    QString m_root;
    TManualWalk m_walk;
};

TEST(ManualTest, EveryPageIsReachableAndEveryLinkAndPictureResolvesInTheShippedManual)
{
    const QString folder = QStringLiteral(RM_PROGRAM_DATA "/manual");
    const TManualWalk walk = TManualWalker(folder).Walk();
    EXPECT_TRUE(walk.Problems.isEmpty()) << walk.Problems.join(u'\n').toStdString();
    EXPECT_GE(walk.Pages.size(), 9) << "the contents page and one page per task";
    // Every picture the build took is shown on a page, and each is one the build took.
    const QStringList taken = QDir(folder + QStringLiteral("/pictures")).entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_GE(taken.size(), 20);
    EXPECT_EQ(walk.Pictures.size(), taken.size());
}

// A small manual next to one fault each: the walk names it.
TEST(ManualTest, TheWalkNamesBrokenLinksMissingPicturesOutsideLinksAndLostPages)
{
    const struct {
        const char* Body;
        const char* Problem;
    } cases[] = {
        {R"(<a href="gone.html">x</a>)", "broken link gone.html"},
        {R"(<a href="../outside.html">x</a>)", "broken link ../outside.html"},
        {R"(<a href="https://example.com/">x</a>)", "link outside the manual"},
        {R"(<img src="pictures/none.png" alt=""/>)", "missing picture"},
        {R"(<img src="pictures/empty.png" alt=""/>)", "not a PNG picture"},
        {R"(<p>unclosed)", "manual.html: "},
        {R"(<script>x()</script>)", "holds a script"},
        {R"(<p>no link to the other page</p>)", "other.html: not reachable"},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.Body);
        QTemporaryDir outer;
        const QString folder = outer.filePath(QStringLiteral("manual"));
        QDir().mkpath(folder + QStringLiteral("/pictures"));
        QFile(folder + QStringLiteral("/pictures/empty.png")).open(QIODevice::WriteOnly);
        QFile(outer.filePath(QStringLiteral("outside.html"))).open(QIODevice::WriteOnly);
        const auto write = [&](const QString& name, const QByteArray& body) {
            QFile page(folder + QLatin1Char('/') + name);
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
            page.write("<!DOCTYPE html>\n<html><head><title>t</title></head><body>" + body + "</body></html>\n");
        };
        write(QStringLiteral("other.html"), "<p>x</p>");
        const QByteArray body(fault.Body);
        write(QStringLiteral("manual.html"),
              body.contains("no link") ? body : body + R"(<a href="other.html">other</a>)");
        const QStringList problems = TManualWalker(folder).Walk().Problems;
        EXPECT_TRUE(problems.join(u'\n').contains(QString::fromUtf8(fault.Problem))) << problems.join(u'\n').toStdString();
    }
}

} // namespace
