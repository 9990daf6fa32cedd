/*
 * Takes a face's link tag away when an operation is done and puts it back on undo, with the tag
 * held in the operation in between. Undoit therefore needs an earlier Doit on the same object. The
 * main window's refresh is a callback in a function static, called here only when a link is
 * removed or restored by TRemoveLibraryLink.
 */
#include "mergedata/RMCardOperations.h"

#include "mergedata/CardPutinExt.h"

namespace {

std::function<void()>& MainWindowRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

void RefreshMainWindow()
{
    if (MainWindowRefresh())
        MainWindowRefresh()();
}

// Clears the face's link and answers the tag it had.
AnsiString TakeLinkTag(TCardObject& card)
{
    TCardPutinExt* link = card.FindExtension<TCardPutinExt>();
    if (!link)
        return AnsiString();
    AnsiString tag = link->LinkTag();
    link->SetCardLinkTag(AnsiString());
    return tag;
}

void RestoreLinkTag(TCardObject& card, const AnsiString& tag)
{
    if (TCardPutinExt* link = card.FindExtension<TCardPutinExt>())
        link->SetCardLinkTag(tag);
}

} // namespace

void SetMainWindowRefresh(std::function<void()> refresh)
{
    MainWindowRefresh() = std::move(refresh);
}

void TRMAddOperation::Doit(bool notify)
{
    // The link goes before the objects arrive. Undoit runs in reverse, so the tag returns only
    // after the added objects are gone.
    LinkTag = TakeLinkTag(Card);
    TAddOperation::Doit(notify);
    if (!LinkTag.empty())
        Card.NotifyCardChanged();
}

void TRMAddOperation::Undoit(bool notify)
{
    TAddOperation::Undoit(notify);
    if (LinkTag.empty())
        return;
    RestoreLinkTag(Card, LinkTag);
    Card.NotifyCardChanged();
}

void TRemoveLibraryLink::Doit(bool notify)
{
    LinkTag = TakeLinkTag(Card);
    Card.NotifyCardChanged();
    RefreshMainWindow();
    TCardObjOperation::Doit(notify);
}

void TRemoveLibraryLink::Undoit(bool notify)
{
    RestoreLinkTag(Card, LinkTag);
    Card.NotifyCardChanged();
    RefreshMainWindow();
    TCardObjOperation::Undoit(notify);
}
