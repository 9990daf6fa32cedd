#include "app/FileTypeRegistration.h"

#include "foundation/PathUtils.h"
#include "platform/Exceptions.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"
#include "platform/SafeFile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kToolTimeoutMs = 30000;

QString UserDataHome()
{
    return QtReachableFolder(ModelPathToNative(GetSpecialFolder(TSpecialFolder::AppData)));
}

bool WriteTextFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        ReplaceFileContents(path, text.toUtf8());
        return true;
    } catch (const Exception&) {
        return false; // the caller logs the step that failed
    }
}

// Runs the tool with a fixed argument list, never through a shell; an absent tool is no
// failure (the desktop then reads the files on its own).
bool RunTool(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return true;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    return process.waitForFinished(kToolTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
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
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');  // field codes start with "%"
    }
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

QString DesignDesktopEntry(const QString& executable, const QString& icon)
{
    QString entry = QStringLiteral(
                        "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=VARNEK ペルマロ３\n"
                        "Comment=ラベル・カードのデザインと印刷\n"
                        "Exec=%1 %F\n"
                        "MimeType=%2;\n"
                        "Terminal=false\n"
                        "Categories=Office;\n")
                        .arg(QuoteDesktopExecArgument(executable), DesignMimeType());
    if (!icon.isEmpty())
        entry += QStringLiteral("Icon=%1\n").arg(icon);
    return entry;
}

bool InstallationProvidesDesignFileType(const QString& executable)
{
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
    bool entryWritten = true;
    if (!InstallationProvidesDesignFileType(executable)) {
        const QString mimeFolder = UserDataHome() + QStringLiteral("/mime");
        const QString applications = UserDataHome() + QStringLiteral("/applications");
        if (!WriteTextFile(mimeFolder + QStringLiteral("/packages/") + DesignMimePackageName(), DesignMimePackage()))
            failed << QStringLiteral("MIME package");
        else if (!RunTool(QStringLiteral("update-mime-database"), {mimeFolder}))
            failed << QStringLiteral("update-mime-database");
        entryWritten = WriteTextFile(applications + QLatin1Char('/') + DesktopEntryName(), DesignDesktopEntry(executable));
        if (!entryWritten)
            failed << QStringLiteral("desktop entry");
        else if (!RunTool(QStringLiteral("update-desktop-database"), {applications}))
            failed << QStringLiteral("update-desktop-database");
    }
    if (entryWritten &&
        !RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), DesktopEntryName(), DesignMimeType()}))
        failed << QStringLiteral("xdg-mime default");
    for (const QString& step : failed)
        qWarning().noquote() << "file type registration:" << step << "failed";
    return failed;
}
