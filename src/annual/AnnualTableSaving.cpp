// Saving, closing and deleting an open annual table.
#include "annual/AnnualTable.h"
#include "annual/AnnualTableParts.h"

#include "annual/AnnualRules.h"
#include "common/DateText.h"
#include "common/NumberFormat.h"
#include "db/ChangeContext.h"
#include "db/Decimal.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDateTime>

#include <algorithm>

namespace annual {

using namespace tableparts;

// Stores the reporting-year figures of every data row through update_data. Returns true without
// writing when no table is open or it has no rows. The reporting-year columns are found from
// column 5 onward by the year text in the last fixed row, up to the kIndicators header, because
// the indicator columns also carry the year there. In sheet order they become DATA_1 onward. The
// first column that is not a number, or a number that does not fit, stops the save before its row
// is written. So does a failing call. Rows written before the stop are still committed by the
// final commitShared.
bool AnnualTable::saveTable()
{
    if (m_opened.idTabl == 0 || m_lastDataRow < m_firstDataRow)
        return true;
    commitShared();
    const db::JobScope job(m_shared, db::job::save);
    m_progress.setMemo(QStringLiteral("  Сохранение изменений"));
    m_progress.setRange(1, std::max(1, m_lastDataRow - m_firstDataRow + 1));
    QStringList inputs = {QStringLiteral("yeary"), QStringLiteral("update_time"), QStringLiteral("id_lpu"),
                          QStringLiteral("id_tabl"), QStringLiteral("nstr")};
    // The row number is the last named input, and the 25 figures follow it, so both are set by
    // position.
    const int nstrInput = int(inputs.size()) - 1;
    const int firstDataInput = int(inputs.size()); // DATA_1; the figures are set by position row by row
    for (int k = 1; k <= 25; ++k)
        inputs << QStringLiteral("data_%1").arg(k);
    db::Procedure update(m_shared, QStringLiteral("update_data"), inputs);
    const QString updateTime = common::storedDateTime(QDateTime::currentDateTime());

    sheet::Sheet& s = sheet();
    const int fixedRows = s.fixedRows();
    const QString year = QString::number(m_opened.year);
    QList<int> counted;
    for (int c = 5; c <= s.maxCol(); ++c) {
        if (s.text(1, c).trimmed() == kIndicators)
            break;
        if (s.text(fixedRows, c).trimmed() == year)
            counted.append(c);
    }
    update.set(QStringLiteral("yeary"), m_opened.year);
    update.set(QStringLiteral("update_time"), updateTime);
    update.set(QStringLiteral("id_lpu"), m_opened.idLpu);
    update.set(QStringLiteral("id_tabl"), m_opened.idTabl);

    bool ok = true;
    for (int row = fixedRows + 1; row <= m_lastDataRow; ++row) {
        update.set(nstrInput, s.value(row, 3).number);
        bool rowOk = true;
        // What each counted cell stores: the figure read while the cell holds it, otherwise its
        // number rounded as shown.
        QList<std::pair<int, DecimalNumber>> figures;
        // Inputs beyond the counted columns are set to zero.
        for (int k = 1; k <= 25 && rowOk; ++k) {
            db::Decimal v(0, 4);
            if (k <= counted.size()) {
                const int col = counted[k - 1];
                const std::optional<DecimalNumber> figure = m_figures.toStore(s, row, col);
                const std::optional<db::Decimal> fits =
                    figure ? db::Decimal::fromNumber(*figure, 4) : std::optional<db::Decimal>();
                if (!figure) {
                    m_prompter.message(QStringLiteral("Строка ") + s.text(row, 3) +
                                           QStringLiteral(", графа ") + s.text(fixedRows - 1, col) +
                                           QStringLiteral(": \"") + s.text(row, col).trimmed() +
                                           QStringLiteral("\" - не число. Строка не сохранена, сохранение "
                                                          "остановлено."),
                                       kMessageCaption, ui::MessageKind::Warning);
                    rowOk = false;
                } else if (!fits) {
                    // Beyond NUMERIC(18,4): stored it would come back as another number.
                    m_prompter.message(QStringLiteral("Строка ") + s.text(row, 3) +
                                           QStringLiteral(", графа ") + s.text(fixedRows - 1, col) +
                                           QStringLiteral(": число ") +
                                           figure->toString(numfmt::decimalSeparator(m_locale)) +
                                           QStringLiteral(" не помещается в базу данных. Строка не "
                                                          "сохранена, сохранение остановлено."),
                                       kMessageCaption, ui::MessageKind::Warning);
                    rowOk = false;
                } else {
                    v = *fits;
                    figures.append({col, fits->toNumber()});
                }
            }
            // A row that stops the save is never executed, so the partly set inputs are not
            // stored.
            update.set(firstDataInput + k - 1, v);
        }
        if (!rowOk) {
            ok = false;
            break;
        }
        try {
            update.execute();
        } catch (const db::Error&) {
            ok = false;
            m_prompter.message(
                QStringLiteral("В данный момент сохранение невозможно, т.к. свод пересчитывается "
                               "другим пользователем!") +
                    u'\n' + QStringLiteral("Пожалуйста, повторите попытку позже."),
                kMessageCaption, ui::MessageKind::Warning);
            break;
        }
        // Only after a successful call does m_figures learn what each cell now stores.
        for (const auto& [col, figure] : figures)
            m_figures.stored(s, row, col, figure);
        // The positions run from 1 to the row count, matching the range set above, because the
        // data rows start at fixedRows + 1.
        m_progress.setPosition(row - fixedRows);
    }
    // A failed save leaves the unsaved flag set, and closeTable then asks before closing.
    if (!ok)
        m_session.unsaved = true;
    commitShared();
    m_progress.setPosition(0);
    m_progress.setMemo(QString());
    return ok;
}

// The flag is cleared first, so only this save's failure sets it again.
bool AnnualTable::saveClicked()
{
    m_session.unsaved = false;
    return saveTable();
}

// Closes the table. If an institution's data is unsaved and the user does not confirm, it returns
// false and leaves everything open. Otherwise it hides the sheet, releases this user's locks and
// forgets the table.
bool AnnualTable::closeTable(Closing closing)
{
    if (m_session.unsaved && shell::Session::isInstitution(m_opened.idLpu)) {
        const QString what =
            closing == Closing::Program ? QStringLiteral("программу") : QStringLiteral("таблицу");
        if (m_prompter.question(QStringLiteral("Данные в таблице не сохранены, закрыть ") + what +
                                    QStringLiteral(" без сохранения?"),
                                kMessageCaption, ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
            return false;
    }
    m_view.sumVisible = false;
    m_view.sheetVisible = false;
    m_view.title = QStringLiteral(" т.");
    releaseLocksAndForget();
    m_session.unsaved = false;
    forgetOpened();
    return true;
}

// Deletes every lock registered under this user's name through del_registr. The commit before the
// call gives it a fresh transaction, and the commit after it makes the release visible to others.
// It also clears the session's institution and layout year, the notes and deletion.
void AnnualTable::releaseLocksAndForget()
{
    commitShared();
    db::Procedure del(m_shared, QStringLiteral("del_registr"), {QStringLiteral("name")});
    del.set(QStringLiteral("name"), m_session.fio);
    del.execute();
    commitShared();
    m_session.idLpu = 0;
    m_session.layoutYear = 0;
    m_view.notes.clear();
    m_view.deleteEnabled = false;
    forgetOpened();
}

void AnnualTable::forgetOpened()
{
    m_opened = {};
    m_session.idTabl = 0;
    m_session.tableMode = shell::TableMode::NoTable;
}

// Deletes the opened table's figures for its year and institution after confirmation. It refuses
// when no table is open or when the table is a consolidation that holds no typed figures. On
// success it commits, releases the locks, refreshes the lists and closes the view. A database
// error shows a warning and returns with the table still open.
void AnnualTable::deleteTable()
{
    commitShared();
    if (m_prompter.question(QStringLiteral("Удалить выбранную таблицу ?"), kMessageCaption,
                            ui::Buttons::OkCancel, ui::Answer::Cancel) != ui::Answer::Ok)
        return;
    if (m_opened.idLpu == 0 || m_opened.idTabl == 0) {
        m_prompter.message(QStringLiteral("Не выбрана таблица для удаления. Откройте нужную таблицу"),
                           kMessageCaption);
        return;
    }
    if (!shell::Session::holdsTypedFigures(m_opened.idLpu)) {
        m_prompter.message(QStringLiteral("Свод не может быть удалён"), kMessageCaption);
        return;
    }
    try {
        const db::JobScope job(m_shared, db::job::deletion);
        db::Statement st(
            m_shared,
            QStringLiteral("delete from data_obl where yeary = :y and id_lpu = :l and id_tabl = :t"));
        st.set(QStringLiteral("y"), m_opened.year);
        st.set(QStringLiteral("l"), m_opened.idLpu);
        st.set(QStringLiteral("t"), m_opened.idTabl);
        st.execute();
        commitShared();
        releaseLocksAndForget();
        if (m_refreshLists)
            m_refreshLists();
    } catch (const db::Error&) {
        m_prompter.message(QStringLiteral("Ошибка при удалении. Таблица не удалена"), kMessageCaption,
                           ui::MessageKind::Warning);
        return;
    }
    m_view.sheetVisible = false;
    m_view.sumVisible = false;
    m_view.title = QStringLiteral(" т.");
    m_session.unsaved = false;
    forgetOpened();
    m_prompter.message(QStringLiteral("Таблица удалена"), kMessageCaption);
}

} // namespace annual
