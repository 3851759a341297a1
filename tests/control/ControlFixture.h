// A small set of figures for the rule language tests, institution 1001, year 2023.
//
// Form 30, table 1000: columns 3, 4, 5 (first column 3, so data_1 is column 3); rows in display
// order 1, 2, 4, 3, 5 (display order differs from row numbers).
//         col 3   col 4   col 5
//   row 1   10     100       0
//   row 2    2      20       0
//   row 3    3      30      -1
//   row 4    4      40       0
//   row 5    5     0,5       0
// Year 2022: row 1 col 3 = 7. Quarterly period 5 of 2023: row 1 col 3 = 99.
// Form 30, table 2000, first column 1, rows 1, 2, 3: columns 1 and 2 hold n and 11n.
// Forms 62 and 621, table 4101 and form 62 table 4112, first column 1, rows 1, 2: n and 11n.
#pragma once

#include "control/MemoryFigureSource.h"

namespace testfixture {

inline constexpr int Lpu = 1001;
inline constexpr int Year = 2023;

inline void fillControlFigures(control::MemoryFigureSource& s)
{
    s.addTable(30, 1000, {1, 2, 4, 3, 5}, 3);
    s.setRow(Year, 0, Lpu, 30, 1000, 1, {10, 100, 0});
    s.setRow(Year, 0, Lpu, 30, 1000, 2, {2, 20, 0});
    s.setRow(Year, 0, Lpu, 30, 1000, 3, {3, 30, -1});
    s.setRow(Year, 0, Lpu, 30, 1000, 4, {4, 40, 0});
    s.setRow(Year, 0, Lpu, 30, 1000, 5, {5, 0.5, 0});
    s.setRow(Year - 1, 0, Lpu, 30, 1000, 1, {7, 0, 0});
    s.setRow(Year, 5, Lpu, 30, 1000, 1, {99, 0, 0});

    const auto nAndElevenN = [&s](int forma, int tabl, int rows) {
        s.addTable(
            forma, tabl,
            [rows] {
                QList<int> r;
                for (int i = 1; i <= rows; ++i)
                    r.append(i);
                return r;
            }(),
            1);
        for (int n = 1; n <= rows; ++n)
            s.setRow(Year, 0, Lpu, forma, tabl, n, {double(n), 11.0 * n});
    };
    nAndElevenN(30, 2000, 3);
    nAndElevenN(62, 4101, 2);
    nAndElevenN(621, 4101, 2);
    nAndElevenN(62, 4112, 2);
}

} // namespace testfixture
