#pragma once
// The main window's named actions and the menu bar and tool bar they sit in. Every action is
// a child of the window named as the window's code reaches it ("ActionSaveFile"), so the
// handlers are bound by name and tests find them the same way.

#include <QString>
#include <map>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

class TMainActions {
public:
    // Makes every action (disabled where its command is not built yet) and the menus.
    explicit TMainActions(QMainWindow& window);

    // The action of that name; raises Exception "TMainActions" for an unknown name.
    QAction* Action(const QString& name) const;
    QMenu* FileMenu() const { return m_fileMenu; }
    // The designs' entries go to the end of this menu.
    QMenu* WindowMenu() const { return m_windowMenu; }
    QMenu* RecentFilesMenu() const { return m_recentMenu; }
    QToolBar* ToolBar() const { return m_toolBar; }

private:
    void MakeActions(QMainWindow& window);
    void MakeMenus(QMainWindow& window);

    std::map<QString, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
};
