/*
 * Shows journal changes as a read-only table beneath a caption label. The constructor takes the
 * changes ready-made; showFor reads them in a transaction of its own and opens the dialog modally.
 * Figures are formatted with the default locale's decimal point. showFor turns a db::Error into
 * the caption text instead of letting it escape, leaving the list empty.
 */
#include "history/widgets/HistoryDialog.h"

#include "db/Error.h"
#include "db/Transaction.h"
#include "history/HistoryReport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace history {

HistoryDialog::HistoryDialog(const QList<FigureChange>& changes, const QString& what, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("HistoryDialog"));
    setWindowTitle(QStringLiteral("История значения"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(what, this);
    caption->setObjectName(QStringLiteral("HistoryCaption"));
    layout->addWidget(caption);

    const QStringList captions = reportCaptions();
    // QLocale() is the default locale; only the first character of its decimal point string is
    // used.
    const QList<QStringList> rows = reportRows(changes, QLocale().decimalPoint().at(0));
    m_table->setObjectName(QStringLiteral("HistoryTable"));
    m_table->setColumnCount(int(captions.size()));
    m_table->setHorizontalHeaderLabels(captions);
    m_table->setRowCount(int(rows.size()));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setVisible(false);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Columns 1 to 4 are Строка, Графа, Было and Стало, the numeric ones, so they are
            // right-aligned.
            if (c >= 1 && c <= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    m_table->resizeColumnsToContents();
    layout->addWidget(m_table);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, which closes the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 400);
}

void HistoryDialog::showFor(db::Database& database, const HistoryFilter& filter, const QString& what,
                            QWidget* parent)
{
    QList<FigureChange> changes;
    QString caption = what;
    try {
        // A read transaction is used only for this query and is committed once the changes are
        // read.
        db::Transaction tr(database, db::Transaction::readParameters());
        changes = readChanges(tr, filter);
        tr.commit();
        // The "no changes" note is added only after a successful read; on error, the catch below
        // replaces the caption instead.
        if (changes.isEmpty())
            caption = what + QStringLiteral(": изменений нет.");
    } catch (const db::Error& e) {
        // changes is assigned only if readChanges returned, so after an error the table is empty.
        caption = what + QStringLiteral(": журнал изменений недоступен (") + e.message() + u')';
    }
    // The dialog lives on the stack; exec blocks until the person closes it.
    HistoryDialog dialog(changes, caption, parent);
    dialog.exec();
}

} // namespace history
