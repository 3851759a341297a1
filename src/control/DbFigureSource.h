// The rule evaluator's figures read from a report database through the server procedures
// read_data_kvartal and zamena_posl_new, one call per row and per row expression, in the caller's
// transaction. Any database error becomes a FigureSourceError.
#pragma once

#include "control/FigureSource.h"

#include <memory>

namespace db {
class Procedure;
class Transaction;
} // namespace db

namespace control {

class DbFigureSource : public FigureSource
{
public:
    explicit DbFigureSource(db::Transaction& transaction);
    ~DbFigureSource() override;

    FigureRow readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr) override;
    QString zamenaPoslNew(int yeary, int kvartal, int forma, int tabl, const QString& strStart) override;

private:
    std::unique_ptr<db::Procedure> m_read;
    std::unique_ptr<db::Procedure> m_expand;
};

} // namespace control
