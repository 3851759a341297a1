// The inspection window.
#include "exchange/widgets/ArchiveInspectionDialog.h"

#include "db/Error.h"
#include "dbase/Error.h"
#include "exchange/LoadFileInspector.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace exchange {

ArchiveInspectionDialog::ArchiveInspectionDialog(const ExchangeDialogContext& context, const QString& folder,
                                                 QWidget* parent)
    : QDialog(parent), m_context(context), m_folder(folder)
{
    setObjectName(QStringLiteral("TCheckLoadFileForm"));
    setWindowTitle(QStringLiteral("Проверка выгрузки"));
    // Closing only hides the window and never deletes it, because LoadDialog::inspectArchive
    // creates this dialog on the stack and runs exec; deletion on close would destroy a stack
    // object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* choose = new QPushButton(QStringLiteral("Указать выгрузку"), this);
    choose->setObjectName(QStringLiteral("ButtonChoose"));
    m_lpu = new QLabel(QStringLiteral("ЛПУ: "), this);
    m_lpu->setObjectName(QStringLiteral("LabelLPU"));
    m_year = new QLabel(QStringLiteral("Отчётный год: "), this);
    m_year->setObjectName(QStringLiteral("LabelYear"));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("DBGridForms"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Форма"), QStringLiteral("Дата изменения формы")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(choose);
    layout->addWidget(m_lpu);
    layout->addWidget(m_year);
    layout->addWidget(m_grid, 1);
    // The "Указать выгрузку" button leads to chooseArchive, which leads to inspect; inspect is
    // public, so a path can also be given directly.
    connect(choose, &QPushButton::clicked, this, [this] { chooseArchive(); });
}

void ArchiveInspectionDialog::chooseArchive()
{
    // The file dialog starts in the folder given at construction and offers only .zip files; the
    // result is an optional path.
    const auto path = m_context.prompter->chooseOpenFile(QStringLiteral("Указать выгрузку"), m_folder,
                                                         QStringLiteral("*.zip (*.zip)"));
    // When no path comes back, nothing changes and the labels and grid keep whatever they showed
    // before.
    if (path)
        inspect(*path);
}

bool ArchiveInspectionDialog::inspect(const QString& archivePath)
{
    // The context's temporary folder is used when one is set, otherwise the system's temporary
    // folder.
    const QString base = m_context.tempFolder.isEmpty() ? QDir::tempPath() : m_context.tempFolder;
    // QTemporaryDir replaces XXXXXX with a unique suffix and removes the folder with its contents
    // when temp goes out of scope, on success and on error alike, so the unpacked files never
    // outlive this call.
    QTemporaryDir temp(QDir(base).filePath(QStringLiteral("granel-check-XXXXXX")));
    try {
        // The inspector unpacks the archive into the temporary folder and reads it there; it can
        // throw dbase::Error or db::Error, which are caught below.
        const LoadFileSummary summary =
            LoadFileInspector::inspect(*m_context.database, archivePath, temp.path());
        m_lpu->setText(summary.lpuLabel());
        m_year->setText(summary.yearLabel());
        // Setting the row count first replaces any rows from a previous archive; the grid takes
        // ownership of the new items.
        m_grid->setRowCount(int(summary.forms.size()));
        for (int i = 0; i < summary.forms.size(); ++i) {
            m_grid->setItem(i, 0, new QTableWidgetItem(summary.forms[i].form));
            m_grid->setItem(i, 1, new QTableWidgetItem(QString::number(summary.forms[i].year)));
        }
        return true;
    } catch (const dbase::Error& e) {
        // Both error kinds get the same message box, and other exception types pass on to the
        // caller. After a failure the labels and grid keep their earlier contents.
        m_context.prompter->message(e.message(), QStringLiteral("Гранель"), ui::MessageKind::Error);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QStringLiteral("Гранель"), ui::MessageKind::Error);
    }
    // This line is reached only after a caught error, which has already been reported.
    return false;
}

} // namespace exchange
