// A report database holding a region with an institution in every state of the 2024 campaign
// (tests/data/campaign/every_state.sql says which).
#pragma once

#include "database/ReportDatabaseFixture.h"
#include "db/ScriptRunner.h"

#include <QFile>

namespace campaigntest {

inline constexpr int kYear = 2024;

inline void loadEveryState(db::Database& database)
{
    QFile file(QStringLiteral(GRANEL_SOURCE_DIR "/tests/data/campaign/every_state.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("every_state.sql not readable");
    db::ScriptRunner(database).run(QString::fromUtf8(file.readAll()));
}

} // namespace campaigntest
