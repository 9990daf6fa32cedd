/*
 * Builds the paper dialog as three pages without visible tabs (search, list, layout) and runs it
 * for a new design, a paper change or a plain selection. The page makers fill two control tables,
 * from which the finder and the dialog controller are then made; the controller runs the dialog
 * and delivers the paper. The layout page writes its choices to m_state, which Run copies into the
 * resulting TSheetLayout. The three functions at the end prepare that state for their purpose
 * before calling Run. Letters typed with Alt can also open a hidden editing panel.
 */
#include "paper/ui/PaperSelectDlg.h"

#include "foundation/Environ.h"
#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyRadioButton.h"
#include "foundation/ui/PM3SGroupBoxPanel.h"
#include "paper/EnvPaperExt.h"
#include "paper/PaperType.h"
#include "paper/ui/PaperUiText.h"
#include "platform/MessageService.h"
#include "platform/ui/KeyStateTracker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int MinimumWidth = 780;
constexpr int MinimumHeight = 550;

AnsiString MaintenanceCode()
{
    // Falls back to the default code when there is no environment or it lacks the paper extension.
    const TEnvPaperExt* settings = AppEnviron ? AppEnviron->GetExtension<TEnvPaperExt>() : nullptr;
    return settings ? settings->MaintenanceCode : TEnvPaperExt::DefaultMaintenanceCode();
}

QPushButton* Button(const QString& caption)
{
    return new QPushButton(caption);
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right edge.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

QLabel* PageTitle(const QString& text)
{
    auto* title = new QLabel(text);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    title->setFont(font);
    return title;
}

// A 3 x 2 sheet whose labels carry the text text(i) of label i, drawn row by row.
QPixmap LabelSheetPicture(const std::function<QString(int)>& text)
{
    QImage image(150, 110, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int i = 0; i < 6; ++i) {
        // Column i % 3 and row i / 3: label 4 is in column 1 of row 1, so its corner is at 8 + 46
        // = 54 and 8 + 50 = 58.
        const QRect label(8 + (i % 3) * 46, 8 + (i / 3) * 50, 42, 44);
        painter.drawRect(label);
        painter.drawText(label, Qt::AlignCenter, text(i));
    }
    return QPixmap::fromImage(image);
}

} // namespace

TPaperSelectDlg::TPaperSelectDlg(TPaperDialogPurpose purpose, QWidget* parent)
    : QDialog(parent), m_purpose(purpose)
{
    setWindowTitle(QStringLiteral("用紙設定"));
    SetStandardFormFont(this);
    setMinimumSize(MinimumWidth, MinimumHeight);
    m_controls.Dialog = this;
    m_controls.Pages = new TExPageControl;
    // With the tabs hidden, the user moves between pages only by the buttons, which call ShowPage,
    // and by what the controller does.
    m_controls.Pages->SetShowTab(false);
    const QString captions[] = {QStringLiteral("用紙の検索"), QStringLiteral("登録済みの用紙(&Y)"),
                                QStringLiteral("ラベルの作成方法")};
    // The makers stand in the order of the TPage values, because the same positions are used below
    // with ListPage and LayoutPage and by ShowPage.
    QWidget* (TPaperSelectDlg::*makers[])() = {&TPaperSelectDlg::MakeFinderPage, &TPaperSelectDlg::MakeListPage,
                                               &TPaperSelectDlg::MakeLayoutPage};
    TExTabSheet* pages[3] = {};
    for (int i = 0; i < 3; ++i) {
        pages[i] = new TExTabSheet(m_controls.Pages);
        pages[i]->SetCaption(captions[i]);
        auto* layout = new QVBoxLayout(pages[i]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget((this->*makers[i])());
    }
    m_controls.ListPage = pages[ListPage];
    m_controls.LayoutPage = pages[LayoutPage];
    // Prepares the layout page whenever it becomes the active one, whichever way it was reached.
    m_controls.Pages->OnPageChanged = [this](TExPageControl* pages) {
        if (pages->ActivePage() == m_controls.LayoutPage)
            EnterLayoutPage();
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_controls.Pages);

    // Must come after the page makers: the finder copies the control table and connects to the
    // controls in its constructor, so they have to exist by now.
    m_finder = std::make_unique<TPaperFinder>(m_finderControls);
    // These two buttons were made into members of the dialog and enter the table here, before the
    // controller is built from it.
    m_controls.RefreshButton = m_refreshButton;
    m_controls.ImportButton = m_importButton;
    m_control = std::make_unique<TMyPaperDlgControl>(m_controls, m_state, *m_finder);
    // The next buttons are offered only for a paper change. Within this class the one on the list
    // page is the only way to the layout page.
    const bool changing = purpose == TPaperDialogPurpose::ChangePaper;
    m_finderNext->setVisible(changing);
    m_controls.NextButton->setVisible(changing);
    ShowPage(FinderPage);
    // Installed on the application, because a key press goes to the focused child and the dialog
    // itself might not see it. Qt drops the filter when the dialog is destroyed.
    qApp->installEventFilter(this);
    // "ｲﾝﾎﾟｰﾄ(&I)" does other things with T or G held down.
    TrackKeyStates();
}

TPaperSelectDlg::~TPaperSelectDlg()
{
    m_control.reset(); // it closes the catalogue before the controls go
}

// ---- pages ----------------------------------------------------------------------------

QWidget* TPaperSelectDlg::MakeFinderPage()
{
    auto* page = new QWidget;
    TPaperFinder::TControls& f = m_finderControls;
    f.SearchEdit = new QLineEdit;
    QFont searchFont = f.SearchEdit->font();
    searchFont.setPointSize(12); // the product number is read at a glance
    f.SearchEdit->setFont(searchFont);
    f.SearchEdit->setPlaceholderText(QStringLiteral("品番"));
    f.FindButton = Button(QStringLiteral("検索"));
    f.ShowAllButton = Button(QStringLiteral("用紙の一覧へ"));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("品番で検索")));
    search->addWidget(f.SearchEdit, 1);
    search->addWidget(f.FindButton);
    search->addWidget(f.ShowAllButton);

    auto* categories = new QGridLayout;
    for (int k = 0; k < TPaperFinder::CategoryCount; ++k) {
        f.CategoryPictures[k] = new QLabel;
        f.CategoryPictures[k]->setMinimumSize(96, 48);
        categories->addWidget(f.CategoryPictures[k], k, 0);
        for (int s = 0; s < TPaperFinder::SubCategoriesPerCategory; ++s) {
            auto* button = new QToolButton;
            button->setMinimumSize(72, 48);
            button->setIconSize(QSize(64, 40));
            // Stays hidden until SetCategoryTable finds a sub-category for it.
            button->hide();
            // The index has to match the tag the finder takes apart: row 2, position 3 is 2 * 7 +
            // 3 = 17. In the grid it sits one column further right, as column 0 holds the category
            // picture.
            f.SubCategoryButtons[k * TPaperFinder::SubCategoriesPerCategory + s] = button;
            categories->addWidget(button, k, s + 1);
        }
    }
    // An empty last column takes up the spare width, so the buttons stay together on the left.
    categories->setColumnStretch(TPaperFinder::SubCategoriesPerCategory + 1, 1);

    m_finderBack = Button(QStringLiteral("戻る"));
    m_refreshButton = Button(QStringLiteral("用紙情報の更新"));
    m_finderNext = Button(QStringLiteral("次へ"));
    // There is no page before this one, so going back cancels the dialog.
    connect(m_finderBack, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_finderNext, &QPushButton::clicked, this, [this] { ShowPage(ListPage); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle(QStringLiteral("用紙の検索")));
    layout->addLayout(search);
    layout->addLayout(categories, 1);
    layout->addLayout(ButtonRow({m_finderBack, m_refreshButton, m_finderNext}));
    return page;
}

QWidget* TPaperSelectDlg::MakeListPage()
{
    auto* page = new QWidget;
    m_controls.Grid = new QTableWidget;
    m_controls.Grid->setMinimumWidth(220);
    m_controls.PreviewPanel = new QFrame;
    static_cast<QFrame*>(m_controls.PreviewPanel)->setFrameShape(QFrame::StyledPanel);
    m_controls.PreviewPanel->setMinimumSize(200, 240);

    auto* right = new QVBoxLayout;
    right->addWidget(m_controls.PreviewPanel, 1);
    right->addWidget(MakeRotationBox());
    right->addWidget(MakeInfoBox());

    auto* body = new QHBoxLayout;
    body->addWidget(m_controls.Grid, 2);
    body->addLayout(right, 3);
    body->addWidget(MakeMaintenancePanel());

    m_listBack = Button(QStringLiteral("戻る"));
    m_controls.NextButton = Button(QStringLiteral("次へ"));
    m_controls.OkButton = Button(QStringLiteral("OK"));
    m_controls.OkButton->setDefault(true);
    connect(m_listBack, &QPushButton::clicked, this, [this] { ShowPage(FinderPage); });
    connect(m_controls.NextButton, &QPushButton::clicked, this, [this] { ShowPage(LayoutPage); });

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle(QStringLiteral("登録済みの用紙")));
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({m_listBack, m_controls.NextButton, m_controls.OkButton}));
    return page;
}

QWidget* TPaperSelectDlg::MakeRotationBox()
{
    auto* box = new TPM3SGroupBoxPanel;
    box->SetCaption(QStringLiteral("用紙の回転"));
    auto* upright = new QToolButton;
    upright->setText(QStringLiteral("回転しない"));
    auto* turned = new QToolButton;
    turned->setText(QStringLiteral("９０度回転"));
    for (QToolButton* button : {upright, turned}) {
        button->setCheckable(true);
        // Auto-exclusive buttons with the same parent release each other, so exactly one of the
        // two stays down once the first is checked below.
        button->setAutoExclusive(true);
        button->setMinimumWidth(96);
    }
    upright->setChecked(true);
    m_controls.NoRotationButton = upright;
    m_controls.RotationButton = turned;
    auto* layout = new QHBoxLayout(box);
    // The top margin starts below the caption, which the box draws inside its own area.
    layout->setContentsMargins(8, box->HeaderHeight() + 4, 8, 6);
    layout->addWidget(upright);
    layout->addWidget(turned);
    layout->addStretch();
    return box;
}

QWidget* TPaperSelectDlg::MakeInfoBox()
{
    auto* box = new TPM3SGroupBoxPanel;
    box->SetCaption(QStringLiteral("用紙情報"));
    auto* rows = new QGridLayout(box);
    rows->setContentsMargins(8, box->HeaderHeight() + 4, 8, 6);
    for (int i = 0; i < TPaperDlgControls::InfoRows; ++i) {
        m_controls.InfoCaptions[i] = new QLabel;
        m_controls.InfoValues[i] = new QLabel;
        m_controls.InfoValues[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows->addWidget(m_controls.InfoCaptions[i], i, 0);
        rows->addWidget(m_controls.InfoValues[i], i, 1);
    }
    rows->setColumnStretch(1, 1);
    // Room for five rows of 20 pixels and 10 more below the caption, so the box keeps its height
    // while the labels are empty.
    box->setMinimumHeight(box->HeaderHeight() + 5 * 20 + 10);
    return box;
}

QWidget* TPaperSelectDlg::MakeMaintenancePanel()
{
    auto* panel = new TPM3SGroupBoxPanel;
    panel->SetCaption(QStringLiteral("用紙編集"));
    m_controls.OrderButton = Button(QStringLiteral("順序設定(&A)"));
    m_controls.NewButton = Button(QStringLiteral("新規作成(&N)"));
    m_controls.EditButton = Button(QStringLiteral("修  正(&E)"));
    m_controls.DeleteButton = Button(QStringLiteral("削  除(&D)"));
    m_controls.SystemCheck = new TMyCheckBox(QStringLiteral("ｼｽﾃﾑﾃﾞｰﾀ"));
    m_importButton = Button(QStringLiteral("ｲﾝﾎﾟｰﾄ(&I)"));
    m_controls.RenameButton = Button(QStringLiteral("名前変更(&M)"));
    m_controls.GroupEdit = new QLineEdit;
    m_controls.GroupEdit->setReadOnly(true);
    m_controls.InfoTextEdit = new QPlainTextEdit;
    m_controls.CategoryEdit = new QPlainTextEdit;
    // Tab types a tab character into the table here and does not move to the next control.
    m_controls.CategoryEdit->setTabChangesFocus(false);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, panel->HeaderHeight() + 4, 8, 6);
    for (QWidget* control : std::initializer_list<QWidget*>{m_controls.OrderButton, m_controls.NewButton,
                                                            m_controls.EditButton, m_controls.DeleteButton,
                                                            m_controls.SystemCheck, m_importButton,
                                                            m_controls.RenameButton})
        layout->addWidget(control);
    layout->addWidget(new QLabel(QStringLiteral("用紙グループ")));
    layout->addWidget(m_controls.GroupEdit);
    layout->addWidget(new QLabel(QStringLiteral("用紙情報")));
    layout->addWidget(m_controls.InfoTextEdit, 1);
    layout->addWidget(new QLabel(QStringLiteral("分類")));
    layout->addWidget(m_controls.CategoryEdit, 1);
    panel->setFixedWidth(170);
    // Hidden explicitly, because InMaintenanceMode takes exactly this flag as its state.
    panel->hide();
    m_maintenance = panel;
    return panel;
}

QWidget* TPaperSelectDlg::MakeLayoutPage()
{
    auto* page = new QWidget;
    const QString designCaptions[] = {QStringLiteral("１面ずつ作成"), QStringLiteral("同じデザインで作成（全ラベル同一）"),
                                      QStringLiteral("差込／ナンバリングを使用")};
    auto* designs = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* button = Button(designCaptions[i]);
        // A click on a checkable button that is already down would release it; DesignButtonClicked
        // sets all three checks again and so keeps one down.
        button->setCheckable(true);
        button->setMinimumHeight(40);
        // The position becomes the TDesignButton value, so the captions above must keep the order
        // of that enumeration.
        connect(button, &QPushButton::clicked, this, [this, i] { DesignButtonClicked(TDesignButton(i)); });
        m_designButtons[i] = button;
        designs->addWidget(button);
    }
    designs->addStretch();

    auto* order = new TPM3SGroupBoxPanel;
    order->SetCaption(QStringLiteral("ラベルの順序"));
    const QString orderCaptions[] = {QStringLiteral("横方向"), QStringLiteral("縦方向（左上から）"),
                                     QStringLiteral("縦方向（右上から）")};
    auto* orderLayout = new QVBoxLayout(order);
    orderLayout->setContentsMargins(8, order->HeaderHeight() + 4, 8, 6);
    for (int i = 0; i < 3; ++i) {
        auto* button = new TMyRadioButton(orderCaptions[i]);
        // Qt's own exclusion is off; ShowLabelOrder sets the check of each button from m_state
        // instead.
        button->setAutoExclusive(false);
        button->OnClick = [this, i](TMyRadioButton*) { OrderButtonClicked(TLabelOrder(i)); };
        m_orderButtons[i] = button;
        orderLayout->addWidget(button);
    }
    for (int i = 0; i < 2; ++i) {
        m_orderPictures[i] = new QLabel;
        m_orderPictures[i]->setAlignment(Qt::AlignCenter);
        orderLayout->addWidget(m_orderPictures[i]);
    }
    // This picture is fixed, with the letters A to F for six different labels. The second one is
    // drawn by UpdateOrderPicture and takes its place while merging or numbering is chosen.
    m_orderPictures[0]->setPixmap(LabelSheetPicture([](int i) { return QString(QChar('A' + i)); }));
    m_orderPictures[1]->hide();
    // The order can be chosen only with merging or numbering; DesignButtonClicked enables the
    // buttons then.
    for (TMyRadioButton* button : m_orderButtons)
        button->setEnabled(false);

    auto* body = new QHBoxLayout;
    body->addLayout(designs, 1);
    body->addWidget(order, 1);
    m_layoutBack = Button(QStringLiteral("戻る"));
    m_layoutOk = Button(QStringLiteral("OK"));
    connect(m_layoutBack, &QPushButton::clicked, this, [this] { ShowPage(ListPage); });
    connect(m_layoutOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle(QStringLiteral("ラベルの作成方法")));
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({m_layoutBack, m_layoutOk}));
    return page;
}

TPaperSelectDlg::TPage TPaperSelectDlg::CurrentPage() const
{
    const TExTabSheet* active = m_controls.Pages->ActivePage();
    // Without an active page the dialog counts as being on the first one.
    return active ? TPage(active->PageIndex()) : FinderPage;
}

void TPaperSelectDlg::ShowPage(TPage page)
{
    m_controls.Pages->SetActivePage(m_controls.Pages->GetPage(page));
}

// ---- the layout page ------------------------------------------------------------------

void TPaperSelectDlg::EnterLayoutPage()
{
    // While this flag is set both click handlers return at once, so the checks can be changed here
    // without touching m_state.
    m_layoutUpdating = true;
    if (m_purpose == TPaperDialogPurpose::ChangePaper) {
        // More than one button may be checked for a moment. A design with PerLabelDesigns 0 and
        // UsePutinNumbering 1 checks SameDesign and UsePutin; the chain below asks for UsePutin
        // before it falls back to SameDesign, so UsePutin wins.
        m_designButtons[OneByOne]->setChecked(m_designLayout.PerLabelDesigns != 0);
        m_designButtons[SameDesign]->setChecked(m_designLayout.PerLabelDesigns == 0);
        m_designButtons[UsePutin]->setChecked(m_designLayout.UsePutinNumbering != 0);
    } else {
        m_designButtons[OneByOne]->setChecked(true);
        m_orderButtons[0]->SetCheckedSilently(true);
    }
    ShowLabelOrder();
    // Cleared before the calls below, which would otherwise return without doing anything. They
    // bring m_state, the order buttons and the pictures into line with the chosen design, so each
    // entry to the page starts from the design again.
    m_layoutUpdating = false;
    if (m_designButtons[OneByOne]->isChecked())
        DesignButtonClicked(OneByOne);
    else if (m_designButtons[UsePutin]->isChecked())
        DesignButtonClicked(UsePutin);
    else
        DesignButtonClicked(SameDesign); // the order buttons follow what is shown
}

void TPaperSelectDlg::DesignButtonClicked(TDesignButton clicked)
{
    if (m_layoutUpdating)
        return;
    m_layoutUpdating = true;
    // Makes the clicked button the only one that is down; the checks are read back below to derive
    // the state.
    for (int i = 0; i < 3; ++i)
        m_designButtons[i]->setChecked(i == clicked);
    const bool merge = m_designButtons[UsePutin]->isChecked();
    // OneByOne gives PerLabel. SameDesign and UsePutin both give SameDesign, and only
    // UsePutinNumbering tells these two apart.
    m_state.DesignMode = !m_designButtons[SameDesign]->isChecked() && !merge ? TDesignMode::PerLabel
                                                                             : TDesignMode::SameDesign;
    m_state.UsePutinNumbering = merge;
    for (TMyRadioButton* button : m_orderButtons)
        button->setEnabled(merge);
    m_orderPictures[0]->setVisible(!merge);
    m_orderPictures[1]->setVisible(merge);
    // Without merging the order buttons are disabled, so an order chosen earlier must not linger
    // in the result.
    if (!merge)
        m_state.LabelOrder = TLabelOrder::RowsFirst;
    ShowLabelOrder();
    m_layoutUpdating = false;
}

void TPaperSelectDlg::OrderButtonClicked(TLabelOrder order)
{
    if (m_layoutUpdating)
        return;
    m_state.LabelOrder = order;
    ShowLabelOrder();
}

void TPaperSelectDlg::ShowLabelOrder()
{
    // Checked silently, so that showing the state does not come back as a click. The picture is
    // redrawn each time, as it depends on the same order.
    for (int i = 0; i < 3; ++i)
        m_orderButtons[i]->SetCheckedSilently(i == static_cast<int>(m_state.LabelOrder));
    UpdateOrderPicture();
}

void TPaperSelectDlg::UpdateOrderPicture()
{
    // The print order of a 3 x 2 grid in the chosen order, as the paper numbers it.
    TFixedPaperType grid;
    // The same 3 x 2 shape as LabelSheetPicture draws, so position i in the picture is label i of
    // this grid.
    grid.Columns = 3;
    grid.Rows = 2;
    TSheetLayout layout;
    layout.LabelOrder = static_cast<uint8_t>(m_state.LabelOrder);
    m_orderPictures[1]->setPixmap(
        LabelSheetPicture([&](int i) { return QString::number(grid.GetLabelOrder(i, layout) + 1); }));
}

// ---- maintenance mode -----------------------------------------------------------------

bool TPaperSelectDlg::InMaintenanceMode() const
{
    // isHidden tells only whether the panel itself was hidden. isVisible would also be false while
    // another page is in front.
    return !m_maintenance->isHidden();
}

bool TPaperSelectDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of the whole application, so presses in other windows are passed
    // over here. The type check comes before the cast, as not every watched object is a widget.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return TypeMaintenanceLetter(static_cast<const QKeyEvent&>(*event));
    return QDialog::eventFilter(watched, event);
}

bool TPaperSelectDlg::TypeMaintenanceLetter(const QKeyEvent& event)
{
    const int key = event.key();
    // Takes only Alt with a letter from A to Z, and nothing more once the panel is open; other
    // keys go on to their control.
    if (InMaintenanceMode() || !event.modifiers().testFlag(Qt::AltModifier) || key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    // Qt's codes for these keys equal the capital letters, so the text is in capitals whether or
    // not Shift is held.
    m_typedLetters += QChar(key);
    // The letters are never cleared: only the first ones typed since the dialog opened match.
    if (TryQStringToSjis(m_typedLetters) == MaintenanceCode())
        m_maintenance->show();
    // The letter is used up even when the code is not complete. Passed on, the same press could
    // reach a parent widget and be added a second time.
    return true;
}

void TPaperSelectDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The controller takes the row on show as chosen once more.
    const int row = m_controls.Grid->currentRow();
    // The row is -1 when the grid has no current cell, and then there is nothing to choose.
    if (row >= 0)
        m_control->SelectRow(row);
}

// ---- running ----------------------------------------------------------------------------

std::unique_ptr<TPaperType> TPaperSelectDlg::Run(const TPaperType* designPaper, const TSheetLayout& designLayout,
                                                 std::optional<TCoordPoint> targetLabelSize, TSheetLayout& layout)
{
    // Stored before the dialog runs, because EnterLayoutPage reads it while Execute is still under
    // way.
    m_designLayout = designLayout;
    std::unique_ptr<TPaperType> paper = m_control->Execute(designPaper, designLayout, targetLabelSize, layout);
    // The state is copied over only when a paper was chosen. The mirror and the order come from
    // m_state, and DoubleSided is 0 whatever the design had.
    if (paper) {
        layout.BackSideMirror = m_state.BackSideMirror ? 1 : 0;
        layout.LabelOrder = static_cast<uint8_t>(m_state.LabelOrder);
        layout.DoubleSided = 0;
    }
    return paper;
}

std::unique_ptr<TPaperType> SelectPaperForNewDesign(TSheetLayout& layout)
{
    TPaperSelectDlg dialog(TPaperDialogPurpose::NewDesign);
    // The caller's values are replaced before the dialog opens, so they are gone even when it is
    // cancelled.
    layout = TSheetLayout{};
    return dialog.Run(nullptr, TSheetLayout{}, std::nullopt, layout);
}

std::unique_ptr<TPaperType> SelectPaperForChange(const TPaperType* designPaper, const TSheetLayout& designLayout,
                                                 int frontFaces, TSheetLayout& layout)
{
    TPaperSelectDlg dialog(TPaperDialogPurpose::ChangePaper);
    TPaperLayoutState& state = dialog.LayoutState();
    state.BackSideMirror = designLayout.BackSideMirror != 0;
    // Limits the stored number to the three known orders, so a 5 is taken as 2. It is set before
    // Run, which writes the order back from this state.
    state.LabelOrder = TLabelOrder(std::min<int>(designLayout.LabelOrder, 2));
    layout = designLayout;
    std::unique_ptr<TPaperType> paper = dialog.Run(designPaper, designLayout, std::nullopt, layout);
    if (!paper)
        return nullptr;
    // The label faces the new paper offers: one per label with separate designs, otherwise a
    // single shared one. With 12 front faces, a paper of 10 labels asks when each label has its
    // own design, since 10 < 12; with a shared design any count above 1 asks.
    const int faces = layout.PerLabelDesigns ? paper->GetLabelCount() : 1;
    // Asks only when faces would be lost, and any answer but Yes drops the new paper. Run has
    // already written to layout by then, so callers may use it only together with a returned
    // paper.
    if (faces < frontFaces &&
        AskConfirmation(Sjis("用紙変更するとラベル面が減少します\r減少した部分のラベルデータは削除されます\rよろしいですか？"),
                        TMsgButtons::YesCancel) != TMsgResult::Yes)
        return nullptr;
    return paper;
}

std::unique_ptr<TPaperType> ShowSelectPaperDialog(TCoordPoint targetLabelSize, TSheetLayout& layout)
{
    TPaperSelectDlg dialog(TPaperDialogPurpose::SelectPaper);
    TPaperLayoutState& state = dialog.LayoutState();
    state.BackSideMirror = layout.BackSideMirror != 0;
    state.LabelOrder = TLabelOrder(std::min<int>(layout.LabelOrder, 2));
    (layout.Rotated ? dialog.Controls().RotationButton : dialog.Controls().NoRotationButton)->setChecked(true);
    // The dialog works on a copy, so the caller's layout stays as it was unless a paper is chosen.
    TSheetLayout chosen = layout;
    std::unique_ptr<TPaperType> paper = dialog.Run(nullptr, TSheetLayout{}, targetLabelSize, chosen);
    if (paper)
        layout = chosen;
    return paper;
}
