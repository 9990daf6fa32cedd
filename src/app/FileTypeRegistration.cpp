/*
 * Registers the design file type with the user's desktop and builds all the texts and icons this
 * needs. RegisterDesignFileType drives the work: unless the installation already provides the
 * files, it writes the MIME package, the icons and the desktop entry under the user's data folder.
 * Each database tool runs only after the file it has to index was written, and the default program
 * is set last. Failures travel upwards as false, are collected as step names and logged, and do
 * not stop the independent steps that follow.
 */
#include "app/FileTypeRegistration.h"

#include "foundation/PathUtils.h"
#include "platform/Exceptions.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr int kToolTimeoutMs = 30000;
// The sizes of the icon theme's fixed-size folders that desktops ask for.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

QString UserDataHome()
{
    return QtReachableFolder(ModelPathToNative(GetSpecialFolder(TSpecialFolder::AppData)));
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // The result of mkpath is not looked at: when the folder cannot be made, the write below fails
    // and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        ReplaceFileContents(path, bytes);
        return true;
    } catch (const Exception&) {
        return false; // the caller logs the step that failed
    }
}

// Runs the tool with a fixed argument list, never through a shell; an absent tool is no
// failure (the desktop then reads the files on its own).
bool RunTool(const QString& program, const QStringList& arguments)
{
    // findExecutable searches PATH and answers an empty string for a tool that is not there.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return true;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    // waitForFinished blocks the caller for up to 30 seconds and is false when the tool did not
    // start or is still running. A tool still running then is killed as the QProcess is destroyed.
    // Success also needs a normal exit with code 0, so a crash counts as a failure.
    return process.waitForFinished(kToolTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A label sheet on a blue tile: six labels, one of them being designed.
QImage DrawIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn in a square of 64 units, whatever the size: for a 16 pixel icon
    // the scale is 0.25, so the 60 unit tile becomes 15 pixels wide.
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1E, 0x5A, 0x8C));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(14, 8, 36, 48));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            const bool designed = row == 0 && column == 0;
            painter.setBrush(designed ? QColor(0xF0, 0x96, 0x1E) : QColor(0xC8, 0xDC, 0xF0));
            // Labels repeat every 16 units across and 15 down, which leaves gaps of 2 and 3. The
            // last one starts at 33, 41 and ends at 47, 53, so the margin to the sheet's edges (50
            // and 56) is 3, the same as at the top left.
            painter.drawRoundedRect(QRectF(17 + column * 16, 11 + row * 15, 14, 12), 2, 2);
        }
    }
    return icon;
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString DesignMimeType()
{
    return QStringLiteral("application/x-permaro3-design");
}

QString DesktopEntryName()
{
    return QStringLiteral("permaro3.desktop");
}

QString DesignMimePackageName()
{
    return QStringLiteral("permaro3.xml");
}

QString DesignMimePackage()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>ペルマロ３ﾃﾞｻﾞｲﾝﾌｧｲﾙ</comment>\n"
               "    <magic priority=\"90\">\n"
               "      <match type=\"string\" offset=\"0\" value=\"VRK-DT\"/>\n"
               "    </magic>\n"
               "    <glob pattern=\"*.pmd\" weight=\"60\"/>\n"
               "    <glob pattern=\"*.PMD\" weight=\"60\" case-sensitive=\"true\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(DesignMimeType());
}

QString QuoteDesktopExecArgument(const QString& argument)
{
    // The characters the desktop entry rules reserve: an argument with one of them is quoted.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Two passes follow, and their order matters: first the quoting of the Exec line, then the
    // escapes of the entry's value, which a reader undoes in the opposite order. For example
    // /opt/a b$c becomes "/opt/a b\$c" with its quotes, and the second pass doubles the backslash:
    // "/opt/a b\\$c". A path such as /opt/app holds no reserved character and comes out unchanged.
    const bool quote = std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString quoted;
    for (const QChar c : argument) {
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            quoted += QLatin1Char('\\');
        quoted += c;
        // The doubling does not depend on the quoting: /opt/50% becomes /opt/50%% and stays
        // without quotes.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');  // field codes start with "%"
    }
    if (quote)
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The value escapes of the entry apply before the quoting is read.
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c; break;
        }
    }
    return value;
}

QString ProgramIconName()
{
    return QStringLiteral("permaro3");
}

QString DesignDesktopEntry(const QString& executable)
{
    // The three values go into one arg call, which fills all places in a single pass. With chained
    // calls, a "%2" inside the executable's path would be taken for a place to fill. The "%F" is
    // no place marker for arg and stays for the desktop, which puts the opened files there.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=VARNEK ペルマロ３\n"
                          "Comment=ラベル・カードのデザインと印刷\n"
                          "Exec=%1 %F\n"
                          "MimeType=%2;\n"
                          "Terminal=false\n"
                          "Categories=Office;\n"
                          "Icon=%3\n")
        .arg(QuoteDesktopExecArgument(executable), DesignMimeType(), ProgramIconName());
}

bool WriteDesignIcons(const QString& share)
{
    // Icon names of MIME types have "-" in place of the "/", giving application-x-permaro3-design.
    const QString typeIcon = DesignMimeType().replace(QLatin1Char('/'), QLatin1Char('-'));
    bool written = true;
    for (const int size : kIconSizes) {
        // arg replaces both occurrences of %1, so 48 gives the folder 48x48.
        const QString theme = share + QStringLiteral("/icons/hicolor/%1x%1/").arg(size);
        const QByteArray png = PngBytes(DrawIcon(size));
        for (const QString& path : {theme + QStringLiteral("apps/") + ProgramIconName(),
                                    theme + QStringLiteral("mimetypes/") + typeIcon}) {
            // A failed file does not end the loop: the other sizes are still written, and only the
            // answer turns false.
            if (!WriteFile(path + QStringLiteral(".png"), png)) {
                qWarning().noquote() << path + QStringLiteral(".png") << "not written";
                written = false;
            }
        }
    }
    return written;
}

bool InstallationProvidesDesignFileType(const QString& executable)
{
    // canonicalFilePath resolves ".." and symbolic links and is empty when the folder does not
    // exist. A program in /usr/bin thus leads to /usr/share.
    const QString share = QFileInfo(QFileInfo(executable).absolutePath() + QStringLiteral("/../share")).canonicalFilePath();
    if (share.isEmpty() || !QFileInfo(share + QStringLiteral("/applications/") + DesktopEntryName()).isFile() ||
        !QFileInfo(share + QStringLiteral("/mime/packages/") + DesignMimePackageName()).isFile())
        return false;
    // The user's data folder (a prefix of ~/.local) first, then $XDG_DATA_DIRS.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (QFileInfo(folder).canonicalFilePath() == share)
            return true;
    return false;
}

QStringList RegisterDesignFileType(const QString& executable)
{
    QStringList failed;
    // Stays true when the installation provides the entry, so that the default is still set below.
    bool entryWritten = true;
    if (!InstallationProvidesDesignFileType(executable)) {
        const QString mimeFolder = UserDataHome() + QStringLiteral("/mime");
        const QString applications = UserDataHome() + QStringLiteral("/applications");
        // The database is rebuilt from the packages folder, so the tool runs only once the package
        // is in place. If the write fails, only that step is reported, not the tool as well.
        if (!WriteFile(mimeFolder + QStringLiteral("/packages/") + DesignMimePackageName(), DesignMimePackage().toUtf8()))
            failed << QStringLiteral("MIME package");
        else if (!RunTool(QStringLiteral("update-mime-database"), {mimeFolder}))
            failed << QStringLiteral("update-mime-database");
        if (!WriteDesignIcons(UserDataHome()))
            failed << QStringLiteral("icons");
        entryWritten = WriteFile(applications + QLatin1Char('/') + DesktopEntryName(), DesignDesktopEntry(executable).toUtf8());
        if (!entryWritten)
            failed << QStringLiteral("desktop entry");
        else if (!RunTool(QStringLiteral("update-desktop-database"), {applications}))
            failed << QStringLiteral("update-desktop-database");
    }
    // The default names the desktop entry by its file name, so it is not set when writing that
    // entry failed. Failures of the package, the icons or the tools do not prevent it.
    if (entryWritten &&
        !RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), DesktopEntryName(), DesignMimeType()}))
        failed << QStringLiteral("xdg-mime default");
    for (const QString& step : failed)
        qWarning().noquote() << "file type registration:" << step << "failed";
    return failed;
}
