#include "support/XvfbSupport.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>

TXvfbServer::TXvfbServer()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return;
    // Test programs run side by side, each starting and stopping servers. A display just
    // given up may still be closing down (its sockets not yet gone), so each server takes a
    // number at random from a wide range instead of the lowest free one; a taken number makes
    // the server exit at once and the next is tried.
    for (int attempt = 0; attempt < 20 && m_display.isEmpty(); ++attempt) {
        const QString display = ":" + QString::number(100 + QRandomGenerator::global()->bounded(3900));
        // The server writes the number to the descriptor given once it listens.
        m_server.start(xvfb, {display, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(XvfbProcessTimeout))
            return;
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(XvfbProcessTimeout))
            number += m_server.readAllStandardOutput();
        if (number.contains('\n'))
            m_display = ":" + QString::fromLatin1(number.trimmed());
        else
            m_server.waitForFinished(XvfbProcessTimeout);
    }
}

TXvfbServer::~TXvfbServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(XvfbProcessTimeout))
        m_server.kill();
}

std::unique_ptr<QProcess> TXvfbServer::Child(const QString& gtestFilter, const QStringList& extra) const
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(XvfbChildVariable, "1");
    for (const QString& variable : extra) {
        const qsizetype eq = variable.indexOf('=');
        environment.insert(variable.left(eq), variable.mid(eq + 1));
    }
    child->setProcessEnvironment(environment);
    child->setProgram(QCoreApplication::applicationFilePath());
    child->setArguments({"--gtest_filter=" + gtestFilter});
    return child;
}

QString RunChildToEnd(QProcess& child)
{
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    if (!child.waitForStarted(XvfbProcessTimeout))
        return {};
    child.waitForFinished(XvfbProcessTimeout);
    return QString::fromLocal8Bit(child.readAll());
}

bool ChildPassed(const QString& output, int tests)
{
    const QString passed = QString("[  PASSED  ] %1 test").arg(tests);
    return output.contains(passed) && !output.contains("SKIPPED") && !output.contains("FAILED");
}
