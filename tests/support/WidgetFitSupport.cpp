/*
 * Walks a widget tree and reports controls whose text gets less room than it needs or is covered
 * by a sibling, and children placed where they cannot be seen. For each widget, a function chosen
 * by its class answers the text, the size it needs and the size it has, or nothing when there is
 * no text to judge. The walk compares the two sizes and records each fault with the widget's path.
 * FitFaults returns that list and TextsFit turns it into a test result. Two separate helpers take
 * pictures of a widget.
 */
#include "support/WidgetFitSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QToolButton>
#include <cstdlib>
#include <cxxabi.h>
#include <optional>
#include <typeinfo>

namespace {

// What a control's text asks for, against what it has.
struct TTextRoom {
    QString Text;
    // A 0 in either direction leaves that direction unjudged, since only a need greater than the
    // room is a fault.
    QSize Need;
    QSize Room;
};

// The style's minimum widths (a push button's 80 pixels) say nothing about the text, so the
// contents are measured this much wider and the padding taken off again.
constexpr int Padding = 200;

QString Named(const QWidget& w)
{
    const QString name = ClassNameOf(w);
    return w.objectName().isEmpty() ? name : name + QLatin1Char('#') + w.objectName();
}

// The root, the widget's nearest named ancestors and the widget.
QString PathOf(const QWidget& root, const QWidget& w)
{
    // The list already holds the widget itself, so the size test below admits four named
    // ancestors, nearest first. Unnamed ones are passed over. Once the list has five entries, the
    // root is written with the "/…" mark.
    constexpr int NamedAncestors = 4;
    QStringList parts{Named(w)};
    for (const QWidget* up = w.parentWidget(); up && up != &root; up = up->parentWidget())
        if (!up->objectName().isEmpty() && parts.size() <= NamedAncestors)
            parts.prepend(Named(*up));
    parts.prepend(parts.size() > NamedAncestors ? Named(root) + QStringLiteral("/…") : Named(root));
    return parts.join(QLatin1Char('/'));
}

QSize TextSize(const QWidget& w, const QString& text)
{
    // The flag keeps mnemonic marks out of the measure: "&Open" is as wide as "Open".
    return w.fontMetrics().size(Qt::TextShowMnemonic, text);
}

std::optional<TTextRoom> LabelRoom(const QLabel& label)
{
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return std::nullopt;
    // Wrapped text adapts to the width it is given, so only the height it takes at the present
    // width is compared.
    if (label.wordWrap())
        return TTextRoom{label.text(), {0, label.heightForWidth(label.width())}, label.size()};
    return TTextRoom{label.text(), label.minimumSizeHint(), label.size()};
}

std::optional<TTextRoom> PushButtonRoom(const QPushButton& button)
{
    if (button.text().isEmpty())
        return std::nullopt;
    // QPushButton keeps its initStyleOption protected, so the parts a style may reserve space for
    // are filled in by hand.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (button.isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button.menu())
        option.features |= QStyleOptionButton::HasMenu;
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    QSize contents = TextSize(button, button.text());
    // The icon stands beside the text with 4 pixels added: a text of 50 x 14 with an icon of 16 x
    // 16 gives 70 x 16.
    if (!button.icon().isNull())
        contents = {contents.width() + option.iconSize.width() + 4, std::max(contents.height(), option.iconSize.height())};
    if (button.menu())
        contents.rwidth() += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    // With a text 30 wide and a style that adds 20 but never goes below 80, the style is asked
    // about 230 and answers 250, which leaves a need of 50. Asked about 30 directly, it would
    // answer 80 and a button 60 wide would be reported wrongly.
    const QSize need =
        button.style()->sizeFromContents(QStyle::CT_PushButton, &option, contents + QSize(Padding, 0), &button) -
        QSize(Padding, 0);
    return TTextRoom{button.text(), need, button.size()};
}

std::optional<TTextRoom> ToolButtonRoom(const QToolButton& button)
{
    // An icon-only button without an icon shows its text.
    const bool hasIcon = !button.icon().isNull();
    if (button.text().isEmpty() || (hasIcon && button.toolButtonStyle() == Qt::ToolButtonIconOnly))
        return std::nullopt;
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.toolButtonStyle = button.toolButtonStyle();
    QSize contents = TextSize(button, button.text());
    const bool withIcon = hasIcon && button.toolButtonStyle() != Qt::ToolButtonTextOnly;
    // Under the icon the heights add up, beside it the widths do. A text of 40 x 14 with an icon
    // of 24 x 24 needs 40 x 38 in the first case and 68 x 24 in the second.
    if (withIcon && button.toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        contents = {std::max(contents.width(), button.iconSize().width()), contents.height() + button.iconSize().height()};
    else if (withIcon)
        contents = {contents.width() + button.iconSize().width() + 4, std::max(contents.height(), button.iconSize().height())};
    QSize need = button.style()->sizeFromContents(QStyle::CT_ToolButton, &option, contents + QSize(Padding, 0), &button) -
                 QSize(Padding, 0);
    // In this mode the menu arrow has a section of its own next to the button, so its width is
    // added to what the style answered for the contents.
    if (button.popupMode() == QToolButton::MenuButtonPopup)
        need.rwidth() += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    return TTextRoom{button.text(), need, button.size()};
}

std::optional<TTextRoom> CheckRoom(const QAbstractButton& button)
{
    if (button.text().isEmpty())
        return std::nullopt;
    // The size hint of these two classes already counts the indicator and its gap along with the
    // text.
    return TTextRoom{button.text(), button.sizeHint(), button.size()};
}

// The title as the style places it; its right end must lie inside the box.
std::optional<TTextRoom> GroupBoxRoom(const QGroupBox& box)
{
    if (box.title().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    // The rectangle is in the box's own coordinates, so the title's offset from the left edge
    // counts as part of the need. On a checkable box the indicator is joined to it.
    QRect title = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    if (box.isCheckable())
        title |= box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &box);
    // QRect::right() is the last pixel inside, hence the 1: a title at x 8 and 60 wide ends at
    // pixel 67 and needs a box 68 wide.
    return TTextRoom{box.title(), {title.right() + 1, title.bottom() + 1}, box.size()};
}

// A number, with a unit after it or not ("0.00", "-12", "18.23 mm", "100%").
bool IsNumberText(const QString& text)
{
    // A digit must come first after the sign, and at most one space may stand before the unit.
    // "1,234.5 mm" matches; ".5", "A4" and "12 x 30" do not.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9.,]*( ?[A-Za-z%°]+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

// A number cut in its field misleads; free text (a path, a name) scrolls in its field as the
// user types, so only numbers count. The text must fit inside the frame and the field's own
// margins of two pixels a side.
std::optional<TTextRoom> LineEditRoom(const QLineEdit& edit)
{
    // The text as painted, so a password field gives its mask characters and is not taken for a
    // number.
    const QString text = edit.displayText();
    if (!IsNumberText(text))
        return std::nullopt;
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QMargins margins = edit.textMargins();
    // A number 40 wide in a field with a frame of 2 and no text margins needs 40 + 1 + 4 + 0 + 4 =
    // 49. The height is left unjudged.
    const int need = edit.fontMetrics().horizontalAdvance(text) + 1 + 2 * 2 + margins.left() + margins.right() + 2 * frame;
    return TTextRoom{text, {need, 0}, edit.size()};
}

// Tabs that do not all fit scroll or lose their captions' ends.
std::optional<TTextRoom> TabBarRoom(const QTabBar& bar)
{
    if (bar.count() == 0)
        return std::nullopt;
    QStringList captions;
    for (int i = 0; i < bar.count(); ++i)
        captions << bar.tabText(i);
    // Bars on the north and south sides lay their tabs out in a row, so the width decides; on the
    // other sides the tabs run downwards and the height does.
    const bool across = bar.shape() == QTabBar::RoundedNorth || bar.shape() == QTabBar::RoundedSouth ||
                        bar.shape() == QTabBar::TriangularNorth || bar.shape() == QTabBar::TriangularSouth;
    const QSize need = across ? QSize(bar.sizeHint().width(), 0) : QSize(0, bar.sizeHint().height());
    return TTextRoom{captions.join(QLatin1Char('|')), need, bar.size()};
}

// Picks the measure by class, and subclasses match too. None of the classes tested derives from
// another, so the order does not matter. A widget of another class has no text of its own to
// judge, but the walk still goes into its children.
std::optional<TTextRoom> TextRoom(const QWidget& w)
{
    if (const auto* bar = qobject_cast<const QTabBar*>(&w))
        return TabBarRoom(*bar);
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return LabelRoom(*label);
    if (const auto* push = qobject_cast<const QPushButton*>(&w))
        return PushButtonRoom(*push);
    if (const auto* tool = qobject_cast<const QToolButton*>(&w))
        return ToolButtonRoom(*tool);
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w))
        return CheckRoom(static_cast<const QAbstractButton&>(w));
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return GroupBoxRoom(*box);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
        return LineEditRoom(*edit);
    return std::nullopt;
}

QString SizeText(const QSize& size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// One pass over one tree. It keeps only a reference to the root, which must outlive it, and serves
// a single Run, because Run moves the list of faults out.
class TFitWalk {
public:
    explicit TFitWalk(const QWidget& root) : m_root(root) {}

    std::vector<TFitFault> Run()
    {
        Visit(m_root);
        return std::move(m_faults);
    }

private:
    void Add(const QWidget& w, const QString& text, const QString& problem)
    {
        m_faults.push_back({PathOf(m_root, w), text, problem});
    }

    // The children a user can see: shown, not windows of their own.
    static std::vector<const QWidget*> ShownChildren(const QWidget& parent)
    {
        // The order of children() is kept: for widgets it is the stacking order from bottom to
        // top, and CheckCovered depends on it.
        std::vector<const QWidget*> shown;
        for (const QObject* object : parent.children())
            if (const auto* child = qobject_cast<const QWidget*>(object); child && !child->isWindow() && !child->isHidden())
                shown.push_back(child);
        return shown;
    }

    void Visit(const QWidget& w)
    {
        if (const std::optional<TTextRoom> room = TextRoom(w)) {
            // A need equal to the room fits; one direction too small is enough for a fault.
            if (room->Need.width() > room->Room.width() || room->Need.height() > room->Room.height())
                Add(w, room->Text, QStringLiteral("needs %1 px, has %2").arg(SizeText(room->Need), SizeText(room->Room)));
            CheckCovered(w, room->Text);
        }
        // A splitter pane closed by the user shows nothing of its children; anything else
        // squeezed to nothing shows its texts in no room.
        if ((w.width() <= 0 || w.height() <= 0) && qobject_cast<const QSplitter*>(w.parentWidget()))
            return;
        // The cells of item views are the view's business.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w.parentWidget()); view && view->viewport() == &w)
            return;
        // A misplaced child is still visited, so faults in its own texts are reported as well,
        // after its placement.
        for (const QWidget* child : ShownChildren(w)) {
            CheckPlacement(w, *child);
            Visit(*child);
        }
    }

    // A drawing wider than its view scrolls sideways by design; controls should not.
    static bool HoldsTextControl(const QWidget& w)
    {
        // Only controls with a text to judge count, at any depth; an empty label or a field
        // holding a path does not make the content a form.
        for (const QWidget* child : ShownChildren(w))
            if (TextRoom(*child) || HoldsTextControl(*child))
                return true;
        return false;
    }

    void CheckPlacement(const QWidget& parent, const QWidget& child)
    {
        // A scroll area holds a viewport, which holds the content, so the area is looked for one
        // level above the parent.
        const auto* area = qobject_cast<const QScrollArea*>(parent.parentWidget());
        if (area && area->viewport() == &parent && area->widget() == &child) {
            if (child.width() > parent.width() && HoldsTextControl(child))
                Add(child, {}, QStringLiteral("needs horizontal scrolling: %1 px wide in a view of %2")
                                   .arg(child.width()).arg(parent.width()));
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && child.height() > parent.height())
                Add(child, {}, QStringLiteral("%1 px high in a view of %2 that cannot scroll")
                                   .arg(child.height()).arg(parent.height()));
            // Content under a scroll area may rightly reach beyond the viewport, so the test
            // against the parent's rectangle is not for it.
            return;
        }
        if (!parent.rect().contains(child.geometry()))
            Add(child, {}, QStringLiteral("at %1,%2 size %3 lies outside its parent of %4")
                               .arg(child.x()).arg(child.y()).arg(SizeText(child.size()), SizeText(parent.size())));
    }

    // A sibling stacked above a text control hides what it overlaps.
    void CheckCovered(const QWidget& w, const QString& text)
    {
        const QWidget* parent = w.parentWidget();
        if (!parent || w.isWindow())
            return;
        const std::vector<const QWidget*> siblings = ShownChildren(*parent);
        auto it = std::find(siblings.begin(), siblings.end(), &w);
        // A widget that is itself hidden is not in the list, and nothing can be said about its
        // cover.
        if (it == siblings.end())
            return;
        // Starts just past the widget, as siblings before it lie below. Whole rectangles are
        // compared, so a sibling that paints nothing there counts too, and each one that overlaps
        // gives its own fault. Rectangles that merely touch do not intersect.
        for (++it; it != siblings.end(); ++it)
            if ((*it)->geometry().intersects(w.geometry()))
                Add(w, text, QStringLiteral("covered by %1").arg(Named(**it)));
    }

    const QWidget& m_root;
    std::vector<TFitFault> m_faults;
};

} // namespace

QString ClassNameOf(const QObject& object)
{
    int status = 0;
    // typeid on the reference gives the object's real class, in mangled form. The demangled name
    // is allocated with malloc, so it is released with free after QString has copied it; on
    // failure the pointer is null, which free accepts, and the meta-object's name is used.
    char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    const QString demangled =
        status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(object.metaObject()->className());
    std::free(name);
    return demangled;
}

std::vector<TFitFault> FitFaults(const QWidget& root)
{
    return TFitWalk(root).Run();
}

::testing::AssertionResult TextsFit(const QWidget& root)
{
    const std::vector<TFitFault> faults = FitFaults(root);
    if (faults.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << faults.size() << " misfit(s) in " << Named(root).toStdString() << ":";
    for (const TFitFault& fault : faults) {
        // A line reads like: QDialog/QLabel#title "Name": needs 80 x 17 px, has 60 x 17. Placement
        // faults carry no text and leave the quoted part out.
        result << "\n  " << fault.Widget.toStdString();
        if (!fault.Text.isEmpty())
            result << " \"" << fault.Text.toStdString() << '"';
        result << ": " << fault.Problem.toStdString();
    }
    return result;
}

void SaveScreenshot(QWidget& widget, const QString& name)
{
    // Saving does not create folders, so the folder is made first; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(QStringLiteral(RM_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(RM_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

QImage RenderAtRatio(QWidget& widget, qreal ratio)
{
    // The image is sized in device pixels, rounded: 101 x 50 at a ratio of 1.5 becomes 152 x 75.
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_RGB32);
    // Must be set before rendering: it makes the painter scale the widget's logical coordinates
    // up. Without it the widget would be drawn at its plain size in the top left corner.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}
