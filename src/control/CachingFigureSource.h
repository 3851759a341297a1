// A FigureSource that remembers every answer of the source behind it, so that a control run reads
// each stored row and expands each row expression once. The answers are exactly those of the source
// (failures are not remembered and are asked again); keep one cache for one run over figures that do
// not change meanwhile, and clear it (or make a new one) when they may have changed.
#pragma once

#include "control/FigureSource.h"

#include <map>
#include <tuple>

namespace control {

class CachingFigureSource : public FigureSource
{
public:
    explicit CachingFigureSource(FigureSource& source) : m_source(source) {}

    FigureRow readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr) override;
    QString zamenaPoslNew(int yeary, int kvartal, int forma, int tabl, const QString& strStart) override;

    void clear();

private:
    FigureSource& m_source;
    std::map<std::tuple<int, int, int, int, int, int>, FigureRow> m_rows;
    std::map<std::tuple<int, int, int, int, QString>, QString> m_expansions;
};

} // namespace control
