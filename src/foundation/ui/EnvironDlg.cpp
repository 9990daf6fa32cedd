/*
 * Edits the program's folders, the input-method switch and the default font in one dialog over a
 * TEnviron held by reference. ShowSettings fills the controls at the end of the constructor;
 * Browse and Reset then change only the folder fields, and OkClick reads them back and hands them
 * to StoreSettings. Settings are stored first, then the hooks for changed folders run, then the
 * main window is refreshed and the dialog closes. A folder field can also carry the path bytes it
 * was filled from, so text conversion does not alter a path nobody edited.
 */
#include "foundation/ui/EnvironDlg.h"

#include "foundation/Environ.h"
#include "foundation/FileUtils.h"
#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "platform/ModelPath.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/DirSelectDlg.h"
#include "foundation/ui/FontNameSelector.h"
#include "foundation/ui/FontSizeSelector.h"
#include "foundation/ui/ModalDialog.h"
#include "foundation/ui/MySpinButton.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QVBoxLayout>

namespace {

// These are values of a directory's Index, not row numbers; StoreSettings compares them with the
// Index of each row to pick out the two folders that have a change hook.
constexpr int TemplateIndex = 2;
constexpr int ImageLibraryIndex = 3;

QPushButton* RowButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // A focused auto-default button would take Enter over from OK.
    button->setAutoDefault(false);
    return button;
}

const TUserDirectory& DirectoryOfRow(int row)
{
    // Row numbers are positions in UserDirectories; at() throws if the table has fewer entries
    // than the dialog has rows.
    return UserDirectories().at(static_cast<size_t>(row));
}

// Where the field holds the model path it was given.
constexpr const char* kModelPathProperty = "modelPath";

void ShowPath(QLineEdit* edit, const QString& path)
{
    // A path given as text has no original bytes, so those kept from an earlier showing are
    // dropped; PathOf then converts the text.
    edit->setProperty(kModelPathProperty, QVariant());
    edit->setText(path);
    // Brings the start of a path too long for the field into view.
    edit->setCursorPosition(0);
    WidenToText(edit);
}

void ShowPath(QLineEdit* edit, const AnsiString& path)
{
    ShowPath(edit, ModelPathToDisplay(path));
    // Must follow the call above, which clears the property.
    edit->setProperty(kModelPathProperty, QByteArray::fromStdString(path));
}

// A field left as it was shown keeps its path byte for byte, even where the shown text
// could not hold every byte of the name.
AnsiString PathOf(const QLineEdit* edit)
{
    const QVariant shown = edit->property(kModelPathProperty);
    if (shown.isValid()) {
        const AnsiString path = shown.toByteArray().toStdString();
        // The text is compared with a fresh conversion of the kept bytes, so a field edited and
        // then typed back to the same text still returns the original bytes. Other text goes
        // through PathToModel.
        if (edit->text() == ModelPathToDisplay(path))
            return path;
    }
    return PathToModel(edit->text());
}

} // namespace

TEnvironDlg::TEnvironDlg(TEnviron& environ, TEnvironDlgHooks hooks, QWidget* parent)
    : QDialog(parent), m_environ(environ), m_hooks(std::move(hooks))
{
    setWindowTitle(QStringLiteral("環境設定"));
    SetStandardFormFont(this);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKBtn"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateFolderGroup());
    layout->addWidget(CreateInputGroup());
    layout->addWidget(CreateFontGroup());
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &TEnvironDlg::OkClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the controls of all three groups, so it comes last.
    ShowSettings();
}

QGroupBox* TEnvironDlg::CreateFolderGroup()
{
    auto* group = new QGroupBox(QStringLiteral("場所の設定"), this);
    auto* grid = new QGridLayout(group);
    for (int row = 0; row < RowCount; ++row) {
        TRow& controls = m_rows[static_cast<size_t>(row)];
        controls.Caption = new QLabel(SjisToQString(DirectoryOfRow(row).Caption), group);
        controls.Edit = new QLineEdit(group);
        controls.Edit->setMinimumWidth(controls.Edit->fontMetrics().averageCharWidth() * 48);
        controls.Caption->setBuddy(controls.Edit);
        controls.RefButton = RowButton(QStringLiteral("参照"), group);
        controls.DefaultButton = RowButton(QStringLiteral("標準に戻す"), group);
        grid->addWidget(controls.Caption, row, 0);
        grid->addWidget(controls.Edit, row, 1);
        grid->addWidget(controls.RefButton, row, 2);
        grid->addWidget(controls.DefaultButton, row, 3);
        // The row is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(controls.RefButton, &QPushButton::clicked, this, [this, row] { Browse(row); });
        connect(controls.DefaultButton, &QPushButton::clicked, this, [this, row] { Reset(row); });
    }
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox* TEnvironDlg::CreateInputGroup()
{
    auto* group = new QGroupBox(QStringLiteral("文字オブジェクトの文字入力"), this);
    m_fepCheck = new QCheckBox(QStringLiteral("入力時は、かな漢字変換を自動的にオンにする"), group);
    m_fepCheck->setObjectName(QStringLiteral("FEPCheck"));
    (new QVBoxLayout(group))->addWidget(m_fepCheck);
    return group;
}

QGroupBox* TEnvironDlg::CreateFontGroup()
{
    auto* group = new QGroupBox(QStringLiteral("起動時の既定のフォント (変更は次回の起動より有効）"), this);
    m_fontNameCombo = new QComboBox(group);
    m_fontNameCombo->setObjectName(QStringLiteral("FontNameCombo"));
    m_fontNameCombo->setToolTip(QStringLiteral("ﾌｫﾝﾄ種類"));
    m_fontNameCombo->setMinimumWidth(m_fontNameCombo->fontMetrics().averageCharWidth() * 30);
    m_fontSizeCombo = new QComboBox(group);
    m_fontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
    m_fontSizeCombo->setToolTip(QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"));
    m_fontSizeUpDown = new TMySpinButton(group);
    m_fontSizeUpDown->setObjectName(QStringLiteral("FontSizeUpDown"));
    m_fontSizeUpDown->setFixedSize(m_fontSizeUpDown->sizeHint().width(), m_fontSizeCombo->sizeHint().height());
    m_fontName = new TFontNameSelector(m_fontNameCombo, m_environ);
    m_fontSize = new TFontSizeSelectorEx(m_fontSizeCombo, m_fontSizeUpDown, nullptr, false);
    m_fontSize->SetEnabled(true);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("フォント"), group), 0, 0);
    grid->addWidget(m_fontNameCombo, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("サイズ"), group), 1, 0);
    grid->addWidget(m_fontSizeCombo, 1, 1);
    grid->addWidget(m_fontSizeUpDown, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    return group;
}

void TEnvironDlg::ShowSettings()
{
    const TEnvPathSettings& paths = m_environ.PathSettings();
    // The row picks the table entry, whose Index picks the stored path; the two numbers need not
    // agree.
    for (int row = 0; row < RowCount; ++row)
        ShowPath(PathEdit(row), paths.GetPath(DirectoryOfRow(row).Index));
    m_fepCheck->setChecked(m_environ.FEPControl);
    m_fontName->SetFontName(SjisToQString(m_environ.DefaultFontSetting().FontName));
    m_fontSize->SetFontSize(m_environ.DefaultFontSetting().FontSize);
}

void TEnvironDlg::Browse(int row)
{
    TDirSelectDlg chooser(this);
    // The chooser starts from what the field shows now, even if that was not stored yet.
    QString path = PathEdit(row)->text();
    if (!chooser.Execute(SjisToQString(DirectoryOfRow(row).Caption), path))
        return;
    // The program copies its data into these folders and saves there.
    if (!FolderTakesFiles(path) &&
        AskConfirmation(Sjis("選んだフォルダにはファイルを書き込めません（読み出し専用か、空きがありません）。\r"
                             "このフォルダを使いますか？"),
                        TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // Reached when the folder takes files or the user accepts it regardless; an answer other than
    // Yes leaves the field as it was. The setting itself changes only on OK.
    ShowPath(PathEdit(row), path);
}

void TEnvironDlg::Reset(int row)
{
    // Puts the default folder below the user data root into the field only; Cancel still discards
    // it.
    ShowPath(PathEdit(row), PathCombine(UserDataRoot(), DirectoryOfRow(row).FolderName));
}

std::array<AnsiString, TEnvironDlg::RowCount> TEnvironDlg::ReadPaths() const
{
    std::array<AnsiString, RowCount> paths;
    for (int row = 0; row < RowCount; ++row)
        paths[static_cast<size_t>(row)] = PathOf(PathEdit(row));
    return paths;
}

void TEnvironDlg::OkClick()
{
    // Leaving the size field checks and takes a size typed there.
    m_okButton->setFocus();
    StoreSettings(ReadPaths());
    // Runs when the settings are stored and the folder hooks have run.
    if (m_hooks.RefreshMainWindow)
        m_hooks.RefreshMainWindow();
    accept();
}

void TEnvironDlg::StoreSettings(const std::array<AnsiString, RowCount>& paths)
{
    TEnvPathSettings& settings = m_environ.PathSettings();
    // Copies, because SetPath below replaces the stored paths they are compared with. The new
    // values start equal to the old ones, so a folder with no row in the dialog counts as
    // unchanged.
    const AnsiString oldTemplate = settings.GetPath(TemplateIndex);
    const AnsiString oldLibrary = settings.GetPath(ImageLibraryIndex);
    AnsiString newTemplate = oldTemplate;
    AnsiString newLibrary = oldLibrary;
    for (int row = 0; row < RowCount; ++row) {
        const int index = DirectoryOfRow(row).Index;
        const AnsiString& path = paths[static_cast<size_t>(row)];
        settings.SetPath(index, path);
        if (index == TemplateIndex)
            newTemplate = path;
        else if (index == ImageLibraryIndex)
            newLibrary = path;
    }
    m_environ.FEPControl = m_fepCheck->isChecked();
    m_environ.DefaultFontSetting().FontName = QStringToSjis(m_fontName->GetFontName());
    m_environ.DefaultFontSetting().FontSize = m_fontSize->FontSize();
    // The hooks run only after the dialog's settings are stored, so a hook that reads the
    // environment finds the new values. Changing the template folder from "/a" to "/b" calls the
    // first hook with "/b"; the library hook stays silent if its path is the same byte for byte.
    if (newTemplate != oldTemplate && m_hooks.TemplateFolderChanged)
        m_hooks.TemplateFolderChanged(newTemplate);
    if (newLibrary != oldLibrary && m_hooks.ImageLibraryFolderChanged)
        m_hooks.ImageLibraryFolderChanged(newLibrary);
}

void ShowEnvironDialog(TEnviron& environ, const TEnvironDlgHooks& hooks, QWidget* parent)
{
    // The dialog keeps its own copy of the hooks but only a reference to environ.
    TEnvironDlg dialog(environ, hooks, parent);
    ExecuteModal(dialog);
}
