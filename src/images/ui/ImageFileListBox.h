#pragma once
// The image browser's list of a folder's pictures: one row per filled item, drawn by hand
// in the view mode in force (thumbnail and name with the information lines, or name and size
// in the detail view), rows as high as the mode asks.

#include "images/ImageFileList.h"

#include <QListWidget>

class TImageFileListBox : public QListWidget {
public:
    explicit TImageFileListBox(QWidget* parent = nullptr);

    // The items the rows show (not owned); rows beyond its filled items are not drawn.
    void SetFileList(const TImageFileList* list) { m_list = list; }
    const TImageFileList* FileList() const { return m_list; }
    // The row height of the view mode in force at this font.
    int ItemHeight() const;
    // Adds the row of the next filled item.
    void AddItemRow(const TImageFileItem& item);
    // The view mode changed: rows take their new height.
    void ModeChanged();

private:
    class TDelegate;
    const TImageFileList* m_list = nullptr;
};
