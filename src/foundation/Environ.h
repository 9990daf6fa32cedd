#pragma once
// The user's settings: a root object owning the built-in settings groups and a list of groups
// that other subsystems register. Every group reads and writes its own values in the settings
// tree (platform/Registry.h). Settings failures never reach the user: each group loads and
// saves on its own, a failure is logged and leaves that group alone at its defaults (or at
// what it had read), and the other groups are not affected.

#include "foundation/Containers.h"
#include "foundation/ExtensionList.h"
#include "platform/AnsiString.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "platform/Types.h"

#include <memory>

class TEnviron;

RM_DECLARE_EXCEPTION(EEnvironException, Exception);

// Desktop geometry for window placements: the primary screen's work area (without panels) and
// its full size. Without a screen, 1024 x 768.
TRect DesktopWorkArea();
TPoint DesktopScreenSize();

// Keeps a stored window rectangle only when it is at least 20 x 20 and reaches at least 20
// pixels into the screen; otherwise it becomes (0, 0, 600, 400).
void ClampWindowRect(TRect& rect);
void ClampWindowRect(TRect& rect, int screenWidth, int screenHeight);

// A window rectangle moved and, where it is larger, shrunk into the work area, so that all of it
// shows (a window stored on a larger or less scaled screen, or beyond one no longer there).
TRect FitWindowRect(const TRect& rect, const TRect& workArea);

// A width x height rectangle centred in the work area.
TRect CenteredRect(const TRect& workArea, int width, int height);

class TEnvironExtension : public TObjectExtension {
public:
    // The owning root; nullptr for a group registered with TEnviron::AddExtension.
    TEnviron* Environ() const { return m_environ; }
    virtual void SetEnviron(TEnviron* environ) { m_environ = environ; }
    // A registered group is called with the registry already at BaseKey + "\Settings".
    virtual void LoadFromRegistry(TRegistry& registry);
    virtual void SaveToRegistry(TRegistry& registry);

protected:
    // Opens BaseKey + "\" + subKey of the root. Raises EEnvironException "Program Error"
    // when the group has no root or the root no base key.
    bool OpenRootKey(TRegistry& registry, const AnsiString& subKey, bool canCreate) const;

private:
    TEnviron* m_environ = nullptr;
};

// Placement of one window: maximized flag and normal-position rectangle, stored as
// MaximizedName and Prefix + "Left", "Top", "Right", "Bottom" under "\Settings".
class TEnvWindowSetting : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvWindowSetting)
public:
    TEnvWindowSetting(AnsiString maximizedName, AnsiString prefix);

    std::unique_ptr<TObjectExtension> Clone() const override;
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    // The placement before anything is loaded, from the work area; 700 x 500 centred here.
    virtual TRect DefaultBounds(const TRect& workArea) const;
    // What a load that fails part-way leaves: 700 x 500 at the work area's centre offsets.
    static TRect LoadFailureBounds(const TRect& workArea);

    // Forms take and give their placement through ApplyToForm and StoreFromForm of the
    // widget library (foundation/ui/EnvironWindowPlacement.h).

    AnsiString MaximizedName;
    AnsiString Prefix;
    bool Maximized = false;
    TRect Bounds;

protected:
    // Reads the values at the current key: the fallback placement when none is stored yet;
    // raises on a missing rectangle value.
    void ReadPlacement(TRegistry& registry);
    void ReadRect(TRegistry& registry, TRect& rect) const;
    void WritePlacement(TRegistry& registry) const;
    // Sets Bounds from DefaultBounds; constructors of subclasses call it once their own
    // defaults are known.
    void ResetBounds();
};

class TEnvMainSetting : public TEnvWindowSetting {
    RM_OBJECT_EXTENSION(TEnvMainSetting)
public:
    TEnvMainSetting();
    std::unique_ptr<TObjectExtension> Clone() const override;
    TRect DefaultBounds(const TRect& workArea) const override;  // 800 x 600 centred
};

class TEnvImageBrowserSetting : public TEnvWindowSetting {
    RM_OBJECT_EXTENSION(TEnvImageBrowserSetting)
public:
    TEnvImageBrowserSetting();
    std::unique_ptr<TObjectExtension> Clone() const override;
    TRect DefaultBounds(const TRect& workArea) const override;  // 600 x 400 centred
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    // Stored under "\Settings\ImageBrowser".
    int32_t BrowsSizeMode = 2;
    bool BrowsSmoothMode = false;
    int32_t MainSplitPosition = 350;
    int32_t BrowsSplitPosition = 150;
    int32_t AutoSize = 1;
};

class TEnvPropEditorSetting : public TEnvWindowSetting {
    RM_OBJECT_EXTENSION(TEnvPropEditorSetting)
public:
    TEnvPropEditorSetting();
    std::unique_ptr<TObjectExtension> Clone() const override;
    // 600 x 215 at the work area's right, its bottom 32 pixels above the work area's bottom.
    TRect DefaultBounds(const TRect& workArea) const override;
};

// The data folders. Paths are read and written on demand, not with the other groups.
class TEnvPathSettings : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvPathSettings)
public:
    std::unique_ptr<TObjectExtension> Clone() const override;

    // The folder stored under "\DataPaths" as Names[index]; when none is stored (or it is
    // empty or unreadable), the user data root joined with the name. Raises
    // EEnvironException "Program Error" without a root base key.
    AnsiString GetPath(int index) const;
    // Stores the folder; a settings failure is logged, not raised.
    void SetPath(int index, const AnsiString& path);

    // Abstract in this class (EAbstractError); the application's path group answers them.
    virtual AnsiString GetDocumentFolder() const;
    virtual AnsiString GetUserImageFolder() const;

    // Value names under "\DataPaths", one per folder.
    TStrings Names;

private:
    const AnsiString& NameAt(int index) const;
};

// A list of texts stored as "History_1", "History_2", ... under one key below "\Settings".
class TEnvHistoryListSetting : public TEnvironExtension {
public:
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    TStrings Items;
    static constexpr int MaxLoaded = 10;

protected:
    explicit TEnvHistoryListSetting(AnsiString subKey) : m_subKey(std::move(subKey)) {}
    // Whether a stored entry is taken on load.
    virtual bool Accept(const AnsiString&) const { return true; }

private:
    AnsiString m_subKey;
};

class TEnvFolderHistorySetting : public TEnvHistoryListSetting {
    RM_OBJECT_EXTENSION(TEnvFolderHistorySetting)
public:
    TEnvFolderHistorySetting();
    std::unique_ptr<TObjectExtension> Clone() const override;
};

// Fonts no longer installed are dropped on load.
class TEnvFontHistorySetting : public TEnvHistoryListSetting {
    RM_OBJECT_EXTENSION(TEnvFontHistorySetting)
public:
    TEnvFontHistorySetting();
    std::unique_ptr<TObjectExtension> Clone() const override;

protected:
    bool Accept(const AnsiString& fontName) const override;
};

class TEnvUserColorSetting : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvUserColorSetting)
public:
    static constexpr int SlotCount = 12;
    static constexpr int32_t EmptySlot = 0x1FFFFFFF;

    TEnvUserColorSetting();
    std::unique_ptr<TObjectExtension> Clone() const override;
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    TIntegerList Colors;
};

class TEnvDefaultFontSetting : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvDefaultFontSetting)
public:
    TEnvDefaultFontSetting();
    std::unique_ptr<TObjectExtension> Clone() const override;
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    static AnsiString DefaultFontName();  // "ＭＳ ゴシック"
    static constexpr int32_t DefaultFontSize = 10;

    AnsiString FontName;
    int32_t FontSize = DefaultFontSize;
};

// Names of the once-only hints already shown.
class TEnvHintMessageSetting : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvHintMessageSetting)
public:
    std::unique_ptr<TObjectExtension> Clone() const override;
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    bool IsShown(const AnsiString& name) const;
    void SetShown(const AnsiString& name);

    TStrings Names;
};

class TEnvEtcSetting : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TEnvEtcSetting)
public:
    std::unique_ptr<TObjectExtension> Clone() const override;
    void LoadFromRegistry(TRegistry& registry) override;
    void SaveToRegistry(TRegistry& registry) override;

    bool VisibleObjFrame = false;
    TDateTime WebLastAccess = 0;
};

class TEnviron {
public:
    TEnviron();
    virtual ~TEnviron();
    TEnviron(const TEnviron&) = delete;
    TEnviron& operator=(const TEnviron&) = delete;

    // Reads every group; never raises.
    void Load();
    // Writes every group; never raises.
    void Save();

    // Registers a group of another subsystem (owned). Raises Exception
    // "TExtensionList.addExtension" when one of that class is already registered.
    void AddExtension(std::unique_ptr<TEnvironExtension> extension);
    template <class T>
    T* GetExtension() const
    {
        return m_extensions.FindExtension<T>();
    }

    AnsiString GetDocumentFolder() const { return m_pathSettings->GetDocumentFolder(); }
    AnsiString GetUserImageFolder() const { return m_pathSettings->GetUserImageFolder(); }

    // Each setter detaches and frees the old group and attaches the new one.
    void SetMainSetting(std::unique_ptr<TEnvMainSetting> group);
    void SetPathSettings(std::unique_ptr<TEnvPathSettings> group);
    void SetImageBrowserSetting(std::unique_ptr<TEnvImageBrowserSetting> group);
    void SetPropEditorSetting(std::unique_ptr<TEnvPropEditorSetting> group);
    void SetFolderHistorySetting(std::unique_ptr<TEnvFolderHistorySetting> group);
    void SetFontHistorySetting(std::unique_ptr<TEnvFontHistorySetting> group);
    void SetUserColorSetting(std::unique_ptr<TEnvUserColorSetting> group);
    void SetDefaultFontSetting(std::unique_ptr<TEnvDefaultFontSetting> group);
    void SetHintMessageSetting(std::unique_ptr<TEnvHintMessageSetting> group);
    void SetEtcSetting(std::unique_ptr<TEnvEtcSetting> group);

    TEnvMainSetting& MainSetting() const { return *m_mainSetting; }
    TEnvPathSettings& PathSettings() const { return *m_pathSettings; }
    TEnvImageBrowserSetting& ImageBrowserSetting() const { return *m_imageBrowserSetting; }
    TEnvPropEditorSetting& PropEditorSetting() const { return *m_propEditorSetting; }
    TEnvFolderHistorySetting& FolderHistorySetting() const { return *m_folderHistorySetting; }
    TEnvFontHistorySetting& FontHistorySetting() const { return *m_fontHistorySetting; }
    TEnvUserColorSetting& UserColorSetting() const { return *m_userColorSetting; }
    TEnvDefaultFontSetting& DefaultFontSetting() const { return *m_defaultFontSetting; }
    TEnvHintMessageSetting& HintMessageSetting() const { return *m_hintMessageSetting; }
    TEnvEtcSetting& EtcSetting() const { return *m_etcSetting; }

    // The key of these settings below the user's root, e.g. "\Software\...\1.0"; empty in
    // this class (the application's subclass sets it).
    AnsiString BaseKey;
    TRegistry& Registry() const { return *m_registry; }

    // Input-method control; true until loaded.
    bool FEPControl = true;
    // Never loaded or saved.
    bool KeepImageAspect = true;

private:
    template <class T>
    void Install(std::unique_ptr<T>& slot, std::unique_ptr<T> group);

    std::unique_ptr<TRegistry> m_registry;
    std::unique_ptr<TEnvMainSetting> m_mainSetting;
    std::unique_ptr<TEnvPathSettings> m_pathSettings;
    std::unique_ptr<TEnvImageBrowserSetting> m_imageBrowserSetting;
    std::unique_ptr<TEnvPropEditorSetting> m_propEditorSetting;
    std::unique_ptr<TEnvFolderHistorySetting> m_folderHistorySetting;
    std::unique_ptr<TEnvFontHistorySetting> m_fontHistorySetting;
    std::unique_ptr<TEnvUserColorSetting> m_userColorSetting;
    std::unique_ptr<TEnvDefaultFontSetting> m_defaultFontSetting;
    std::unique_ptr<TEnvHintMessageSetting> m_hintMessageSetting;
    std::unique_ptr<TEnvEtcSetting> m_etcSetting;
    TExtensionList m_extensions;
};

// The application's settings, created by the main window before anything reads a setting;
// freed at the end of the program.
extern std::unique_ptr<TEnviron> AppEnviron;
