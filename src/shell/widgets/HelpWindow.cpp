/*
 * Shows local HTML help in a QTextBrowser, with back, forward and contents buttons wired straight
 * to the browser's history. showGuide keeps one window per parent by finding it by object name, so
 * repeated help requests raise the same window instead of opening new ones. open points the
 * browser at a page, and at that page's folder for relative links.
 */
#include "shell/widgets/HelpWindow.h"

#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace shell {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("Назад"), this);
    auto* forward = new QPushButton(QStringLiteral("Вперёд"), this);
    auto* home = new QPushButton(QStringLiteral("Содержание"), this);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to outside addresses are handed to the system instead of being loaded into this
    // browser.
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser, 1);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    // The history buttons follow the browser's own back and forward state. They are disabled below
    // at first, because no page has been visited yet.
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // The window title takes the page's title, or "Справка" when the page has none.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Справка") : title);
    });
    back->setEnabled(false);
    forward->setEnabled(false);
    resize(900, 700);
}

bool HelpWindow::open(const QString& page)
{
    const QFileInfo file(page);
    if (!file.isFile())
        return false;
    // The page's folder becomes the search path so that relative links and images resolve.
    m_browser->setSearchPaths({file.absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}

HelpWindow* HelpWindow::showGuide(const QString& page, ui::Prompter& prompter, QWidget* parent)
{
    // The window is found by the object name set in the constructor; with no parent, a new window
    // is made every time.
    auto* window = parent ? parent->findChild<HelpWindow*>(QStringLiteral("HelpWindow")) : nullptr;
    if (!window) {
        // The file is checked only before a new window is made; an existing window is shown as it
        // is.
        if (!QFileInfo(page).isFile()) {
            prompter.message(QStringLiteral("Не найден файл справки ") + QDir::toNativeSeparators(page), {},
                             ui::MessageKind::Warning);
            return nullptr;
        }
        window = new HelpWindow(parent);
        window->open(page);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace shell
