/*
 * Fills the drawing-object registry at start-up, so that a class id found in a record can be
 * turned into an object of the right kind. The installer brings up the paper library first and
 * then passes the process-wide registry to the registration step. Registering a kind twice in one
 * registry throws, which the once flag prevents for repeated installs.
 */
#include "document/DocumentLibrary.h"

#include "document/DrawGroup.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "document/frameline/DrawFrameLine.h"
#include "document/illust/DrawIllust.h"
#include "document/line/DrawLine.h"
#include "document/numbering/DrawNumbering.h"
#include "document/ole/DrawOleObject.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "paper/PaperLibrary.h"

#include <mutex>

void RegisterDocumentObjectKinds(TDrawObjManager& registry)
{
    // The id is also the number SaveBaseRecord writes at the head of a record, so changing a
    // pairing would make existing files load as another kind. The order of these calls does not
    // matter.
    registry.RegisterClass(TDrawObjClassId::Group, TDrawGroup::StaticClass());
    registry.RegisterClass(TDrawObjClassId::Line, TDrawLine::StaticClass());
    registry.RegisterClass(TDrawObjClassId::Character, TDrawCharacter::StaticClass());
    registry.RegisterClass(TDrawObjClassId::Rectangle, TDrawRectangle::StaticClass());
    registry.RegisterClass(TDrawObjClassId::Ellipse, TDrawEllipse::StaticClass());
    registry.RegisterClass(TDrawObjClassId::Illust, TDrawIllust::StaticClass());
    registry.RegisterClass(TDrawObjClassId::OleObject, TDrawOleObject::StaticClass());
    registry.RegisterClass(TDrawObjClassId::Numbering, TDrawNumbering::StaticClass());
    registry.RegisterClass(TDrawObjClassId::FrameLine, TDrawFrameLine::StaticClass());
    registry.RegisterClass(TDrawObjClassId::AutoShape, TDrawAutoShape::StaticClass());
    registry.RegisterClass(TDrawObjClassId::FanShapedChar, TDrawFanShapedChar::StaticClass());
}

void InstallDocumentLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallPaperLibrary();
        RegisterDocumentObjectKinds(DrawObjManager());
    });
}
