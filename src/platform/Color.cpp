/*
 * Turns a TColor into plain RGB and converts it to and from QColor. ColorToRGB keeps the low 24
 * bits of an ordinary color; for a system color the low byte is an index that RoleOf maps to a
 * palette group and role, read from the palette at each call. ColorToQColor resolves through
 * ColorToRGB first, so it takes both kinds.
 */
#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole RoleOf(int index, QPalette::ColorGroup& group)
{
    // Set before the switch, so that only cases 3, 19 and 17 replace it.
    group = QPalette::Active;
    switch (index) {
    case 3: // inactive caption
    case 19:
        group = QPalette::Inactive;
        return index == 3 ? QPalette::Highlight : QPalette::HighlightedText;
    case 5:
    case 24:
        return index == 5 ? QPalette::Base : QPalette::ToolTipBase;
    case 6:
    case 21:
        return QPalette::Shadow;
    case 7:
    case 8:
        return QPalette::Text;
    case 13:
    case 2:
        return QPalette::Highlight;
    case 14:
    case 9:
        return QPalette::HighlightedText;
    case 16:
        return QPalette::Dark;
    case 17:
        group = QPalette::Disabled;
        return QPalette::Text;
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    default:
        return QPalette::Button; // button face, menus, backgrounds
    }
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!IsSystemColor(color))
        return color & 0xFFFFFF;
    QPalette::ColorGroup group;
    const QPalette::ColorRole role = RoleOf(color & 0xFF, group);
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    return QColorToColor(palette.color(group, role));
}

QColor ColorToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor QColorToColor(const QColor& color)
{
    // Alpha is dropped: only red, green and blue are carried over.
    return RGBColor(color.red(), color.green(), color.blue());
}
