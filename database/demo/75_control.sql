/* Demo region: control rules and figures so that every kind of control run has something to show.

   - Two in-form rules read a row range with a single column, which reads the first column of
     every row in tables whose columns are numbered from 1; they are rewritten on single rows so
     that they check what their texts say.
   - The institutions' form lists take the form the presence check reads ("+30,12,62;"); the
     Каменская ЦРБ (240100) leaves ф.62 out of its list and the Озерная ВА (230200) excludes table
     3100 of ф.30, so the presence check finds both.
   - In the last reporting year the Каменская ЦРБ reports 100000 deaths in hospital (ф.30 т.3100
     гр.13, rows 1 and 2; its consolidations 24, 5 and 9 carry the same amount), which breaks an
     inter-form and an inter-year rule; its in-form and staff rules fail on its doctors' posts.
   - Every other institution passes every rule of the last reporting year. */

update uslov set leftusl = '12,1000,1,4', rightusl = '12,1000,1,3',
  text = 'т.1000 стр.1: впервые выявленных (гр.4) <> всего зарегистрированных (гр.3)'
  where kod = 1012012002;

update uslov set rightusl = '30,3100,2,6+30,3100,3,6+30,3100,4,6'
  where kod = 1030030003;

update lpu set form = '+30,12,62;' where id_lpu > 1000 and form = ':30:12:62:';
update lpu set form = '+30,12,62,121;' where id_lpu > 1000 and form = ':30:12:62:121:';
update lpu set form = '+30,12;' where id_lpu = 240100;
update lpu set form = '+30(-3100),12,62;' where id_lpu = 230200;
update lpu_kvartal k set form = (select l.form from lpu l where l.id_lpu = k.id_lpu) where k.id_lpu > 1000;

update data_obl set data_11 = data_11 + 100000
  where yeary = extract(year from current_date) - 1
    and id_lpu in (240100, 24, 5, 9)
    and nstr in (1, 2)
    and id_tabl = (select max(t.id_tabl) from tables t
                   where t.forma = 30 and t.tabl = 3100 and t.yeary <= extract(year from current_date) - 1);

/* Inter-year: deaths in hospital at most a hundred times those of the year before. */
insert into uslov (yeary, kod, leftusl, usl, rightusl, text)
  select extract(year from current_date) - 1, 403003002, '30,3100,1,13', '<=', '30,3100,1,13*"100"',
         'Умерло в стационаре (ф.30 т.3100 стр.1 гр.13) <> стократного числа прошлого года'
  from rdb$database;

/* Staff rules of ф.30, in both catalogue years of the form. */
insert into uslov (yeary, kod, leftusl, usl, rightusl, text)
  select distinct t.yeary, 203003001, '30,1000,1,3', '>=', '30,1000,2,3+30,1000,3,3',
         'Штаты: врачей всего (т.1000 стр.1, гр.3) <> терапевтов и хирургов (стр.2+3)'
  from tables t where t.forma = 30 and t.tabl = 0;
