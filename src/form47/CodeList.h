// Institution lists of form 47: a code list ("150100+160100-170100", keys joined by "+" and "-")
// and the institution-list formula of a condition row, which either names one list for every
// column or splits the columns into blocks "%(first-last)list%(first-last)list%".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace form47 {

// One institution or consolidation key of a list with its sign (+1 or -1).
struct SignedKey
{
    int key = 0;
    int sign = 1;
    bool operator==(const SignedKey&) const = default;
};

using KeyList = QList<SignedKey>;

// A code list read leniently, the way the conditions workbook is read: blanks are removed, a part
// that is not a number is dropped with the message "Ошибка в коде МО" and reading goes on after
// the next "+".
struct CodeListParse
{
    KeyList keys;
    QStringList errors;
};
CodeListParse parseCodeList(const QString& text);

// A formula or list that cannot be read; the text says why.
class FormulaError : public std::runtime_error
{
public:
    explicit FormulaError(const QString& why) : std::runtime_error(why.toStdString()), m_why(why) {}
    const QString& why() const { return m_why; }

private:
    QString m_why;
};

// A code list read strictly: any part that is not a number throws FormulaError.
KeyList parseKeyListStrict(const QString& text);

// The institution-list formula (uplpu) of a condition row.
class ListFormula
{
public:
    struct Block
    {
        int first = 0;
        int last = 0;
        KeyList keys;
    };

    // Throws FormulaError: a block without its closing "%", a range that is not "(a-b)" with
    // a <= b, a key that is not a number.
    static ListFormula parse(const QString& text);

    bool isEmpty() const { return m_all.isEmpty() && m_blocks.isEmpty(); }
    bool isPerColumn() const { return !m_blocks.isEmpty(); }
    const QList<Block>& blocks() const { return m_blocks; }
    // The list that feeds column ncol; nothing when no block names the column.
    std::optional<KeyList> keysFor(int ncol) const;
    // Every key the formula names (for checking them against the directory).
    QList<int> allKeys() const;

private:
    KeyList m_all;
    QList<Block> m_blocks;
};

} // namespace form47
