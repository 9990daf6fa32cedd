#include "images/ui/ImageFileActions.h"

#include "document/illust/HyperGraphic.h"
#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/InputBox.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString Quoted(const QString& name)
{
    return QStringLiteral("「") + name + QStringLiteral("」");
}

// The texts here name files and folders: the message service shows a name's escapes as the
// name itself.
AnsiString S(const QString& text)
{
    return PathToModel(text);
}

// Asks for a file name under the title until a plain one is typed; false on cancel.
bool AskFileName(const AnsiString& title, const AnsiString& prompt, QString& name, QWidget* parent)
{
    for (;;) {
        QString typed;
        if (!InputQuery(title, prompt, typed, parent))
            return false;
        name = typed.trimmed();
        if (IsPlainFileName(name))
            return true;
    }
}

// Asks for a name not taken in the folder; false on cancel.
bool AskFreeName(const QDir& folder, const QString& current, const TRegistrationTexts& texts, QString& name,
                 QWidget* parent)
{
    AnsiString title = Sjis("登録用のファイル名を入力してください");
    const AnsiString prompt = texts.PromptOpen + S(current) + texts.PromptClose;
    for (;;) {
        if (!AskFileName(title, prompt, name, parent))
            return false;
        if (!QFileInfo::exists(folder.filePath(name)))
            return true;
        title = S(Quoted(name) + QStringLiteral("は既に登録されています"));
    }
}

QString ExtensionOf(uint8_t formatCode)
{
    const AnsiString name = ImageFormatName(formatCode);
    return name.empty() ? QString() : QLatin1Char('.') + SjisToQString(name).toLower();
}

// The desktop's trash in the user's data folder is the last resort for every volume; the
// toolkit makes it only when that folder is there, and without it moves the file into the
// working folder and calls that the trash. So the folder is made first, and a file that
// still lands anywhere but at an absolute place goes back where it was.
bool MoveToTrash(const QString& path)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    if (QFileInfo(inTrash).isAbsolute())
        return true;
    QFile::rename(inTrash, path);
    return false;
}

} // namespace

TRegistrationTexts BrowserRegistrationTexts()
{
    return {Sjis("」を上書きして登録しました"), Sjis("」を登録しました"), Sjis("現在のファイル名：["), "]"};
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20)
            return false;
    }
    return !HasInvalidFileNameChar(PathToModel(name));
}

TFileActionResult RegisterImageFile(const QString& source, const QString& folder, const TRegistrationTexts& texts,
                                    QWidget* parent)
{
    const QDir target(folder);
    QString name = QFileInfo(source).fileName();
    bool overwrite = false;
    if (QFileInfo::exists(target.filePath(name))) {
        const AnsiString question = S(Quoted(name) + QStringLiteral("は既に登録されています\r上書きしますか？\r"
                                                                    "いいえを押すと名前を変更して登録します"));
        const TMsgResult answer = AskConfirmation(question, TMsgButtons::YesNoCancel);
        if (answer == TMsgResult::Cancel)
            return TFileActionResult::Cancelled;
        overwrite = answer == TMsgResult::Yes;
        if (!overwrite && !AskFreeName(target, name, texts, name, parent))
            return TFileActionResult::Cancelled;
    }
    try {
        CopyFileBuffered(S(source), S(target.filePath(name)), true);
    } catch (const Exception& error) {
        ShowError(error.Message());
        return TFileActionResult::Failed;
    }
    ShowInformation(Sjis("「") + S(name) + (overwrite ? texts.Overwritten : texts.Registered));
    return TFileActionResult::Done;
}

TFileActionResult OutputPictureFile(I_Illust& picture, const QString& folder, QWidget* parent)
{
    const QDir target(folder);
    QString name;
    for (;;) {
        if (!AskFileName(Sjis("画像の出力ファイル名を入力してください"), AnsiString(), name, parent))
            return TFileActionResult::Cancelled;
        if (QFileInfo(name).suffix().isEmpty())
            name += ExtensionOf(picture.GetFormatCode());
        if (!QFileInfo::exists(target.filePath(name)))
            break;
        const AnsiString question = S(Quoted(name) + QStringLiteral("は既にあります\r上書きしますか？"));
        if (AskConfirmation(question, TMsgButtons::YesNo) == TMsgResult::Yes)
            break;
    }
    try {
        picture.SaveToFile(S(target.filePath(name)));
    } catch (const Exception& error) {
        ShowError(error.Message());
        return TFileActionResult::Failed;
    }
    ShowInformation(S(QStringLiteral("ユーザー画像登録フォルダに、") + name + QStringLiteral("を作成しました。")));
    return TFileActionResult::Done;
}

TFileActionResult DeleteImageFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (AskConfirmation(S(name + QStringLiteral("を削除します\rよろしいですか？")), TMsgButtons::YesNo) != TMsgResult::Yes)
        return TFileActionResult::Cancelled;
    if (!MoveToTrash(path)) {
        ShowError(Sjis("削除エラー"));
        return TFileActionResult::Failed;
    }
    return TFileActionResult::Done;
}
