/*
 * Supplies the shared part of the graphic classes: file loading and saving routed to the derived
 * stream methods, assignment that asks the source to do the copy, and change notification through
 * OnChange.
 */
#include "platform/image/Graphic.h"

#include "platform/Stream.h"

#include <string>

void TGraphic::LoadFromFile(const AnsiString& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const AnsiString& fileName)
{
    TSafeFileStream stream(fileName);
    SaveToStream(stream);
    // A throw in SaveToStream skips this line, so the old file stays.
    stream.Commit();
}

void TGraphic::Assign(const TGraphic& source)
{
    if (!source.AssignTo(*this))
        RaiseAssignError(source);
}

bool TGraphic::AssignTo(TGraphic&) const
{
    return false;
}

void TGraphic::SetTransparent(bool value)
{
    if (value != m_transparent) {
        m_transparent = value;
        Changed();
    }
}

void TGraphic::Changed()
{
    if (OnChange)
        OnChange(*this);
}

void TGraphic::RaiseAssignError(const TGraphic& source) const
{
    throw EConvertError(std::string("Cannot assign a ") + source.ClassName() + " to a " + ClassName());
}
