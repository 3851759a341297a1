/* Demo region: the indicator catalogues of the query tab.

   pokazat (annual): section headings have n_pokaz 0. Formulas are cell references of the control
   rule language with population phrases ("Численность населения ...") that the query sheet
   replaces by the area's figures; "x" stands for the profile code ticked in the profile list
   (indicators whose text holds " профил").
   pokazat_kvartal: the quarterly catalogue of the first quarterly catalogue year (current - 3); the
   query tab steps back to it from later years. "period" is the day count of the period. */

insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (1, 0, 'Кадры', null);
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (1, 1,
  'Обеспеченность врачами на 10 000 населения', '30,1000,1,5*"10000"/Численность населения');
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (1, 2,
  'Укомплектованность врачебных должностей, %', '30,1000,1,4/30,1000,1,3*"100"');
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (2, 0, 'Коечный фонд', null);
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (2, 1,
  'Обеспеченность койками на 10 000 населения', '30,3100,1,4*"10000"/Численность населения');
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (2, 2,
  'Средняя занятость койки в году по профилю', '30,3100,x,14/30,3100,x,4');
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (2, 3,
  'Больничная летальность, %', '30,3100,1,13/(30,3100,1,11+30,3100,1,13)*"100"');
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (3, 0, 'Заболеваемость', null);
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (3, 1,
  'Заболеваемость взрослых на 1000 взрослого населения', '12,2000,1,3*"1000"/Численность населения взрослые');
insert into pokazat (n_razd, n_pokaz, pokazat, formula) values (3, 2,
  'Первичная заболеваемость детей на 1000 детей', '12,1000,1,4*"1000"/Численность населения дети');

insert into pokazat_kvartal (yeary, n_razd, n_pokaz, pokazat, formula)
  select extract(year from current_date) - 3, 1, 0, 'Работа врачей', null from rdb$database;
insert into pokazat_kvartal (yeary, n_razd, n_pokaz, pokazat, formula)
  select extract(year from current_date) - 3, 1, 1, 'Посещения на 1000 населения',
    '7,1000,1,3*"1000"/Численность населения' from rdb$database;
insert into pokazat_kvartal (yeary, n_razd, n_pokaz, pokazat, formula)
  select extract(year from current_date) - 3, 1, 2, 'Доля посещений на дому, %',
    '7,1000,1,4/7,1000,1,3*"100"' from rdb$database;
insert into pokazat_kvartal (yeary, n_razd, n_pokaz, pokazat, formula)
  select extract(year from current_date) - 3, 1, 3, 'Посещений в среднем за день', '7,1000,1,3/period'
  from rdb$database;
