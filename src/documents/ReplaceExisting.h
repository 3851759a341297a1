// Whether a document file that already exists may be replaced. Documents of one day share a name,
// so a second build would silently replace the first; the person is asked instead. A single
// document asks about its own file; a batch run asks once, at the first file that exists, and the
// answer holds for the rest of the run.
#pragma once

#include <QString>

#include <optional>

namespace ui {
class Prompter;
}

namespace documents {

class ReplaceExisting
{
public:
    enum class Scope { EachFile, WholeRun };

    explicit ReplaceExisting(ui::Prompter& prompter, Scope scope = Scope::EachFile)
        : m_prompter(prompter), m_scope(scope)
    {
    }

    // True when file does not exist or the person agrees to replace it.
    bool mayWrite(const QString& file);

private:
    ui::Prompter& m_prompter;
    Scope m_scope;
    std::optional<bool> m_runAnswer;
};

} // namespace documents
