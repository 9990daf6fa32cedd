// Takes the manual's pictures from the program itself: the real main window and dialogs,
// offscreen, in a fresh home set up from the program's data folder, each put in the state its
// page describes and saved as PNG. Nothing is drawn by hand, so the pictures follow the program.
//
//   MakeManualPictures <picture folder> <program data folder> <home folder>

#include "app/CommandLineMessage.h"
#include "app/StartupSetup.h"
#include "app/WindowProcedure.h"
#include "app/ui/IllustPanel.h"
#include "app/ui/LPMainForm.h"
#include "app/ui/StartDlg.h"
#include "barcode/BarcodeProperty.h"
#include "barcode/DrawBarcode.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "document/character/DrawCharacter.h"
#include "document/character/FanShapedCharProperty.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustCreator.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/GroupButton.h"
#include "foundation/ui/HintDlg.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergefields/PutinProperty.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/PaperList.h"
#include "platform/ModelPath.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtTranslations.h"
#include "program/ProgramLibrary.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <clocale>
#include <cstdio>

namespace {

constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;
constexpr int kLooksBeforeTaking = 3;

// One picture of a dialog: the name, and what is done to the dialog before it is taken.
struct TDialogShot {
    QString Name;
    std::function<void(QDialog& dialog)> Prepare;
};

// Saves widgets as the pictures of the manual, and takes the modal dialogs a step opens.
class TManualCamera {
public:
    explicit TManualCamera(const QDir& folder) : m_folder(folder) {}

    bool Failed() const { return m_failed; }

    void Take(QWidget& widget, const QString& name)
    {
        Settle();
        const QString file = m_folder.filePath(name + QStringLiteral(".png"));
        // Drawn on a filled image: a grab leaves what antialiased corners do not cover undefined.
        QImage picture(widget.size(), QImage::Format_RGB32);
        picture.fill(widget.palette().color(QPalette::Window));
        widget.render(&picture);
        if (!picture.save(file, "PNG"))
            Fail(QStringLiteral("cannot write ") + file);
    }
    // Runs the step; the first modal dialog it opens is taken once per shot, then closed
    // unanswered. One-time hints are switched off and let the step go on. The dialog is
    // looked for from a timer, so dialogs that run their own loop are taken too.
    void TakeDialog(const std::vector<TDialogShot>& shots, const std::function<void()>& step)
    {
        bool taken = false;
        int seen = 0;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* hint = qobject_cast<THintDlg*>(dialog)) {
                hint->DontShowAgain()->setChecked(true);
                hint->accept();
                return;
            }
            // A few looks after it showed, when it has its focus and its first paint.
            if (!taken && ++seen < kLooksBeforeTaking)
                return;
            if (!taken) {
                taken = true;
                for (const TDialogShot& shot : shots) {
                    if (shot.Prepare)
                        shot.Prepare(*dialog);
                    Take(*dialog, shot.Name);
                }
            }
            dialog->reject();
        });
        look.start();
        step();
        look.stop();
        if (!taken)
            Fail(QStringLiteral("no dialog for ") + shots.front().Name);
    }
    void TakeDialog(const QString& name, const std::function<void()>& step) { TakeDialog({{name, {}}}, step); }
    void Fail(const QString& why)
    {
        std::fprintf(stderr, "MakeManualPictures: %s\n", qPrintable(why));
        m_failed = true;
    }
    // Lets layouts, timers and repaints of the last step run.
    static void Settle()
    {
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
    }

private:
    QDir m_folder;
    bool m_failed = false;
};

// The visible button of the widget with the caption; none when there is none.
QAbstractButton* ButtonNamed(QWidget& widget, const QString& caption)
{
    for (QAbstractButton* button : widget.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == caption)
            return button;
    return nullptr;
}

void Click(QWidget& widget, const QString& caption)
{
    if (QAbstractButton* button = ButtonNamed(widget, caption))
        button->click();
    TManualCamera::Settle();
}

// A fresh home of its own, so that the pictures show a first start and nothing of the user.
void UseFreshHome(const QString& home, const QString& programData)
{
    const auto set = [](const char* name, const QString& value) { qputenv(name, value.toUtf8()); };
    set("HOME", home);
    set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    set("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    set("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    set("XDG_RUNTIME_DIR", home);
    set("PERMARO3_DATA_DIR", programData);
    set("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    set("QT_SCALE_FACTOR", QStringLiteral("1"));
    // No printer queue of this machine: the pictures show the built-in PDF printer only.
    set("CUPS_SERVER", home + QStringLiteral("/no-cups.sock"));
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        qunsetenv(name);
}

const TPaperType* FindPaper(const TPaperList& list, const AnsiString& name)
{
    for (int32_t g = 0; g < list.GetCount(); ++g)
        for (int32_t p = 0; p < list.GetGroup(g).GetCount(); ++p)
            if (list.GetGroup(g).GetPaper(p).Name == name)
                return &list.GetGroup(g).GetPaper(p);
    return nullptr;
}

std::unique_ptr<TDrawCharacter> Text(const TCoordRect& frame, const char* line, int32_t points, bool vertical)
{
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = frame;
    text->Char().FontName = Sjis("ＭＳ ゴシック");
    text->Char().FontSize = points;
    text->Char().Vertical = vertical;
    text->Text().Lines.push_back(Sjis(line));
    return text;
}

// The sample design of the pages: an address label of the catalogue's "A4 12面" with text
// across and down, a frame, a circle, a picture of the image library, a serial number and a
// barcode of it. Its path, empty when it could not be made.
QString WriteSampleDesign(const QString& folder, const QString& picture)
{
    TPaperList papers;
    TPaperCatalogueFile catalogue(PathCombine(UserDataRoot(), "Paper"));
    if (catalogue.Open(papers))
        return {};
    const TPaperType* paper = FindPaper(papers, Sjis("A4 12面"));
    if (!paper)
        return {};
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    TSheetLayout layout;  // "差込／ナンバリングを使用": one design for every label
    layout.UsePutinNumbering = 1;
    sheet->NewType(paper->Clone(), layout);
    catalogue.Close();
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    auto frame = std::make_unique<TDrawRectangle>();
    frame->Frame() = TCoordRect(200, 200, 8440, 4030);
    frame->Round().Radius = TCoordPoint(300, 300);
    face.AddObject(std::move(frame));
    face.AddObject(Text(TCoordRect(700, 500, 5600, 1200), "〒100-0001", 10, false));
    face.AddObject(Text(TCoordRect(700, 1200, 5600, 2100), "東京都千代田区千代田1-1", 11, false));
    face.AddObject(Text(TCoordRect(700, 2300, 5600, 3400), "山田 太郎 様", 16, false));
    face.AddObject(Text(TCoordRect(7500, 500, 8200, 3700), "ご案内", 14, true));
    auto circle = std::make_unique<TDrawEllipse>();
    circle->Frame() = TCoordRect(5900, 500, 7200, 1800);
    face.AddObject(std::move(circle));
    if (std::unique_ptr<TDrawIllust> image = NewIllustObjectFromFile(PathToModel(picture))) {
        image->Frame() = TCoordRect(5900, 2000, 7200, 3300);
        face.AddObject(std::move(image));
    }
    auto number = std::make_unique<TDrawNumbering>();
    number->Frame() = TCoordRect(700, 3400, 2600, 3900);
    face.AddObject(std::move(number));
    auto barcode = std::make_unique<TDrawNumberingBarcode>();
    barcode->Frame() = TCoordRect(2800, 3400, 5600, 3950);
    face.AddObject(std::move(barcode));
    const QString path = folder + QStringLiteral("/見本.PMD");
    return sheet->SaveAs(PathToModel(path)) ? path : QString();
}

// The address list the merge pictures bind: Shift-JIS CSV with the field names first.
QString WriteAddressList(const QString& folder)
{
    const QString path = folder + QStringLiteral("/住所録.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const std::string bytes = QStringToSjis(QStringLiteral("姓,名,郵便番号,住所\r\n"
                                                           "山田,太郎,1000001,東京都千代田区千代田1-1\r\n"
                                                           "佐藤,花子,5300001,大阪府大阪市北区梅田1-1\r\n"
                                                           "鈴木,一郎,4600001,愛知県名古屋市中区三の丸1-1\r\n"));
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) ? path
                                                                                                          : QString();
}

// Selects the face's objects of the class, and only those.
void SelectObjects(TLPMainForm& window, const char* className)
{
    TCardEditor* editor = window.CardEditor();
    editor->ClearSelection();
    const TDrawObjList& objects = editor->GetCard()->Objects;
    for (int i = 0; i < objects.Count(); ++i)
        if (QByteArray(objects[i]->ClassName()) == className)
            editor->AddSelection(objects[i]);
}

// The tab of the tool button, with the objects of the class selected.
void ShowTab(TManualCamera& camera, TLPMainForm& window, TMainTool tool, const char* className, const QString& name)
{
    // A selection would choose its own object's tab.
    window.CardEditor()->ClearSelection();
    window.ChangeMainToolBtns(tool, false);
    if (className)
        SelectObjects(window, className);
    camera.Take(window, name);
}

void TakeFacePictures(TManualCamera& camera, TLPMainForm& window, const QString& libraryFolder)
{
    // The image tab opened on a folder of pictures, as after a click on it.
    if (auto* images = window.findChild<TIllustPanel*>())
        images->SetLibraryFolder(libraryFolder);
    ShowTab(camera, window, TMainTool::SheetEdit, nullptr, QStringLiteral("sheet"));
    ShowTab(camera, window, TMainTool::CardEdit, nullptr, QStringLiteral("face"));
    ShowTab(camera, window, TMainTool::Character, "TDrawCharacter", QStringLiteral("text"));
    ShowTab(camera, window, TMainTool::Shape, "TDrawEllipse", QStringLiteral("shape"));
    ShowTab(camera, window, TMainTool::Image, "TDrawIllust", QStringLiteral("image"));
    ShowTab(camera, window, TMainTool::Numbering, "TDrawNumbering", QStringLiteral("numbering"));
    ShowTab(camera, window, TMainTool::Barcode, "TDrawNumberingBarcode", QStringLiteral("barcode"));
    window.ChangeMainToolBtns(TMainTool::CardEdit, false);
    window.CardEditor()->SelectAll();
    camera.Take(window, QStringLiteral("select"));
    window.CardEditor()->ClearSelection();
    QAction* grid = window.Action(QStringLiteral("ActionGridVisible"));
    grid->trigger();
    camera.Take(window, QStringLiteral("grid"));
    grid->trigger();
}

// The merge tab with the address list bound through the pop-up, as a user binds it.
void TakeMergePictures(TManualCamera& camera, TLPMainForm& window, const QString& list)
{
    window.CardEditor()->ClearSelection();
    window.ChangeMainToolBtns(TMainTool::Putin, false);
    auto* bind = window.findChild<QAbstractButton*>(QStringLiteral("PI_PutinSetBtn"));
    if (!bind)
        return camera.Fail(QStringLiteral("no 差込ﾌｧｲﾙ読み込み"));
    bind->click();
    TManualCamera::Settle();
    // The window's own, shown over its face.
    auto* popup = window.findChild<QWidget*>(QStringLiteral("PopupSetPutinForm"));
    if (!popup || !popup->isVisible())
        return camera.Fail(QStringLiteral("no binding pop-up"));
    if (auto* text = popup->findChild<QAbstractButton*>(QStringLiteral("TextRadio")))
        text->click();
    if (auto* path = popup->findChild<QLineEdit*>(QStringLiteral("PathEdit"))) {
        path->setText(list);
        emit path->editingFinished();
    }
    camera.Take(popup->isWindow() ? *popup : static_cast<QWidget&>(window), QStringLiteral("merge-popup"));
    Click(*popup, QStringLiteral("閉じる"));
    camera.Take(window, QStringLiteral("merge"));
}

// "差込項目選択" as a drag of the merge tool opens it, on the macro page's name wizard.
void TakeWizardPicture(TManualCamera& camera, TLPMainForm& window)
{
    TPutinProperty putin;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arcText;
    TPutinSelectDlg dialog(putin, barcode, arcText, *window.CardEditor()->GetCard(), &window);
    dialog.show();
    dialog.CharSelector->Buttons()[1]->click();
    dialog.Char_MacroWizTab->setCurrentIndex(0);  // "文字"
    dialog.Char_MacroWizCombo->setCurrentIndex(dialog.Char_MacroWizCombo->findText(QStringLiteral("姓･名ﾌｨｰﾙﾄﾞの連結")));
    camera.Take(dialog, QStringLiteral("merge-wizard"));
    dialog.reject();
}

void TakePrintPictures(TManualCamera& camera, TLPMainForm& window)
{
    ShowTab(camera, window, TMainTool::Print, nullptr, QStringLiteral("print"));
    camera.TakeDialog(QStringLiteral("preview"), [&] { Click(window, QStringLiteral("プレビュー")); });
    camera.TakeDialog(QStringLiteral("printer-setup"), [&] { Click(window, QStringLiteral("プリンタ設定")); });
}

void TakeDialogPictures(TManualCamera& camera, TLPMainForm& window)
{
    window.ChangeMainToolBtns(TMainTool::CardEdit, false);
    camera.TakeDialog({{QStringLiteral("paper-find"), {}},
                       {QStringLiteral("paper-list"), [](QDialog& dialog) { Click(dialog, QStringLiteral("用紙の一覧へ")); }},
                       {QStringLiteral("paper-layout"), [](QDialog& dialog) { Click(dialog, QStringLiteral("次へ")); }}},
                      [&] { window.Action(QStringLiteral("ActionPaperSet"))->trigger(); });
    camera.TakeDialog(QStringLiteral("settings"), [&] { window.Action(QStringLiteral("ActionEnvironSet"))->trigger(); });
    camera.TakeDialog(QStringLiteral("grid-settings"), [&] { window.Action(QStringLiteral("ActionGridSet"))->trigger(); });
    camera.TakeDialog(QStringLiteral("guide-settings"), [&] { window.Action(QStringLiteral("ActionGuideSet"))->trigger(); });
    camera.TakeDialog(QStringLiteral("image-browser"), [&] { window.Action(QStringLiteral("ActionBackSet"))->trigger(); });
    window.ChangeMainToolBtns(TMainTool::Image, false);
    SelectObjects(window, "TDrawIllust");
    camera.TakeDialog(QStringLiteral("image-edit"), [&] { Click(window, QStringLiteral("画像の加工")); });
}

int TakePictures(const QDir& pictures)
{
    TManualCamera camera(pictures);
    const TSetupResult setup = StartupSetup(nullptr);
    if (!setup.Failures.empty()) {
        std::fprintf(stderr, "MakeManualPictures: the set-up failed: %s\n", setup.Failures.front().c_str());
        return 1;
    }
    camera.TakeDialog(QStringLiteral("start"), [] { RunStartDialog(); });
    const QString designs = ModelPathToQString(PathCombine(UserDataRoot(), "MyLabel"));
    const QString library = ModelPathToQString(PathCombine(UserDataRoot(), "ImageLib"));
    const QString seasons = library + QStringLiteral("/Illust/季節");
    const QString design = WriteSampleDesign(designs, seasons + QStringLiteral("/flower.jpg"));
    const QString list = WriteAddressList(designs);
    if (design.isEmpty() || list.isEmpty()) {
        std::fprintf(stderr, "MakeManualPictures: the sample design could not be made\n");
        return 1;
    }
    TLPMainForm window;
    window.resize(kWindowWidth, kWindowHeight);
    window.show();
    TCommandLineMessage open;
    open.Sender = TCommandLineSender::OwnStartup;
    open.Names = {QFile::encodeName(design).toStdString()};  // as the file system spells it
    window.WindowProcedure()->ReceiveCommandLine(open);
    TManualCamera::Settle();
    if (!window.CardEditor()->GetCard()) {
        std::fprintf(stderr, "MakeManualPictures: the sample design did not open\n");
        return 1;
    }
    TakeFacePictures(camera, window, seasons);
    TakeDialogPictures(camera, window);
    TakeMergePictures(camera, window, list);
    TakeWizardPicture(camera, window);
    TakePrintPictures(camera, window);
    return camera.Failed() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: MakeManualPictures <picture folder> <program data folder> <home folder>\n");
        return 2;
    }
    // The home is made afresh at a fixed place, so the paths the dialogs show are the same
    // on every run, and goes when the pictures are taken.
    QDir home(QString::fromLocal8Bit(argv[3]));
    if ((home.exists() && !home.removeRecursively()) || !QDir().mkpath(home.path()) ||
        !QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return 1;
    const QDir pictures(QString::fromLocal8Bit(argv[1]));
    if (!pictures.exists() && !QDir().mkpath(pictures.path()))
        return 1;
    UseFreshHome(home.absolutePath(), QString::fromLocal8Bit(argv[2]));
    InstallProgramLibrary();
    int result = 1;
    {
        TApplication application(argc, argv);
        setlocale(LC_NUMERIC, "C");
        InstallQtTranslations();
        // A steady caret: a blinking one would be in some pictures and not in others.
        QApplication::setCursorFlashTime(0);
        result = TakePictures(pictures);
    }
    home.removeRecursively();
    return result;
}
