/*
 * Converts parameter words into normalised TransactionOptions and back. parse lower-cases each
 * word and drops any isc_tpb_ prefix. Later words override earlier ones for isolation, wait and
 * record version, while read and write are only noted and settled at the end. toString writes the
 * fields in a fixed order.
 */
#include "db/TransactionOptions.h"

#include "db/Error.h"

#include <QRegularExpression>

namespace db {

TransactionOptions TransactionOptions::parse(const QStringList& lines)
{
    TransactionOptions o;
    bool read = false;
    bool write = false;
    // Runs of blanks and commas count as one separator, so "read, write" yields two words.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    for (const QString& line : lines) {
        for (QString word : line.split(separators, Qt::SkipEmptyParts)) {
            word = word.toLower();
            if (word.startsWith(QLatin1String("isc_tpb_")))
                word = word.mid(8);
            // "version3" is accepted and ignored; any other unknown word throws, naming it.
            if (word == QLatin1String("read"))
                read = true;
            else if (word == QLatin1String("write"))
                write = true;
            else if (word == QLatin1String("concurrency"))
                o.isolation = Isolation::Concurrency;
            else if (word == QLatin1String("read_committed"))
                o.isolation = Isolation::ReadCommitted;
            else if (word == QLatin1String("consistency"))
                o.isolation = Isolation::Consistency;
            else if (word == QLatin1String("wait"))
                o.wait = true;
            else if (word == QLatin1String("nowait"))
                o.wait = false;
            else if (word == QLatin1String("rec_version") || word == QLatin1String("no_rec_version"))
                o.recordVersion = word == QLatin1String("rec_version");
            else if (word == QLatin1String("no_auto_undo"))
                o.noAutoUndo = true;
            else if (word == QLatin1String("version3"))
                continue;
            else
                throw Error(QStringLiteral("Unknown transaction parameter \"%1\"").arg(word));
        }
    }
    // Write wins, and naming neither also gives read-write: only read without write is read-only.
    o.readOnly = read && !write;
    // So "concurrency rec_version" ends with recordVersion false.
    if (o.isolation != Isolation::ReadCommitted)
        o.recordVersion = false;
    return o;
}

QString TransactionOptions::toString() const
{
    QStringList words;
    // Options that came from parse give equal options when this text is parsed again.
    words << (readOnly ? QStringLiteral("read") : QStringLiteral("write"));
    switch (isolation) {
    case Isolation::Concurrency: words << QStringLiteral("concurrency"); break;
    case Isolation::Consistency: words << QStringLiteral("consistency"); break;
    case Isolation::ReadCommitted:
        words << QStringLiteral("read_committed")
              << (recordVersion ? QStringLiteral("rec_version") : QStringLiteral("no_rec_version"));
        break;
    }
    words << (wait ? QStringLiteral("wait") : QStringLiteral("nowait"));
    if (noAutoUndo)
        words << QStringLiteral("no_auto_undo");
    return words.join(QLatin1Char(' '));
}

} // namespace db
