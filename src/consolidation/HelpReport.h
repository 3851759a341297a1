// The help tab "Справка": which institutions make up a consolidation, which consolidations an
// institution belongs to, and the population figures of a year, as a label and lines of text.
// The annual box reads lpu, the quarterly box lpu_kvartal; population only exists in the annual box.
#pragma once

#include "consolidation/Membership.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Transaction;
}
namespace ui {
class Prompter;
}

namespace consolidation {

enum class HelpBox { Annual, Quarterly };
enum class HelpChoice { Members, Consolidations, Population, WorkingPopulation };

struct HelpRequest
{
    HelpBox box = HelpBox::Annual;
    HelpChoice choice = HelpChoice::Members;
    std::optional<ListEntry> consolidation; // chosen in the box's consolidation list
    std::optional<ListEntry> institution;   // chosen in the box's institution list
    QString yearText;                       // the box's year (annual box)
};

struct HelpText
{
    QString label;
    QStringList lines;
};

// Names in the lines are cut to this many characters.
inline constexpr int kHelpNameLength = 60;

// The label and the lines; nothing (after a message) when the choice lacks what it needs.
std::optional<HelpText> helpText(db::Transaction& tr, ui::Prompter& prompter, const HelpRequest& request);

} // namespace consolidation
