// Folder and file lists of the exchange windows.
#include "exchange/widgets/FolderPanel.h"

#include "ui/Prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>

namespace exchange {

// The constructor lays out the read-only path, the "..." button, the sub-folder list under the
// path columns and the file list in the third column.
FolderPanel::FolderPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("DirectoryEdit"));
    // The path is read-only, so the folder changes only through setFolder.
    m_path->setReadOnly(true);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("DriveButton"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Выбрать папку"));
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox1"));
    layout->addWidget(new QLabel(QStringLiteral("Папка:"), this), 0, 0);
    layout->addWidget(m_path, 0, 1);
    layout->addWidget(browse, 0, 2);
    layout->addWidget(m_folders, 1, 0, 1, 2);
    layout->addWidget(m_files, 1, 2, 1, 1);
    layout->setColumnStretch(1, 1);

    connect(browse, &QToolButton::clicked, this, [this] {
        const QString caption = QStringLiteral("Выбор папки");
        // With a prompter, an empty optional becomes an empty string, so cancelling either dialog
        // leaves the folder as it is.
        const QString chosen = m_prompter ? m_prompter->chooseFolder(caption, m_folder).value_or(QString())
                                          : QFileDialog::getExistingDirectory(this, caption, m_folder);
        if (!chosen.isEmpty())
            setFolder(chosen);
    });
    connect(m_folders, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The entry's text is joined to the current folder and cleaned, so ".." goes up. For
        // example, "/home/a" plus ".." becomes "/home".
        setFolder(QDir::cleanPath(QDir(m_folder).filePath(item->text())));
    });
}

bool FolderPanel::setFolder(const QString& folder, bool quiet)
{
    const QDir dir(folder);
    // The empty string is tested separately because QDir("") means the current directory, which
    // exists. On failure the previous folder stays shown.
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) {
        // The windows pass quiet when setting their start folder, so a missing start folder shows
        // no message box.
        if (!quiet)
            QMessageBox::warning(this, QStringLiteral("Гранель"),
                                 QStringLiteral("Ошибка при обращении к диску"));
        return false;
    }
    // An absolute path is stored, so later joins in the double-click handler do not depend on the
    // working directory.
    m_folder = dir.absolutePath();
    m_path->setText(QDir::toNativeSeparators(m_folder));
    refresh();
    return true;
}

void FolderPanel::refresh()
{
    const QDir dir(m_folder);
    m_folders->clear();
    // ".." is offered everywhere except at a root, where there is nothing above.
    if (!dir.isRoot())
        m_folders->addItem(QStringLiteral(".."));
    m_folders->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    m_files->clear();
    // Both letter cases are listed so .dbf and .zip files are found whatever case their extensions
    // use; only files are listed, sorted by name.
    m_files->addItems(dir.entryList(
        {QStringLiteral("*.dbf"), QStringLiteral("*.zip"), QStringLiteral("*.DBF"), QStringLiteral("*.ZIP")},
        QDir::Files, QDir::Name));
}

} // namespace exchange
