/*
 * Moves the user's settings between memory and a tree of registry keys. TEnviron holds one
 * registry accessor and one group of each built-in kind; Load and Save pass that accessor to the
 * groups in turn, and each opens its own key below BaseKey, so BaseKey must be set before either
 * call. Registered extensions follow and find the Settings key already open. Data folders are
 * looked up on request instead, through separate accessors. The geometry helpers supply default
 * window placements and check stored rectangles against the screen.
 */
#include "foundation/Environ.h"

#include "foundation/PathUtils.h"
#include "foundation/SystemUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtDebug>

#include <algorithm>
#include <string>

std::unique_ptr<TEnviron> AppEnviron;

namespace {

void LogFailure(const char* where, const std::exception& e)
{
    // The exception text is passed as an argument, not as the format, so a percent sign in it is
    // printed as it stands.
    qWarning("settings: %s: %s", where, e.what());
}

AnsiString Numbered(const char* prefix, int n)
{
    // Callers count from 1, so the first entry of a list is stored as, say, "History_1".
    return AnsiString(prefix) + std::to_string(n);
}

// T must be the object's own class, or the copy loses the subclass part; that is why each concrete
// group has its own Clone.
template <class T>
std::unique_ptr<TObjectExtension> DetachedCopy(const T& group)
{
    auto copy = std::make_unique<T>(group);
    // Copying the group copies its root pointer too. It is cleared because the root does not own
    // the copy; until a root takes it, OpenRootKey raises for it.
    copy->SetEnviron(nullptr);
    return copy;
}

QScreen* PrimaryScreen()
{
    // The cast gives null both when there is no application object and when it is a
    // QCoreApplication without a GUI, as in a console program; no screen is asked for then.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

} // namespace

// --- desktop geometry ---

TRect DesktopWorkArea()
{
    if (QScreen* screen = PrimaryScreen())
        return TRect::FromQRect(screen->availableGeometry());
    return Rect(0, 0, 1024, 768);
}

TPoint DesktopScreenSize()
{
    // Only the size is taken, not the screen's position, so callers measure from (0, 0).
    if (QScreen* screen = PrimaryScreen())
        return Point(screen->geometry().width(), screen->geometry().height());
    return Point(1024, 768);
}

void ClampWindowRect(TRect& rect, int screenWidth, int screenHeight)
{
    // On a 1024 x 768 screen a Left of 1004 still passes and 1005 does not; at the other side a
    // Right of 20 passes and 19 does not. The first two tests also turn down rectangles whose
    // edges are swapped.
    const bool usable = rect.Right >= rect.Left + 20 && rect.Bottom >= rect.Top + 20 && rect.Right >= 20
        && rect.Bottom >= 20 && rect.Left <= screenWidth - 20 && rect.Top <= screenHeight - 20;
    // An unusable rectangle is replaced as a whole, not shifted, so its former size is lost as
    // well.
    if (!usable)
        rect = Rect(0, 0, 600, 400);
}

TRect FitWindowRect(const TRect& rect, const TRect& workArea)
{
    // There is nothing to fit into, so the rectangle is left as it is.
    if (workArea.IsEmpty())
        return rect;
    // The size is cut first because the position limits depend on it: with width no larger than
    // the work area, Right - width cannot fall below Left, which std::clamp requires. Example:
    // (900, 700, 1700, 1300) in a work area of (0, 0, 1024, 768) keeps its 800 x 600, Left is
    // limited to 224 and Top to 168, giving (224, 168, 1024, 768).
    const int32_t width = std::min(rect.Width(), workArea.Width());
    const int32_t height = std::min(rect.Height(), workArea.Height());
    const int32_t left = std::clamp(rect.Left, workArea.Left, workArea.Right - width);
    const int32_t top = std::clamp(rect.Top, workArea.Top, workArea.Bottom - height);
    return Rect(left, top, left + width, top + height);
}

void ClampWindowRect(TRect& rect)
{
    const TPoint size = DesktopScreenSize();
    ClampWindowRect(rect, size.X, size.Y);
}

TRect CenteredRect(const TRect& workArea, int width, int height)
{
    // A rectangle larger than the work area is not shrunk but sticks out evenly on both sides: a
    // width of 1200 in a work area 1024 wide starts at -88 from its left edge.
    const int left = workArea.Left + (workArea.Width() - width) / 2;
    const int top = workArea.Top + (workArea.Height() - height) / 2;
    return Rect(left, top, left + width, top + height);
}

// --- TEnvironExtension ---

void TEnvironExtension::LoadFromRegistry(TRegistry&)
{
}

// A group that overrides neither method takes no part in loading and saving; TEnvPathSettings
// relies on this.
void TEnvironExtension::SaveToRegistry(TRegistry&)
{
}

bool TEnvironExtension::OpenRootKey(TRegistry& registry, const AnsiString& subKey, bool canCreate) const
{
    // A group without a root is a programming error, so it raises instead of returning false;
    // false means only that the key could not be opened. After true the caller has to close the
    // key.
    if (!m_environ)
        throw EEnvironException("Program Error");
    return registry.OpenKey(m_environ->BaseKey + "\\" + subKey, canCreate);
}

// --- window placements ---

TEnvWindowSetting::TEnvWindowSetting(AnsiString maximizedName, AnsiString prefix)
    : MaximizedName(std::move(maximizedName)), Prefix(std::move(prefix))
{
    // During this constructor the virtual DefaultBounds still resolves to this class's version, so
    // a subclass with other defaults must call ResetBounds again in its own constructor.
    ResetBounds();
}

std::unique_ptr<TObjectExtension> TEnvWindowSetting::Clone() const
{
    return DetachedCopy(*this);
}

TRect TEnvWindowSetting::DefaultBounds(const TRect& workArea) const
{
    // Overriding this changes only the placement set by ResetBounds. A load that finds nothing
    // stored, or fails, uses LoadFailureBounds for subclasses too: the main window then gets 700 x
    // 500, not 800 x 600.
    return LoadFailureBounds(workArea);
}

TRect TEnvWindowSetting::LoadFailureBounds(const TRect& workArea)
{
    // Centred on the work area's size, not on its position, as the settings have always done.
    const int left = (workArea.Width() - 700) / 2;
    const int top = (workArea.Height() - 500) / 2;
    // For a 1024 x 768 work area this gives (162, 134, 862, 634), wherever on the desktop that
    // area begins.
    return Rect(left, top, left + 700, top + 500);
}

void TEnvWindowSetting::ResetBounds()
{
    Maximized = false;
    Bounds = DefaultBounds(DesktopWorkArea());
}

void TEnvWindowSetting::ReadRect(TRegistry& registry, TRect& rect) const
{
    // A missing value raises here and leaves rect partly filled, so callers should pass a
    // temporary and not the live Bounds.
    rect.Left = registry.ReadInteger(Prefix + "Left");
    rect.Top = registry.ReadInteger(Prefix + "Top");
    rect.Right = registry.ReadInteger(Prefix + "Right");
    rect.Bottom = registry.ReadInteger(Prefix + "Bottom");
    // Checked on reading, because the screen may have changed since the rectangle was saved.
    ClampWindowRect(rect);
}

void TEnvWindowSetting::ReadPlacement(TRegistry& registry)
{
    // Nothing stored yet (a first run): the fallback placement, which is no failure to log.
    if (!registry.ValueExists(MaximizedName)) {
        Maximized = false;
        Bounds = LoadFailureBounds(DesktopWorkArea());
        return;
    }
    // Both parts are read into locals and assigned together at the end, so an exception cannot
    // leave a new flag beside an old rectangle.
    const bool maximized = registry.ReadBool(MaximizedName);
    TRect rect;
    ReadRect(registry, rect);
    Maximized = maximized;
    Bounds = rect;
}

void TEnvWindowSetting::WritePlacement(TRegistry& registry) const
{
    // Written as it stands, without a screen check; ReadRect makes that check against the screen
    // in use when the values are read back.
    registry.WriteBool(MaximizedName, Maximized);
    registry.WriteInteger(Prefix + "Left", Bounds.Left);
    registry.WriteInteger(Prefix + "Top", Bounds.Top);
    registry.WriteInteger(Prefix + "Right", Bounds.Right);
    registry.WriteInteger(Prefix + "Bottom", Bounds.Bottom);
}

void TEnvWindowSetting::LoadFromRegistry(TRegistry& registry)
{
    try {
        // The root pointer decides who handles the key. Without a root the group was registered as
        // an extension, and TEnviron::Load has opened the Settings key and will close it; with
        // one, the group opens and closes the key itself. If the key cannot be opened, the current
        // placement stays.
        if (!Environ()) {
            ReadPlacement(registry);  // registered group: the key is already open
        } else if (OpenRootKey(registry, "Settings", false)) {
            ReadPlacement(registry);
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure(MaximizedName.c_str(), e);
        // Reading may have stopped at any value, so the whole placement goes to the fallback. The
        // key may still be open here; TEnviron::Load closes it after each group.
        Maximized = false;
        Bounds = LoadFailureBounds(DesktopWorkArea());
    }
}

void TEnvWindowSetting::SaveToRegistry(TRegistry& registry)
{
    try {
        // Same split as in LoadFromRegistry, but here the key may be created, so a first save
        // works.
        if (!Environ()) {
            WritePlacement(registry);
        } else if (OpenRootKey(registry, "Settings", true)) {
            WritePlacement(registry);
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure(MaximizedName.c_str(), e);
    }
}

TEnvMainSetting::TEnvMainSetting() : TEnvWindowSetting("MainWinMaximized", "MainWin")
{
    // Replaces the 700 x 500 set by the base constructor, which could not reach this class's
    // DefaultBounds.
    ResetBounds();
}

std::unique_ptr<TObjectExtension> TEnvMainSetting::Clone() const
{
    return DetachedCopy(*this);
}

TRect TEnvMainSetting::DefaultBounds(const TRect& workArea) const
{
    return CenteredRect(workArea, 800, 600);
}

TEnvImageBrowserSetting::TEnvImageBrowserSetting()
    : TEnvWindowSetting("ImageBrowserMaximized", "ImageBrowser")
{
    ResetBounds();
}

std::unique_ptr<TObjectExtension> TEnvImageBrowserSetting::Clone() const
{
    return DetachedCopy(*this);
}

TRect TEnvImageBrowserSetting::DefaultBounds(const TRect& workArea) const
{
    return CenteredRect(workArea, 600, 400);
}

void TEnvImageBrowserSetting::LoadFromRegistry(TRegistry& registry)
{
    // The base class reads the placement from the Settings key and handles its own failures, so
    // the browser's values below are still read when the placement is bad.
    TEnvWindowSetting::LoadFromRegistry(registry);
    try {
        if (OpenRootKey(registry, "Settings\\" + Prefix, false)) {
            // Values are taken one by one. If one raises, those before it are already in force and
            // those after it keep what they had: a failure at MainSplitPosition leaves both split
            // positions and AutoSize unchanged.
            BrowsSizeMode = registry.ReadInteger("BrowsSizeMode");
            BrowsSmoothMode = registry.ReadBool("BrowsSmoothMode");
            MainSplitPosition = registry.ReadInteger("MainSplitPosition");
            BrowsSplitPosition = registry.ReadInteger("BrowsSplitPosition");
            AutoSize = registry.ReadInteger("AutoSize");
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("ImageBrowser", e);
    }
}

void TEnvImageBrowserSetting::SaveToRegistry(TRegistry& registry)
{
    // The placement goes first and under its own key; a failure there is logged inside and does
    // not stop the values below.
    TEnvWindowSetting::SaveToRegistry(registry);
    try {
        if (OpenRootKey(registry, "Settings\\" + Prefix, true)) {
            registry.WriteInteger("BrowsSizeMode", BrowsSizeMode);
            registry.WriteBool("BrowsSmoothMode", BrowsSmoothMode);
            registry.WriteInteger("MainSplitPosition", MainSplitPosition);
            registry.WriteInteger("BrowsSplitPosition", BrowsSplitPosition);
            registry.WriteInteger("AutoSize", AutoSize);
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("ImageBrowser", e);
    }
}

TEnvPropEditorSetting::TEnvPropEditorSetting() : TEnvWindowSetting("PropEditorMaximized", "PropEditor")
{
    ResetBounds();
}

std::unique_ptr<TObjectExtension> TEnvPropEditorSetting::Clone() const
{
    return DetachedCopy(*this);
}

TRect TEnvPropEditorSetting::DefaultBounds(const TRect& workArea) const
{
    const int left = workArea.Right - 600;
    // 247 is the height of 215 plus the gap of 32. In a work area of (0, 0, 1024, 768) the window
    // becomes (424, 521, 1024, 736).
    const int top = workArea.Bottom - 247;
    return Rect(left, top, left + 600, top + 215);
}

// --- data folders ---

std::unique_ptr<TObjectExtension> TEnvPathSettings::Clone() const
{
    return DetachedCopy(*this);
}

const AnsiString& TEnvPathSettings::NameAt(int index) const
{
    // Shared by GetPath and SetPath. Both call it outside their try blocks, so a wrong index
    // reaches the caller instead of being logged as a settings failure.
    if (index < 0 || index >= static_cast<int>(Names.size()))
        throw EEnvironException("TEnvPathSettings.GetPath");
    return Names[static_cast<size_t>(index)];
}

AnsiString TEnvPathSettings::GetPath(int index) const
{
    // Checked before the try block: a missing root or key is a programming error and is raised,
    // whereas trouble with the stored value ends in the default folder.
    if (!Environ() || Environ()->BaseKey.empty())
        throw EEnvironException("Program Error");
    const AnsiString& name = NameAt(index);
    AnsiString path;
    try {
        // An accessor of its own: a path may be asked for while another group has a key open.
        TRegistry registry;
        if (registry.OpenKey(Environ()->BaseKey + "\\DataPaths", false) && registry.ValueExists(name))
            path = registry.ReadString(name);
    } catch (const std::exception& e) {
        LogFailure("DataPaths", e);
        path.clear();
    }
    // A stored empty text counts as nothing stored, so SetPath with an empty path brings back the
    // default folder.
    if (path.empty())
        return PathCombine(UserDataRoot(), name);  // never the read-only program folder
    return path;
}

void TEnvPathSettings::SetPath(int index, const AnsiString& path)
{
    if (!Environ() || Environ()->BaseKey.empty())
        throw EEnvironException("Program Error");
    const AnsiString& name = NameAt(index);
    try {
        // A separate accessor, as in GetPath, so that a key open in the root's accessor is not
        // disturbed.
        TRegistry registry;
        if (registry.OpenKey(Environ()->BaseKey + "\\DataPaths", true)) {
            registry.WriteString(name, path);
            // TEnviron::Save does not cover the data folders, so the change is flushed here.
            registry.Flush();
        }
    } catch (const std::exception& e) {
        LogFailure("DataPaths", e);
    }
}

AnsiString TEnvPathSettings::GetDocumentFolder() const
{
    // TEnviron's constructor installs this very class, so TEnviron::GetDocumentFolder raises until
    // SetPathSettings brings in a class that overrides this.
    throw EAbstractError("Abstract Error");
}

AnsiString TEnvPathSettings::GetUserImageFolder() const
{
    throw EAbstractError("Abstract Error");
}

// --- history lists ---

void TEnvHistoryListSetting::LoadFromRegistry(TRegistry& registry)
{
    // Emptied before the key is opened, so a missing key gives an empty list and not the previous
    // one.
    Items.clear();
    try {
        if (OpenRootKey(registry, m_subKey, false)) {
            // The limit counts stored entries, not accepted ones: with ten stored and three
            // refused by Accept, seven are loaded and an eleventh is not tried. Reading ends at
            // the first missing number, so History_1, History_2 and History_4 give two entries.
            for (int n = 1; n <= MaxLoaded; ++n) {
                const AnsiString name = Numbered("History_", n);
                if (!registry.ValueExists(name))
                    break;
                AnsiString item = registry.ReadString(name);
                if (Accept(item))
                    Items.push_back(std::move(item));
            }
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure(m_subKey.c_str(), e);
    }
}

void TEnvHistoryListSetting::SaveToRegistry(TRegistry& registry)
{
    try {
        if (OpenRootKey(registry, m_subKey, true)) {
            // Deletes upwards from 1 until a number is missing. Without this a shortened list
            // would keep its old tail: with five entries stored and three to write, History_4 and
            // History_5 would come back at the next load.
            for (int n = 1; registry.DeleteValue(Numbered("History_", n)); ++n) {
            }
            // Writes the whole list without gaps, as loading needs; MaxLoaded limits only loading,
            // so longer lists are stored in full.
            for (size_t i = 0; i < Items.size(); ++i)
                registry.WriteString(Numbered("History_", static_cast<int>(i) + 1), Items[i]);
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure(m_subKey.c_str(), e);
    }
}

TEnvFolderHistorySetting::TEnvFolderHistorySetting() : TEnvHistoryListSetting("Settings\\ImageBrowserFolderHistory")
{
}

std::unique_ptr<TObjectExtension> TEnvFolderHistorySetting::Clone() const
{
    return DetachedCopy(*this);
}

TEnvFontHistorySetting::TEnvFontHistorySetting() : TEnvHistoryListSetting("Settings\\FontHistory")
{
}

std::unique_ptr<TObjectExtension> TEnvFontHistorySetting::Clone() const
{
    return DetachedCopy(*this);
}

bool TEnvFontHistorySetting::Accept(const AnsiString& fontName) const
{
    // A refused font is only left out of Items; it disappears from the registry at the next save,
    // which rewrites the list.
    const TStrings& fonts = GetUsableFontNames();
    return std::find(fonts.begin(), fonts.end(), fontName) != fonts.end();
}

// --- user colours ---

TEnvUserColorSetting::TEnvUserColorSetting()
{
    // All slots exist from the start, so indexes 0 to 11 can be used before anything is loaded.
    for (int i = 0; i < SlotCount; ++i)
        Colors.Add(EmptySlot);
}

std::unique_ptr<TObjectExtension> TEnvUserColorSetting::Clone() const
{
    return DetachedCopy(*this);
}

void TEnvUserColorSetting::LoadFromRegistry(TRegistry& registry)
{
    // Rebuilt at full length first, so slots without a stored value end up as EmptySlot and not as
    // the colour from an earlier load.
    Colors.Clear();
    for (int i = 0; i < SlotCount; ++i)
        Colors.Add(EmptySlot);
    try {
        if (OpenRootKey(registry, "Settings\\UserColors", false)) {
            for (int n = 1; n <= SlotCount; ++n) {
                const AnsiString name = Numbered("Colors_", n);
                if (!registry.ValueExists(name))
                    break;
                // Names count from 1 and slots from 0, so Colors_1 fills slot 0 and Colors_12 slot
                // 11.
                Colors.SetItem(n - 1, registry.ReadInteger(name));
            }
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("UserColors", e);
    }
}

void TEnvUserColorSetting::SaveToRegistry(TRegistry& registry)
{
    try {
        if (OpenRootKey(registry, "Settings\\UserColors", true)) {
            for (int n = 1; registry.DeleteValue(Numbered("Colors_", n)); ++n) {
            }
            // Empty slots are written too, since loading stops at the first missing name and would
            // lose the colours behind a gap. A list shorter than 12 is padded with EmptySlot, and
            // entries past the twelfth are not saved.
            for (int i = 0; i < SlotCount; ++i)
                registry.WriteInteger(Numbered("Colors_", i + 1), i < Colors.GetCount() ? Colors.GetItem(i) : EmptySlot);
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("UserColors", e);
    }
}

// --- default font ---

AnsiString TEnvDefaultFontSetting::DefaultFontName()
{
    return Sjis("ＭＳ ゴシック");
}

TEnvDefaultFontSetting::TEnvDefaultFontSetting() : FontName(DefaultFontName())
{
}

std::unique_ptr<TObjectExtension> TEnvDefaultFontSetting::Clone() const
{
    return DetachedCopy(*this);
}

void TEnvDefaultFontSetting::LoadFromRegistry(TRegistry& registry)
{
    // Defaults go in first, so each early return and each missing value below leaves a usable
    // font.
    FontName = DefaultFontName();
    FontSize = DefaultFontSize;
    try {
        if (!OpenRootKey(registry, "Settings\\DefaultFont", false))
            return;
    } catch (const std::exception& e) {
        LogFailure("DefaultFont", e);
        return;
    }
    // Name and size have a try block each, so an unreadable name does not cost the user the stored
    // size.
    try {
        if (registry.ValueExists("FontName"))
            FontName = registry.ReadString("FontName");
    } catch (const std::exception& e) {
        LogFailure("DefaultFont", e);
        FontName = DefaultFontName();
    }
    try {
        if (registry.ValueExists("FontSize"))
            FontSize = registry.ReadInteger("FontSize");
    } catch (const std::exception& e) {
        LogFailure("DefaultFont", e);
        FontSize = DefaultFontSize;
    }
    // Reached whether or not the two reads failed, because their exceptions are caught above; the
    // returns further up happen only when opening the key did not succeed.
    registry.CloseKey();
}

void TEnvDefaultFontSetting::SaveToRegistry(TRegistry& registry)
{
    try {
        if (!OpenRootKey(registry, "Settings\\DefaultFont", true))
            return;
    } catch (const std::exception& e) {
        LogFailure("DefaultFont", e);
        return;
    }
    try {
        // With the old value deleted first, a write that then fails leaves no name at all, and the
        // next load takes the default font.
        registry.DeleteValue("FontName");
        registry.WriteString("FontName", FontName);
    } catch (const std::exception& e) {
        LogFailure("DefaultFont", e);
    }
    try {
        registry.DeleteValue("FontSize");
        registry.WriteInteger("FontSize", FontSize);
    } catch (const std::exception& e) {
        LogFailure("DefaultFont", e);
    }
    registry.CloseKey();
}

// --- hints already shown ---

std::unique_ptr<TObjectExtension> TEnvHintMessageSetting::Clone() const
{
    return DetachedCopy(*this);
}

bool TEnvHintMessageSetting::IsShown(const AnsiString& name) const
{
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}

void TEnvHintMessageSetting::SetShown(const AnsiString& name)
{
    // Keeps each name once in the list. The change is in memory only until the settings are saved.
    if (!IsShown(name))
        Names.push_back(name);
}

void TEnvHintMessageSetting::LoadFromRegistry(TRegistry& registry)
{
    Names.clear();
    try {
        if (OpenRootKey(registry, "HintMessages\\Used", false)) {
            // The value names are the data here; what is stored under them is not read.
            Names = registry.GetValueNames();
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("HintMessages", e);
    }
}

void TEnvHintMessageSetting::SaveToRegistry(TRegistry& registry)
{
    try {
        if (OpenRootKey(registry, "HintMessages\\Used", true)) {
            // Old names are cleared first, so that a hint removed from Names counts as not shown
            // after the next load.
            for (const AnsiString& old : registry.GetValueNames())
                registry.DeleteValue(old);
            // The value true is only a filler, because loading looks at the names alone.
            for (const AnsiString& name : Names)
                registry.WriteBool(name, true);
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("HintMessages", e);
    }
}

// --- other values ---

std::unique_ptr<TObjectExtension> TEnvEtcSetting::Clone() const
{
    return DetachedCopy(*this);
}

void TEnvEtcSetting::LoadFromRegistry(TRegistry& registry)
{
    try {
        // This key lies directly below BaseKey, beside Settings and not inside it. Nothing is
        // reset beforehand: without the key both values stay, and a failure at WebLastAccess keeps
        // the VisibleObjFrame just read.
        if (OpenRootKey(registry, "Etc", false)) {
            VisibleObjFrame = registry.ReadBool("VisibleObjFrame");
            WebLastAccess = registry.ReadDateTime("WebLastAccess");
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("Etc", e);
    }
}

void TEnvEtcSetting::SaveToRegistry(TRegistry& registry)
{
    try {
        if (OpenRootKey(registry, "Etc", true)) {
            registry.WriteBool("VisibleObjFrame", VisibleObjFrame);
            registry.WriteDateTime("WebLastAccess", WebLastAccess);
            registry.CloseKey();
        }
    } catch (const std::exception& e) {
        LogFailure("Etc", e);
    }
}

// --- the root ---

TEnviron::TEnviron() : m_registry(std::make_unique<TRegistry>())
{
    // Each group goes through its setter, which gives it its root pointer. All slots are filled
    // here, so the accessors that dereference them need no null check. Nothing is read yet;
    // BaseKey is still empty.
    SetMainSetting(std::make_unique<TEnvMainSetting>());
    SetPathSettings(std::make_unique<TEnvPathSettings>());
    SetImageBrowserSetting(std::make_unique<TEnvImageBrowserSetting>());
    SetPropEditorSetting(std::make_unique<TEnvPropEditorSetting>());
    SetFolderHistorySetting(std::make_unique<TEnvFolderHistorySetting>());
    SetFontHistorySetting(std::make_unique<TEnvFontHistorySetting>());
    SetUserColorSetting(std::make_unique<TEnvUserColorSetting>());
    SetDefaultFontSetting(std::make_unique<TEnvDefaultFontSetting>());
    SetHintMessageSetting(std::make_unique<TEnvHintMessageSetting>());
    SetEtcSetting(std::make_unique<TEnvEtcSetting>());
}

TEnviron::~TEnviron() = default;

template <class T>
void TEnviron::Install(std::unique_ptr<T>& slot, std::unique_ptr<T> group)
{
    // Refused before the slot is touched, so the old group stays in place and no slot becomes
    // null.
    if (!group)
        throw EEnvironException("TEnviron.SetGroup");
    // The old group is detached while it still exists; the assignment below destroys it, and
    // references obtained earlier from the accessors become invalid.
    if (slot)
        slot->SetEnviron(nullptr);
    slot = std::move(group);
    slot->SetEnviron(this);
}

void TEnviron::SetMainSetting(std::unique_ptr<TEnvMainSetting> group) { Install(m_mainSetting, std::move(group)); }
void TEnviron::SetPathSettings(std::unique_ptr<TEnvPathSettings> group) { Install(m_pathSettings, std::move(group)); }
void TEnviron::SetImageBrowserSetting(std::unique_ptr<TEnvImageBrowserSetting> group)
{
    Install(m_imageBrowserSetting, std::move(group));
}
void TEnviron::SetPropEditorSetting(std::unique_ptr<TEnvPropEditorSetting> group)
{
    Install(m_propEditorSetting, std::move(group));
}
void TEnviron::SetFolderHistorySetting(std::unique_ptr<TEnvFolderHistorySetting> group)
{
    Install(m_folderHistorySetting, std::move(group));
}
void TEnviron::SetFontHistorySetting(std::unique_ptr<TEnvFontHistorySetting> group)
{
    Install(m_fontHistorySetting, std::move(group));
}
void TEnviron::SetUserColorSetting(std::unique_ptr<TEnvUserColorSetting> group)
{
    Install(m_userColorSetting, std::move(group));
}
void TEnviron::SetDefaultFontSetting(std::unique_ptr<TEnvDefaultFontSetting> group)
{
    Install(m_defaultFontSetting, std::move(group));
}
void TEnviron::SetHintMessageSetting(std::unique_ptr<TEnvHintMessageSetting> group)
{
    Install(m_hintMessageSetting, std::move(group));
}
void TEnviron::SetEtcSetting(std::unique_ptr<TEnvEtcSetting> group) { Install(m_etcSetting, std::move(group)); }

void TEnviron::AddExtension(std::unique_ptr<TEnvironExtension> extension)
{
    // The extension is not given a root pointer. That null pointer tells a window group that the
    // key is already open, so an extension must work at the current key and cannot use
    // OpenRootKey.
    m_extensions.addExtension(std::move(extension));
}

void TEnviron::Load()
{
    TRegistry& registry = *m_registry;
    // The path group is left out on purpose, since it reads its values on request. All groups here
    // share one accessor, so the key has to be closed between them.
    TEnvironExtension* const groups[] = {m_mainSetting.get(),         m_imageBrowserSetting.get(),
                                         m_propEditorSetting.get(),   m_folderHistorySetting.get(),
                                         m_fontHistorySetting.get(),  m_userColorSetting.get(),
                                         m_defaultFontSetting.get(),  m_hintMessageSetting.get(),
                                         m_etcSetting.get()};
    FEPControl = true;
    try {
        // Opened without creating it: if there is no Settings key yet, the built-in groups are not
        // called and keep the values they have.
        if (registry.OpenKey(BaseKey + "\\Settings", false)) {
            // Each group stands alone: a value missing here resets only FEPControl.
            try {
                // Missing until the first save: the default, not a fault.
                if (registry.ValueExists("FEPControl"))
                    FEPControl = registry.ReadBool("FEPControl");
            } catch (const std::exception& e) {
                LogFailure("FEPControl", e);
                FEPControl = true;
            }
            // Closed before the loop because each group opens its own key from BaseKey.
            registry.CloseKey();
            for (TEnvironExtension* group : groups) {
                try {
                    group->LoadFromRegistry(registry);
                } catch (const std::exception& e) {
                    LogFailure("Load", e);
                }
                // A group that raised skipped its own CloseKey; this keeps its key from staying
                // open for the next group.
                registry.CloseKey();
            }
        }
    } catch (const std::exception& e) {
        LogFailure("Load", e);
    }
    registry.CloseKey();
    // Extensions are loaded even when the built-in part above found no key or failed.
    for (int i = 0; i < m_extensions.GetCount(); ++i) {
        // The cast holds because m_extensions is filled only by AddExtension, which takes a
        // TEnvironExtension.
        auto* extension = static_cast<TEnvironExtension*>(m_extensions.GetExtension(i));
        try {
            // Opened anew for each extension, so one that closes the key or moves elsewhere does
            // not affect the next. The key is created if missing, so loading with an extension
            // registered can write to the registry.
            if (registry.OpenKey(BaseKey + "\\Settings", true))
                extension->LoadFromRegistry(registry);
        } catch (const std::exception& e) {
            LogFailure("Load", e);
        }
        registry.CloseKey();
    }
}

void TEnviron::Save()
{
    TRegistry& registry = *m_registry;
    // Lives until Save returns, so it spans the built-in groups and the extensions alike.
    const TRegistryWriteBatch once(registry);
    TEnvironExtension* const groups[] = {m_mainSetting.get(),         m_imageBrowserSetting.get(),
                                         m_propEditorSetting.get(),   m_folderHistorySetting.get(),
                                         m_fontHistorySetting.get(),  m_userColorSetting.get(),
                                         m_defaultFontSetting.get(),  m_hintMessageSetting.get(),
                                         m_etcSetting.get()};
    try {
        // The key may be created here, which makes a first save possible; if it cannot be opened,
        // the built-in groups are skipped but the extensions below are still tried.
        if (registry.OpenKey(BaseKey + "\\Settings", true)) {
            registry.WriteBool("FEPControl", FEPControl);
            registry.CloseKey();
            for (TEnvironExtension* group : groups) {
                try {
                    group->SaveToRegistry(registry);
                } catch (const std::exception& e) {
                    LogFailure("Save", e);
                }
                // As in Load, closes what a failed group left open before the next one starts.
                registry.CloseKey();
            }
        }
    } catch (const std::exception& e) {
        LogFailure("Save", e);
    }
    registry.CloseKey();
    for (int i = 0; i < m_extensions.GetCount(); ++i) {
        auto* extension = static_cast<TEnvironExtension*>(m_extensions.GetExtension(i));
        try {
            // Extensions write straight into the Settings key that they share with FEPControl and
            // the window placements, so their value names must differ from those.
            if (registry.OpenKey(BaseKey + "\\Settings", true))
                extension->SaveToRegistry(registry);
        } catch (const std::exception& e) {
            LogFailure("Save", e);
        }
        registry.CloseKey();
    }
}
