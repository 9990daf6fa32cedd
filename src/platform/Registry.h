#pragma once
// The current user's settings tree: keys below a root, each holding named, typed values,
// as the Windows registry under HKEY_CURRENT_USER does. The tree lives in one JSON file in
// the user's configuration folder ($XDG_CONFIG_HOME/VARNEK/registry.json, read at each use
// so that tests can point it elsewhere).
//
// Behaviour the settings code relies on:
// - OpenKey(name, false) fails (false) for a key that does not exist.
// - Every Read* of a missing value, or of a value of another type, raises ERegistryException.
// - DeleteValue answers false when the value is not there.
// - Key and value names compare without regard to ASCII letter case and keep the case they
//   were first written with.
// - A failed OpenKey leaves the previous key current.
//
// Changes are collected and written to the file when the key is closed, another key is opened,
// Flush is called or the object is destroyed (inside a TRegistryWriteBatch: at its end). Writing re-reads the file and applies only this
// object's changes, under a lock file, so that two instances (or two processes) do not undo
// each other's values. The file is replaced atomically. A file that cannot be parsed reads as
// empty; before it is first overwritten it is kept aside as registry.json.corrupt-<time>.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

RM_DECLARE_EXCEPTION(ERegistryException, Exception);

enum class TRegDataType { rdUnknown, rdString, rdInteger, rdBinary };

class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // A key beginning with "\" is taken from the root, otherwise from the current key.
    // Makes the key current; false, with the previous key still current, when it is missing
    // and canCreate is false.
    bool OpenKey(const AnsiString& key, bool canCreate);
    // Writes pending changes (a failure is logged and the changes stay pending) and leaves
    // no current key: values are then read and written at the root.
    void CloseKey();
    bool KeyExists(const AnsiString& key);
    bool DeleteKey(const AnsiString& key);
    // Path of the current key from the root, "\"-separated, empty at the root.
    AnsiString CurrentPath() const;

    bool ValueExists(const AnsiString& name) const;
    bool DeleteValue(const AnsiString& name);
    TRegDataType GetDataType(const AnsiString& name) const;
    TStrings GetValueNames() const;
    TStrings GetKeyNames() const;

    AnsiString ReadString(const AnsiString& name) const;
    int32_t ReadInteger(const AnsiString& name) const;
    bool ReadBool(const AnsiString& name) const;  // stored as a 32-bit integer
    double ReadFloat(const AnsiString& name) const;  // stored as 8 bytes of binary data
    TDateTime ReadDateTime(const AnsiString& name) const;
    std::string ReadBinaryData(const AnsiString& name) const;

    void WriteString(const AnsiString& name, const AnsiString& value);
    void WriteInteger(const AnsiString& name, int32_t value);
    void WriteBool(const AnsiString& name, bool value);
    void WriteFloat(const AnsiString& name, double value);
    void WriteDateTime(const AnsiString& name, TDateTime value);
    void WriteBinaryData(const AnsiString& name, const std::string& data);

    // Writes pending changes now; raises ERegistryException when the file cannot be written
    // (the changes then stay pending).
    void Flush();

    // The file that holds the tree, from the environment as it is now.
    static QString FileName();

private:
    friend class TRegistryWriteBatch;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// While it lives, the registry's key changes keep their changes pending; its end writes them
// all at once (a failure is logged and they stay pending): one write for a save of many keys.
class TRegistryWriteBatch {
public:
    explicit TRegistryWriteBatch(TRegistry& registry);
    ~TRegistryWriteBatch();
    TRegistryWriteBatch(const TRegistryWriteBatch&) = delete;
    TRegistryWriteBatch& operator=(const TRegistryWriteBatch&) = delete;

private:
    TRegistry& m_registry;
};
