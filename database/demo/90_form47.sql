/* Demo region: formation conditions of form 47 ("ф.47", tables 1 and 2) for the two reporting
   years before the current one and both variants (47 and 48).

   Table 1 "Сеть медицинских организаций": column 3 counts the listed institutions ("кол-во"),
   column 4 adds up their beds at the end of the year (ф.30, table 3100, row 1, column 6).
   Variant 48 takes the beds of row 1 from the region consolidation 9 through a block formula.
   Table 2 "Деятельность медицинских организаций": visits (ф.62, table 1000, row 2, column 3),
   admissions (ф.30, table 3100, row 1, column 7) and ambulance calls (ф.62, table 1000, row 1,
   column 3) of the region (consolidation 9) and of the rural institutions; variant 48 adds a
   constant of 120 calls to the region's row. */

insert into uslov_formir47 (kod, upyear, upform, uptabl, upstr, upswod, uplpu, usl1, usl2, usl3)
  select k, y, 47, t, s, v, l, u1, u2, u3
  from (select $CURRENT_YEAR - 1 as y from rdb$database
        union all select $CURRENT_YEAR - 2 from rdb$database) years
  cross join (
    select 1 as k, 1 as t, 1 as s, 47 as v,
           cast('150100+150200+210100+220100+230100+240100' as varchar(300)) as l,
           cast('кол-во' as varchar(100)) as u1, cast('30,3100,1,6' as varchar(100)) as u2,
           cast(null as varchar(100)) as u3
      from rdb$database
    union all select 2, 1, 2, 47, '220100+230100+240100', 'кол-во', '30,3100,1,6', null from rdb$database
    union all select 3, 1, 3, 47, '150300', 'кол-во', '30,3100,1,6', null from rdb$database
    union all select 4, 1, 4, 47, '%(3-3)210200+230200%(4-4)210200%', 'кол-во', '30,3100,1,6', null
      from rdb$database
    union all select 5, 2, 1, 47, '9', '62,1000,2,3', '30,3100,1,7', '62,1000,1,3' from rdb$database
    union all select 6, 2, 2, 47, '220100+220200+230100+230200+240100', '62,1000,2,3', '30,3100,1,7',
                     '62,1000,1,3' from rdb$database
    union all select 1, 1, 1, 48, '%(3-3)150100+150200+150300+210100+220100+230100+240100%(4-4)9%', 'кол-во',
                     '30,3100,1,6', null from rdb$database
    union all select 2, 1, 2, 48, '220100+230100+240100', 'кол-во', '30,3100,1,6', null from rdb$database
    union all select 3, 1, 3, 48, '150300', 'кол-во', '30,3100,1,6', null from rdb$database
    union all select 4, 1, 4, 48, '210200+230200', 'кол-во', null, null from rdb$database
    union all select 5, 2, 1, 48, '9', '62,1000,2,3', '30,3100,1,7', '62,1000,1,3+"120"' from rdb$database
    union all select 6, 2, 2, 48, '220100+220200+230100+230200+240100', '62,1000,2,3', '30,3100,1,7',
                     '62,1000,1,3' from rdb$database
  ) c;
