/*
 * Shows a folder tree in a dialog that is built anew for each Execute. PlaceOf turns RootFolder
 * and InitialFolder into places in the tree, Initialize selects the initial one and hooks up the
 * view, and SelectionChanged then updates the OK button and reports to OnSelChanged. The form
 * lives on Execute's stack, so m_statusLabel is set only while it is open; m_statusText keeps the
 * text between runs.
 */
#include "foundation/ui/SelectFolderDialog.h"

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/FolderView.h"
#include "foundation/ui/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

// Where a special folder is in the tree.
struct TSelectFolderDialog::TPlace {
    enum class TKind { None, DesktopTree, Computer, Folder };
    TKind Kind = TKind::None;
    QString Path;
};

namespace {

QPushButton* DialogButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // SelectionChanged finds the OK button by this name.
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TSelectFolderDialog::TSelectFolderDialog(QWidget* owner) : m_owner(owner) {}

TSelectFolderDialog::~TSelectFolderDialog() = default;

TSelectFolderDialog::TPlace TSelectFolderDialog::PlaceOf(TSpecialFolder folder)
{
    using TKind = TPlace::TKind;
    QStandardPaths::StandardLocation location;
    switch (folder) {
    case TSpecialFolder::sfDesktop:
        return {TKind::DesktopTree, {}};
    case TSpecialFolder::sfDrives:
        return {TKind::Computer, {}};
    case TSpecialFolder::sfPersonal:
        location = QStandardPaths::DocumentsLocation;
        break;
    case TSpecialFolder::sfTemplates:
        location = QStandardPaths::TemplatesLocation;
        break;
    case TSpecialFolder::sfFonts:
        location = QStandardPaths::FontsLocation;
        break;
    case TSpecialFolder::sfAppData:
        location = QStandardPaths::GenericDataLocation;
        break;
    default:
        // None makes Execute return false when it is the root; as the initial folder it just
        // leaves the tree's selection as it is.
        return {};
    }
    const QString path = QStandardPaths::writableLocation(location);
    // writableLocation may name a directory that does not exist, so only an existing one counts.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return {};
    return {TKind::Folder, path};
}

bool TSelectFolderDialog::Execute()
{
    const TPlace root = PlaceOf(RootFolder);
    if (root.Kind == TPlace::TKind::None)
        return false;
    QDialog form(m_owner ? m_owner : QApplication::activeWindow());
    form.setWindowTitle(QStringLiteral("フォルダの参照"));
    SetStandardFormFont(&form);
    auto* title = new QLabel(Title, &form);
    title->setObjectName(QStringLiteral("TitleLabel"));
    title->setWordWrap(true);
    auto* view = new TFolderView(&form);
    view->setObjectName(QStringLiteral("FolderView"));
    view->SetRootPath(root.Kind == TPlace::TKind::DesktopTree ? QString()
                      : root.Kind == TPlace::TKind::Computer  ? QStringLiteral("/")
                                                              : root.Path);
    auto* status = new QLabel(m_statusText, &form);
    status->setObjectName(QStringLiteral("StatusLabel"));
    status->setVisible(Options.testFlag(TSelectFolderOption::bifStatusText));
    // Must be set before Initialize, whose callbacks may already call SetStatusText.
    m_statusLabel = status;
    QPushButton* ok = DialogButton(QStringLiteral("OK"), "OKBtn", &form);
    ok->setDefault(true);
    QPushButton* cancel = DialogButton(QStringLiteral("ｷｬﾝｾﾙ"), "CancelBtn", &form);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(title);
    layout->addWidget(view, 1);
    layout->addWidget(status);
    layout->addLayout(buttons);
    form.resize(320, 380);

    Initialize(form, *view);
    const bool chosen = ExecuteModal(form) == QDialog::Accepted;
    // The handler refers to form, so it is unhooked before the form and its view are destroyed.
    view->OnChange = nullptr;
    // The label dies with the form; from here on SetStatusText just stores the text for the next
    // run.
    m_statusLabel = nullptr;
    // The view is still alive here, as the form is destroyed on return. Cancel leaves FolderPath
    // as it was.
    if (chosen)
        FolderPath = view->GetSelectedPath();
    return chosen;
}

void TSelectFolderDialog::Initialize(QDialog& form, TFolderView& view)
{
    const TPlace initial = PlaceOf(InitialFolder);
    switch (initial.Kind) {
    case TPlace::TKind::DesktopTree:
        view.setCurrentItem(view.topLevelItem(0));
        break;
    case TPlace::TKind::Computer:
        // The tree may have no computer node, in which case the root directory is selected by its
        // path.
        if (view.ComputerNode())
            view.setCurrentItem(view.ComputerNode());
        else
            view.SelectPath(QStringLiteral("/"));
        break;
    case TPlace::TKind::Folder:
        view.SelectPath(initial.Path);
        break;
    case TPlace::TKind::None:
        break;
    }
    // Hooked up after the initial selection, which the direct call below then reports exactly
    // once, even if nothing was selected above.
    view.OnChange = [this, &form](TFolderView* sender) { SelectionChanged(form, *sender); };
    SelectionChanged(form, view);
    // Runs last, so the handler finds the selection and the OK button already set and may change
    // the status text.
    if (OnInitialized)
        OnInitialized(this);
}

void TSelectFolderDialog::SelectionChanged(QDialog& form, TFolderView& view)
{
    const bool virtualPlace = view.IsVirtualSelected();
    // With bifReturnOnlyFSDIRs set, a place without a folder disables OK; without the flag OK is
    // enabled for every place.
    if (auto* ok = form.findChild<QPushButton*>(QStringLiteral("OKBtn")))
        ok->setEnabled(!virtualPlace || !Options.testFlag(TSelectFolderOption::bifReturnOnlyFSDIRs));
    // The handler gets an empty path for a place without a folder.
    if (OnSelChanged)
        OnSelChanged(this, virtualPlace ? QString() : view.GetSelectedPath());
}

void TSelectFolderDialog::SetStatusText(const QString& text)
{
    m_statusText = text;
    if (m_statusLabel)
        m_statusLabel->setText(text);
}
