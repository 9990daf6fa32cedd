/*
 * Supplies the base behaviour of two extensions: settings and about commands that raise until a
 * derived class overrides them, and the cursor position as text for the status panel.
 */
#include "app/MainExtension.h"

#include "platform/Exceptions.h"

#include <cstdlib>

void TSystemState::ShowSettings()
{
    throw EAbstractError(AnsiString("Abstract Error"));
}

void TSystemState::ShowAbout()
{
    throw EAbstractError(AnsiString("Abstract Error"));
}

AnsiString FormatHundredthsMillimetres(int32_t value)
{
    // Widened to 64 bits first, since the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    AnsiString whole = std::to_string(magnitude / 100);
    // Works from the right: 123456 gives whole "1234", at starts at 1 and the result is "1,234".
    // Three digits start at 0 and get no comma.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<size_t>(at), ",");
    const int64_t fraction = magnitude % 100;
    // The sign comes from value, as the whole part may be 0: -5 gives "-0.05".
    return (value < 0 ? "-" : "") + whole + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

void TMousePosition::ShowPosition(const TPoint& position, TPositionDisplay display)
{
    if (!m_panel)
        return;
    AnsiString text;
    switch (display) {
    case TPositionDisplay::Both:
        text = FormatHundredthsMillimetres(position.X) + ", " + FormatHundredthsMillimetres(position.Y) + " mm";
        break;
    case TPositionDisplay::Horizontal:
        text = FormatHundredthsMillimetres(position.X) + " mm";
        break;
    case TPositionDisplay::Vertical:
        text = FormatHundredthsMillimetres(position.Y) + " mm";
        break;
    case TPositionDisplay::None:
        break;
    }
    m_panel->SetText(Sjis("↑　") + text);
}
