/*
 * Builds a fixed-size dialog with a stack of text pages and shows one of them, picked by hint
 * name. ShowHintOnce is the way in: it asks the environment's settings whether the hint is
 * switched off, opens the dialog on the named page and stores the check box's answer afterwards.
 * Object names carry the lookups: ShowPage finds a page by its name, and the text and picture
 * getters find the labels inside it.
 */
#include "foundation/ui/HintDlg.h"

#include "foundation/Environ.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/HintPictures.h"
#include "foundation/ui/ModalDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

THintDlg::THintDlg(QWidget* parent) : QDialog(parent)
{
    SetStandardFormFont(this);
    setWindowTitle(QStringLiteral("ヒント"));
    setFixedSize(420, 250);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setGeometry(12, 12, 32, 32);
    auto* caption = new QLabel(QStringLiteral("この操作に関するヒント"), this);
    caption->setGeometry(52, 20, 300, 16);
    m_pages = new QStackedWidget(this);
    m_pages->setGeometry(52, 44, 356, 150);
    // AddPage puts its page into m_pages, so the stack must exist by now. The first page added
    // becomes the current one and is what an unknown hint name leaves showing.
    AddPage("HINT_BARCODE_JPC_SELECT",
            {"　郵便局カスタマバーコードは、郵便番号と住所に含まれる番地でデータが構成されています。",
             "　差込印刷で郵便局カスタマバーコードのデータを構成するには「項目の詳細設定」で、「バーコード書式」にします。"});
    AddPage("HINT_BARCODE_EAN_SELECT",
            {"　UCC/EAN128バーコードには、そのデータの種類を指定する「AIコード」が含まれます。",
             "　この「AIコード」とそれに対応するデータとなる項目を指定するには、「項目の詳細設定」ボタンをクリックし、書式を「バーコード書式」にします。"});
    AddPage("HINT_PUTIN_NO_SET_DB",
            {"　差込オブジェクトを作成するためには、まずEXCELやACCESS、テキストファイルなどの差込に使うデータファイルを指定・読み込みする必要があります。",
             "　「差込ファイル読み込み」ボタンをクリックして、差込ファイルの指定・読み込みしてください。これが完了すると、画面の下部に指定・読み込みしたデータが表示され、「差込項目を挿入」ボタンから、差込オブジェクトを作成できるようになります。"});
    // The shape hints name the tools as the tool bar and the object menu show them.
    AddPage("HINT_SHAPE_RECT_INSERT", {"　「四角形」ボタンをクリックしたら、右図のように四角形の対角を指定します。"});
    AddPage("HINT_SHAPE_ELLIPSE_INSERT",
            {"　「楕円」ボタンをクリックしたら、右図のように作成したい円を囲む四角形の対角を指定します。",
             "　このとき、SHIFTキーを押しながらマウス操作をすると、正円を作成できます。"});
    AddPage("HINT_SHAPE_LINE_INSERT",
            {"　「直線」ボタンをクリックしたら、右図のように線の始点と終点を指定します。",
             "　このとき、SHIFTキーを押しながらマウス操作すると、水平・垂直の線が作成できます。"});
    AddPage("HINT_SHAPE_AUTOSHAPE_INSERT",
            {"　「登録図形」ボタンをクリックすると、「登録図形」と書かれた、まだ図形の指定されていないオブジェクトが作成されます。",
             "　表示されている登録図形の図柄をダブルクリックすると、このオブジェクトに指定の図柄が設定されます。"});
    m_dontShow = new QCheckBox(QStringLiteral("次回からこのヒントを表示しない。"), this);
    m_dontShow->setGeometry(52, 210, 260, 20);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(333, 207, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The name becomes the page's object name and also picks the figure. The paragraphs are read as
// UTF-8 and joined by line breaks into one label.
void THintDlg::AddPage(const char* name, std::initializer_list<const char*> paragraphs)
{
    QStringList texts;
    for (const char* paragraph : paragraphs)
        texts << QString::fromUtf8(paragraph);
    // No parent is needed: addWidget at the end hands the page to the stack, which then owns it.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(texts.join(u'\n'), page);
    text->setObjectName(QStringLiteral("HintText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(text, 1);
    // The pages whose text speaks of the figure at the right show it there.
    const QImage picture = HintPicture(page->objectName());
    if (!picture.isNull()) {
        auto* figure = new QLabel(page);
        figure->setObjectName(QStringLiteral("HintPicture"));
        figure->setPixmap(QPixmap::fromImage(picture));
        figure->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->addWidget(figure, 0, Qt::AlignTop);
    }
    m_pages->addWidget(page);
}

void THintDlg::ShowPage(const QString& hintName)
{
    // Without a match the index is not touched, so the current page stays.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == hintName)
            m_pages->setCurrentIndex(i);
}

QString THintDlg::CurrentPageName() const
{
    return m_pages->currentWidget()->objectName();
}

QString THintDlg::CurrentPageText() const
{
    // AddPage gives each page a HintText label, so this search finds one; the HintPicture label
    // can be absent.
    return m_pages->currentWidget()->findChild<QLabel*>(QStringLiteral("HintText"))->text();
}

QImage THintDlg::CurrentPagePicture() const
{
    const auto* figure = m_pages->currentWidget()->findChild<QLabel*>(QStringLiteral("HintPicture"));
    return figure ? figure->pixmap().toImage() : QImage();
}

bool ShowHintOnce(TEnviron& environ, const AnsiString& hintName, QWidget* parent)
{
    TEnvHintMessageSetting& hints = environ.HintMessageSetting();
    if (hints.IsShown(hintName))
        return false;
    THintDlg dialog(parent);
    dialog.ShowPage(SjisToQString(hintName));
    ExecuteModal(dialog);
    // The dialog's result is not looked at: a checked box counts however the dialog was closed.
    // With the box unchecked nothing is recorded, so the hint comes again next time.
    if (dialog.DontShowAgain()->isChecked())
        hints.SetShown(hintName);
    return true;
}
