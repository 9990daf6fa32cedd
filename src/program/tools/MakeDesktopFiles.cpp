// MakeDesktopFiles: what the desktop needs of an installed program, written by the program's
// own file-type registration.
//   MakeDesktopFiles share FOLDER            the MIME package and the icons under FOLDER
//                                            (mime/packages, icons/hicolor)
//   MakeDesktopFiles entry EXECUTABLE FILE   the desktop entry that starts EXECUTABLE

#include "app/FileTypeRegistration.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// The sizes of the icon theme's fixed-size folders that desktops ask for.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    std::fprintf(stderr, "MakeDesktopFiles: %s not written\n", qPrintable(path));
    return false;
}

// A label sheet on a blue tile: six labels, one of them being designed.
QImage DrawIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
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
            painter.drawRoundedRect(QRectF(17 + column * 16, 11 + row * 15, 14, 12), 2, 2);
        }
    }
    return icon;
}

bool WriteShare(const QString& folder)
{
    bool written = WriteFile(folder + QStringLiteral("/mime/packages/") + DesignMimePackageName(),
                             DesignMimePackage().toUtf8());
    const QString typeIcon = DesignMimeType().replace(QLatin1Char('/'), QLatin1Char('-'));
    for (const int size : kIconSizes) {
        const QString theme = folder + QStringLiteral("/icons/hicolor/%1x%1/").arg(size);
        const QImage icon = DrawIcon(size);
        for (const QString& path : {theme + QStringLiteral("apps/") + ProgramIconName(),
                                    theme + QStringLiteral("mimetypes/") + typeIcon}) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!icon.save(path + QStringLiteral(".png"), "PNG")) {
                std::fprintf(stderr, "MakeDesktopFiles: %s.png not written\n", qPrintable(path));
                written = false;
            }
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QStringLiteral("share") && argc == 3)
        return WriteShare(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (command == QStringLiteral("entry") && argc == 4)
        return WriteFile(QString::fromLocal8Bit(argv[3]),
                         DesignDesktopEntry(QString::fromLocal8Bit(argv[2]), ProgramIconName()).toUtf8())
                   ? 0
                   : 1;
    std::fprintf(stderr, "usage: MakeDesktopFiles share FOLDER | entry EXECUTABLE FILE\n");
    return 2;
}
