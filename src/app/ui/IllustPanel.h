#pragma once
// The image tab's panel: the aspect and transparency of the newest selected image object and
// the image editing button. It only shows; the check boxes write back through the face
// editor's image extension, and "画像の加工" hands the one selected image to the image
// editor plug-in and puts the edited image in its place, one undoable step each. Filling
// it changes nothing in the design.
//
// The image grid is there, disabled: the program has no image browser of its own yet.

#include <QWidget>

class QListWidget;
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

private:
    // The one selected object when it is an image object that shows an image.
    static TDrawIllust* EditableImage(const TDrawObjList& selection);

    TCardEditor& m_editor;
    bool m_filling = false;
    QListWidget* m_imageGrid = nullptr;
    TMyCheckBox* m_aspectFree = nullptr;
    TMyCheckBox* m_transparent = nullptr;
    QPushButton* m_effect = nullptr;
};
