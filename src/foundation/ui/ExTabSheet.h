#pragma once
// One page of a TExPageControl. A sheet shown by code becomes its control's active page;
// its tab (when TabVisible) shows the icon ImageIndex of the control's image list.

#include <QString>
#include <QWidget>
#include <functional>

class TExPageControl;

class TExTabSheet : public QWidget {
    Q_OBJECT
public:
    // Created hidden; with a control it is added as that control's last page.
    explicit TExTabSheet(TExPageControl* control = nullptr);
    ~TExTabSheet() override;

    TExPageControl* PageControl() const { return m_control; }
    // Leaves the old control (if any) and becomes the last page of the new one.
    void SetPageControl(TExPageControl* control);

    // Index in the control's pages, -1 without a control.
    int PageIndex() const;
    // Makes the sheet the active page (through its tab); the page order stays. Raises
    // EListError for an index outside the pages.
    void SetPageIndex(int index);

    bool TabVisible() const { return m_tabVisible; }
    void SetTabVisible(bool visible);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // The hint the control shows over the sheet's tab.
    const QString& Hint() const { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }

    void setVisible(bool visible) override;

    std::function<void(TExTabSheet* sender)> OnShow;
    std::function<void(TExTabSheet* sender)> OnHide;

protected:
    virtual void DoHide();
    virtual void DoShow();
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class TExPageControl;
    void UpdateTabShowing();
    bool HasTab() const;

    TExPageControl* m_control = nullptr;
    bool m_tabVisible = true;
    int m_imageIndex = 0;
    QString m_caption;
    QString m_hint;
    bool m_showHint = false;
};
