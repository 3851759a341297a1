/*
 * Reads a year box's text as a whole number, showing an error and returning nothing when it is not
 * one.
 */
#include "catalog/TypedYear.h"

#include "ui/Prompter.h"

namespace catalog {

std::optional<int> readTypedYear(const QString& text, ui::Prompter& prompter)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (ok)
        return year;
    // The message quotes the text as typed, without trimming it.
    prompter.message(QStringLiteral("'%1' не является целым числом").arg(text), {}, ui::MessageKind::Error);
    return std::nullopt;
}

} // namespace catalog
