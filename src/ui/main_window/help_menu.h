// The Help menu's documents and home page, the two buttons beside the
// options field, and the home page link under the banner.
#pragma once

#include <QObject>

namespace vexo {

class ClickLabel;
class SettingsModel;
class WindowControls;
class WindowServices;
struct HelpDocument;

class HelpMenu : public QObject
{
    Q_OBJECT
public:
    HelpMenu(WindowControls &controls, const SettingsModel &model, WindowServices &services,
             QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes an embedded document afresh into the private folder and opens it.
    void showHelpDocument(const HelpDocument &document);
    void openHomePage();
    void underlineLink(bool underlined);

    const SettingsModel &m_model;
    WindowServices &m_services;
    ClickLabel *m_homePageLink;
};

} // namespace vexo
