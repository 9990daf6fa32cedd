#pragma once
// The image tab's panel: the image library's thumbnail grid, the aspect and transparency of
// the newest selected image object and the image editing button. It only shows; the check
// boxes write back through the face editor's image extension, "画像の加工" hands the one
// selected image to the image editor plug-in and puts the edited image in its place, and a
// file chosen in the grid becomes the picture of the one selected image object, one
// undoable step each; the kind of the shown image is named. Filling it changes nothing in
// the design.

#include "document/illust/Illust.h"

#include <QWidget>
#include <memory>

class I_ThumbnailGrid;
class QLabel;
class QPushButton;
class TCardEditor;
class TDrawIllust;
class TDrawObjList;
class TMyCheckBox;

class TIllustPanel : public QWidget {
    Q_OBJECT
public:
    TIllustPanel(TCardEditor& editor, QWidget* parent);

    // Shows the newest selected image object; none (or an empty selection) disables it.
    void Refresh(const TDrawObjList* selection);
    // "画像の加工": the image editor on the one selected image object; an edited image
    // replaces the object's, refitting an object that keeps its aspect. Nothing without an
    // editor plug-in, or when the editor gives no image.
    void EditImage();
    // The grid's choice: the one selected image object shows the picture (refitted when it
    // keeps its aspect). Nothing for any other selection or without a picture.
    void ChooseImage(std::shared_ptr<I_Illust> picture);
    // The image library's folder, after the settings changed it.
    void SetLibraryFolder(const QString& folder);

private:
    // The one selected object when it is an image object; with picture only when it shows one.
    static TDrawIllust* SelectedImage(const TDrawObjList& selection, bool withPicture);
    // keepTransparent: the object keeps its "背景透過" flag (an edited picture of its own).
    void ReplaceImage(std::shared_ptr<I_Illust> picture, bool keepTransparent);

    TCardEditor& m_editor;
    bool m_filling = false;
    I_ThumbnailGrid* m_imageGrid = nullptr;
    TMyCheckBox* m_aspectFree = nullptr;
    TMyCheckBox* m_transparent = nullptr;
    QPushButton* m_effect = nullptr;
    // The format of the shown image ("BMP", "JPG", ...).
    QLabel* m_format = nullptr;
};
