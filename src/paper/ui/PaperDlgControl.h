#pragma once
// The controller behind the paper selection dialog: it holds the catalogue file open (and
// locked) while the dialog is up, lists the papers the finder accepts, shows the chosen
// paper's preview and information, carries out the catalogue maintenance commands, and on
// closing saves a changed catalogue.

#include "foundation/Coordinate.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/PaperList.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TExPageControl;
class TExTabSheet;
class TMyCheckBox;
class TPaintablePanel;
class TPaperFinder;

enum class TDesignMode { SameDesign, PerLabel };            // "全ラベル同一", "ラベル別デザイン"
enum class TLabelOrder { RowsFirst, ColumnsFromLeft, ColumnsFromRight };

// The layout choices the dialog keeps beside its pages.
struct TPaperLayoutState {
    TDesignMode DesignMode = TDesignMode::SameDesign;
    TLabelOrder LabelOrder = TLabelOrder::RowsFirst;
    bool BackSideMirror = false;
    bool UsePutinNumbering = false;
};

// The papers on show, in catalogue order; not owned.
class TViewPaperList {
public:
    int Count() const { return static_cast<int>(m_papers.size()); }
    TPaperType* Get(int index) const { return m_papers.at(static_cast<size_t>(index)); }
    int IndexOf(const TPaperType* paper) const;
    // The first entry with exactly that group and name, or -1.
    int IndexOfPaper(const AnsiString& group, const AnsiString& name) const;
    void Add(TPaperType* paper) { m_papers.push_back(paper); }
    void Clear() { m_papers.clear(); }

private:
    std::vector<TPaperType*> m_papers;
};

// The dialog's controls the controller drives.
struct TPaperDlgControls {
    static constexpr int InfoRows = 5;

    QDialog* Dialog = nullptr;
    TExPageControl* Pages = nullptr;
    TExTabSheet* ListPage = nullptr;
    TExTabSheet* LayoutPage = nullptr;
    QTableWidget* Grid = nullptr;
    QWidget* PreviewPanel = nullptr;
    QAbstractButton* NoRotationButton = nullptr;
    QAbstractButton* RotationButton = nullptr;
    QLabel* InfoCaptions[InfoRows] = {};
    QLabel* InfoValues[InfoRows] = {};
    QPushButton* OkButton = nullptr;
    QPushButton* NextButton = nullptr;
    // Catalogue maintenance.
    QPushButton* NewButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* OrderButton = nullptr;
    QPushButton* RenameButton = nullptr;
    QPushButton* ImportButton = nullptr;
    // "用紙情報の更新" of the finder page.
    QPushButton* RefreshButton = nullptr;
    TMyCheckBox* SystemCheck = nullptr;
    QLineEdit* GroupEdit = nullptr;
    QPlainTextEdit* InfoTextEdit = nullptr;
    QPlainTextEdit* CategoryEdit = nullptr;
};

class TPaperDlgControl : public QObject {
    Q_OBJECT
public:
    TPaperDlgControl(const TPaperDlgControls& controls, TPaperLayoutState& state, TPaperFinder& finder);
    ~TPaperDlgControl() override;

    // Opens the catalogue, shows the dialog modally and closes the catalogue again (saved
    // first when it was changed). designPaper and designLayout: the design whose paper is
    // changed (none for the other uses); targetLabelSize: only papers with labels of that
    // size are offered. On OK the answer is a copy of the chosen paper and layout holds its
    // Rotated, PerLabelDesigns, DoubleSided (0) and UsePutinNumbering; none on cancel or when
    // the catalogue cannot be opened (the reason is shown).
    std::unique_ptr<TPaperType> Execute(const TPaperType* designPaper, const TSheetLayout& designLayout,
                                        std::optional<TCoordPoint> targetLabelSize, TSheetLayout& layout);

    // The steps of Execute, also driven one by one by the dialog's tests.
    void Setup(const TPaperType* designPaper, const TSheetLayout& designLayout);
    void Finish();

    TPaperList& Catalogue() { return m_catalogue; }
    const TPaperCatalogueFile* CatalogueFile() const { return m_file.get(); }
    const TViewPaperList& View() const { return m_view; }
    TPaperType* CurrentPaper() const { return m_current; }
    bool IsUnregistered(const TPaperType* paper) const { return paper && paper == m_unregistered.get(); }
    bool IsModified() const { return m_modified; }
    bool IsRotated() const;

    // The OK button of the list page: closes the dialog or moves on to the layout page.
    void OkClicked();
    void RebuildView();
    void SelectRow(int row);

    // Catalogue maintenance.
    void NewCommand();
    void EditCommand();
    void DeleteCommand();
    void OrderCommand();
    void RenameCommand();
    void SystemChanged();
    void InfoTextChanged();
    void CategoryTableChanged();

    // "ｲﾝﾎﾟｰﾄ(&I)": with the T key held down the CSV export, with G the guide pictures, else
    // the import of groups from another catalogue file.
    void ImportPaperCatalogue();
    void ImportFromCatalogue();
    // "LABELP.CSV" in the user's data folder.
    void ExportPaperListCsv();
    // "<paper name>_T.EMF" of the folder "GuideImage" in the user's data folder as the front
    // guide pictures of grid and one-label papers.
    void ImportGuidePictures();
    // "用紙情報の更新": the catalogue and the paper folder brought up to date from the server.
    void RefreshCatalogue();

protected:
    // A new paper made by the user (its kind chosen and edited), or none.
    virtual std::unique_ptr<TPaperType> NewPaper() = 0;

private:
    void Connect();
    void OpenCatalogue();
    // False (after telling why) when the catalogue could not be saved.
    bool SaveCatalogue();
    // Reads the catalogue file again and shows it; when that fails the dialog closes.
    void ReopenCatalogue();
    void ReplaceCatalogue(const QString& downloaded, const AnsiString& backupSuffix);
    void LocateDesignPaper();
    void SelectDefaultPaper();
    void SelectPaper(const TPaperType* paper);
    void UpdateControls();
    void UpdateDesignMode();
    void FillInfoBox();
    void PaintPreview(TPaintablePanel* box);
    void AppendPaper(std::unique_ptr<TPaperType> paper);
    TPaperGroup* GroupOf(const TPaperType* paper) const;
    void SetModified() { m_modified = true; }
    void Guarded(const std::function<void()>& command);

    TPaperDlgControls m_controls;
    TPaperLayoutState& m_state;
    TPaperFinder& m_finder;
    TPaintablePanel* m_previewBox = nullptr;
    TPaperList m_catalogue;
    std::unique_ptr<TPaperCatalogueFile> m_file;
    TViewPaperList m_view;
    TPaperType* m_current = nullptr;
    std::unique_ptr<TPaperType> m_unregistered;
    const TPaperType* m_designPaper = nullptr;
    TSheetLayout m_designLayout;
    // The catalogue's last group as the dialog opened: the refresh names its backup after it.
    AnsiString m_lastGroupName;
    bool m_modified = false;
    bool m_updating = false;
};

// The dialog's controller: new papers come from the kind dialog and the kind's editor.
class TMyPaperDlgControl : public TPaperDlgControl {
    Q_OBJECT
public:
    using TPaperDlgControl::TPaperDlgControl;

protected:
    std::unique_ptr<TPaperType> NewPaper() override;
};

// The paper data folder of the program's settings; EEnvironException without settings.
AnsiString PaperDataFolder();
