#include "document/DocumentLibrary.h"

#include "document/DrawGroup.h"
#include "paper/PaperLibrary.h"

#include <mutex>

void InstallDocumentLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallPaperLibrary();
        DrawObjManager().RegisterClass(TDrawObjClassId::Group, TDrawGroup::StaticClass());
    });
}
