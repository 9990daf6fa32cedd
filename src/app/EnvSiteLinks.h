#pragma once
// The web addresses the help menu's site links open. They are empty until set, and a link
// without an address says that its site is being prepared.

#include "foundation/Environ.h"

class TEnvSiteLinks : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvSiteLinks)
public:
    std::unique_ptr<TObjectExtension> Clone() const override;
    // Called at the settings root's "\Settings" key; a value that is not an http or https
    // address is read as none.
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    AnsiString DeveloperSite;
    AnsiString MakerSite;
};

// "現在、最新の情報をお届けするためのサイトは準備中です。\rサイトの準備ができ次第、…" as an
// information box with an OK button.
void ShowSiteInPreparation();
