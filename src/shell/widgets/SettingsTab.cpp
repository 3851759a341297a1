/*
 * Lays out the workstation settings tab: a tool bar, a group of four read-only path fields each
 * with a browse button, a save button and footnotes. Paths change only through the browse buttons.
 * setSettings and settings move the four fields to and from WorkstationSettings. Saving writes
 * them through saveWorkstationSettings to the two ini files given at construction and reports a
 * failed write with an error message.
 */
#include "shell/widgets/SettingsTab.h"

#include "ui/widgets/QtPrompter.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

SettingsTab::SettingsTab(const QString& nastrPath, const QString& otchetPath, QWidget* parent)
    : QWidget(parent), m_nastrPath(nastrPath), m_otchetPath(otchetPath)
{
    setObjectName(QStringLiteral("TSNastr"));
    auto* layout = new QVBoxLayout(this);
    m_toolBar = new QToolBar(this);
    layout->addWidget(m_toolBar);

    auto* box = new QGroupBox(QStringLiteral("НАСТРОЙКИ"), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Укажите путь к папке, где будут сохраняться * :"), box), 0, 0, 1, 3);
    // The last argument greys out the two rows whose values are kept in otchet.ini, marked with **
    // in the footnotes.
    m_kontr = addFolderRow(grid, 1, QStringLiteral("файлы ведомостей контроля:"), "EditNastrKontr", "SBNastrKontr", false);
    m_form = addFolderRow(grid, 2, QStringLiteral("эл.варианты отчетных форм:"), "EditNastrForm", "SBNastrForm", false);
    grid->addWidget(new QLabel(QStringLiteral("Пути к файлам ** :"), box), 3, 0, 1, 3);
    m_tit = addFolderRow(grid, 4, QStringLiteral("шаблонов тит.листов (для формир. эл.варианта - ГОД)"),
                         "EditNastrTit", "SBNastrTit", true);
    m_basa = addFolderRow(grid, 5, QStringLiteral("базы данных:"), "EditNastrBasa", "SBNastrBasa", true);
    auto* saveButton = new QToolButton(box);
    saveButton->setObjectName(QStringLiteral("SBSaveNastr"));
    saveButton->setText(QStringLiteral("Сохранить"));
    saveButton->setToolTip(QStringLiteral("Сохранить НАСТРОЙКИ"));
    grid->addWidget(saveButton, 6, 2);
    grid->addWidget(new QLabel(QStringLiteral("* - в файле nastr.ini"), box), 7, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("** - хранятся в файле otchet.ini"), box), 8, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addWidget(box);
    layout->addStretch();
    // Nothing is written until the save button is pressed; choosing a path only changes the field.
    connect(saveButton, &QToolButton::clicked, this, &SettingsTab::save);
}

void SettingsTab::setPassportPanel(QWidget* panel)
{
    // The cast relies on the constructor's QVBoxLayout; index 1 places the panel right after the
    // tool bar at index 0 and before the settings group.
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    box->insertWidget(1, panel);
}

QLineEdit* SettingsTab::addFolderRow(QGridLayout* grid, int row, const QString& label, const char* name,
                                     const char* buttonName, bool grey)
{
    // The label, field and button are parented to the widget that owns the grid, the group box.
    QWidget* owner = grid->parentWidget();
    grid->addWidget(new QLabel(label, owner), row, 0);
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(name));
    // Read-only fields make the browse button the only way to change a path.
    edit->setReadOnly(true);
    if (grey) {
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        edit->setPalette(pal);
    }
    grid->addWidget(edit, row, 1);
    auto* button = new QToolButton(owner);
    button->setObjectName(QLatin1String(buttonName));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Изменить путь"));
    grid->addWidget(button, row, 2);
    // The database row is recognised by its object name and picks a file; every other row picks a
    // folder.
    const bool isDatabase = QLatin1String(name) == QLatin1String("EditNastrBasa");
    connect(button, &QToolButton::clicked, this, [this, edit, isDatabase] {
        const QString chosen =
            isDatabase ? QFileDialog::getOpenFileName(this, QString(), edit->text(),
                                                      QStringLiteral("Firebird (*.fdb *.gdb);;* (*)"))
                       : QFileDialog::getExistingDirectory(this, QString(), edit->text());
        // A cancelled dialog returns an empty string, so the field keeps its old path.
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return edit;
}

void SettingsTab::setSettings(const WorkstationSettings& s)
{
    m_kontr->setText(s.controlSheetsDir);
    m_form->setText(s.formsDir);
    m_tit->setText(s.titleTemplatesDir);
    m_basa->setText(s.basePath);
}

WorkstationSettings SettingsTab::settings() const
{
    // The field order must match the member order of WorkstationSettings, because the result is
    // built by aggregate initialisation.
    return {m_kontr->text(), m_form->text(), m_tit->text(), m_basa->text()};
}

void SettingsTab::save()
{
    if (!saveWorkstationSettings(settings(), m_nastrPath, m_otchetPath))
        ui::QtPrompter(this).message(settingsWriteError(), {}, ui::MessageKind::Error);
}

} // namespace shell
