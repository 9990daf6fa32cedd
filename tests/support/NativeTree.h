#pragma once
// Test folders that hold names which are not UTF-8, which QDir and QTemporaryDir leave behind.

#include <QByteArray>

// Removes the folder with all it holds by the bytes of the names.
void RemoveTreeByBytes(const QByteArray& folder);
