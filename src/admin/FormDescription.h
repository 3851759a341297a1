// The description document of a form for a year ("Загрузка форм"): a file stored whole in
// s_form_description, later opened by the annual tab's "Сведения о форме".
#pragma once

#include <QString>

namespace db {
class Database;
}

namespace admin {

// Reads the file and stores it in its own write transaction. Throws db::Error on a database
// failure; returns false (nothing stored) when the file cannot be read.
bool storeFormDescription(db::Database& database, int form, int year, const QString& path);

} // namespace admin
