/*
 * Asks for a form number, a year and a document path, then stores that file as the form's
 * description through storeFormDescription. The dialog accepts only when load succeeds. On any
 * failure it shows a message and stays open with the values as typed. setValues can fill the three
 * fields before the dialog is shown.
 */
#include "admin/widgets/FormDescriptionDialog.h"

#include "admin/FormDescription.h"
#include "db/Error.h"
#include "ui/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace admin {

FormDescriptionDialog::FormDescriptionDialog(db::Database& database, ui::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_database(database), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TFormLoadDescription"));
    setWindowTitle(QStringLiteral("Загрузка форм"));
    auto* layout = new QFormLayout(this);
    m_form = new QLineEdit(this);
    m_form->setObjectName(QStringLiteral("EditFormNumber"));
    m_year = new QLineEdit(this);
    m_year->setObjectName(QStringLiteral("EditFormYear"));
    m_year->setMaxLength(4);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("EditFormPath"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    layout->addRow(QStringLiteral("Номер формы:"), m_form);
    layout->addRow(QStringLiteral("Год:"), m_year);
    layout->addRow(QStringLiteral("Путь к файлу для загрузки:"), pathRow);
    auto* buttons = new QHBoxLayout;
    auto* loadButton = new QPushButton(QStringLiteral("Загрузить"), this);
    loadButton->setObjectName(QStringLiteral("BtnLoad"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(loadButton);
    buttons->addWidget(cancel);
    layout->addRow(buttons);
    // The file chooser starts from the current path and writes back only when a file is chosen, so
    // cancelling it keeps the field.
    connect(browse, &QPushButton::clicked, this, [this] {
        if (auto path =
                m_prompter.chooseOpenFile(QStringLiteral("Загрузка форм"), m_path->text(),
                                          QStringLiteral("Документы (*.docx *.doc *.dotx);;Все файлы (*)")))
            m_path->setText(*path);
    });
    connect(loadButton, &QPushButton::clicked, this, [this] {
        if (load())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is 500 pixels wide and just tall enough for its rows.
    resize(500, minimumSizeHint().height());
}

void FormDescriptionDialog::setValues(const QString& form, const QString& year, const QString& path)
{
    m_form->setText(form);
    m_year->setText(year);
    m_path->setText(path);
}

bool FormDescriptionDialog::load()
{
    bool okForm = false, okYear = false;
    // Both numbers are parsed from trimmed text. If either fails, a single warning is shown and
    // the file is not read.
    const int form = m_form->text().trimmed().toInt(&okForm);
    const int year = m_year->text().trimmed().toInt(&okYear);
    if (!okForm || !okYear) {
        m_prompter.message(QStringLiteral("Укажите номер формы и год числами"), QStringLiteral("Сообщение"),
                           ui::MessageKind::Warning);
        return false;
    }
    try {
        // The path is trimmed for reading, but the error message shows it as typed. A false result
        // means the file could not be read. A db::Error is reported with its own text. Either way
        // the dialog stays open.
        if (!storeFormDescription(m_database, form, year, m_path->text().trimmed())) {
            m_prompter.message(QStringLiteral("Не удалось прочитать файл ") + m_path->text(),
                               QStringLiteral("Сообщение"), ui::MessageKind::Error);
            return false;
        }
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace admin
