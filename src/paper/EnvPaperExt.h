#pragma once
// The settings group of the paper dialog: the paper last chosen, so that the dialog
// preselects it the next time, the letters that open its catalogue maintenance, and the
// server the catalogue is refreshed from.

#include "foundation/Environ.h"

class TEnvPaperExt : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvPaperExt)
public:
    std::unique_ptr<TObjectExtension> Clone() const override;
    // Called at the settings root's "\Settings" key. A registry error leaves the values
    // as they were.
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    AnsiString DefaultPaperGroup;
    AnsiString DefaultPaperName;
    // Five capital letters typed with Alt in the paper dialog. It only shows the maintenance
    // commands and guards nothing; a stored value of another form keeps the default.
    AnsiString MaintenanceCode = DefaultMaintenanceCode();

    // The maker's web server as "http://host[:port]" or "https://host[:port]"; empty (the
    // default): the catalogue is never refreshed and no request is made.
    AnsiString WebServer;

    static AnsiString DefaultMaintenanceCode() { return "VRKPP"; }
    static bool IsMaintenanceCode(const AnsiString& code);
};
