// The reporting year as typed in a year box, read before a job uses it.
#pragma once

#include <QString>

#include <optional>

namespace ui {
class Prompter;
}

namespace catalog {

// The year as a number; nothing, after saying that the text is not a whole number, otherwise (a job
// must not run for year 0 because the box held letters).
std::optional<int> readTypedYear(const QString& text, ui::Prompter& prompter);

} // namespace catalog
