/* Demo region: the annual sheet's own cases that the generated forms do not show.

   The sheet compares the two years by ratio for the form whose short name is exactly "12" and adds
   the bed and examination indicators to tables 3100 and 2510 of the form whose short name is
   exactly "30"; the generated forms are called "ф.12" and "ф.30". The Березовская ЦРБ (220100)
   therefore also keeps two stationary-care forms under the bare short names:

   - form 112 "12": table 1000 laid out as ф.12's, with the figures of its ф.12 table 1000 in the
     year before last and 5 % more in the last year, except row 3 column 3 (60 % more again) and
     row 5 column 4 (halved): those two are red (1,68 and -1,9...);
   - form 130 "30": table 3100 with the figures of its ф.30 table 3100 in the same way, its columns
     in the order the sheet's indicators read them (4 average beds, 5 admissions, 9 discharges,
     11 deaths, 12 bed-days; the sheet adds "Показатели"), except the paediatric admissions (row 4
     columns 5 and 7), which doubled: that row is red; and table 2510 of preventive examinations
     (its "Процент осмотренных" from columns 3 and 4), where the examined adults (row 3 column 4)
     fell to less than half.

   Both forms are in force from the first catalogue year (current - 3); their figures are summed
   into the consolidations the institution belongs to, as the generated figures are. */

/* Catalogue: the forms' own records, then the tables. */
insert into tables (id_tabl, yeary, forma, tabl, name, name_short)
  select 111200, extract(year from current_date) - 3, 112, 0,
         'Сведения о числе заболеваний, зарегистрированных у пациентов стационара', '12'
  from rdb$database;
insert into tables (id_tabl, yeary, forma, tabl, name, name_short)
  select 111201, extract(year from current_date) - 3, 112, 1000, 'Дети (0-14 лет включительно)', '12'
  from rdb$database;
insert into tables (id_tabl, yeary, forma, tabl, name, name_short)
  select 113000, extract(year from current_date) - 3, 130, 0,
         'Сведения о медицинской организации (стационар и профилактика)', '30'
  from rdb$database;
insert into tables (id_tabl, yeary, forma, tabl, name, name_short)
  select 113001, extract(year from current_date) - 3, 130, 3100, 'Коечный фонд и его использование', '30'
  from rdb$database;
insert into tables (id_tabl, yeary, forma, tabl, name, name_short)
  select 113002, extract(year from current_date) - 3, 130, 2510, 'Профилактические медицинские осмотры', '30'
  from rdb$database;

/* Table 1000 of "12": rows and columns of ф.12 table 1000 in force in the first catalogue year;
   table 3100 of "30": the rows of ф.30 table 3100, its columns below. */
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format)
  select 111201, g.ncol, g.rang, g.grafa, g.format_col, g.format from grafs g
  where g.id_tabl = (select max(t.id_tabl) from tables t where t.forma = 12 and t.tabl = 1000
                     and t.yeary <= extract(year from current_date) - 3);
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format)
  select 111201, s.nstr, s.rang, s.stroka, s.stroka1, s.format from stroki s
  where s.id_tabl = (select max(t.id_tabl) from tables t where t.forma = 12 and t.tabl = 1000
                     and t.yeary <= extract(year from current_date) - 3);
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 0, 0, 'Профиль коек', null, '');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 3, 1, 'Число коек на конец года', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 4, 2, 'Число коек среднегодовых', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 5, 3, 'Поступило больных - всего', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 6, 4, 'из них сельских жителей', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 7, 5, 'детей 0-17 лет', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 8, 6, 'Переведено в другие отделения', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 9, 7, 'Выписано больных', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 10, 8, 'из них детей', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 11, 9, 'Умерло', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 12, 10, 'Проведено больными койко-дней', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 13, 11, 'Число коек на начало года', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113001, 14, 12, 'в т.ч. для детей', null, '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format)
  select 113001, s.nstr, s.rang, s.stroka, s.stroka1, s.format from stroki s
  where s.id_tabl = (select max(t.id_tabl) from tables t where t.forma = 30 and t.tabl = 3100
                     and t.yeary <= extract(year from current_date) - 3);

/* Table 2510: one title row; the percentage of examined people reads columns 3 and 4. */
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (113002, 0, 0, 'Контингенты', null, '');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format)
  values (113002, 3, 1, 'Подлежало осмотрам', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format)
  values (113002, 4, 2, 'Осмотрено', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format)
  values (113002, 5, 3, 'Численность прикрепленного населения', null, '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format)
  values (113002, 6, 4, 'из них сельских жителей', null, '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (113002, 1, 1, 'Всего', null, '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format)
  values (113002, 2, 2, 'дети 0-17 лет', null, '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format)
  values (113002, 3, 3, 'взрослые 18 лет и старше', null, '0');

/* The institution fills both forms. */
update lpu set form = '+30,12,62,121,112,130;' where id_lpu = 220100;

/* Figures: the year before last as in the generated tables in force that year; the last year
   5 % above them, so that only the cells changed below stand out. */
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6,
                      data_7, data_8, data_9, data_10, data_11, data_12, update_time)
  select d.yeary, d.id_lpu, 111201, d.nstr, d.data_1, d.data_2, d.data_3,
         d.data_4, d.data_5, d.data_6, d.data_7, d.data_8, d.data_9, d.data_10, d.data_11, d.data_12,
         d.update_time
  from data_obl d join tables t on t.id_tabl = d.id_tabl
  where d.id_lpu = 220100 and d.yeary = extract(year from current_date) - 2
    and t.forma = 12 and t.tabl = 1000
    and t.id_tabl = (select max(v.id_tabl) from tables v where v.forma = t.forma and v.tabl = t.tabl
                     and v.yeary <= d.yeary);
/* Table 3100 of "30" takes ф.30's columns in its own order (see its columns above). */
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6,
                      data_7, data_8, data_9, data_10, data_11, data_12, update_time)
  select d.yeary, d.id_lpu, 113001, d.nstr, d.data_4, d.data_2, d.data_5,
         d.data_6, d.data_7, d.data_8, d.data_9, d.data_10, d.data_11, d.data_12, d.data_1, d.data_3,
         d.update_time
  from data_obl d join tables t on t.id_tabl = d.id_tabl
  where d.id_lpu = 220100 and d.yeary = extract(year from current_date) - 2
    and t.forma = 30 and t.tabl = 3100
    and t.id_tabl = (select max(v.id_tabl) from tables v where v.forma = t.forma and v.tabl = t.tabl
                     and v.yeary <= d.yeary);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6,
                      data_7, data_8, data_9, data_10, data_11, data_12, update_time)
  select d.yeary + 1, d.id_lpu, d.id_tabl, d.nstr, round(d.data_1 * 1.05), round(d.data_2 * 1.05),
         round(d.data_3 * 1.05), round(d.data_4 * 1.05), round(d.data_5 * 1.05), round(d.data_6 * 1.05),
         round(d.data_7 * 1.05), round(d.data_8 * 1.05), round(d.data_9 * 1.05), round(d.data_10 * 1.05),
         round(d.data_11 * 1.05), round(d.data_12 * 1.05), d.update_time
  from data_obl d
  where d.id_lpu = 220100 and d.id_tabl in (111201, 113001) and d.yeary = extract(year from current_date) - 2;

/* Table 1000 of "12", last year: new growths up by 60 %, first diagnoses of injuries halved; the
   totals of row 1 follow. */
update data_obl d set d.data_1 = d.data_1 + (select round(r.data_1 * 0.6) from data_obl r
                                             where r.id_lpu = d.id_lpu and r.id_tabl = d.id_tabl
                                               and r.yeary = d.yeary and r.nstr = 3),
                      d.data_2 = d.data_2 - (select r.data_2 - round(r.data_2 / 2) from data_obl r
                                             where r.id_lpu = d.id_lpu and r.id_tabl = d.id_tabl
                                               and r.yeary = d.yeary and r.nstr = 5)
  where d.id_lpu = 220100 and d.id_tabl = 111201 and d.nstr = 1 and d.yeary = extract(year from current_date) - 1;
update data_obl set data_1 = data_1 + round(data_1 * 0.6)
  where id_lpu = 220100 and id_tabl = 111201 and nstr = 3 and yeary = extract(year from current_date) - 1;
update data_obl set data_2 = round(data_2 / 2)
  where id_lpu = 220100 and id_tabl = 111201 and nstr = 5 and yeary = extract(year from current_date) - 1;

/* Table 3100 of "30", last year: paediatric admissions doubled (and the children among them); the
   totals of row 1 follow. */
update data_obl d set d.data_3 = d.data_3 + (select r.data_3 from data_obl r where r.id_lpu = d.id_lpu
                                             and r.id_tabl = d.id_tabl and r.yeary = d.yeary and r.nstr = 4),
                      d.data_5 = d.data_5 + (select r.data_5 from data_obl r where r.id_lpu = d.id_lpu
                                             and r.id_tabl = d.id_tabl and r.yeary = d.yeary and r.nstr = 4)
  where d.id_lpu = 220100 and d.id_tabl = 113001 and d.nstr = 1 and d.yeary = extract(year from current_date) - 1;
update data_obl set data_3 = data_3 * 2, data_5 = data_5 * 2
  where id_lpu = 220100 and id_tabl = 113001 and nstr = 4 and yeary = extract(year from current_date) - 1;

/* Table 2510 of "30": population, examinations due and done. */
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
  select extract(year from current_date) - 2, 220100, 113002, 1, 17900, 15320, 24150, 24150, null
  from rdb$database;
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
  select extract(year from current_date) - 2, 220100, 113002, 2, 4830, 4610, 4830, 4830, null
  from rdb$database;
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
  select extract(year from current_date) - 2, 220100, 113002, 3, 13070, 10710, 19320, 19320, null
  from rdb$database;
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
  select extract(year from current_date) - 1, 220100, 113002, 1, 18240, 9480, 23980, 23980, null
  from rdb$database;
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
  select extract(year from current_date) - 1, 220100, 113002, 2, 4790, 4650, 4790, 4790, null
  from rdb$database;
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
  select extract(year from current_date) - 1, 220100, 113002, 3, 13450, 4830, 19190, 19190, null
  from rdb$database;

/* The consolidations of the institution hold the same figures: it is the only one filling the
   two forms. */
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6,
                      data_7, data_8, data_9, data_10, data_11, data_12, update_time)
  select d.yeary, c.id_lpu, d.id_tabl, d.nstr, d.data_1, d.data_2, d.data_3, d.data_4, d.data_5, d.data_6,
         d.data_7, d.data_8, d.data_9, d.data_10, d.data_11, d.data_12, d.update_time
  from data_obl d
    join lpu m on m.id_lpu = d.id_lpu
    join lpu c on c.id_lpu <= 1000 and m.swod containing (':' || c.id_lpu || ':')
  where d.id_lpu = 220100 and d.id_tabl in (111201, 113001, 113002);
