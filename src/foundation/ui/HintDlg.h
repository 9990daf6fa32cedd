#pragma once
// The once-only hint "ヒント": an explanation of an operation with a check box to stop
// showing it. Pages are named by hint names.

#include "platform/AnsiString.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QStackedWidget;
class TEnviron;

class THintDlg : public QDialog {
    Q_OBJECT
public:
    explicit THintDlg(QWidget* parent = nullptr);

    // Shows the page of that name; the designed first page stays when there is none.
    void ShowPage(const QString& hintName);
    QString CurrentPageName() const;
    QString CurrentPageText() const;
    // The figure the page's text speaks of, at the right of the text; null for none.
    QImage CurrentPagePicture() const;
    QCheckBox* DontShowAgain() const { return m_dontShow; }

private:
    void AddPage(const char* name, std::initializer_list<const char*> paragraphs);

    QStackedWidget* m_pages;
    QCheckBox* m_dontShow;
};

// False at once when the hint was switched off; otherwise shows it modally, records it as
// switched off when the box is checked, and answers true.
bool ShowHintOnce(TEnviron& environ, const AnsiString& hintName, QWidget* parent = nullptr);
