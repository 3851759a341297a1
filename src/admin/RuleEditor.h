// Maintenance of the annual control rules (table uslov): the sheet row that adds one rule with an
// explicit code, and the reads and writes of the window "Редактирование контроля" (listing by form,
// year and sign, filtering, editing, adding, the lists it offers). Sheet formulas (tip 911) are
// never listed or changed. Every rule is checked before it is written (see ruleProblem()).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class Prompter;
}

namespace admin {

// The rule families of the sheet's "ВИД КОНТРОЛЯ": the first digit of their codes.
enum class RuleFamily { InForm = 1, InterForm = 3, InterYear = 4 };

struct RuleRow
{
    QString kod;
    QString left;
    QString sign;
    QString right;
};

class RuleEditor
{
public:
    static inline const QString allSigns = QStringLiteral("Все");

    RuleEditor(db::Database& database, ui::Prompter& prompter);

    // The code the sheet gives a new rule of a family (and, for in-form rules, of form FFF) in a
    // year: the family's largest code + 1; the first rule gets the family's first code
    // (1FFFFFF001 in-form, 300000001 and 400000001 otherwise).
    static qint64 nextSheetCode(db::Transaction& transaction, int year, RuleFamily family, int form);
    // "Добавить" of the sheet: the question, the check, add_uslov with the next code, commit.
    // Returns the code given, nothing when not added.
    std::optional<qint64> addSheetRule(db::Transaction& main, const std::function<void()>& commit, int year,
                                       RuleFamily family, const QString& formText, const QString& left,
                                       const QString& sign, const QString& right, const QString& text);

    // The editor window's lists.
    QList<QPair<int, QString>> forms();             // number, name (sp_get_form_list)
    QList<int> years(std::optional<int> form = {}); // ascending
    QStringList signs();                            // the stored signs, then "Все"
    // The in-form rules of a form or the inter-form rules of a year; sign "Все" lists every sign.
    QList<RuleRow> list(bool inForm, int year, int form, const QString& sign, bool orderByLeft = false);
    // Rows whose left side begins with left and right side with right, without regard to case; an
    // empty text does not filter. Texts are taken literally (quotes, "%" and "_" included).
    static QList<RuleRow> filter(const QList<RuleRow>& rows, const QString& left, const QString& right);

    // Writes (each in its own write transaction) after the check; false after a message otherwise.
    bool updateRule(int year, const QString& kod, const QString& left, const QString& sign,
                    const QString& right);
    // The code the server gave; nothing when refused.
    std::optional<QString> insertRule(int year, const QString& left, const QString& sign,
                                      const QString& right);

    // Why a rule cannot be stored: an empty side, an unknown sign, a side longer than its column, a
    // side that is not a rule side (control::SideChecker) or names a form, table, row or column the
    // catalogue of the year it reads lacks, or one the evaluator cannot read to its end. Nothing
    // when the rule is sound.
    std::optional<QString> ruleProblem(int year, const QString& kod, const QString& left, const QString& sign,
                                       const QString& right);

private:
    bool refuse(const std::optional<QString>& problem);
    // A warning (not a refusal) for row ranges that read column 1 of their table.
    void warnAboutRowRanges(int year, const QString& left, const QString& right);

    db::Database& m_database;
    ui::Prompter& m_prompter;
};

} // namespace admin
