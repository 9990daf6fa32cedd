// The selector's controls, folders and commands; its cells are drawn in ImageGridCells.cpp.

#include "images/ui/ImageGridSelector.h"

#include "foundation/Environ.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/FlowLayout.h"
#include "images/ui/ThumbDrawGrid.h"
#include "platform/RegularFile.h"
#include "platform/Stream.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What a grid's kind settles at construction: the mode its list is made with, whether there are
// sub-folders and a folder row, and the zoom it opens at.
struct TKindRow {
    TThumbListMode Mode;
    bool Folders;
    int StartZoom;
};

TKindRow KindRow(TThumbGridKind kind)
{
    switch (kind) {
    case TThumbGridKind::RegisteredShapes: return {TThumbListMode::Shape, true, 2};
    case TThumbGridKind::Images: return {TThumbListMode::Image, true, 2};
    case TThumbGridKind::Templates: return {TThumbListMode::Design, true, 2};
    // The one kind without folders: it gets no folder row and no home button, and opens at the
    // smallest zoom.
    case TThumbGridKind::RecentDesigns: return {TThumbListMode::Design, false, 0};
    case TThumbGridKind::MergeImages: return {TThumbListMode::Image, true, 2};
    }
    // Reached only by a value outside the enumeration, which is treated like Images.
    return {TThumbListMode::Image, true, 2};
}

// The file pattern handed to the list's Scan. RecentDesigns has none, as its entries do not come
// from a folder mask.
QString KindMask(TThumbGridKind kind)
{
    switch (kind) {
    case TThumbGridKind::RegisteredShapes: return QStringLiteral("*.EMF");
    case TThumbGridKind::Templates: return QStringLiteral("*.") + SjisToQString(DesignFileExt);
    case TThumbGridKind::RecentDesigns: return QString();
    default: return QStringLiteral("*.*");
    }
}

QToolButton* ToolButton(QWidget* parent, const QString& name, const char* caption, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(caption));
    button->setToolTip(QString::fromUtf8(hint));
    return button;
}

} // namespace

TRegistrationTexts GridRegistrationTexts()
{
    return {Sjis("」をユーザー登録画像フォルダに上書きして登録しました"), Sjis("」をユーザー登録画像フォルダに登録しました"),
            Sjis("現在のファイル名："), ""};
}

// The order of calls matters. BuildControls makes the widgets the others use without a test, the
// grid gets its handlers before it is filled, and the combo must hold the folder before
// RescanFolder asks ShownFolder for it. UpdateControls comes last because it reads the scanned
// list.
TImageGridSelector::TImageGridSelector(const TThumbGridSpec& spec, TThumbGridChosen chosen, QWidget* parent)
    : QWidget(parent), m_onChosen(std::move(chosen)), m_list(KindRow(spec.Kind).Mode),
      m_mask(KindMask(spec.Kind)), m_folders(KindRow(spec.Kind).Folders), m_startFolder(spec.Folder),
      m_zoom(KindRow(spec.Kind).StartZoom)
{
    setObjectName(spec.Name + QStringLiteral("Selector"));
    BuildControls(spec);
    BindGrid();
    ShowFolderInCombo(m_startFolder);
    RescanFolder();
    UpdateControls();
}

void TImageGridSelector::BuildControls(const TThumbGridSpec& spec)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Without a folder row its label, combo, up button and caption stay null, which is why later
    // methods test for them.
    if (m_folders)
        column->addWidget(BuildFolderRow(spec.Name));
    m_grid = new TThumbDrawGrid(this);
    m_grid->setObjectName(spec.Name + QStringLiteral("Grid"));
    m_grid->setMinimumHeight(60);
    column->addWidget(m_grid, 1);
    if (QWidget* buttons = BuildButtonRow(spec))
        column->addWidget(buttons);
}

QWidget* TImageGridSelector::BuildFolderRow(const QString& name)
{
    auto* rows = new QWidget(this);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    m_folderLabel = new QLabel(QStringLiteral("フォルダ"), rows);
    m_folderLabel->setObjectName(name + QStringLiteral("FolderLabel"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    m_folderLabel->installEventFilter(this);
    m_folderCombo = new QComboBox(rows);
    m_folderCombo->setObjectName(name + QStringLiteral("FolderCombo"));
    // The combo keeps a width of about six characters instead of growing to its longest folder
    // name, so a deep path cannot widen the panel.
    m_folderCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_folderCombo->setMinimumContentsLength(6);
    m_folderLabel->setBuddy(m_folderCombo);
    m_upButton = ToolButton(rows, name + QStringLiteral("UpBtn"), "上へ", "一つ上のフォルダを表示します。");
    row->addWidget(m_folderLabel);
    row->addWidget(m_folderCombo, 1);
    row->addWidget(m_upButton);
    column->addLayout(row);
    m_captionLabel = new QLabel(rows);
    m_captionLabel->setObjectName(name + QStringLiteral("CaptionLabel"));
    column->addWidget(m_captionLabel);
    // The activated signal comes from the user's choice, not from setCurrentIndex, so filling the
    // combo does not open a folder again. The item's data holds the full path, while its text is
    // only an indented name.
    connect(m_folderCombo, &QComboBox::activated, this,
            [this](int index) { OpenFolder(m_folderCombo->itemData(index).toString()); });
    connect(m_upButton, &QToolButton::clicked, this, [this] { GoUp(); });
    return rows;
}

// The zoom buttons exist in every grid. Home follows m_folders, and the move-to and register
// buttons follow the spec; a button that is not made stays a null pointer.
QWidget* TImageGridSelector::BuildButtonRow(const TThumbGridSpec& spec)
{
    auto* row = new QWidget(this);
    auto* buttons = new TFlowLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    const QString& name = spec.Name;
    m_zoomOutButton = ToolButton(row, name + QStringLiteral("ZoomOutBtn"), "小さく", "サムネイルを小さく表示します。");
    m_zoomInButton = ToolButton(row, name + QStringLiteral("ZoomInBtn"), "大きく", "サムネイルを大きく表示します。");
    buttons->addWidget(m_zoomOutButton);
    buttons->addWidget(m_zoomInButton);
    connect(m_zoomOutButton, &QToolButton::clicked, this, [this] { ZoomOut(); });
    connect(m_zoomInButton, &QToolButton::clicked, this, [this] { ZoomIn(); });
    if (m_folders) {
        m_homeButton = ToolButton(row, name + QStringLiteral("HomeBtn"), "最初", "最初のフォルダに戻ります。");
        buttons->addWidget(m_homeButton);
        connect(m_homeButton, &QToolButton::clicked, this, [this] { GoHome(); });
    }
    if (spec.MoveToButton) {
        m_moveToButton = ToolButton(row, name + QStringLiteral("GoFolderBtn"), "移動", "フォルダを移動します。");
        m_moveToMenu = new QMenu(m_moveToButton);
        m_moveToMenu->addAction(QStringLiteral("マイ ピクチャに移動"), this, [this] { MoveTo(0); });
        m_moveToMenu->addAction(QStringLiteral("ユーザー登録画像フォルダに移動"), this, [this] { MoveTo(1); });
        buttons->addWidget(m_moveToButton);
        // The menu opens at the button's top right corner, and popup returns at once without
        // waiting for a choice.
        connect(m_moveToButton, &QToolButton::clicked, this,
                [this] { m_moveToMenu->popup(m_moveToButton->mapToGlobal(QPoint(m_moveToButton->width(), 0))); });
    }
    if (spec.RegisterButton) {
        m_registerButton = ToolButton(row, name + QStringLiteral("ApplyBtn"), "ﾕｰｻﾞｰ登録",
                                      "選択した画像をユーザー登録画像フォルダに登録します。");
        buttons->addWidget(m_registerButton);
        connect(m_registerButton, &QToolButton::clicked, this, [this] { RegisterChosenFile(); });
    }
    return row;
}

bool TImageGridSelector::eventFilter(QObject* watched, QEvent* event)
{
    // The folder label opens the combo's list.
    if (watched == m_folderLabel && event->type() == QEvent::MouseButtonRelease && m_folderCombo->isEnabled())
        m_folderCombo->showPopup();
    // The event is passed on, not swallowed, so the label still handles it in its own way.
    return QWidget::eventFilter(watched, event);
}

QString TImageGridSelector::ShownFolder() const
{
    return m_folderCombo ? m_comboFolder : m_startFolder;
}

void TImageGridSelector::ShowFolderInCombo(const QString& folder)
{
    if (!m_folderCombo)
        return;
    // An empty folder is kept empty on purpose, because QDir takes an empty path as the current
    // directory.
    m_comboFolder = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    QStringList chain;
    if (!m_comboFolder.isEmpty()) {
        QDir dir(m_comboFolder);
        chain.prepend(dir.absolutePath());
        // Climbs until cdUp fails, as it does at the root, putting each parent in front: "/home/a"
        // gives "/", "/home", "/home/a".
        while (dir.cdUp())
            chain.prepend(dir.absolutePath());
    }
    // Keeps the combo silent until the method ends, so nothing connected to it reacts to a
    // half-filled list.
    const QSignalBlocker quiet(m_folderCombo);
    m_folderCombo->clear();
    for (int depth = 0; depth < chain.size(); ++depth) {
        // A root has no file name, so its whole path is shown. Each level is indented by two more
        // spaces.
        const QString name = QFileInfo(chain[depth]).fileName();
        m_folderCombo->addItem(QString(depth * 2, QLatin1Char(' ')) + (name.isEmpty() ? chain[depth] : name), chain[depth]);
    }
    // The last entry is the shown folder itself. An empty chain gives -1, which UpdateControls and
    // GoUp treat as having no parent.
    m_folderCombo->setCurrentIndex(int(chain.size()) - 1);
    // The trimming takes off the indent that the combo's text carries.
    m_captionLabel->setText(chain.isEmpty() ? QString() : m_folderCombo->currentText().trimmed());
}

// The combo is set first because RescanFolder lists what ShownFolder returns. The start folder is
// left alone, so home still leads back to it. In a grid without a combo the start folder is simply
// listed again.
void TImageGridSelector::OpenFolder(const QString& folder)
{
    ShowFolderInCombo(folder);
    RescanFolder();
    UpdateControls();
}

void TImageGridSelector::RescanFolder()
{
    m_chosen = false;
    m_list.Scan(ShownFolder(), m_mask, m_folders);
    // The layout is worked out from the entries just scanned and the zoom in force, and the
    // current cell is set only once that layout is in place.
    LayoutCells();
    m_grid->SetCurrent(0, 0);
    m_grid->SetTopRow(0);
}

void TImageGridSelector::UpdateControls()
{
    const bool on = m_enabled;
    // Zoom runs from 0 to 3, so there is a larger level only up to 2.
    m_zoomInButton->setEnabled(on && m_zoom <= 2);
    m_zoomOutButton->setEnabled(on && m_zoom > 0);
    // Some of these are null, depending on the kind and the spec, hence the test in the loop.
    for (QWidget* control : std::initializer_list<QWidget*>{m_homeButton, m_captionLabel, m_folderLabel,
                                                            m_folderCombo, m_moveToButton}) {
        if (control)
            control->setEnabled(on);
    }
    m_grid->setEnabled(on && m_list.Count() > 0);
    // Index 0 is the topmost folder and -1 an empty combo; neither has a parent to go to. The
    // combo needs no test of its own, since it is made together with this button.
    if (m_upButton)
        m_upButton->setEnabled(m_folderCombo->currentIndex() > 0);
    if (m_registerButton) {
        const int index = CurrentIndex();
        const bool file = index >= 0 && m_list.Item(index).Mode != TThumbListMode::Folder;
        // A file that already lies directly in the user image folder cannot be registered there
        // again. The comparison is of plain text, so UserImageFolder returns a cleaned path.
        m_registerButton->setEnabled(file && QFileInfo(m_list.Item(index).Path).absolutePath() != UserImageFolder());
    }
}

void TImageGridSelector::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateControls();
    // The cells must be painted again because thumbnails, captions and the chosen look all depend
    // on the enabled state.
    m_grid->viewport()->update();
}

// Unlike OpenFolder, this also moves the start folder, so the home button now leads here.
void TImageGridSelector::SetFolder(const QString& folder)
{
    m_startFolder = folder;
    ShowFolderInCombo(folder);
    RescanFolder();
    UpdateControls();
}

// Makes a file current as if it had been chosen, but without calling m_onChosen. A file that is
// not in the list leaves the first cell current and nothing chosen. Without a combo the search
// stays within the start folder.
void TImageGridSelector::SelectFile(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = QDir::cleanPath(file.absolutePath());
    if (m_folderCombo && ShownFolder() != folder)
        ShowFolderInCombo(folder);
    RescanFolder();
    const int index = m_list.IndexOfPath(QDir::cleanPath(file.absoluteFilePath()));
    if (index >= 0) {
        const int cols = m_grid->Layout().Cols;
        // Has to follow RescanFolder, which clears the flag.
        m_chosen = true;
        m_grid->SetCurrent(index % cols, index / cols);
        if (!m_grid->AllRowsVisible())
            m_grid->SetTopRow(index / cols);
        // With single-click selection only the hot cell looks chosen, so the file's cell is made
        // hot even though the mouse may be elsewhere.
        SetHotCell(index % cols, index / cols);
    }
    m_grid->viewport()->update();
    UpdateControls();
}

void TImageGridSelector::SetSingleClickSelect(bool single)
{
    if (single == m_singleClick)
        return;
    m_singleClick = single;
    // ChosenLook follows another rule now, so every visible cell may look different.
    m_grid->viewport()->update();
}

int TImageGridSelector::CurrentIndex() const
{
    return ThumbCellIndex(m_grid->Layout(), m_grid->Col(), m_grid->Row(), m_list.Count());
}

// Gives the path of the current entry whether or not it was chosen, and that entry may be a
// folder; with no current entry the result is a null string.
QString TImageGridSelector::GetSelectedFileName() const
{
    const int index = CurrentIndex();
    return index >= 0 ? m_list.Item(index).Path : QString();
}

// Loads the current file afresh from disk instead of using its thumbnail. The result is null when
// the file cannot be opened, when loading throws a standard exception, or when the picture has no
// width or height.
std::shared_ptr<I_Illust> TImageGridSelector::GetSelectedIllust() const
{
    int errorCode = 0;
    const std::unique_ptr<QFile> file = OpenRegularQFile(GetSelectedFileName(), errorCode);
    if (!file)
        return nullptr;
    const QByteArray bytes = file->readAll();
    try {
        TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        std::shared_ptr<I_Illust> illust = NewIllust();
        illust->LoadFromStream(stream);
        return illust->GetWidth() > 0 && illust->GetHeight() > 0 ? illust : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TImageGridSelector::ActivateCell()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    const TThumbValue& value = m_list.Item(index);
    if (value.Mode == TThumbListMode::Folder) {
        // The path is complete before OpenFolder scans the list again. The value refers into that
        // list, so it must not be used after this call.
        OpenFolder(QDir(ShownFolder()).filePath(QFileInfo(value.Path).fileName()));
        return;
    }
    // Set before the callback runs, so that a caller asking Chosen() from within it gets true.
    m_chosen = true;
    m_grid->viewport()->update();
    if (m_onChosen)
        m_onChosen(*this);
    // Comes after the callback, which may have changed the selector's state.
    UpdateControls();
}

// Each change of level scans the folder again, which drops the choice and returns to the first
// cell. At the largest level only the controls are refreshed.
void TImageGridSelector::ZoomIn()
{
    if (m_zoom < ThumbZoomLevels - 1) {
        ++m_zoom;
        RescanFolder();
    }
    UpdateControls();
}

void TImageGridSelector::ZoomOut()
{
    if (m_zoom > 0) {
        --m_zoom;
        RescanFolder();
    }
    UpdateControls();
}

void TImageGridSelector::GoHome()
{
    OpenFolder(m_startFolder);
}

void TImageGridSelector::GoUp()
{
    const int index = m_folderCombo ? m_folderCombo->currentIndex() : 0;
    // The entry before the current one is its parent. At the root, or without a combo, there is
    // none and only the controls are refreshed.
    if (index > 0)
        OpenFolder(m_folderCombo->itemData(index - 1).toString());
    else
        UpdateControls();
}

// Null while there is no AppEnviron. Cleaning the path lets UpdateControls compare it with a
// file's folder as text.
QString TImageGridSelector::UserImageFolder() const
{
    return AppEnviron ? QDir::cleanPath(ModelPathToDisplay(AppEnviron->GetUserImageFolder())) : QString();
}

void TImageGridSelector::MoveTo(int tag)
{
    // Any tag other than 0 leads to the user image folder.
    if (tag == 0)
        OpenFolder(ModelPathToDisplay(GetSpecialFolder(TSpecialFolder::Pictures)));
    else
        OpenFolder(UserImageFolder());
}

void TImageGridSelector::RegisterChosenFile()
{
    const int index = CurrentIndex();
    // Works on the current entry, whether or not it was chosen, and passes over folders. The list
    // is not scanned again, so the current cell stays where it is.
    if (index >= 0 && m_list.Item(index).Mode != TThumbListMode::Folder)
        RegisterImageFile(m_list.Item(index).Path, UserImageFolder(), GridRegistrationTexts(), this);
    UpdateControls();
}

void InstallThumbnailGrids()
{
    // The lambda captures nothing, so it can be kept after this call. A grid made with a parent is
    // deleted by it, as Qt does with child widgets; without one, that is left to whoever asked for
    // it.
    SetThumbnailGridFactory([](const TThumbGridSpec& spec, TThumbGridChosen chosen, QWidget* parent) {
        return new TImageGridSelector(spec, std::move(chosen), parent);
    });
}
