#pragma once
// A container of TExTabSheet pages that shows exactly one of them, the active page, and
// may draw a column of icon tabs at its left edge. Every switch can be refused by
// OnPageChanging and is announced by OnPageChanged.

#include "foundation/ui/ImageList.h"
#include "platform/Canvas.h"

#include <QWidget>
#include <functional>
#include <vector>

class TExTabSheet;

class TExPageControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int PageInset = 5;

    explicit TExPageControl(QWidget* parent = nullptr);
    ~TExPageControl() override;

    int TabWidth() const { return m_tabWidth; }
    void SetTabWidth(int width);
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int height);
    // The tab icons (not owned).
    const TImageList* Images() const { return m_images; }
    void SetImages(const TImageList* images);
    // Variants each picture holds side by side: with 2 the left half is the normal and the
    // right half the active icon.
    int ImageNums() const { return m_imageNums; }
    void SetImageNums(int count);
    bool ShowTab() const { return m_showTab; }
    void SetShowTab(bool show);
    bool ShowTabMarker() const { return m_showTabMarker; }
    void SetShowTabMarker(bool show);
    bool ShowBorder() const { return m_showBorder; }
    void SetShowBorder(bool show);

    TExTabSheet* ActivePage() const { return m_active; }
    void SetActivePage(TExTabSheet* page) { ChangeActivePage(page); }
    // The active page's place among the tabs, -1 when there is none or it has no tab.
    int TabIndex() const;
    // The page of that tab; none out of range.
    void SetTabIndex(int index);

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    TExTabSheet* GetPage(int index) const { return m_pages.at(index); }
    // The pages that have a tab, in page order.
    const std::vector<TExTabSheet*>& Tabs() const { return m_tabs; }

    // Where the pages lie: inset by 5, and by TabWidth on the left while tabs show.
    QRect PageClientRect() const;

    std::function<void(TExPageControl* sender, TExTabSheet* newPage, bool& allowChange)> OnPageChanging;
    std::function<void(TExPageControl* sender)> OnPageChanged;

    QSize sizeHint() const override { return minimumSizeHint().expandedTo({150, 150}); }
    // The room the largest page asks for, with the insets around the pages: a page never
    // gets less than its controls need.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TExTabSheet;
    void ChangeActivePage(TExTabSheet* page);
    bool ReleaseFocusFrom(TExTabSheet* page);
    void ShowPage(TExTabSheet* page, bool visible);
    void InsertPage(TExTabSheet* page);
    void RemovePage(TExTabSheet* page);
    void RebuildTabList(TExTabSheet* page);
    void DeleteTab(TExTabSheet* page);
    int TabIndexOf(const TExTabSheet* page) const;
    void UpdateTabs();
    void AlignPages();
    void DrawTabs(TCanvas& canvas);
    void DrawActiveTab(TCanvas& canvas, const TRect& row);
    void DrawTabIcon(TCanvas& canvas, const TExTabSheet* sheet, int row, bool active, TColor background);

    std::vector<TExTabSheet*> m_pages;
    std::vector<TExTabSheet*> m_tabs;
    TExTabSheet* m_active = nullptr;
    int m_tabWidth = 32;
    int m_tabHeight = 32;
    const TImageList* m_images = nullptr;
    int m_imageNums = 1;
    bool m_showTab = false;
    bool m_showTabMarker = true;
    bool m_showBorder = true;
};
