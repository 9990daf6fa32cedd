#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

namespace {

// Texts of Qt's file dialogs that Debian's qtbase_ja.qm leaves in English (the type column
// names a folder "Folder").
class TMissingQtTranslations : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        static const QHash<QByteArray, QString> fileTypes = {
            {"Folder", QStringLiteral("フォルダー")},       {"Drive", QStringLiteral("ドライブ")},
            {"File", QStringLiteral("ファイル")},           {"%1 File", QStringLiteral("%1 ファイル")},
            {"Shortcut", QStringLiteral("ショートカット")}, {"Alias", QStringLiteral("エイリアス")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return fileTypes.value(QByteArray(sourceText));
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtTranslations()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    // The texts Qt takes from the locale (file types from the MIME database, day and month
    // names) are Japanese too, whatever the session's locale.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    QCoreApplication::installTranslator(new TMissingQtTranslations(application));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(application);
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qWarning().noquote() << "Qt's Japanese translations (qtbase_ja.qm) are not in" << folder;
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
