/* A small region with an institution in every state of the reporting campaign of 2024.
   Forms 30 and 12 (tables 3001 and 1201). Districts "Альфа" (consolidation 20) and "Бета" (21).

   key   district     forms    2024 state of form 30                       state of form 12
   1001  Альфа        30, 12   no figures                                  no figures
   1002  Альфа        30       figures 01.03 10:00, never checked          (not filled)
   1003  Альфа        30, 12   figures 01.03, control 02.03: 2 failures    no figures
   1004  Бета         30       figures 01.03, control 02.03: 0 failures;   (not filled)
                               table open by "Иванова И.И."
   1005  Бета         30       approved (figures too)                      (not filled)
   1006  Бета         30       control 01.03 (3 failures), figures changed (not filled)
                               on 05.03 after it: the control is out of date
   1007  Бета         30       closed since 2010: not listed               -
   1008  (none)       12       -                                           figures of two saves without a
                                                                           server stamp, the later written
                                                                           "05.03.2024 09:00:00"
   Figures of 2023 (1001, form 30) and of another table key never count for 2024. */

insert into raion (raion, cod, id_swod, nomer) values ('Бета', 2100, 21, 2);
insert into raion (raion, cod, id_swod, nomer) values ('Альфа', 2000, 20, 1);

insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (300, 2020, 30, 0, 'Форма 30', 'ф.30');
insert into tables (id_tabl, yeary, forma, tabl, name) values (3001, 2020, 30, 1000, 'Таблица 1000');
insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (120, 2020, 12, 0, 'Форма 12', 'ф.12');
insert into tables (id_tabl, yeary, forma, tabl, name) values (1201, 2020, 12, 1000, 'Таблица 1000');

insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1001, 'Альфа: нет данных', ':20:', ':30:12:', '');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1002, 'Альфа: данные', ':20:', ':30:', '');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1003, 'Альфа: ошибки', ':5:20:', ':30:12:', '2000:2030;');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1004, 'Бета: пройден', ':21:', ':30:', '');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1005, 'Бета: утверждена', ':21:', ':30:', '');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1006, 'Бета: устарел', ':21:', ':30:', '');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1007, 'Бета: закрыта', ':21:', ':30:', '2000:2010;');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (1008, 'Без района', ':99:', ':12:', '');
insert into lpu (id_lpu, name_lpu, swod, form, open_close) values (21, 'Свод Бета', '', '', '');

insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2023, 1001, 3001, 1, 5, '01.03.2023', '2023-03-01 10:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1002, 3001, 1, 5, '01.03.2024 10:00:00', '2024-03-01 10:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1002, 3001, 2, 5, '28.02.2024 08:00:00', '2024-02-28 08:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1003, 3001, 1, 5, '01.03.2024 10:00:00', '2024-03-01 10:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1004, 3001, 1, 5, '01.03.2024 10:00:00', '2024-03-01 10:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1005, 3001, 1, 5, '01.03.2024 10:00:00', '2024-03-01 10:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1006, 3001, 1, 5, '05.03.2024 12:00:00', '2024-03-05 12:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1007, 3001, 1, 5, '01.03.2024 10:00:00', '2024-03-01 10:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time) values (2024, 1008, 1201, 1, 5, '05.03.2024 09:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time) values (2024, 1008, 1201, 2, 5, '28.02.2024 08:00:00');
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, update_time, update_stamp) values (2024, 1001, 999999, 1, 5, '01.03.2024', '2024-03-01 10:00:00');

insert into control_outcome (kind, yeary, kvartal, id_lpu, forma, failures, checked_at) values (0, 2024, 0, 1003, 30, 2, '2024-03-02 09:00:00');
insert into control_outcome (kind, yeary, kvartal, id_lpu, forma, failures, checked_at) values (0, 2024, 0, 1004, 30, 0, '2024-03-02 09:00:00');
insert into control_outcome (kind, yeary, kvartal, id_lpu, forma, failures, checked_at) values (0, 2024, 0, 1006, 30, 3, '2024-03-01 11:00:00');
insert into control_outcome (kind, yeary, kvartal, id_lpu, forma, failures, checked_at) values (1, 2024, 1, 1002, 30, 4, '2024-03-02 09:00:00');

insert into utver_form (yeary, id_lpu, forma, name_form, utver) values (2024, 1005, 30, 'ф.30', 1);
insert into utver_form (yeary, id_lpu, forma, name_form, utver) values (2024, 1002, 30, 'ф.30', 0);
insert into registr (name, yeary, id_lpu, id_tabl, date_open, type_block) values ('Иванова И.И.', 2024, 1004, 3001, '2024-03-06 10:00:00', 0);
