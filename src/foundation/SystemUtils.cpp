/*
 * Answers questions put to the desktop through Qt: which fonts can be used, whether Shift is held,
 * and whether a web address could be opened. The font list is computed once, so fonts installed
 * later do not appear in it.
 */
#include "foundation/SystemUtils.h"

#include "platform/Exceptions.h"
#include "platform/Font.h"
#include "platform/FontFamilies.h"
#include "platform/MessageService.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QUrl>

const TStrings& GetUsableFontNames()
{
    static const TStrings names = [] {
        TStrings result;
        QStringList listed;
        for (const QString& localized : QFontDatabase::families()) {
            const QString family = CanonicalFontFamily(localized);
            // Several localized names can lead to the same canonical family, so listed keeps the
            // first and skips the rest.
            if (family.isEmpty() || family.startsWith('@') || family.startsWith('$') || family.startsWith('%') ||
                listed.contains(family))
                continue;
            listed << family;
            // A family without a Shift-JIS name cannot be stored in a design file.
            if (IsSjisRepresentable(family))
                result.push_back(QStringToSjis(family));
        }
        // A substituted face is added only if no real family of that name is installed, which
        // would already have been listed above.
        for (const QString& face : SubstitutedFontFaces())
            if (!QFontDatabase::hasFamily(face))
                result.push_back(QStringToSjis(face));
        return result;
    }();
    return names;
}

bool IsShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool OpenWebBrowser(const AnsiString& url)
{
    bool opened = false;
    try {
        const QUrl address(SjisToQString(url), QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        // The host test refuses an address such as "http:" that has a scheme but names no server.
        if (address.isValid() && !address.host().isEmpty() && (scheme == "http" || scheme == "https"))
            opened = QDesktopServices::openUrl(address);
    } catch (const EConvertError&) {
        opened = false;
    }
    if (!opened)
        ShowError(Sjis("WEBブラウザを起動できませんでした。"));
    return opened;
}
