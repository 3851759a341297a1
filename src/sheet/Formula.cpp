// Formula parser (recursive descent) and evaluator.
#include "sheet/Formula.h"

#include "sheet/CellAddress.h"

#include <cmath>
#include <limits>
#include <string>

namespace sheet {

// Which fields matter depends on type: number for Number; range for Cell and Range; op and one
// child for Unary; ops and one child per operand for Binary; function and one child per argument
// for Function. The node owns its children through unique_ptr.
struct Formula::Node
{
    enum class Type { Number, Cell, Range, Unary, Binary, Function };
    Type type = Type::Number;
    double number = 0;
    CellRange range;
    char op = 0;     // of a unary node
    std::string ops; // of a binary chain: ops[i] joins children[i + 1] to what precedes it
    QString function;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = Formula::Node;

class Parser
{
public:
    // Works on a copy with every blank dropped and letters upper-cased, so the rest of the parser
    // compares only upper-case text. m_refs is the Formula's own vector, and cells and ranges are
    // appended to it as they are read, even on a path that later fails.
    Parser(const QString& text, std::vector<CellRange>& refs) : m_refs(refs)
    {
        for (QChar c : text)
            if (!c.isSpace())
                m_s += c.toUpper();
        if (m_s.startsWith(u'='))
            m_s.remove(0, 1);
    }

    // Succeeds only when the whole cleaned text is consumed. For example "A1)" parses A1 but
    // leaves ")" unread and fails.
    std::unique_ptr<Node> parse()
    {
        if (m_s.isEmpty())
            return nullptr;
        auto node = expr();
        if (!node || m_pos != m_s.size())
            return nullptr;
        return node;
    }

    const QString& cleaned() const { return m_s; }
    bool tooDeep() const { return m_tooDeep; }

private:
    // Past the end this is a null QChar, which equals no operator and is neither a digit nor a
    // letter.
    QChar peek() const { return m_pos < m_s.size() ? m_s[m_pos] : QChar(); }

    // Operands joined by operators of one level form one node with a child per operand, so that a
    // sum of many cells is computed in a loop and not through one nested call per term.
    template <typename Operand> std::unique_ptr<Node> chain(char op1, char op2, Operand operand)
    {
        // "A1+B1-C1" gives one Binary node with children A1, B1, C1 and ops "+-", evaluated left
        // to right. A lone operand comes back as is, with no wrapper node.
        auto first = (this->*operand)();
        if (!first || (peek() != QLatin1Char(op1) && peek() != QLatin1Char(op2)))
            return first;
        auto n = std::make_unique<Node>();
        n->type = Node::Type::Binary;
        n->children.push_back(std::move(first));
        while (peek() == QLatin1Char(op1) || peek() == QLatin1Char(op2)) {
            n->ops += char(peek().unicode());
            ++m_pos;
            auto next = (this->*operand)();
            // A missing operand after an operator, as in "A1+", fails the whole chain.
            if (!next)
                return nullptr;
            n->children.push_back(std::move(next));
        }
        return n;
    }

    std::unique_ptr<Node> expr() { return chain('+', '-', &Parser::term); }
    std::unique_ptr<Node> term() { return chain('*', '/', &Parser::unary); }

    // Every nesting (a bracket, a sign, a function argument) passes through here.
    std::unique_ptr<Node> unary()
    {
        // Raises m_depth on entry and lowers it on every return, including the early failures
        // below.
        struct Level
        {
            int& depth;
            explicit Level(int& d) : depth(d) { ++depth; }
            ~Level() { --depth; }
        } level(m_depth);
        // The top-level operand already runs at depth 1 and each bracket, sign or argument adds
        // one, so kMaxNesting nestings are allowed: in "((A1))" the inner A1 is read at depth 3.
        // m_tooDeep lets the caller tell this failure from a syntax error.
        if (m_depth > Formula::kMaxNesting + 1) {
            m_tooDeep = true;
            return nullptr;
        }
        // Signs recurse, so "--A1" is Unary(-, Unary(-, A1)), and each sign counts as one nesting.
        if (peek() == u'-' || peek() == u'+') {
            char op = char(peek().unicode());
            ++m_pos;
            auto child = unary();
            if (!child)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::Type::Unary;
            n->op = op;
            n->children.push_back(std::move(child));
            return n;
        }
        return primary();
    }

    // Takes the longest run shaped like "$letters$digits" and lets parseCellName judge it. m_pos
    // moves only on success, so a failed try leaves the position for another reading.
    bool cellRef(int& row, int& col)
    {
        qsizetype i = m_pos;
        qsizetype start = i;
        if (i < m_s.size() && m_s[i] == u'$')
            ++i;
        while (i < m_s.size() && m_s[i] >= u'A' && m_s[i] <= u'Z')
            ++i;
        if (i < m_s.size() && m_s[i] == u'$')
            ++i;
        while (i < m_s.size() && m_s[i].isDigit())
            ++i;
        if (!parseCellName(m_s.mid(start, i - start), row, col))
            return false;
        m_pos = i;
        return true;
    }

    std::unique_ptr<Node> primary()
    {
        QChar c = peek();
        if (c.isNull())
            return nullptr;
        // A bracket adds no node of its own; the inner tree is returned directly.
        if (c == u'(') {
            ++m_pos;
            auto inner = expr();
            if (!inner || peek() != u')')
                return nullptr;
            ++m_pos;
            return inner;
        }
        // Reads digits and points, then an exponent such as "E-3". An "E" not followed by digits
        // (after an optional sign) is rolled back to save and left unread, which then fails the
        // parse.
        if (c.isDigit() || c == u'.') {
            qsizetype start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == u'.'))
                ++m_pos;
            if (m_pos < m_s.size() && m_s[m_pos] == u'E') {
                qsizetype save = m_pos++;
                if (m_pos < m_s.size() && (m_s[m_pos] == u'+' || m_s[m_pos] == u'-'))
                    ++m_pos;
                if (m_pos < m_s.size() && m_s[m_pos].isDigit()) {
                    while (m_pos < m_s.size() && m_s[m_pos].isDigit())
                        ++m_pos;
                } else {
                    m_pos = save;
                }
            }
            bool ok = false;
            double v = m_s.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->number = v;
            return n;
        }
        if (c == u'$' || (c >= u'A' && c <= u'Z')) {
            // A function name is letters followed by "(".
            qsizetype i = m_pos;
            while (i < m_s.size() && m_s[i] >= u'A' && m_s[i] <= u'Z')
                ++i;
            // Letters directly followed by "(" make a function call, unless the token began with
            // "$". Any name other than the four listed fails the parse, which evaluate reports as
            // #NAME?.
            if (c != u'$' && i < m_s.size() && m_s[i] == u'(') {
                const QString name = m_s.mid(m_pos, i - m_pos);
                if (name != u"SUM" && name != u"MIN" && name != u"MAX" && name != u"AVERAGE")
                    return nullptr;
                m_pos = i + 1;
                auto n = std::make_unique<Node>();
                n->type = Node::Type::Function;
                n->function = name;
                // "SUM()" gets no children. At evaluation it gives 0, and AVERAGE() gives #DIV/0!.
                if (peek() == u')') {
                    ++m_pos;
                    return n;
                }
                for (;;) {
                    auto arg = argument();
                    if (!arg)
                        return nullptr;
                    n->children.push_back(std::move(arg));
                    // Both "," and ";" separate arguments. Anything else after an argument except
                    // ")" fails.
                    if (peek() == u',' || peek() == u';') {
                        ++m_pos;
                        continue;
                    }
                    if (peek() == u')') {
                        ++m_pos;
                        return n;
                    }
                    return nullptr;
                }
            }
            // Otherwise the letters must begin a cell reference. A plain word such as "PI" fails
            // here.
            int row, col;
            if (!cellRef(row, col))
                return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::Type::Cell;
            n->range = CellRange::cell(row, col);
            m_refs.push_back(n->range);
            return n;
        }
        return nullptr;
    }

    // Tries "cell:cell" first. For "A1" or "A1+1", cellRef succeeds but no ":" follows, so m_pos
    // returns to save and the text is parsed as an expression. Range nodes come only from here, so
    // a range is read only as a whole function argument.
    std::unique_ptr<Node> argument()
    {
        qsizetype save = m_pos;
        int r1, c1, r2, c2;
        if (cellRef(r1, c1) && peek() == u':') {
            ++m_pos;
            if (!cellRef(r2, c2))
                return nullptr;
            auto n = std::make_unique<Node>();
            n->type = Node::Type::Range;
            n->range = CellRange(r1, c1, r2, c2);
            m_refs.push_back(n->range);
            return n;
        }
        m_pos = save;
        return expr();
    }

    QString m_s;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_tooDeep = false;
    std::vector<CellRange>& m_refs;
};

// A number from a cell value for arithmetic; false with an error value otherwise.
bool toNumber(const CellValue& v, double& out, CellValue& error)
{
    // Empty is 0, a number is itself, and an error is passed out through error. Text is trimmed
    // and freed of no-break spaces, then read with "."; when that fails, each "," is turned into
    // "." and it is read again. Blank text is 0, and any other unreadable text gives #VALUE!.
    switch (v.kind) {
    case CellValue::Kind::Empty: out = 0; return true;
    case CellValue::Kind::Number: out = v.number; return true;
    case CellValue::Kind::Error: error = v; return false;
    case CellValue::Kind::Text: {
        QString t = v.text.trimmed();
        if (t.isEmpty()) {
            out = 0;
            return true;
        }
        bool ok = false;
        t.remove(QChar(0x00A0));
        out = t.toDouble(&ok);
        if (!ok)
            out = QString(t).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            error = CellValue::error(kErrorValue);
        return ok;
    }
    }
    return false;
}

CellValue evalNode(const Node& n, const Formula::CellLookup& lookup);

// Formulas read cells whose formulas are computed in turn, all on one stack: past this depth of
// nodes a value is an error instead of a stack overflow.
constexpr int kMaxEvalDepth = 6000;

CellValue eval(const Node& n, const Formula::CellLookup& lookup)
{
    // depth is per thread and spans every formula evaluated within this call, because lookup may
    // compute other cells' formulas on the same stack. Past kMaxEvalDepth nodes the answer is
    // #REF!.
    static thread_local int depth = 0;
    if (depth >= kMaxEvalDepth)
        return CellValue::error(kErrorRef);
    ++depth;
    CellValue v = evalNode(n, lookup);
    --depth;
    return v;
}

CellValue evalNode(const Node& n, const Formula::CellLookup& lookup)
{
    switch (n.type) {
    case Node::Type::Number: return CellValue::fromNumber(n.number);
    case Node::Type::Cell: {
        // An empty referenced cell reads as the number 0, so "=A1" on an empty A1 shows 0. Text
        // and errors are returned unchanged.
        CellValue v = lookup(n.range.firstRow, n.range.firstCol);
        if (v.isEmpty())
            return CellValue::fromNumber(0);
        return v;
    }
    case Node::Type::Range: return CellValue::error(kErrorValue); // a range outside a function
    case Node::Type::Unary: {
        CellValue err;
        double a;
        CellValue v = eval(*n.children[0], lookup);
        if (!toNumber(v, a, err))
            return err;
        return CellValue::fromNumber(n.op == '-' ? -a : a);
    }
    case Node::Type::Binary: {
        CellValue err;
        double a, b;
        // The first error met, left to right, ends the chain. Since * and / share one chain,
        // "6/2*3" is (6/2)*3 = 9.
        if (!toNumber(eval(*n.children[0], lookup), a, err))
            return err;
        for (size_t i = 1; i < n.children.size(); ++i) {
            if (!toNumber(eval(*n.children[i], lookup), b, err))
                return err;
            switch (n.ops[i - 1]) {
            case '+': a += b; break;
            case '-': a -= b; break;
            case '*': a *= b; break;
            // Only '/' reaches this case, since chain records only the four operators. Only an
            // exact zero divisor gives #DIV/0!.
            default:
                if (b == 0)
                    return CellValue::error(kErrorDiv0);
                a /= b;
            }
        }
        return CellValue::fromNumber(a);
    }
    case Node::Type::Function: {
        double sum = 0;
        // MIN and MAX start at +inf and -inf, so the first value taken replaces both.
        double mn = std::numeric_limits<double>::infinity();
        double mx = -mn;
        int count = 0;
        auto take = [&](double x) {
            sum += x;
            mn = std::min(mn, x);
            mx = std::max(mx, x);
            ++count;
        };
        for (const auto& child : n.children) {
            // Inside a range, numbers and texts that read as numbers are taken, while empty cells
            // and other texts are skipped, and the first error cell ends the call with that error.
            // With A1=2, A2="x", A3=4, SUM(A1:A3) gives 6 and AVERAGE gives 3. A direct argument
            // goes through toNumber instead, so there an empty cell counts as 0 and other text
            // gives #VALUE!.
            if (child->type == Node::Type::Range) {
                const CellRange& r = child->range;
                for (int row = r.firstRow; row <= r.lastRow; ++row)
                    for (int col = r.firstCol; col <= r.lastCol; ++col) {
                        CellValue v = lookup(row, col);
                        if (v.isError())
                            return v;
                        double x;
                        CellValue err;
                        if (v.isNumber() || (v.isText() && toNumber(v, x, err)))
                            take(v.isNumber() ? v.number : x);
                    }
            } else {
                CellValue err;
                double x;
                if (!toNumber(eval(*child, lookup), x, err))
                    return err;
                take(x);
            }
        }
        // SUM answers even when nothing was taken (0). Otherwise, with nothing taken, MIN and MAX
        // give 0 and AVERAGE gives #DIV/0!; any remaining name is AVERAGE, sum / count.
        if (n.function == u"SUM")
            return CellValue::fromNumber(sum);
        if (count == 0)
            return n.function == u"AVERAGE" ? CellValue::error(kErrorDiv0) : CellValue::fromNumber(0);
        if (n.function == u"MIN")
            return CellValue::fromNumber(mn);
        if (n.function == u"MAX")
            return CellValue::fromNumber(mx);
        return CellValue::fromNumber(sum / count);
    }
    }
    return CellValue::error(kErrorValue);
}

} // namespace

Formula::Formula(const QString& text)
{
    // The stored text is only trimmed and stripped of one "="; the parser makes its own cleaned
    // copy of it.
    m_text = text.trimmed();
    if (m_text.startsWith(u'='))
        m_text.remove(0, 1);
    Parser parser(m_text, m_refs);
    m_root = parser.parse();
    m_tooDeep = parser.tooDeep();
    // A failed parse may have recorded cells before failing, so references are dropped to match an
    // invalid formula.
    if (!m_root)
        m_refs.clear();
}

Formula::~Formula() = default;

QString Formula::normalizedText() const
{
    // Same folding as the parser's: "sum( a1 )" becomes "SUM(A1)".
    QString s;
    for (QChar c : m_text)
        if (!c.isSpace())
            s += c.toUpper();
    return s;
}

CellValue Formula::evaluate(const CellLookup& lookup) const
{
    // Every formula that failed to parse, including one nested too deep, gives #NAME?.
    if (!m_root)
        return CellValue::error(kErrorName);
    CellValue v = eval(*m_root, lookup);
    // An infinite or NaN result, such as from 1E308*10, becomes #VALUE!.
    if (v.isNumber() && !std::isfinite(v.number))
        return CellValue::error(kErrorValue);
    return v;
}

} // namespace sheet
