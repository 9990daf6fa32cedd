/*
 * Deletes through std::filesystem, which takes the name's raw bytes; errors are dropped, not
 * thrown.
 */
#include "support/NativeTree.h"

#include <filesystem>

void RemoveTreeByBytes(const QByteArray& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder.toStdString(), ignored);
}
