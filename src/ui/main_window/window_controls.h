// The main window's controls and menu, built from the control tables in
// their order, with their looks and focus order, and found again by name.
// Building binds nothing: each part of the window connects what it handles.
#pragma once

#include "core/settings/settings.h"
#include "ui/main_window/control_table.h"

#include <QAction>
#include <array>
#include <string_view>

class QMenuBar;
class QWidget;

namespace vexo {

class WindowControls
{
public:
    // Every control goes into `client`, every menu entry onto `menuBar`; the
    // settings controls start with the values of `initial`.
    WindowControls(QWidget *client, QMenuBar *menuBar, const Settings &initial);

    // The control or menu entry of that name in the control tables; the
    // checked forms take names known when the program is compiled.
    template <typename T = QWidget> T *control(ControlName name) const
    {
        return qobject_cast<T *>(m_controls[name.row]);
    }
    QAction *menuItem(MenuName name) const
    {
        return qobject_cast<QAction *>(m_menuEntries[name.row]);
    }
    // The Language menu's entry for `language`.
    QAction *languageItem(Language language) const
    {
        return m_languageItems[LanguageIndex(language)];
    }
    // Null for a name that is in no table.
    QWidget *controlNamed(std::string_view name) const;
    QObject *menuEntryNamed(std::string_view name) const;

    QWidget *client() const { return m_client; }
    // Drawn inside controls of the table: the block that runs along the
    // progress track, and the colour inside the pad colour's swatch.
    QWidget *progressBlock() const { return m_progressBlock; }
    QWidget *padColourPanel() const { return m_padColourPanel; }

private:
    QWidget *createControl(const WindowControl &control, const Settings &initial);
    void buildMenu(QMenuBar *menuBar);
    void applyLooks();
    void applyTabOrder();

    QWidget *m_client;
    // By row of kWindowControls and kMenuEntries.
    std::array<QWidget *, kWindowControls.size()> m_controls{};
    std::array<QObject *, kMenuEntries.size()> m_menuEntries{};
    std::array<QAction *, kLanguages.size()> m_languageItems{};
    QWidget *m_progressBlock = nullptr;
    QWidget *m_padColourPanel = nullptr;
};

} // namespace vexo
