/*
 * Answers readDataKvartal and zamenaPoslNew from two maps keyed by every argument of the call,
 * asking the wrapped source only on a miss and storing what it returned. An exception from the
 * source passes through before anything is stored, so the same call goes to the source again next
 * time. clear() empties both maps at once.
 */
#include "control/CachingFigureSource.h"

namespace control {

FigureRow CachingFigureSource::readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl,
                                               int nstr)
{
    const auto key = std::make_tuple(yeary, kvartal, idLpu, forma, tabl, nstr);
    const auto found = m_rows.find(key);
    if (found != m_rows.end())
        return found->second;
    FigureRow row = m_source.readDataKvartal(yeary, kvartal, idLpu, forma, tabl, nstr);
    m_rows.emplace(key, row);
    return row;
}

QString CachingFigureSource::zamenaPoslNew(int yeary, int kvartal, int forma, int tabl,
                                           const QString& strStart)
{
    const auto key = std::make_tuple(yeary, kvartal, forma, tabl, strStart);
    const auto found = m_expansions.find(key);
    if (found != m_expansions.end())
        return found->second;
    QString expanded = m_source.zamenaPoslNew(yeary, kvartal, forma, tabl, strStart);
    m_expansions.emplace(key, expanded);
    return expanded;
}

void CachingFigureSource::clear()
{
    m_rows.clear();
    m_expansions.clear();
}

} // namespace control
