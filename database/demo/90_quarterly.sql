/* Demo region: the quarterly report.

   Form 7 "Квартальные сведения" has four tables, in force from the first catalogue year (current - 3):
   Columns are numbered from 3 as on the real forms, except т.2000, the one-row table that the
   report document prints as a sentence, numbered from 1.
   - т.1000 "Работа врачей": four columns, the fourth (6) of format "-0.00" (hidden for consolidations
     and the cumulative periods); a coloured row and a row whose long name makes it taller;
   - т.2000 "Число коек": one row (the grid adds its thin dummy row);
   - т.507 "Движение больных": six rows, the sixth the total of the first five (the sum button);
   - т.508 "Заболеваемость": 100 rows, row 99 the total of the rows the sum button adds up, rows 91
     to 95 flagged "F" (hidden for institutions).

   Figures: the Березовская ЦРБ (220100) and the Березовская УБ (220200) in every quarter of the
   three years current - 3 to current - 1, the cumulative periods 5 to 7 (sums of the quarters) and
   the consolidations they belong to (22, 5 and 9) as the sums of the two. Quarterly control rules
   of т.1000: two hold; "стр.4 гр.4 <= стр.4 гр.3" fails for the ЦРБ, whose home visits of row 4
   exceed its visits. */

insert into tables_kvartal (id_tabl, yeary, forma, tabl, name, kvartal)
  select 970101, extract(year from current_date) - 3, 7, 1000, 'т.1000 Работа врачей', null from rdb$database;
insert into tables_kvartal (id_tabl, yeary, forma, tabl, name, kvartal)
  select 970102, extract(year from current_date) - 3, 7, 2000, 'т.2000 Число коек', null from rdb$database;
insert into tables_kvartal (id_tabl, yeary, forma, tabl, name, kvartal)
  select 970103, extract(year from current_date) - 3, 7, 507, 'т.507 Движение больных', null from rdb$database;
insert into tables_kvartal (id_tabl, yeary, forma, tabl, name, kvartal)
  select 970104, extract(year from current_date) - 3, 7, 508, 'т.508 Заболеваемость', null from rdb$database;

insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970101, 0, 0, 'Наименование показателя', '');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970101, 3, 1, 'Число посещений', '0');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970101, 4, 2, 'из них на дому', '0');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970101, 5, 3, 'Посещений на одного врача в смену', '0.00');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970101, 6, 4, 'Расчетный показатель', '-0.00');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka, str_color) values (970101, 1, 1, 'Посещения - всего', '13434828');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970101, 2, 2, 'в том числе: взрослыми');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970101, 3, 3, 'детьми (0-17 лет включительно)');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970101, 4, 4,
  'из них посещения с профилактической целью, включая диспансеризацию определенных групп взрослого населения и профилактические медицинские осмотры');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970101, 5, 5, 'Вызовы врача на дом');

insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970102, 0, 0, 'Показатель', '');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970102, 1, 1, 'Всего коек', '0');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970102, 1, 1, 'Число коек на конец периода');

insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970103, 0, 0, 'Отделения', '');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970103, 3, 1, 'Поступило больных', '0');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970103, 4, 2, 'Выписано больных', '0');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970103, 1, 1, 'Терапевтическое');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970103, 2, 2, 'Хирургическое');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970103, 3, 3, 'Педиатрическое');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970103, 4, 4, 'Гинекологическое');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (970103, 5, 5, 'Инфекционное');
insert into stroki_kvartal (id_tabl, nstr, rang, stroka, str_color) values (970103, 6, 6, 'Всего (стр.1-5)', '13434828');

insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970104, 0, 0, 'Наименование заболевания', '');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970104, 3, 1, 'Зарегистрировано всего', '0');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970104, 4, 2, 'в т.ч. впервые', '0');
insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) values (970104, 5, 3, 'Снято с учета', '0');

set term ^ ;
execute block as
declare n integer;
begin
  n = 1;
  while (n <= 100) do
  begin
    insert into stroki_kvartal (id_tabl, nstr, rang, stroka, height, str_color)
      values (970104, :n, :n,
              iif(:n = 99, 'Всего по выбранным классам', 'Класс болезней ' || :n),
              iif(:n between 91 and 95, 'F', null), iif(:n = 99, '13434828', null));
    n = n + 1;
  end
end^

/* Quarters 1 to 4 of three years for the two institutions. */
execute block as
declare y integer;
declare q integer;
declare n integer;
declare l integer;
declare s integer;
declare v integer;
begin
  y = extract(year from current_date) - 3;
  while (y <= extract(year from current_date) - 1) do
  begin
    q = 1;
    while (q <= 4) do
    begin
      for select id, sz from (select 220100 as id, 5 as sz from rdb$database
                              union all select 220200, 1 from rdb$database) into :l, :s do
      begin
        v = s * 1000 + q * 100 + (y - extract(year from current_date) + 3) * 50;
        insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
          values (:y, :q, :l, 970101, 1, :v, :v / 10, 12.5 + :q, 0, '14.02.2026 10:30:00');
        insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
          values (:y, :q, :l, 970101, 2, :v * 6 / 10, :v / 20, 11.75, 0, '14.02.2026 10:30:00');
        insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
          values (:y, :q, :l, 970101, 3, :v - :v * 6 / 10, :v / 10 - :v / 20, 14.2, 0, '14.02.2026 10:30:00');
        insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
          values (:y, :q, :l, 970101, 4, :v / 5, iif(:l = 220100, :v / 5 + 15, :v / 50), 0, 0, '14.02.2026 10:30:00');
        insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
          values (:y, :q, :l, 970101, 5, :s * 10 + :q, 0, 0, 0, '14.02.2026 10:30:00');
        insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, update_time)
          values (:y, :q, :l, 970102, 1, :s * 25, '14.02.2026 10:30:00');
        n = 1;
        while (n <= 5) do
        begin
          insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, update_time)
            values (:y, :q, :l, 970103, :n, :s * (20 + :n * 3) + :q, :s * (19 + :n * 3) + :q, '14.02.2026 10:30:00');
          n = n + 1;
        end
        insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, update_time)
          values (:y, :q, :l, 970103, 6, 0, 0, '14.02.2026 10:30:00');
        n = 1;
        while (n <= 100) do
        begin
          insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, update_time)
            values (:y, :q, :l, 970104, :n, iif(:n = 99, 0, :s * mod(:n * 7 + :q, 13)),
                    iif(:n = 99, 0, :s * mod(:n * 3 + :q, 5)), iif(:n = 99, 0, mod(:n + :q, 3)), '14.02.2026 10:30:00');
          n = n + 1;
        end
      end
      q = q + 1;
    end
    y = y + 1;
  end
end^

/* The cumulative periods: I полугодие, 9 месяцев, 12 месяцев. */
execute block as
declare p integer;
begin
  p = 5;
  while (p <= 7) do
  begin
    insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
      select yeary, :p, id_lpu, id_tabl, nstr, sum(data_1), sum(data_2), max(data_3), 0, '14.02.2026 10:30:00'
      from data_kvartal where kvartal between 1 and :p - 3 and id_lpu in (220100, 220200)
      group by yeary, id_lpu, id_tabl, nstr;
    p = p + 1;
  end
end^

/* The consolidations of the two institutions: the sums of their figures. */
execute block as
declare c integer;
begin
  for select id_lpu from lpu_kvartal where id_lpu in (5, 9, 22) into :c do
    insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time)
      select yeary, kvartal, :c, id_tabl, nstr, sum(data_1), sum(data_2), sum(data_3), 0, '14.02.2026 10:30:00'
      from data_kvartal where id_lpu in (220100, 220200)
      group by yeary, kvartal, id_tabl, nstr;
end^
set term ; ^

/* Quarterly control rules of т.1000. */
insert into kontrol_kvartal (yeary, kod, id_tabl, kvartal, leftusl, znak, rightusl, text, tip)
  select extract(year from current_date) - 3, 1007001, 970101, null, '7,1000,1,3', '>=', '7,1000,2,3+7,1000,3,3',
         'Посещения всего (стр.1 гр.3) <> взрослыми и детьми (стр.2+3)', 0 from rdb$database;
insert into kontrol_kvartal (yeary, kod, id_tabl, kvartal, leftusl, znak, rightusl, text, tip)
  select extract(year from current_date) - 3, 1007002, 970101, null, '7,1000,1,4', '<=', '7,1000,1,3',
         'На дому (стр.1 гр.4) <> посещений всего (гр.3)', 0 from rdb$database;
insert into kontrol_kvartal (yeary, kod, id_tabl, kvartal, leftusl, znak, rightusl, text, tip)
  select extract(year from current_date) - 3, 1007003, 970101, null, '7,1000,4,4', '<=', '7,1000,4,3',
         'Профилактические на дому (стр.4 гр.4) <> профилактических всего (стр.4 гр.3)', 0 from rdb$database;
