// The history window lists the changes in the order given (newest first), figures with the
// locale's decimal comma, "—" for a figure that was not or is no longer stored, and the job in words.
#include "history/widgets/HistoryDialog.h"

#include <QLocale>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

history::FigureChange change(const QString& when, const QString& job, std::optional<db::Decimal> was,
                             std::optional<db::Decimal> now)
{
    history::FigureChange c;
    c.changedAt = QDateTime::fromString(when, "dd.MM.yyyy HH:mm:ss");
    c.nstr = 4;
    c.column = 2;
    c.job = job;
    c.login = "IVANOVA";
    c.oldValue = was;
    c.newValue = now;
    return c;
}

TEST(HistoryDialog, ListsChangesAsGiven)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const history::HistoryDialog dialog(
        {change("02.03.2025 10:00:05", "delete", db::Decimal(125000, 4), std::nullopt),
         change("01.03.2025 09:30:00", "recalc", db::Decimal(100000, 4), db::Decimal(125000, 4)),
         change("28.02.2025 17:45:00", "load", std::nullopt, db::Decimal(100000, 4))},
        "ф.30, таблица 1000, 2024 год: строка 4, графа 2");
    const QTableWidget* t = dialog.table();
    ASSERT_EQ(t->rowCount(), 3);
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << t->item(r, c)->text();
        return cells;
    };
    EXPECT_EQ(row(0), (QStringList{"02.03.2025 10:00:05", "4", "2", "12,5", "—", "Удаление", "IVANOVA"}));
    EXPECT_EQ(row(1),
              (QStringList{"01.03.2025 09:30:00", "4", "2", "10", "12,5", "Пересчёт свода", "IVANOVA"}));
    EXPECT_EQ(row(2), (QStringList{"28.02.2025 17:45:00", "4", "2", "—", "10", "Загрузка", "IVANOVA"}));
    QLocale::setDefault(QLocale::c());
}

} // namespace
