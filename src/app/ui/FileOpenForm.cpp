/*
 * Runs one dialog in three modes: opening a design, opening a template and saving a design. The
 * folder chosen in the tree is listed into m_files, which three pages show as thumbnails, one
 * large picture or plain names. The pages, buttons, details and file commands share m_selected, an
 * index into m_files or -1, and UpdateView brings them in line with it. Accepting leaves a path,
 * and for a template also a paper and layout, which the functions at the end pass on. Renaming,
 * moving and deleting refuse designs that are open and list the folder again afterwards.
 */
#include "app/ui/FileOpenForm.h"

#include "app/MainControl.h"
#include "app/ui/FileOpenInputForm.h"
#include "document/SheetObject.h"
#include "editor/ui/DesignThumbnail.h"
#include "foundation/CanvasHelpers.h"
#include "foundation/DriveList.h"
#include "foundation/Environ.h"
#include "foundation/FileHistory.h"
#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/FolderView.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/ui/PaperSelectDlg.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QDrag>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int CellColumns = 4;
constexpr int CellRows = 3;
constexpr int CellWidth = 128;
constexpr int CellHeight = 136;
constexpr int CellSpacing = 4;
const QColor SelectedFrame(0, 128, 255);

// Kept for the process: where the last design and the last template were opened from.
QString& LastDesignFolder()
{
    static QString folder;
    return folder;
}
QString& LastTemplateFolder()
{
    static QString folder;
    return folder;
}

// Empty when there is no environment or the stored path cannot be converted; ShowInitialFolder
// then leaves the tree without a selection.
QString DataPath(int index)
{
    if (!AppEnviron)
        return {};
    try {
        return ModelPathToQString(AppEnviron->PathSettings().GetPath(index));
    } catch (const std::exception&) {
        return {};
    }
}

QString BaseNameOf(const AnsiString& path)
{
    // Only the last suffix goes: "card.v2.ext" is shown as "card.v2".
    return QFileInfo(ModelPathToDisplay(path)).completeBaseName();
}

bool EndsWithDesignExt(const AnsiString& name)
{
    // The dot belongs to the comparison, so a name that merely ends in the same letters doesn't
    // count. Both sides are in upper case, so the case of the suffix doesn't matter.
    const QString ext = QLatin1Char('.') + SjisToQString(DesignFileExt).toUpper();
    return ModelPathToDisplay(name).toUpper().endsWith(ext);
}

// The name of the file the model path names ("/" is never inside a character or an escape).
AnsiString FileNameOf(const AnsiString& path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which yields the whole name.
    return path.substr(path.rfind('/') + 1);
}

AnsiString FolderOf(const AnsiString& path)
{
    const size_t cut = path.rfind('/');
    // "/a/b" gives "/a", "/a" gives "/" and a bare "b" gives ".".
    return cut == AnsiString::npos ? AnsiString(".") : cut == 0 ? AnsiString("/") : path.substr(0, cut);
}

std::vector<AnsiString> OpenDesignFiles()
{
    std::vector<AnsiString> files;
    if (TOpenSheetList* list = TheMainControl ? TheMainControl->OpenSheetList() : nullptr) {
        // A sheet without a file name has not been saved yet and so has no file to protect.
        for (int i = 0; i < list->Count(); ++i)
            if (!list->GetSheet(i)->FileName.empty())
                files.push_back(list->GetSheet(i)->FileName);
    }
    return files;
}

// An open design renamed, moved or deleted underneath would save to its old path again.
bool IsOpenDesign(const AnsiString& path)
{
    const std::vector<AnsiString> files = OpenDesignFiles();
    return std::any_of(files.begin(), files.end(), [&](const AnsiString& file) { return IsSameFile(file, path); });
}

bool FolderHoldsOpenDesign(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty for a folder that doesn't exist, and an empty prefix must not go
    // on to the comparison.
    if (canonical.isEmpty())
        return false;
    // The closing slash keeps "/work/card" from matching a design in "/work/cards". Canonical
    // paths on both sides make a folder reached through a link compare equal to the real one.
    const QString prefix = canonical.endsWith(QLatin1Char('/')) ? canonical : canonical + QLatin1Char('/');
    for (const AnsiString& file : OpenDesignFiles()) {
        try {
            if (QFileInfo(ModelPathToQString(file)).canonicalFilePath().startsWith(prefix))
                return true;
        } catch (const EConvertError&) {
            // a damaged name lies in no folder of this tree
        }
    }
    return false;
}

// True (after saying so) when the operation must leave the path alone.
bool RefusedForOpenDesign(bool open)
{
    // The answer is the argument itself, so a caller can test and report in one condition.
    if (open)
        ShowInformation(Sjis("開いているデザインは変更できません。"));
    return open;
}

} // namespace

// --- TFileCell

TFileOpenForm::TFileCell::TFileCell(int tag, QWidget* parent) : QWidget(parent), m_tag(tag)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A hidden cell keeps its place in the grid; otherwise the remaining thumbnails would shift
    // when a file cannot be shown.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void TFileOpenForm::TFileCell::SetFile(const QString& name, const QImage& picture)
{
    m_name = name;
    m_picture = picture;
    setToolTip(name);
    update();
}

void TFileOpenForm::TFileCell::Clear()
{
    m_name.clear();
    m_picture = QImage();
    setToolTip({});
    update();
}

void TFileOpenForm::TFileCell::SetSelected(bool selected)
{
    // Selection is set on all cells at each change, so those that keep their state skip the
    // repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TFileOpenForm::TFileCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    if (!m_picture.isNull()) {
        // The strip of PictureReserve pixels at the bottom is kept out of the picture's room;
        // DrawCell subtracts the same amount when it asks for the thumbnail.
        const QRect room(0, 0, client.width(), client.height() - PictureReserve);
        QRect target(QPoint(), m_picture.size());
        target.moveCenter(room.center());
        painter.drawImage(target.topLeft(), m_picture);
    }
    // An unselected cell gets a white frame of the same width, so selecting changes only the
    // colour.
    QPen frame(m_selected ? SelectedFrame : QColor(Qt::white), 2);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // A pen of width 2 reaches one pixel to either side of its line, so the rectangle is drawn one
    // pixel in to keep the frame whole.
    painter.drawRect(QRectF(client).adjusted(1, 1, -1, -1));
    if (m_name.isEmpty())
        return;
    const QRect nameRoom(4, client.height() - NameHeight, client.width() - 8, NameHeight);
    // A name too long for the room is set to the left, so that its beginning stays readable;
    // centred, it would lose both ends.
    const bool fits = painter.fontMetrics().horizontalAdvance(m_name) <= nameRoom.width();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(nameRoom, Qt::AlignVCenter | (fits ? Qt::AlignHCenter : Qt::AlignLeft), m_name);
}

void TFileOpenForm::TFileCell::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->position().toPoint();
    // The click is reported on the press, not the release, so the file is already selected when a
    // drag starts from it.
    if (m_pressed && OnClick)
        OnClick(m_tag);
}

void TFileOpenForm::TFileCell::mouseMoveEvent(QMouseEvent* event)
{
    // A press whose button is no longer held is forgotten here, so it can't turn into a drag
    // later.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        m_pressed = false;
        return;
    }
    // The distance is the sum of both directions: 10 across and 5 down is 15 and still a click, 10
    // and 6 starts the drag.
    if ((event->position().toPoint() - m_pressedAt).manhattanLength() < 16)
        return;
    // Cleared before the call, so one press starts at most one drag.
    m_pressed = false;
    if (OnDragStart)
        OnDragStart(m_tag);
}

void TFileOpenForm::TFileCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDoubleClick)
        OnDoubleClick(m_tag);
}

// --- TFileOpenForm

TFileOpenForm::TFileOpenForm(TFileOpenMode mode, const AnsiString& oldPath, const TSheetObject* saved, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_saved(saved)
{
    // The controls must exist before ApplyMode, which sets their texts and visibility. The tree is
    // not searched for the first folder here but in ShowInitialFolder, after the dialog is shown.
    setObjectName(QStringLiteral("FileOpenForm"));
    BuildControls();
    ApplyMode(oldPath);
    UpdateButtons();
    UpdateInfo();
}

TFileOpenForm::~TFileOpenForm() = default;

void TFileOpenForm::ForgetLastFolders()
{
    LastDesignFolder().clear();
    LastTemplateFolder().clear();
}

void TFileOpenForm::BuildControls()
{
    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    m_tree = new TFolderView(this);
    m_tree->setObjectName(QStringLiteral("FolderTree"));
    m_tree->setMinimumWidth(200);
    m_tree->setAcceptDrops(true);
    m_tree->viewport()->setAcceptDrops(true);
    // In a scrolling view the drag events arrive at the viewport, so the filter sits there and not
    // on the tree.
    m_tree->viewport()->installEventFilter(this);
    m_tree->OnChange = [this](TFolderView*) {
        ListDesignFiles();
        UpdateButtons();
    };
    auto* left = new QVBoxLayout;
    left->addWidget(m_tree, 1);
    left->addWidget(BuildFileButtons());
    upper->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* pages = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // The position of a caption is the button's id, the TPage value and the page's index in
    // m_notebook at once, so the pages must be added below in the same order.
    const char* captions[3] = {"サムネイル表示", "デザイン拡大表示", "ファイル名のみ表示"};
    for (int i = 0; i < 3; ++i) {
        m_pageButtons[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        m_pageButtons[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        group->addButton(m_pageButtons[i], i);
        pages->addWidget(m_pageButtons[i]);
    }
    pages->addStretch();
    // idClicked comes only from the user's clicks, so ShowPage can check a button without being
    // called again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { ShowPage(static_cast<TPage>(id)); });
    right->addLayout(pages);

    m_notebook = new QStackedWidget(this);
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    m_notebook->addWidget(BuildThumbnailPage());
    m_notebook->addWidget(BuildLargePage());
    m_listBox = new QListWidget(this);
    m_listBox->setObjectName(QStringLiteral("ListBox"));
    connect(m_listBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SelectFile(m_listBox->row(item)); });
    connect(m_listBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        SelectFile(m_listBox->row(item));
        OpenClicked();
    });
    m_notebook->addWidget(m_listBox);
    right->addWidget(m_notebook);
    upper->addLayout(right);
    top->addLayout(upper, 1);

    m_saveNamePanel = new QWidget(this);
    m_saveNamePanel->setObjectName(QStringLiteral("SaveFileNamePanel"));
    auto* nameRow = new QHBoxLayout(m_saveNamePanel);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->addWidget(new QLabel(QStringLiteral("ファイル名"), m_saveNamePanel));
    m_fileNameEdit = new QLineEdit(m_saveNamePanel);
    m_fileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    m_fileNameEdit->installEventFilter(this);
    connect(m_fileNameEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    nameRow->addWidget(m_fileNameEdit, 1);
    top->addWidget(m_saveNamePanel);

    m_bottomPanel = new QWidget(this);
    m_bottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto* bottom = new QHBoxLayout(m_bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(BuildInfoGroup(), 1);
    auto* buttons = new QVBoxLayout;
    m_openBtn = new QPushButton(QStringLiteral("開く"), m_bottomPanel);
    m_openBtn->setObjectName(QStringLiteral("OpenBtn"));
    m_openBtn->setDefault(true);
    connect(m_openBtn, &QPushButton::clicked, this, [this] { OpenClicked(); });
    m_cancelBtn = new QPushButton(QStringLiteral("キャンセル"), m_bottomPanel);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_openBtn);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch();
    bottom->addLayout(buttons);
    top->addWidget(m_bottomPanel);
}

QWidget* TFileOpenForm::BuildFileButtons()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // The button is taken by reference, so the member pointer itself is filled in. A null action
    // leaves the click unconnected, as for the send button, which opens a menu instead.
    const auto add = [&](QPushButton*& button, const char* name, const char* caption, int row, int column,
                         void (TFileOpenForm::*action)()) {
        button = new QPushButton(QString::fromUtf8(caption), panel);
        button->setObjectName(QString::fromLatin1(name));
        // Otherwise a focused button would become the dialog's default and take the Enter key from
        // the open button.
        button->setAutoDefault(false);
        grid->addWidget(button, row, column);
        if (action)
            connect(button, &QPushButton::clicked, this, action);
    };
    add(m_newFolderBtn, "NewFolderBtn", "フォルダ作成", 0, 0, &TFileOpenForm::NewFolder);
    add(m_deleteFolderBtn, "DeleteFolderBtn", "フォルダ削除", 0, 1, &TFileOpenForm::DeleteFolder);
    add(m_renameFileBtn, "RenameFileBtn", "ファイル名変更", 1, 0, &TFileOpenForm::RenameFile);
    add(m_deleteFileBtn, "DeleteFileBtn", "ファイル削除", 1, 1, &TFileOpenForm::DeleteFile);
    add(m_sendFileBtn, "SendFileBtn", "ファイルを送る", 2, 0, nullptr);
    m_sendMenu = new QMenu(this);
    m_sendMenu->setObjectName(QStringLiteral("SendMenu"));
    connect(m_sendFileBtn, &QPushButton::clicked, this, [this] {
        // Opens the menu from the button's upper right corner.
        m_sendMenu->popup(m_sendFileBtn->mapToGlobal(QPoint(m_sendFileBtn->width(), 0)));
    });
    return panel;
}

void TFileOpenForm::FillSendMenu()
{
    m_sendMenu->clear();
    TStrings names;
    // The drive list writes its names through the pointer, and names and Paths are read with the
    // same index below.
    TNoFixedDriveList drives(&names);
    for (size_t i = 0; i < names.size(); ++i) {
        const QString folder = ModelPathToQString(drives.Paths[i]);
        QAction* item = m_sendMenu->addAction(ModelPathToDisplay(names[i]));
        item->setToolTip(folder);
        item->setData(static_cast<int>(i));
        // The folder is captured by value, because the drive list is gone when the user picks an
        // item.
        connect(item, &QAction::triggered, this, [this, folder] { SendFile(folder); });
    }
}

QWidget* TFileOpenForm::BuildThumbnailPage()
{
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(CellSpacing);
    for (int i = 0; i < CellCount; ++i) {
        auto* cell = new TFileCell(i, page);
        cell->setObjectName(QStringLiteral("TreePanel%1").arg(i));
        cell->setFixedSize(CellWidth, CellHeight);
        cell->OnClick = [this](int tag) { CellClicked(tag); };
        cell->OnDoubleClick = [this](int tag) { CellDoubleClicked(tag); };
        cell->OnDragStart = [this](int tag) { StartDrag(tag); };
        // Cells stay hidden until DrawCell has a picture for them.
        cell->hide();
        m_cells[i] = cell;
        // Cells fill the grid row by row: with 4 columns, cell 6 lands in row 1, column 2.
        grid->addWidget(cell, i / CellColumns, i % CellColumns);
    }
    row->addLayout(grid);
    m_treeScroll = new QScrollBar(Qt::Vertical, page);
    m_treeScroll->setObjectName(QStringLiteral("ScrollBarTree"));
    QSizePolicy keep = m_treeScroll->sizePolicy();
    // The bar keeps its width while hidden, so the page doesn't change size between folders with
    // few and many files.
    keep.setRetainSizeWhenHidden(true);
    m_treeScroll->setSizePolicy(keep);
    m_treeScroll->hide();
    // Scrolling only redraws. The selection stays on its file, which may then lie outside the
    // cells in view.
    connect(m_treeScroll, &QScrollBar::valueChanged, this, [this] { DrawCells(); });
    row->addWidget(m_treeScroll);
    return page;
}

QWidget* TFileOpenForm::BuildLargePage()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    m_onePanel = new TFileCell(0, page);
    m_onePanel->setObjectName(QStringLiteral("OnePanel"));
    // As wide as the thumbnail grid, 4 * 128 + 3 * 4 = 524, and 3 * 136 + 2 * 4 - 24 = 392 high,
    // with the horizontal bar placed under it.
    m_onePanel->setFixedSize(CellColumns * CellWidth + (CellColumns - 1) * CellSpacing,
                             CellRows * CellHeight + (CellRows - 1) * CellSpacing - 24);
    // The panel's tag is fixed at 0, so the file index is taken from the scroll bar.
    m_onePanel->OnClick = [this](int) { SelectFile(m_oneScroll->value()); };
    m_onePanel->OnDoubleClick = [this](int) {
        SelectFile(m_oneScroll->value());
        OpenClicked();
    };
    column->addWidget(m_onePanel);
    m_oneScroll = new QScrollBar(Qt::Horizontal, page);
    m_oneScroll->setObjectName(QStringLiteral("ScrollBarOne"));
    connect(m_oneScroll, &QScrollBar::valueChanged, this, [this](int value) {
        // Here, unlike on the thumbnail page, the bar moves the selection. UpdateView sets the bar
        // again with its signals blocked, so this handler doesn't call itself.
        if (m_oneScroll->isEnabled() && m_oneScroll->maximum() > 0)
            m_selected = value;
        UpdateView();
    });
    column->addWidget(m_oneScroll);
    return page;
}

QWidget* TFileOpenForm::BuildInfoGroup()
{
    m_infoGroup = new QGroupBox(this);
    m_infoGroup->setObjectName(QStringLiteral("FileInfpGroupBox"));
    auto* grid = new QGridLayout(m_infoGroup);
    // Names and captions go together by index, and the same index is used in UpdateInfo; row 4,
    // the label size, is the one hidden when there is no size.
    const char* names[5] = {"FileNameLabel", "FilePaperNameLabel", "FilePaperSizeLabel", "FileLabelCountLabel",
                            "FileLabelSizeLabel"};
    const char* captions[5] = {"ファイル名", "用紙名", "用紙サイズ", "面付け", "ラベルサイズ"};
    for (int i = 0; i < 5; ++i) {
        m_infoCaptions[i] = new QLabel(QString::fromUtf8(captions[i]), m_infoGroup);
        m_infoLabels[i] = new QLabel(m_infoGroup);
        m_infoLabels[i]->setObjectName(QString::fromLatin1(names[i]));
        m_infoLabels[i]->setMinimumWidth(260);
        grid->addWidget(m_infoCaptions[i], i, 0);
        grid->addWidget(m_infoLabels[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    return m_infoGroup;
}

void TFileOpenForm::ApplyMode(const AnsiString& oldPath)
{
    m_saveNamePanel->setVisible(m_mode == TFileOpenMode::Save);
    if (m_mode == TFileOpenMode::Template) {
        setWindowTitle(QStringLiteral("テンプレートを開く"));
        // In template mode the tree starts at the template folder, which is also the first choice
        // when no template was opened before in this process.
        m_tree->SetRootPath(DataPath(2));
        m_initialFolder = LastTemplateFolder().isEmpty() ? m_tree->RootPath() : LastTemplateFolder();
        // Row 0, the file name, is the only detail a template shows.
        for (int i = 1; i < 5; ++i) {
            m_infoCaptions[i]->hide();
            m_infoLabels[i]->hide();
        }
        m_bottomPanel->setFixedHeight(70);
        m_infoGroup->setFixedHeight(60);
        return;
    }
    m_tree->SetRootPath(QString());
    if (m_mode == TFileOpenMode::Open) {
        setWindowTitle(QStringLiteral("デザインファイルを開く"));
        // Opening goes back to the folder of the last opened design. Saving doesn't use that
        // memory: it starts in the design's own folder, or in the default one for a design not yet
        // saved.
        m_initialFolder = LastDesignFolder().isEmpty() ? DataPath(0) : LastDesignFolder();
        return;
    }
    setWindowTitle(QStringLiteral("デザインをファイルに保存する"));
    m_openBtn->setText(QStringLiteral("保存"));
    if (oldPath.empty()) {
        m_initialFolder = DataPath(0);
    } else {
        // The name is offered without its suffix; AcceptSave adds that again.
        m_fileNameEdit->setText(BaseNameOf(oldPath));
        m_initialFolder = QFileInfo(ModelPathToQString(oldPath)).absolutePath();
    }
    m_fileNameEdit->setFocus();
}

void TFileOpenForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog reappears, and running the first listing again
    // would throw away the user's folder and selection.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The folder is looked for once the dialog is on the screen: it can take a while.
    QMetaObject::invokeMethod(this, [this] { ShowInitialFolder(); }, Qt::QueuedConnection);
}

void TFileOpenForm::ShowInitialFolder()
{
    TWaitCursorGuard wait;
    // Lets the dialog paint itself before the search and the reading of files keep the event loop
    // busy.
    QApplication::processEvents();
    // A remembered folder may have been removed meanwhile; then the tree keeps the selection it
    // has and the listing goes on with that.
    if (!m_initialFolder.isEmpty() && QFileInfo(m_initialFolder).isDir() && m_tree->SelectPath(m_initialFolder)) {
        if (QTreeWidgetItem* node = m_tree->currentItem())
            node->setExpanded(true);
    }
    m_pageButtons[0]->setChecked(true);
    ShowPage(TPage::Thumbnails);
    FillSendMenu();
    ListDesignFiles();
    UpdateButtons();
}

QString TFileOpenForm::SelectedFolder() const
{
    return m_tree->GetSelectedPath();
}

// Refills m_files and the list box in step, so that a row in the box is also the index in m_files.
// The files are not opened here; their details are read when a page draws them or one is selected
// in the list.
void TFileOpenForm::ListDesignFiles()
{
    m_files.clear();
    m_listBox->clear();
    const QString folder = SelectedFolder();
    if (!folder.isEmpty()) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList({QStringLiteral("*.") + SjisToQString(DesignFileExt)},
                                       QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            TFileInfo info;
            info.Path = PathToModel(entry.absoluteFilePath());
            m_files.push_back(std::move(info));
            m_listBox->addItem(entry.completeBaseName());
        }
    }
    // The old index may lie beyond the new list, so it is dropped before UpdateView, which selects
    // the first file if there is one.
    m_selected = -1;
    UpdateView();
}

void TFileOpenForm::ShowPage(TPage page)
{
    const int index = static_cast<int>(page);
    if (!m_pageButtons[index]->isChecked())
        m_pageButtons[index]->setChecked(true);
    m_notebook->setCurrentIndex(index);
    UpdateView();
}

// Brings the current page, the buttons and the details in line with m_files and m_selected. It is
// called after a new listing, a change of page and a move of the large page's bar.
void TFileOpenForm::UpdateView()
{
    const int count = static_cast<int>(m_files.size());
    // An empty list means no selection, and a filled one without a selection takes the first file.
    // This doesn't touch the name typed for saving, which only SelectFile replaces.
    if (count == 0)
        m_selected = -1;
    else if (m_selected < 0)
        m_selected = 0;
    switch (static_cast<TPage>(m_notebook->currentIndex())) {
    case TPage::Thumbnails: {
        // Blocked because the bar's handler would draw the cells once more, before the range and
        // value are both set.
        const QSignalBlocker block(m_treeScroll);
        // One step of the bar is a full page of cells. If CellCount is 12, 25 files give the range
        // 0 to 2, and file 13 is on page 1.
        m_treeScroll->setRange(0, count > 0 ? (count - 1) / CellCount : 0);
        m_treeScroll->setValue(std::max(m_selected, 0) / CellCount);
        m_treeScroll->setVisible(count > CellCount);
        DrawCells();
        // Has to follow DrawCells, which finds out which files cannot be read.
        KeepSelectionShown();
        break;
    }
    case TPage::Large: {
        const QSignalBlocker block(m_oneScroll);
        m_oneScroll->setRange(0, std::max(count - 1, 0));
        m_oneScroll->setValue(std::max(m_selected, 0));
        m_oneScroll->setVisible(count >= 1);
        DrawCell(*m_onePanel, m_selected);
        KeepSelectionShown();
        // Set after KeepSelectionShown, which may just have dropped the selection.
        m_onePanel->SetSelected(m_selected >= 0);
        break;
    }
    case TPage::List: {
        const QSignalBlocker block(m_listBox);
        m_listBox->setEnabled(count > 0);
        m_listBox->setCurrentRow(m_selected);
        // This page draws no pictures, so the selected file is opened only for its details.
        ReadInfoWhenNeeded(m_selected);
        break;
    }
    }
    // Comes last, because the branches above can change the selection and fill in the details
    // these two display.
    UpdateButtons();
    UpdateInfo();
}

void TFileOpenForm::DrawCells()
{
    // If CellCount is 12, bar value 2 and cell 3 stand for file 27.
    const int first = m_treeScroll->value() * CellCount;
    for (int i = 0; i < CellCount; ++i) {
        DrawCell(*m_cells[i], first + i);
        m_cells[i]->SetSelected(first + i == m_selected);
    }
}

// Opens the file and renders it anew on each call; only the details are kept in m_files. The cell
// is cleared first, so a file that fails leaves no old picture or name behind.
void TFileOpenForm::DrawCell(TFileCell& cell, int file)
{
    cell.Clear();
    // The last page usually has more cells than files, and the large page passes -1 when nothing
    // is selected.
    if (file < 0 || file >= static_cast<int>(m_files.size())) {
        cell.hide();
        return;
    }
    TFileInfo& info = m_files[static_cast<size_t>(file)];
    std::unique_ptr<TBitmap> picture;
    if (std::unique_ptr<TSheetObject> sheet = OpenSheetQuietly(info.Path)) {
        FillFileInfo(info, *sheet);
        // Uses the sheet that is already open for the details, so one reading serves both.
        picture = RenderSheetThumbnail(*sheet, cell.width(), cell.height() - TFileCell::PictureReserve);
    }
    // Reached both when the file didn't open and when it opened but gave no picture.
    if (!picture) {
        info.Unreadable = true;
        cell.hide();
        return;
    }
    cell.SetFile(BaseNameOf(info.Path), picture->Image());
    cell.show();
}

// The pages with pictures hide a file that cannot be read: the selection moves to the first
// file the thumbnail page shows, or to none, so that the details and 開く never name a file
// the user cannot see.
void TFileOpenForm::KeepSelectionShown()
{
    if (m_selected < 0 || !m_files[static_cast<size_t>(m_selected)].Unreadable)
        return;
    m_selected = -1;
    // The large page has a single picture and so no other visible file to move to; it stays
    // without a selection.
    if (m_notebook->currentIndex() != static_cast<int>(TPage::Thumbnails))
        return;
    for (int i = 0; i < CellCount && m_selected < 0; ++i)
        if (m_cells[i]->HasPicture())
            m_selected = m_treeScroll->value() * CellCount + i;
    // The frames were drawn for the old selection and must be set again.
    for (int i = 0; i < CellCount; ++i)
        m_cells[i]->SetSelected(m_treeScroll->value() * CellCount + i == m_selected);
}

void TFileOpenForm::ReadInfoWhenNeeded(int index)
{
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return;
    TFileInfo& info = m_files[static_cast<size_t>(index)];
    // Details once read are kept in the list entry, so going back to a file doesn't open it again.
    if (!info.PaperName.empty() && !info.LabelCountText.empty())
        return;
    if (std::unique_ptr<TSheetObject> sheet = OpenSheetQuietly(info.Path))
        FillFileInfo(info, *sheet);
}

void TFileOpenForm::UpdateButtons()
{
    const bool selected = m_selected >= 0;
    const QString folder = SelectedFolder();
    m_newFolderBtn->setEnabled(!folder.isEmpty());
    // The root folder "/" has an empty file name, which keeps the delete button off for it.
    m_deleteFolderBtn->setEnabled(!folder.isEmpty() && !QFileInfo(folder).fileName().isEmpty());
    for (QPushButton* button : {m_deleteFileBtn, m_sendFileBtn, m_renameFileBtn})
        button->setEnabled(selected);
    if (m_mode == TFileOpenMode::Save)
        // Without a folder of its own ("コンピュータ") the name would be saved nowhere sensible.
        m_openBtn->setEnabled(!m_fileNameEdit->text().isEmpty() && !SelectedFolder().isEmpty());
    else
        m_openBtn->setEnabled(selected);
}

void TFileOpenForm::UpdateInfo()
{
    for (QLabel* label : m_infoLabels)
        label->clear();
    // A label width of 0 stands for a size that is not known, and then the whole row disappears.
    const bool hasSize = m_selected >= 0 && m_files[static_cast<size_t>(m_selected)].LabelWidth != 0;
    m_infoCaptions[4]->setVisible(hasSize && m_mode != TFileOpenMode::Template);
    m_infoLabels[4]->setVisible(hasSize && m_mode != TFileOpenMode::Template);
    if (m_selected < 0)
        return;
    const TFileInfo& info = m_files[static_cast<size_t>(m_selected)];
    m_infoLabels[0]->setText(BaseNameOf(info.Path));
    if (info.LabelCountText.empty())
        return;  // not read, or not readable
    m_infoLabels[1]->setText(SjisToQString(info.PaperName));
    m_infoLabels[2]->setText(SjisToQString(PaperSizeText(info)));
    m_infoLabels[3]->setText(SjisToQString(info.LabelCountText));
    if (hasSize)
        m_infoLabels[4]->setText(SjisToQString(LabelSizeText(info)));
}

void TFileOpenForm::SelectFile(int index)
{
    // The large page's bar gives 0 even for an empty folder, so an index without a file has to be
    // turned away here.
    if (index < 0 || index >= static_cast<int>(m_files.size()))
        return;
    m_selected = index;
    if (m_notebook->currentIndex() == static_cast<int>(TPage::Thumbnails)) {
        for (int i = 0; i < CellCount; ++i)
            m_cells[i]->SetSelected(m_treeScroll->value() * CellCount + i == m_selected);
    } else if (m_notebook->currentIndex() == static_cast<int>(TPage::List)) {
        // The picture pages read the details while drawing; the list page reads them only on
        // selection.
        ReadInfoWhenNeeded(index);
    }
    UpdateButtons();
    UpdateInfo();
    if (m_mode == TFileOpenMode::Save) {
        // In save mode a click on a file offers its name for overwriting. Setting the text also
        // updates the save button through the edit's change signal.
        m_fileNameEdit->setText(BaseNameOf(m_files[static_cast<size_t>(index)].Path));
        m_resultPath = m_files[static_cast<size_t>(index)].Path;
    }
}

void TFileOpenForm::CellClicked(int cell)
{
    SelectFile(m_treeScroll->value() * CellCount + cell);
}

void TFileOpenForm::CellDoubleClicked(int cell)
{
    CellClicked(cell);
    OpenClicked();
}

void TFileOpenForm::OpenClicked()
{
    // Double clicks come here without going through the button, so the rules that disable it are
    // applied to them too.
    if (!m_openBtn->isEnabled())
        return;
    if (m_mode == TFileOpenMode::Save)
        AcceptSave();
    else
        AcceptOpen();
}

void TFileOpenForm::AcceptOpen()
{
    if (m_selected < 0)
        return;
    m_resultPath = m_files[static_cast<size_t>(m_selected)].Path;
    const QString folder = QFileInfo(ModelPathToQString(m_resultPath)).absolutePath();
    if (m_mode == TFileOpenMode::Template) {
        LastTemplateFolder() = folder;
        // The folder is remembered even if the paper choice is cancelled. The dialog then stays
        // open for another template.
        if (ChooseTemplatePaper())
            accept();
        return;
    }
    LastDesignFolder() = folder;
    accept();
}

bool TFileOpenForm::ChooseTemplatePaper()
{
    std::unique_ptr<TSheetObject> sheet = OpenSheetQuietly(m_resultPath);
    // Without an answer the dialog simply stays; the paper is not asked for when the template
    // cannot be opened.
    if (!sheet)
        return false;
    TFileInfo& info = m_files[static_cast<size_t>(m_selected)];
    FillFileInfo(info, *sheet);
    TSheetLayout layout = sheet->Layout;
    // The layout was copied out, so the sheet is freed before the paper dialog runs.
    sheet.reset();
    std::unique_ptr<TPaperType> paper = ShowSelectPaperDialog(TCoordPoint(info.LabelWidth, info.LabelHeight), layout);
    if (!paper)
        return false;
    // Both members are set only after a paper was chosen, so a cancelled choice leaves them
    // untouched.
    m_chosenPaper = std::move(paper);
    m_chosenLayout = layout;
    return true;
}

// Checks in this order: forbidden characters, suffix, folder, designs open in the program, then an
// existing file. The open designs are compared by full path, which is why the suffix and folder
// must be settled first.
void TFileOpenForm::AcceptSave()
{
    AnsiString name = PathToModel(m_fileNameEdit->text());
    if (HasInvalidFileNameChar(name)) {
        ShowInformation(Sjis("ファイル名に使用できない文字（\\ / : * ? \" < > |)が含まれています"));
        return;
    }
    if (!EndsWithDesignExt(name))
        name += "." + DesignFileExt;
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    const AnsiString path = PathCombine(PathToModel(folder), name);
    if (TOpenSheetList* list = TheMainControl ? TheMainControl->OpenSheetList() : nullptr) {
        for (int i = 0; i < list->Count(); ++i) {
            const TSheetObject* other = list->GetSheet(i);
            // The design being saved may go over its own file; m_saved is compared as an object,
            // not by name.
            if (other != m_saved && !other->FileName.empty() && IsSameFile(other->FileName, path)) {
                ShowInformation(path + Sjis("は既に開いています。\r既に開いている他のファイルへの書き込みはできません"));
                return;
            }
        }
    }
    // Set before the overwrite question, but the save function reads it only when the dialog was
    // accepted.
    m_resultPath = path;
    const QFileInfo target(ModelPathToQString(path));
    if (!target.exists()) {
        accept();
        return;
    }
    if (AskConfirmation(Sjis("既存のファイルに上書きしてよろしいですか？"), TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // The owner's write bit, as a read-only attribute: the superuser could write anyway.
    if (!target.isWritable() || !target.permissions().testFlag(QFileDevice::WriteOwner)) {
        ShowInformation(Sjis("このファイルは読み出し専用です。上書きすることはできません。"));
        return;
    }
    accept();
}

bool TFileOpenForm::eventFilter(QObject* watched, QEvent* event)
{
    // A handled drag event ends here and doesn't reach the tree's own drag handling.
    if (watched == m_tree->viewport() && TreeDragEvent(event))
        return true;
    if (watched == m_fileNameEdit && event->type() == QEvent::FocusOut) {
        // Only a move to another control leaves the name: a box opening over the dialog (the
        // save's own check of the same name) takes the focus too, and would stack a second box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QString name = m_fileNameEdit->text();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && HasInvalidFileNameChar(PathToModel(name)))
            ShowInformation(Sjis("ファイル名に不正な文字が含まれています"));
    }
    return QDialog::eventFilter(watched, event);
}

// --- file commands

void TFileOpenForm::AfterFileOperation()
{
    // The tree is refreshed first, because the listing asks it for the selected folder. The
    // listing also drops the old selection, whose index may now name another file.
    m_tree->Refresh();
    ListDesignFiles();
}

void TFileOpenForm::TrashAfterAsking(const QString& path, const QString& question, const char* failure)
{
    // Through the name's model form, so the box shows the name as it is.
    if (AskConfirmation(PathToModel(question.arg(QFileInfo(path).fileName())), TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    if (!QFile::moveToTrash(path)) {
        ShowInformation(Sjis(failure));
        return;
    }
    AfterFileOperation();
}

void TFileOpenForm::NewFolder()
{
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    // Asks again after a name that exists or a folder that couldn't be made, until one succeeds or
    // the input comes back empty.
    for (;;) {
        const QString name = InputFolderName(this);
        if (name.isEmpty())
            return;
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) {
            ShowInformation(Sjis("このフォルダは既に存在します。"));
        } else if (!QDir(folder).mkdir(name)) {
            ShowInformation(Sjis("フォルダが作成できませんでした。"));
        } else {
            AfterFileOperation();
            return;
        }
    }
}

void TFileOpenForm::DeleteFolder()
{
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    // Nothing asks before the trash on Linux, so the dialog does, and keeps the tree's root
    // and the home folder.
    const QString clean = QDir::cleanPath(folder);
    // Cleaned paths compare equal despite a closing slash or "..". The last test also refuses tree
    // nodes that are not of the plain folder kind.
    if (clean == QDir::cleanPath(m_tree->RootPath()) || clean == QDir::cleanPath(QDir::homePath()) ||
        m_tree->KindOf(m_tree->currentItem()) != TFolderView::TNodeKind::Folder) {
        ShowInformation(Sjis("このフォルダは削除できません。"));
        return;
    }
    // Looks through the whole tree below the folder, since the trash would take an open design in
    // a subfolder along.
    if (RefusedForOpenDesign(FolderHoldsOpenDesign(clean)))
        return;
    TrashAfterAsking(clean, QStringLiteral("フォルダ「%1」をごみ箱に移動しますか？"), "フォルダが削除できませんでした。");
}

void TFileOpenForm::DeleteFile()
{
    // The index test stands first, so that m_files is not read with -1.
    if (m_selected < 0 || RefusedForOpenDesign(IsOpenDesign(m_files[static_cast<size_t>(m_selected)].Path)))
        return;
    TrashAfterAsking(ModelPathToQString(m_files[static_cast<size_t>(m_selected)].Path),
                     QStringLiteral("「%1」をごみ箱に移動しますか？"), "ファイルが削除できませんでした。");
}

void TFileOpenForm::RenameFile()
{
    if (m_selected < 0)
        return;
    // A copy and not a reference, because AfterFileOperation empties m_files.
    const AnsiString oldPath = m_files[static_cast<size_t>(m_selected)].Path;
    if (RefusedForOpenDesign(IsOpenDesign(oldPath)))
        return;
    for (;;) {
        const QString typed = InputNewFileName(BaseNameOf(oldPath), this);
        if (typed.isEmpty())
            return;
        AnsiString name = PathToModel(typed);
        if (!EndsWithDesignExt(name))
            name += "." + DesignFileExt;
        const AnsiString path = PathCombine(FolderOf(oldPath), name);
        // Tested before renaming so that a taken name gets its own message. Keeping the old name
        // unchanged also ends here, as that file exists.
        if (FileFactsOf(path, false).Exists) {
            ShowInformation(Sjis("このファイルは既に存在します。"));
        } else if (!::RenameFile(oldPath, path)) {
            ShowInformation(Sjis("ファイル名が変更できませんでした。"));
        } else {
            AfterFileOperation();
            return;
        }
    }
}

void TFileOpenForm::SendFile(const QString& folder)
{
    if (m_selected < 0)
        return;
    const AnsiString source = m_files[static_cast<size_t>(m_selected)].Path;
    const AnsiString target = PathCombine(PathToModel(folder), FileNameOf(source));
    // Only an existing target is asked about, and any answer but yes leaves it as it is.
    if (FileExists(target)) {
        const AnsiString question = Sjis("「") + FileNameOf(target) + Sjis("」は既に存在します。上書きしますか？");
        if (AskConfirmation(question, TMsgButtons::YesNo) != TMsgResult::Yes)
            return;
    }
    try {
        CopyFileBuffered(source, target, true);
    } catch (const std::exception&) {
        ShowInformation(Sjis("ファイルがコピーできませんでした。"));
    }
}

const QString TFileOpenForm::DragFormat = QStringLiteral("application/x-permaro3-design-path");

void TFileOpenForm::StartDrag(int cell)
{
    // The press has already selected the cell, so a mismatch means the view or the selection
    // changed in between. MoveFileTo works on m_selected, which must therefore be the dragged
    // file.
    if (m_selected < 0 || m_treeScroll->value() * CellCount + cell != m_selected)
        return;
    auto* data = new QMimeData;
    data->setData(DragFormat, ModelPathToNative(m_files[static_cast<size_t>(m_selected)].Path));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // exec returns only when the drag is over, so a drop on the tree is handled inside this call,
    // with the selection still in place.
    drag->exec(Qt::MoveAction);
}

// Drops of a dragged design on a tree node that has a folder move the design there.
bool TFileOpenForm::TreeDragEvent(QEvent* event)
{
    const auto type = event->type();
    // Other events, drag leave among them, go on to the tree's normal handling.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Drag enter and drag move events derive from QDropEvent in Qt, so the cast fits all three
    // kinds.
    auto* drop = static_cast<QDropEvent*>(event);
    QTreeWidgetItem* node = m_tree->itemAt(drop->position().toPoint());
    const QString folder = node ? m_tree->PathOf(node) : QString();
    if (!drop->mimeData()->hasFormat(DragFormat) || folder.isEmpty()) {
        // The event is refused but still reported as handled, or the tree would judge the drop by
        // its own rules.
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    // Entering and moving only show that the node accepts the file; the move waits for the drop.
    // The dragged path is not read back, since the format's presence marks the drag and the
    // selection names the file.
    if (type == QEvent::Drop)
        MoveFileTo(folder);
    return true;
}

void TFileOpenForm::MoveFileTo(const QString& folder)
{
    if (m_selected < 0)
        return;
    const AnsiString source = m_files[static_cast<size_t>(m_selected)].Path;
    const AnsiString target = PathCombine(PathToModel(QDir::cleanPath(folder)), FileNameOf(source));
    // Both sides are in model form. A drop on the file's own folder ends quietly, before the
    // existence test could report it as a failure.
    if (FolderOf(source) == PathToModel(QDir::cleanPath(folder)))
        return;  // where it is already
    if (RefusedForOpenDesign(IsOpenDesign(source)))
        return;
    // A file of the same name in the target folder blocks the move, so it is not replaced.
    if (FileFactsOf(target, false).Exists || !::RenameFile(source, target)) {
        ShowInformation(Sjis("ファイルが移動できませんでした。"));
        return;
    }
    AfterFileOperation();
}

// --- entry points

bool ShowDesignFileOpenDialog(bool templateMode, QWidget* parent)
{
    // No saved sheet is passed, as only AcceptSave looks at it.
    TFileOpenForm form(templateMode ? TFileOpenMode::Template : TFileOpenMode::Open, {}, nullptr, parent);
    if (ExecuteModal(form) != QDialog::Accepted || !TheMainControl)
        return false;
    // The template stays as it is: what the user makes of it is a new design.
    const bool opened = templateMode ? TheMainControl->OpenTemplateSheet(form.ResultPath())
                                     : TheMainControl->OpenSheetFile(form.ResultPath());
    if (opened && TheMainControl->GetCurrentSheet())
        if (std::unique_ptr<TPaperType> paper = form.TakeChosenPaper())
            TheMainControl->ChangePaper(std::move(paper), form.ChosenLayout());
    // Also runs when opening failed, so the window matches whatever is open now.
    TheMainControl->UpdateMainWindow(0);
    return opened;
}

// The sheet goes in as m_saved, so that its own open file is not taken for a conflict. path is
// written only after the dialog was accepted.
bool ShowDesignFileSaveDialog(const TSheetObject& sheet, AnsiString& path, QWidget* parent)
{
    TFileOpenForm form(TFileOpenMode::Save, sheet.FileName, &sheet, parent);
    if (ExecuteModal(form) != QDialog::Accepted)
        return false;
    path = form.ResultPath();
    return true;
}

void InstallDesignFileDialogs(QWidget* parent)
{
    // The handlers stay installed beyond this call and can outlive the window. The guarded pointer
    // then turns null, and the dialogs open without a parent instead of using a deleted one.
    QPointer<QWidget> owner(parent);
    TDocumentDialogs& dialogs = DocumentDialogs();
    dialogs.OpenDesignFile = [owner](bool templateMode) { return ShowDesignFileOpenDialog(templateMode, owner); };
    dialogs.SaveDesignFile = [owner](const TSheetObject& sheet, AnsiString& path) {
        return ShowDesignFileSaveDialog(sheet, path, owner);
    };
}
