// The caption check of the widget tests: what it reports and what it leaves alone.

#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QHBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds small widget trees, shows them and compares what FitFaults and TextsFit report with what
// a user could read on screen. A table row fills a fresh root through its Build function, the root
// is shown and its events are processed, and the report must then be empty or hold exactly one
// fault whose path ends in the expected object name. Building comes before showing, because
// children made earlier appear together with the root. Two further tests look at the wording of
// the report and at the class name it gives a form.
const QString Caption = QStringLiteral("差込項目を挿入");

// The parent owns the new widget, so callers may drop the returned pointer. Siblings are stacked
// in the order they are made, the later one on top.
template <class W>
W* Placed(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// A control with the caption, as wide as it asks unless a width is given.
template <class W>
W* Captioned(QWidget* parent, const char* name, int width = 0)
{
    auto* w = Placed<W>(parent, name, {0, 0, 10, 10});
    // The text has to be set before the resize, because sizeHint() is worked out from it; the 10 x
    // 10 rectangle is just a placeholder.
    w->setText(Caption);
    w->resize(width > 0 ? width : w->sizeHint().width(), w->sizeHint().height());
    return w;
}

int CaptionWidth(const QWidget& w)
{
    // Measured with the font of the widget passed in, so a row can ask for a few pixels too little
    // without relying on a particular installed font.
    return w.fontMetrics().horizontalAdvance(Caption);
}

// A scroll area over the whole root with content of the given size.
QWidget* ScrolledContent(QWidget* root, const QSize& content)
{
    auto* area = Placed<QScrollArea>(root, "Area", {0, 0, 200, 150});
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("Inner"));
    inner->resize(content);
    // The scroll area takes ownership here. It is not told to resize its content, so inner keeps
    // its size: 150 x 600 overflows the 200 x 150 area downward, 400 x 100 sideways.
    area->setWidget(inner);
    return inner;
}

struct TFitCase {
    const char* Why;
    std::function<void(QWidget* root)> Build;
    // The object name the one fault names, or nullptr when everything fits.
    const char* Faulty;
};

// A row may cause one fault at most, so everything else in its tree has to fit, or the count
// checked in the test is wrong.
const TFitCase FitCases[] = {
    {"a label as wide as its text fits",
     [](QWidget* root) { Captioned<QLabel>(root, "Label"); }, nullptr},
    {"a label narrower than its text is cut",
     [](QWidget* root) { Captioned<QLabel>(root, "Label", CaptionWidth(*root) - 10); }, "Label"},
    {"a wrapping label needs the height of its lines",
     [](QWidget* root) {
         auto* label = Captioned<QLabel>(root, "Label", 30);
         label->setWordWrap(true);
         // Replaces the size Captioned gave: one line's height at 30 px wide, while the wrapped
         // caption takes several lines. What is missing is height, not width.
         label->resize(30, label->fontMetrics().height());
     },
     "Label"},
    {"a hidden narrow label is nobody's concern",
     [](QWidget* root) { Captioned<QLabel>(root, "Label", 20)->hide(); }, nullptr},
    {"a narrow label inside a hidden panel is not seen either",
     [](QWidget* root) {
         auto* panel = Placed<QWidget>(root, "Panel", {0, 0, 200, 40});
         Captioned<QLabel>(panel, "Label", 20);
         // Only the panel is told to hide, so the label's visibility has to be judged through its
         // ancestors.
         panel->hide();
     },
     nullptr},
    {"a push button below the style's minimum width but wider than its text fits",
     [](QWidget* root) {
         auto* button = Placed<QPushButton>(root, "Button", {0, 0, 10, 30});
         button->setText(QStringLiteral("OK"));
         // Sized from the text and not from sizeHint(), which for so short a caption can include
         // the style's minimum width.
         button->resize(button->fontMetrics().horizontalAdvance(QStringLiteral("OK")) + 20, 30);
     },
     nullptr},
    {"a push button narrower than its caption is cut",
     [](QWidget* root) { Captioned<QPushButton>(root, "Button", CaptionWidth(*root)); }, "Button"},
    {"a tool button narrower than its caption is cut",
     [](QWidget* root) { Captioned<QToolButton>(root, "Tool", CaptionWidth(*root) - 4); }, "Tool"},
    {"a check box counts its box in front of the caption",
     [](QWidget* root) { Captioned<QCheckBox>(root, "Check", CaptionWidth(*root) + 2); }, "Check"},
    {"a radio button as wide as it asks fits",
     [](QWidget* root) { Captioned<QRadioButton>(root, "Radio"); }, nullptr},
    {"a group box title longer than the box is cut",
     [](QWidget* root) { Placed<QGroupBox>(root, "Group", {0, 0, 40, 60})->setTitle(Caption); }, "Group"},
    {"a number wider than its spin box's field is cut",
     [](QWidget* root) {
         auto* spin = Placed<QDoubleSpinBox>(root, "Spin", {0, 0, 10, 24});
         // The range has to be widened before the value is set: a QDoubleSpinBox stops at 99.99 by
         // default and would clamp 123.45.
         spin->setRange(0, 1000);
         spin->setValue(123.45);
         // Just the width of the digits, out of which the frame and the arrow buttons also take
         // their share. The fault therefore names the editor inside, by the object name Qt gives
         // it.
         spin->resize(spin->fontMetrics().horizontalAdvance(QStringLiteral("123.45")), 24);
     },
     "qt_spinbox_lineedit"},
    {"a path longer than its field scrolls there as the user types",
     [](QWidget* root) {
         auto* edit = Placed<QLineEdit>(root, "Path", {0, 0, 60, 24});
         edit->setText(QStringLiteral("/home/user/Documents/list.csv"));
     },
     nullptr},
    {"a length with its unit cut in a plain field misleads",
     [](QWidget* root) {
         // Like the path above, this text overflows a plain QLineEdit, yet here a fault is
         // expected. Overflow alone must not decide for line edits.
         auto* edit = Placed<QLineEdit>(root, "Length", {0, 0, 30, 24});
         edit->setText(QStringLiteral("18.23 mm"));
     },
     "Length"},
    {"a spin box of its own size shows its number",
     [](QWidget* root) {
         auto* spin = Placed<QDoubleSpinBox>(root, "Spin", {0, 0, 10, 24});
         spin->setRange(0, 1000);
         spin->setValue(123.45);
         // Comes last because the size hint of a spin box depends on its range.
         spin->resize(spin->sizeHint());
     },
     nullptr},
    {"tabs that do not all fit the bar scroll out of sight",
     [](QWidget* root) {
         auto* tabs = Placed<QTabWidget>(root, "Tabs", {0, 0, 120, 80});
         for (const char* caption : {"実ピクセルサイズ表示", "出力イメージ表示"})
             tabs->addTab(new QWidget, QString::fromUtf8(caption));
     },
     "qt_tabwidget_tabbar"},
    {"tabs of a wide enough bar show whole",
     [](QWidget* root) {
         // Wide enough for both captions but still inside the 300 px root; a wider widget would
         // reach past its parent and be reported for that.
         auto* tabs = Placed<QTabWidget>(root, "Tabs", {0, 0, 290, 80});
         for (const char* caption : {"実ピクセルサイズ表示", "出力イメージ表示"})
             tabs->addTab(new QWidget, QString::fromUtf8(caption));
     },
     nullptr},
    {"a label running under a sibling stacked above it is covered",
     [](QWidget* root) {
         auto* label = Captioned<QLabel>(root, "Label");
         // Made after the label and so stacked above it, starting 8 px before the label's right
         // edge.
         Placed<QWidget>(root, "Arrows", {label->width() - 8, 0, 16, 20});
     },
     "Label"},
    {"a child reaching past its parent's right edge is not seen whole",
     [](QWidget* root) { Placed<QWidget>(Placed<QWidget>(root, "Panel", {0, 0, 100, 50}), "Child", {80, 0, 40, 20}); },
     "Child"},
    {"content taller than its scroll area scrolls down to the user",
     [](QWidget* root) { ScrolledContent(root, {150, 600}); }, nullptr},
    {"controls wider than their scroll area need a horizontal scroll bar",
     [](QWidget* root) { Captioned<QCheckBox>(ScrolledContent(root, {400, 100}), "Check"); }, "Inner"},
    {"a drawing wider than its scroll area scrolls sideways by design",
     [](QWidget* root) { Placed<QWidget>(ScrolledContent(root, {400, 100}), "Handle", {300, 10, 8, 8}); }, nullptr},
    {"a scroll area that cannot scroll down hides the lower content",
     [](QWidget* root) {
         ScrolledContent(root, {150, 600});
         // ScrolledContent returns the inner widget, so the area is looked up from the root. With
         // the bar off, the lower 450 px and more of the content are out of reach.
         root->findChild<QScrollArea*>()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
     },
     "Inner"},
    {"a label low in scrolled content is reached by scrolling",
     [](QWidget* root) {
         // At y = 560 the label starts far below the 150 px area but still lies within the 600 px
         // content.
         Captioned<QLabel>(ScrolledContent(root, {150, 600}), "Label")->move(0, 560);
     },
     nullptr},
    {"a dialog of the window is a window of its own",
     [](QWidget* root) {
         auto* dialog = new QDialog(root);
         Captioned<QLabel>(dialog, "Label", 10);  // cut, but not the window's
         // Showing the root does not open its child windows. Without this call the label would be
         // hidden and the row would pass for another reason.
         dialog->show();
     },
     nullptr},
    {"a splitter pane closed to nothing shows none of its children",
     [](QWidget* root) {
         auto* splitter = Placed<QSplitter>(root, "Splitter", {0, 0, 200, 100});
         splitter->setOrientation(Qt::Vertical);
         auto* pane = new QWidget;
         Captioned<QLabel>(pane, "Label");
         splitter->addWidget(new QWidget);
         splitter->addWidget(pane);
         // Sizes apply to panes already in the splitter, so this follows both addWidget calls. The
         // zero closes the second pane, the one with the label.
         splitter->setSizes({100, 0});
     },
     nullptr},
    {"a control squeezed to nothing shows its text in no room",
     [](QWidget* root) {
         auto* panel = Placed<QWidget>(root, "Panel", {0, 0, 0, 20});
         auto* row = new QHBoxLayout(panel);
         row->setContentsMargins(0, 0, 0, 0);
         // Captioned gave the label its full width, but the layout sets it anew to fit a panel 0
         // px wide. Unlike the closed splitter pane, this must be reported.
         row->addWidget(Captioned<QLabel>(panel, "Label"));
     },
     "Label"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TFitCase; otherwise a failing row is printed as raw bytes.
void PrintTo(const TFitCase& c, std::ostream* os)
{
    *os << c.Why;
}

class WidgetFit : public ::testing::TestWithParam<TFitCase> {};

TEST_P(WidgetFit, ReportsWhatAUserCannotRead)
{
    const TFitCase& c = GetParam();
    auto root = std::make_unique<QWidget>();
    root->setObjectName(QStringLiteral("Root"));
    root->resize(300, 200);
    c.Build(root.get());
    root->show();
    // Lets pending layout and resize events run, so that the widgets are measured at their final
    // sizes.
    QApplication::processEvents();
    const std::vector<TFitFault> faults = FitFaults(*root);
    if (!c.Faulty) {
        EXPECT_TRUE(TextsFit(*root)) << c.Why;
        return;
    }
    // Stops the test here when the count is off, since the lines below read faults[0].
    ASSERT_EQ(faults.size(), 1u) << c.Why << "\n" << TextsFit(*root).message();
    // The '#' ties the match to the whole object name: "Label" does not match a widget called
    // "BigLabel". Levels between root and widget are left open.
    EXPECT_TRUE(faults[0].Widget.endsWith(QLatin1Char('#') + QString::fromLatin1(c.Faulty))) << faults[0].Widget.toStdString();
    EXPECT_TRUE(faults[0].Widget.startsWith(QStringLiteral("QWidget#Root/"))) << faults[0].Widget.toStdString();
    EXPECT_FALSE(faults[0].Problem.isEmpty());
    EXPECT_FALSE(TextsFit(*root));
}

INSTANTIATE_TEST_SUITE_P(Cases, WidgetFit, ::testing::ValuesIn(FitCases));

TEST(WidgetFitReport, NamesTheWidgetItsTextAndTheSizes)
{
    QWidget root;
    root.setObjectName(QStringLiteral("Root"));
    root.resize(300, 100);
    auto* panel = Placed<QWidget>(&root, "Panel", {0, 0, 300, 100});
    Captioned<QLabel>(new QWidget(panel), "Narrow", 30);
    root.show();
    const ::testing::AssertionResult result = TextsFit(root);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    // Unnamed levels are left out of the path; the text is quoted whole.
    EXPECT_NE(message.find("QWidget#Root/QWidget#Panel/QLabel#Narrow \"差込項目を挿入\": needs "), std::string::npos)
        << message;
    // 30 is the width passed to Captioned. The needed size and the height depend on the font, so
    // the test leaves them out.
    EXPECT_NE(message.find("has 30 x "), std::string::npos) << message;
}

// A form class that declares no meta-object of its own is named by its class all the same.
class TPlainForm : public QWidget {};

TEST(WidgetFitReport, NamesAFormByItsOwnClass)
{
    TPlainForm form;
    form.resize(100, 40);
    Captioned<QLabel>(&form, "Narrow", 20);
    form.show();
    // Without Q_OBJECT the class's meta-object answers "QWidget", so this name has to come from
    // the C++ type itself.
    EXPECT_EQ(ClassNameOf(form).toStdString(), "(anonymous namespace)::TPlainForm");
    ASSERT_EQ(FitFaults(form).size(), 1u);
    // The form has no object name, yet as the root it still opens the path, by class alone and
    // without a '#'.
    EXPECT_TRUE(FitFaults(form)[0].Widget.startsWith(QStringLiteral("(anonymous namespace)::TPlainForm/")));
}

} // namespace
