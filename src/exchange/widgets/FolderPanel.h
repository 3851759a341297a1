// The folder part of the exchange windows: the chosen folder with a button to pick another, its
// sub-folders (double click enters, ".." goes up) and its .dbf and .zip files.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace ui {
class Prompter;
}

namespace exchange {

class FolderPanel : public QWidget
{
public:
    explicit FolderPanel(QWidget* parent = nullptr);

    // The button "..." asks this prompter for the folder (a folder dialog of its own when none).
    void setPrompter(ui::Prompter* prompter) { m_prompter = prompter; }

    QString folder() const { return m_folder; }
    // Shows folder; false (and "Ошибка при обращении к диску") when it cannot be read.
    bool setFolder(const QString& folder, bool quiet = false);
    // Rereads the lists of the current folder.
    void refresh();
    QListWidget* fileList() const { return m_files; }

private:
    QLineEdit* m_path;
    QListWidget* m_folders;
    QListWidget* m_files;
    QString m_folder;
    ui::Prompter* m_prompter = nullptr;
};

} // namespace exchange
