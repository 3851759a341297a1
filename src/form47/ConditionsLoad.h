// Load of form-47 formation conditions from the reference file In/uslov_formir47.dbf under the
// program folder ("Обновить/Добавить условия формир.47"): the year of the file's first record is
// replaced (every table and both variants), then every record is added; a record that cannot be
// added is reported and skipped.
#pragma once

#include <QString>

#include <functional>

namespace db {
class Transaction;
}
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace form47 {

class ConditionsLoad
{
public:
    ConditionsLoad(db::Transaction& shared, ui::Prompter& prompter, ui::Progress& progress);

    void setCommitShared(std::function<void()> commit) { m_commitShared = std::move(commit); }

    // Runs the load from the folder In under programDir; true when the conditions were replaced.
    bool run(const QString& programDir);

    // Rules longer than this are refused record by record.
    static constexpr int MaxRuleLength = 255;

private:
    bool loadFile(const QString& path);
    void commitShared();

    db::Transaction& m_shared;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    std::function<void()> m_commitShared;
};

} // namespace form47
