/*
 * Runs the modal dialog in which the user picks a picture or a plain colour, or clears the present
 * one. The constructor builds the panes and wires their signals; Execute then takes over the
 * caller's picture and options, lets Setup fill the dialog, and runs it. The handlers leave the
 * choice in members such as m_picture, m_colour, m_cleared and m_chosenPath, which Finish turns
 * into the answer. View mode, splitter positions and import size live in the program's settings
 * between runs.
 */
#include "images/ui/ImageBrowser.h"

#include "foundation/Environ.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/EnvironWindowPlacement.h"
#include "foundation/ui/FolderView.h"
#include "foundation/ui/ModalDialog.h"
#include "images/ImageSources.h"
#include "images/ui/ImageFileListBox.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Auto-default is switched off because a push button in a dialog has it on by default, and Enter
// would then press one of these buttons.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// Auto-exclusive buttons with the same parent release each other, so the three view buttons must
// share one pane to act as a group.
QToolButton* ModeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    return button;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

// Gives an empty string when the system names no such folder or it does not exist. The path is
// tested for emptiness first because QDir takes an empty path as the current folder, which exists.
QString ExistingFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return !path.isEmpty() && QDir(path).exists() ? path : QString();
}

// Hands out a reference to the live settings, so what SaveSettings assigns lands there directly.
// AppEnviron must be set up before the dialog is used.
TEnvImageBrowserSetting& BrowserSetting()
{
    return AppEnviron->ImageBrowserSetting();
}

} // namespace

TImageBrowser::TImageBrowser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImageBrowser"));
    setWindowTitle(QStringLiteral("画像ファイルブラウザ"));
    SetStandardFormFont(this);
    setMinimumSize(720, 500);
    auto* column = new QVBoxLayout(this);
    MainSplitter = new QSplitter(Qt::Horizontal, this);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    MainSplitter->setChildrenCollapsible(false);
    // The order of adding fixes the splitter indexes that LoadSettings and SaveSettings count on:
    // the source pane is 0 here, and in BrowsSplitter the list is 0 and the preview 1.
    MainSplitter->addWidget(MakeSourcePane());
    BrowsSplitter = new QSplitter(Qt::Vertical, MainSplitter);
    BrowsSplitter->setObjectName(QStringLiteral("BrowsSplitter"));
    BrowsSplitter->setChildrenCollapsible(false);
    BrowsSplitter->addWidget(MakeListPane());
    BrowsSplitter->addWidget(MakePreviewPane());
    MainSplitter->addWidget(BrowsSplitter);
    // When the dialog grows, the right side and, within it, the list take the extra room; the
    // source pane and the preview keep their size.
    MainSplitter->setStretchFactor(1, 1);
    BrowsSplitter->setStretchFactor(0, 1);
    column->addWidget(MainSplitter, 1);
    column->addLayout(MakeCommandRows());
    // With an interval of 0 the timer fires whenever the event loop has nothing else to do, so
    // StepWorker gets its turns between user events. It is not started here.
    m_worker.setInterval(0);
    // Comes last, since it uses widgets that the Make functions create.
    Connect();
}

TImageBrowser::~TImageBrowser()
{
    m_worker.stop();
}

QWidget* TImageBrowser::MakeSourcePane()
{
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QGridLayout;
    LibBtn = Button(pane, "LibBtn", QStringLiteral("画像ライブラリ"));
    MediaBtn = Button(pane, "MediaBtn", QStringLiteral("記録メディア "));
    UserFolderBtn = Button(pane, "UserFolderBtn", QStringLiteral("ﾕｰｻﾞｰ登録ﾌｫﾙﾀﾞ"));
    HistoryBtn = Button(pane, "HistoryBtn", QStringLiteral("フォルダの履歴"));
    // The menus start out empty and belong to their buttons; Setup has them filled.
    LibMenu = new QMenu(LibBtn);
    MediaMenu = new QMenu(MediaBtn);
    HistoryMenu = new QMenu(HistoryBtn);
    buttons->addWidget(LibBtn, 0, 0);
    buttons->addWidget(MediaBtn, 0, 1);
    buttons->addWidget(UserFolderBtn, 1, 0);
    buttons->addWidget(HistoryBtn, 1, 1);
    column->addLayout(buttons);
    FolderTree = new TFolderView(pane);
    FolderTree->setObjectName(QStringLiteral("FolderTree"));
    column->addWidget(FolderTree, 1);
    return pane;
}

QWidget* TImageBrowser::MakeListPane()
{
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* modes = new QHBoxLayout;
    LargeBtn = ModeButton(pane, "LargeBtn", QStringLiteral("大"));
    MiddleBtn = ModeButton(pane, "MiddleBtn", QStringLiteral("中"));
    DetailBtn = ModeButton(pane, "DetailBtn", QStringLiteral("詳"));
    SmoothCheck = Check(pane, "SmoothCheck", QStringLiteral("精細表示"));
    modes->addWidget(LargeBtn);
    modes->addWidget(MiddleBtn);
    modes->addWidget(DetailBtn);
    modes->addSpacing(8);
    modes->addWidget(SmoothCheck);
    modes->addStretch(1);
    column->addLayout(modes);
    ImageList = new TImageFileListBox(pane);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    // The list box is given the address of m_list, so the list is later emptied by assigning to
    // the member and never replaced by another object.
    ImageList->SetFileList(&m_list);
    column->addWidget(ImageList, 1);
    return pane;
}

QWidget* TImageBrowser::MakePreviewPane()
{
    auto* pane = new QWidget(this);
    auto* row = new QHBoxLayout(pane);
    row->setContentsMargins(0, 0, 0, 0);
    PaintBox = new TPaintablePanel(pane);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setMinimumSize(120, 90);
    // The handler captures this, which is sound because the panel is a child widget of the dialog.
    PaintBox->OnPaint = [this](TPaintablePanel*) { PaintPreview(); };
    row->addWidget(PaintBox, 1);
    // The details keep their whole width; the preview takes what is left.
    auto* details = new QVBoxLayout;
    for (int i = 0; i < 6; ++i) {
        DetailLabels[i] = new QLabel(pane);
        DetailLabels[i]->setObjectName(QStringLiteral("DetailLabel%1").arg(i + 1));
        // Plain text keeps a file name with "<" or "&" in it from being read as markup.
        DetailLabels[i]->setTextFormat(Qt::PlainText);
        // Only the first label may wrap; the others set the width of the column.
        DetailLabels[i]->setWordWrap(i == 0);
        details->addWidget(DetailLabels[i]);
    }
    details->addStretch(1);
    row->addLayout(details, 0);
    return pane;
}

// The layout is returned without a parent and belongs to the dialog once the constructor adds it
// to its column. The buttons are children of the dialog from the start.
QLayout* TImageBrowser::MakeCommandRows()
{
    auto* rows = new QVBoxLayout;
    auto* tools = new QHBoxLayout;
    ScanBtn = Button(this, "ScanBtn", QStringLiteral("ｽｷｬﾅ読込"));
    ResolutionBtn = Button(this, "ResolutionBtn", QStringLiteral("サイズ変更..."));
    EffectBtn = Button(this, "EffectBtn", QStringLiteral("画像加工"));
    ColorBtn = Button(this, "ColorBtn", QStringLiteral("単色..."));
    UserBtn = Button(this, "UserBtn", QStringLiteral("ﾕｰｻﾞｰ登録"));
    FolderBtn = Button(this, "FolderBtn", QStringLiteral("ファイル出力"));
    DeleteBtn = Button(this, "DeleteBtn", QStringLiteral("削除"));
    for (QPushButton* b : {ScanBtn, ResolutionBtn, EffectBtn, ColorBtn})
        tools->addWidget(b);
    tools->addStretch(1);
    for (QPushButton* b : {UserBtn, FolderBtn, DeleteBtn})
        tools->addWidget(b);
    rows->addLayout(tools);
    auto* bottom = new QHBoxLayout;
    SaveAspectCheck = Check(this, "SaveAspectCheck", QStringLiteral("縦横比保持"));
    NoPrintCheck = Check(this, "NoPrintCheck", QStringLiteral("印刷しない"));
    bottom->addWidget(SaveAspectCheck);
    bottom->addWidget(NoPrintCheck);
    AutoSizeGroup = new QGroupBox(QStringLiteral("取り込みサイズ"), this);
    AutoSizeGroup->setObjectName(QStringLiteral("AutoSizeGroup"));
    auto* sizes = new QHBoxLayout(AutoSizeGroup);
    // The position in this array is the number kept as AutoSize in the settings, so reordering the
    // captions would change the meaning of stored values.
    static const char* const captions[4] = {"大", "中", "小", "ｵﾘｼﾞﾅﾙ"};
    for (int i = 0; i < 4; ++i) {
        AutoSizeButtons[i] = new QRadioButton(QString::fromUtf8(captions[i]), AutoSizeGroup);
        AutoSizeButtons[i]->setObjectName(QStringLiteral("AutoSize%1").arg(i));
        sizes->addWidget(AutoSizeButtons[i]);
    }
    bottom->addWidget(AutoSizeGroup);
    bottom->addStretch(1);
    ClearBtn = Button(this, "ClearBtn", QStringLiteral("解   除"));
    OKBtn = Button(this, "OKBtn", QStringLiteral("貼り付け"));
    bottom->addWidget(ClearBtn);
    bottom->addWidget(OKBtn);
    rows->addLayout(bottom);
    return rows;
}

// The check boxes and view buttons are wired to clicked, which only the user causes, and not to
// toggled. LoadSettings and Execute can therefore call setChecked without relisting the folder or
// marking the picture as changed.
void TImageBrowser::Connect()
{
    connect(&m_worker, &QTimer::timeout, this, [this] { StepWorker(); });
    // This menu is built afresh at every click, whereas the handlers for media and history just
    // pop up what is there.
    connect(LibBtn, &QPushButton::clicked, this, [this] {
        BuildLibraryMenu();
        LibMenu->popup(LibBtn->mapToGlobal(QPoint(0, LibBtn->height())));
    });
    connect(MediaBtn, &QPushButton::clicked, this, [this] { MediaMenu->popup(MediaBtn->mapToGlobal(QPoint(0, MediaBtn->height()))); });
    connect(HistoryBtn, &QPushButton::clicked, this,
            [this] { HistoryMenu->popup(HistoryBtn->mapToGlobal(QPoint(0, HistoryBtn->height()))); });
    connect(UserFolderBtn, &QPushButton::clicked, this,
            [this] { ShowFolder(ModelPathToDisplay(AppEnviron->GetUserImageFolder())); });
    // One handler serves all three menus, so each action must carry its number in data(); an
    // action without one would count as 0.
    for (QMenu* menu : {LibMenu, MediaMenu, HistoryMenu})
        connect(menu, &QMenu::triggered, this, [this](QAction* action) { ChooseSource(action->data().toInt()); });
    FolderTree->OnChange = [this](TFolderView*) { TreeChanged(); };
    connect(ImageList, &QListWidget::itemSelectionChanged, this, &TImageBrowser::RowSelected);
    connect(LargeBtn, &QToolButton::clicked, this, [this] { SetViewMode(TImageViewMode::Large); });
    connect(MiddleBtn, &QToolButton::clicked, this, [this] { SetViewMode(TImageViewMode::Middle); });
    connect(DetailBtn, &QToolButton::clicked, this, [this] { SetViewMode(TImageViewMode::Detail); });
    connect(SmoothCheck, &QCheckBox::clicked, this, [this](bool on) {
        // The mode is switched before ListFolder runs, so that the entries listed anew are made
        // with the new setting.
        SetImageSmoothMode(on);
        m_previewOf = nullptr;
        ListFolder();
    });
    connect(ScanBtn, &QPushButton::clicked, this, &TImageBrowser::Scan);
    connect(ResolutionBtn, &QPushButton::clicked, this, &TImageBrowser::Resize);
    connect(EffectBtn, &QPushButton::clicked, this, &TImageBrowser::Edit);
    connect(ColorBtn, &QPushButton::clicked, this, &TImageBrowser::PickColour);
    connect(UserBtn, &QPushButton::clicked, this, &TImageBrowser::Register);
    connect(FolderBtn, &QPushButton::clicked, this, &TImageBrowser::OutputFile);
    connect(DeleteBtn, &QPushButton::clicked, this, &TImageBrowser::DeleteFile);
    connect(NoPrintCheck, &QCheckBox::clicked, this, [this] {
        m_changed = true;
        UpdateButtons();
    });
    connect(ClearBtn, &QPushButton::clicked, this, &TImageBrowser::Clear);
    connect(OKBtn, &QPushButton::clicked, this, &TImageBrowser::Accept);
    // Dragging a handle resizes the list and the preview, so both are painted again in full.
    for (QSplitter* splitter : {MainSplitter, BrowsSplitter})
        connect(splitter, &QSplitter::splitterMoved, this, [this] {
            ImageList->viewport()->update();
            PaintBox->update();
        });
}

void TImageBrowser::LoadSettings()
{
    const TEnvImageBrowserSetting& setting = BrowserSetting();
    SetImageViewMode(ImageViewModeOf(setting.BrowsSizeMode));
    SetImageSmoothMode(setting.BrowsSmoothMode);
    // Indexed by the numeric value of the view mode, so the order must match TImageViewMode:
    // Large, Middle, Detail.
    QToolButton* modes[] = {LargeBtn, MiddleBtn, DetailBtn};
    modes[int(ImageViewMode())]->setChecked(true);
    SmoothCheck->setChecked(setting.BrowsSmoothMode);
    // Not kept in the settings: the box starts out checked at every run.
    SaveAspectCheck->setChecked(true);
    // The placement is applied before the splitters are set, because their second sizes are worked
    // out from the dialog's width and height.
    ApplyToForm(setting, *this);
    // A width of 900 and a stored position of 250 give 250 and 650. A position beyond the width
    // would give a negative rest, which is raised to 1.
    MainSplitter->setSizes({setting.MainSplitPosition, std::max(1, width() - setting.MainSplitPosition)});
    BrowsSplitter->setSizes({std::max(1, height() - setting.BrowsSplitPosition), setting.BrowsSplitPosition});
    // A stored value outside 0 to 3 falls back to the last button, the original size.
    const int size = setting.AutoSize >= 0 && setting.AutoSize < 4 ? setting.AutoSize : 3;
    AutoSizeButtons[size]->setChecked(true);
}

// Counterpart of LoadSettings: the same splitter indexes must be used in both. When no size button
// is checked, the stored AutoSize stays as it was.
void TImageBrowser::SaveSettings()
{
    TEnvImageBrowserSetting& setting = BrowserSetting();
    StoreFromForm(setting, *this);
    setting.BrowsSizeMode = int32_t(ImageViewMode());
    setting.BrowsSmoothMode = ImageSmoothMode();
    setting.MainSplitPosition = MainSplitter->sizes().value(0);
    setting.BrowsSplitPosition = BrowsSplitter->sizes().value(1);
    for (int i = 0; i < 4; ++i) {
        if (AutoSizeButtons[i]->isChecked())
            setting.AutoSize = i;
    }
}

// Empties what an earlier run left, then builds the menus and loads the settings before any folder
// is shown, so that the first listing already uses the stored view and smooth modes.
void TImageBrowser::Setup()
{
    m_list = TImageFileList();
    ImageList->clear();
    m_sources.clear();
    m_documents = ExistingFolder(QStandardPaths::DocumentsLocation);
    m_pictures = ExistingFolder(QStandardPaths::PicturesLocation);
    BuildLibraryMenu();
    BuildMediaMenu();
    BuildHistoryMenu();
    LoadSettings();
    SetPicture(m_picture, false);
    // The first entry of the history is the folder last chosen from, as Finish moves it there.
    // Without a history no folder is opened and only the details are brought up to date.
    const TStrings& history = AppEnviron->FolderHistorySetting().Items;
    if (!history.empty())
        ShowFolder(ModelPathToDisplay(history.front()));
    else
        ShowDetails();
}

// The members are set before Setup, which shows m_picture. Finish runs after a cancel too; the
// answer then has Accepted false and its other fields untouched.
TImageBrowserAnswer TImageBrowser::Execute(const std::shared_ptr<I_Illust>& current, const TImageBrowserOptions& options,
                                           TColor colour, bool noPrint)
{
    m_given = current;
    m_picture = current;
    m_colourAllowed = options.ColourAllowed;
    // Where colours are not allowed, the one passed in is dropped, so Finish does not return it in
    // place of the picture.
    m_colour = options.ColourAllowed ? colour : NoImageColor;
    NoPrintCheck->setChecked(noPrint);
    SaveAspectCheck->setVisible(options.AspectCheck);
    ClearBtn->setVisible(options.ClearButton);
    NoPrintCheck->setVisible(options.NoPrintCheck);
    ColorBtn->setVisible(options.ColourAllowed);
    Setup();
    TImageBrowserAnswer answer;
    answer.Accepted = ExecuteModal(*this) == QDialog::Accepted;
    Finish(answer);
    return answer;
}

void TImageBrowser::Finish(TImageBrowserAnswer& answer)
{
    if (answer.Accepted) {
        // The folder enters the history only when the dialog was accepted with a file chosen.
        if (!m_chosenPath.isEmpty())
            MoveFolderToHistoryHead(AppEnviron->FolderHistorySetting().Items,
                                    PathToModel(QFileInfo(m_chosenPath).absolutePath()));
        answer.Cleared = m_cleared;
        // Clearing outranks the rest, and a colour outranks a picture: the caller gets either
        // Picture or Colour, and neither after clearing.
        if (!m_cleared) {
            if (m_colour == NoImageColor)
                answer.Picture = m_picture;
            else
                answer.Colour = m_colour;
        }
        answer.KeepAspect = SaveAspectCheck->isChecked();
        answer.NoPrint = NoPrintCheck->isChecked();
    }
    // The timer stops before the list is emptied, so no further StepWorker call comes from it
    // afterwards.
    m_worker.stop();
    m_list = TImageFileList();
    ImageList->clear();
    // Reached after a cancel as well, so window placement and view settings are kept either way.
    SaveSettings();
}
