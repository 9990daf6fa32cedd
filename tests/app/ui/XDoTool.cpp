#include "XDoTool.h"

#include <QProcess>

QString RunXDo(const QProcessEnvironment& environment, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString ShownWindowNamed(const QProcessEnvironment& environment, const QString& title)
{
    return RunXDo(environment, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), 0, 0);
}

QString WindowTitle(const QProcessEnvironment& environment, const QString& window)
{
    return RunXDo(environment, {QStringLiteral("getwindowname"), window});
}
