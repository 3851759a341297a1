// The user guide in a window of the program itself: the HTML pages shipped in the program's help
// folder, shown in a text browser with its links, back and forward, so that help needs no web
// browser on the workstation.
//
//     shell::HelpWindow::showGuide(programDir + "/help/index.html", prompter, mainWindow);
#pragma once

#include <QDialog>

class QTextBrowser;

namespace ui {
class Prompter;
}

namespace shell {

class HelpWindow : public QDialog
{
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page; false when the file does not exist.
    bool open(const QString& page);
    QTextBrowser* browser() const { return m_browser; }

    // The help button: one help window per parent, shown over it, or the message that the guide
    // is missing.
    static HelpWindow* showGuide(const QString& page, ui::Prompter& prompter, QWidget* parent);

private:
    QTextBrowser* m_browser;
};

} // namespace shell
