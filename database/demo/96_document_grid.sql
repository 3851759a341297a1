/* Demo region: two tables laid out the way real forms number their columns (1 the row name, 2 the
   row number, the figures from column 3), so that the report documents show them as grids:

   - form 30, table 2100 "Работа врачей поликлиники": ten figure columns under a three-level
     heading; the column 8 heading ends in "->", so the document prints columns 3-8 and, below
     them, columns 9-12 (visits at home) as a second block;
   - form 12, table 3000 (adults above working age): five figure columns under a two-level heading.

   Both are in both catalogue years, with figures of both reporting years for every institution
   that reports the forms (the children's hospital and the maternity home have no patients above
   working age) and the consolidations' sums of them, as the other figures of the demo. No control
   rule looks at these tables. */

/* Catalogue. */
insert into tables (id_tabl, yeary, forma, tabl, name, name_short, max_yeary) values (103003, $CURRENT_YEAR - 3, 30, 2100, 'Работа врачей поликлиники (амбулатории), диспансера, консультации', 'ф.30', null);
insert into tables (id_tabl, yeary, forma, tabl, name, name_short, max_yeary) values (101203, $CURRENT_YEAR - 3, 12, 3000, 'Взрослые старше трудоспособного возраста (с 55 лет у женщин и с 60 лет у мужчин)', 'ф.12', null);
insert into tables (id_tabl, yeary, forma, tabl, name, name_short, max_yeary) values (203003, $CURRENT_YEAR - 1, 30, 2100, 'Работа врачей поликлиники (амбулатории), диспансера, консультации', 'ф.30', null);
insert into tables (id_tabl, yeary, forma, tabl, name, name_short, max_yeary) values (201203, $CURRENT_YEAR - 1, 12, 3000, 'Взрослые старше трудоспособного возраста (с 55 лет у женщин и с 60 лет у мужчин)', 'ф.12', null);
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 0, 0, 'Наименование должностей', null, '');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 3, 1, 'Число посещений врачей, включая профилактические//всего', '(3,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 4, 2, 'Число посещений врачей, включая профилактические//из них//сельскими жителями', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 5, 3, 'Число посещений врачей, включая профилактические//из них//детьми 0-17 лет', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 6, 4, 'Из общего числа посещений (гр.3) сделано по поводу заболеваний//всего', '(3,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 7, 5, 'Из общего числа посещений (гр.3) сделано по поводу заболеваний//из них//взрослыми', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 8, 6, 'Из общего числа посещений (гр.3) сделано по поводу заболеваний//из них//детьми 0-17 лет ->', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 9, 7, 'Число посещений врачами на дому//всего', '(4,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 10, 8, 'Число посещений врачами на дому//из них по поводу заболеваний', '(4,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 11, 9, 'Число посещений врачами на дому//из них детям 0-17 лет//всего', '(4,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (103003, 12, 10, 'Число посещений врачами на дому//из них детям 0-17 лет//по поводу заболеваний', '(4,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (101203, 0, 0, 'Наименование классов и отдельных болезней', null, '');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (101203, 3, 1, 'Зарегистрировано заболеваний//всего', '(3,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (101203, 4, 2, 'Зарегистрировано заболеваний//впервые выявлено', '(3,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (101203, 5, 3, 'Зарегистрировано заболеваний//взято под наблюдение', '(3,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (101203, 6, 4, 'Снято с наблюдения', '(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (101203, 7, 5, 'Состоит под наблюдением на конец года', '(1,2)//', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 1, 1, 'Врачи - всего', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 2, 2, 'в том числе: акушеры-гинекологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 3, 3, 'кардиологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 4, 4, 'неврологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 5, 5, 'офтальмологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 6, 6, 'оториноларингологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 7, 7, 'педиатры - всего', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 8, 8, 'из них педиатры участковые', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 9, 9, 'терапевты - всего', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 10, 10, 'из них терапевты участковые', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 11, 11, 'хирурги', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (103003, 12, 12, 'врачи общей практики (семейные врачи)', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (101203, 1, 1, 'Зарегистрировано заболеваний - всего', 'A00-T98', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (101203, 2, 2, 'некоторые инфекционные и паразитарные болезни', 'A00-B99', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (101203, 3, 3, 'новообразования', 'C00-D48', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (101203, 4, 4, 'болезни эндокринной системы, расстройства питания и нарушения обмена веществ', 'E00-E89', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (101203, 5, 5, 'болезни системы кровообращения', 'I00-I99', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (101203, 6, 6, 'болезни органов дыхания', 'J00-J98', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (101203, 7, 7, 'болезни костно-мышечной системы и соединительной ткани', 'M00-M99', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 0, 0, 'Наименование должностей', null, '');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 3, 1, 'Число посещений врачей, включая профилактические//всего', '(3,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 4, 2, 'Число посещений врачей, включая профилактические//из них//сельскими жителями', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 5, 3, 'Число посещений врачей, включая профилактические//из них//детьми 0-17 лет', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 6, 4, 'Из общего числа посещений (гр.3) сделано по поводу заболеваний//всего', '(3,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 7, 5, 'Из общего числа посещений (гр.3) сделано по поводу заболеваний//из них//взрослыми', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 8, 6, 'Из общего числа посещений (гр.3) сделано по поводу заболеваний//из них//детьми 0-17 лет ->', '(3,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 9, 7, 'Число посещений врачами на дому//всего', '(4,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 10, 8, 'Число посещений врачами на дому//из них по поводу заболеваний', '(4,1)//(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 11, 9, 'Число посещений врачами на дому//из них детям 0-17 лет//всего', '(4,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (203003, 12, 10, 'Число посещений врачами на дому//из них детям 0-17 лет//по поводу заболеваний', '(4,1)//(2,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (201203, 0, 0, 'Наименование классов и отдельных болезней', null, '');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (201203, 3, 1, 'Зарегистрировано заболеваний//всего', '(3,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (201203, 4, 2, 'Зарегистрировано заболеваний//впервые выявлено', '(3,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (201203, 5, 3, 'Зарегистрировано заболеваний//взято под наблюдение', '(3,1)//(1,1)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (201203, 6, 4, 'Снято с наблюдения', '(1,2)//', '0');
insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) values (201203, 7, 5, 'Состоит под наблюдением на конец года', '(1,2)//', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 1, 1, 'Врачи - всего', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 2, 2, 'в том числе: акушеры-гинекологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 3, 3, 'кардиологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 4, 4, 'неврологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 5, 5, 'офтальмологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 6, 6, 'оториноларингологи', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 7, 7, 'педиатры - всего', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 8, 8, 'из них педиатры участковые', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 9, 9, 'терапевты - всего', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 10, 10, 'из них терапевты участковые', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 11, 11, 'хирурги', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (203003, 12, 12, 'врачи общей практики (семейные врачи)', '', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (201203, 1, 1, 'Зарегистрировано заболеваний - всего', 'A00-T98', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (201203, 2, 2, 'некоторые инфекционные и паразитарные болезни', 'A00-B99', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (201203, 3, 3, 'новообразования', 'C00-D48', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (201203, 4, 4, 'болезни эндокринной системы, расстройства питания и нарушения обмена веществ', 'E00-E89', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (201203, 5, 5, 'болезни системы кровообращения', 'I00-I99', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (201203, 6, 6, 'болезни органов дыхания', 'J00-J98', '0');
insert into stroki (id_tabl, nstr, rang, stroka, stroka1, format) values (201203, 7, 7, 'болезни костно-мышечной системы и соединительной ткани', 'M00-M99', '0');

/* Figures of the year before last. */
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 1, 215355, 73222, 25582, 138649, 122080, 16569, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 2, 18106, 6156, 543, 9958, 9659, 299, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 3, 19458, 6616, 778, 13621, 13076, 545, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 4, 24428, 8306, 3664, 16611, 14119, 2492, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 5, 25576, 8696, 6394, 15346, 11510, 3836, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 6, 15711, 5342, 5028, 11312, 7692, 3620, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 9, 42814, 14557, 0, 28257, 28257, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 11, 43140, 14668, 6040, 27610, 23745, 3865, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150100, 103003, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150100, 101203, 1, 30802, 8187, 2327, 1554, 17263);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150100, 101203, 2, 653, 392, 39, 12, 131);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150100, 101203, 3, 2442, 586, 481, 156, 1734);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150100, 101203, 4, 3576, 429, 257, 245, 2718);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150100, 101203, 5, 10925, 1092, 677, 688, 7647);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150100, 101203, 6, 3773, 3245, 162, 51, 566);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150100, 101203, 7, 4087, 1022, 307, 132, 1471);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 1, 122349, 35482, 122349, 77413, 0, 77413, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 3, 2805, 813, 2805, 1963, 0, 1963, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 4, 9702, 2814, 9702, 6597, 0, 6597, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 5, 10392, 3014, 10392, 6235, 0, 6235, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 6, 8288, 2404, 8288, 5967, 0, 5967, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 7, 62462, 18114, 62462, 38726, 0, 38726, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 11, 13952, 4046, 13952, 8929, 0, 8929, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150200, 103003, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 1, 56142, 17404, 4914, 35459, 32356, 3103, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 2, 6247, 1937, 187, 3436, 3333, 103, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 9, 15117, 4686, 0, 9977, 9977, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 11, 27703, 8588, 3878, 17730, 15248, 2482, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 150300, 103003, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150300, 101203, 1, 8560, 2088, 1520, 529, 5873);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150300, 101203, 2, 29, 17, 2, 1, 6);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150300, 101203, 3, 6057, 1454, 1192, 387, 4300);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150300, 101203, 4, 149, 18, 11, 10, 113);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150300, 101203, 5, 493, 49, 30, 31, 345);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150300, 101203, 6, 166, 143, 7, 2, 25);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 150300, 101203, 7, 180, 45, 14, 6, 65);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 1, 258882, 7766, 17629, 166759, 155401, 11358, 12593, 10830, 248, 214);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 2, 21520, 646, 646, 11836, 11481, 355, 86, 74, 3, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 3, 6882, 206, 275, 4817, 4624, 193, 138, 119, 6, 5);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 4, 14513, 435, 2177, 9869, 8389, 1480, 290, 249, 44, 38);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 5, 13047, 391, 3262, 7828, 5871, 1957, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 6, 11011, 330, 3524, 7928, 5391, 2537, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 9, 132690, 3981, 0, 87575, 87575, 0, 10615, 9129, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 10, 97700, 2931, 0, 64481, 64481, 0, 7816, 6722, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 11, 24398, 732, 3416, 15615, 13429, 2186, 244, 210, 34, 29);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210100, 103003, 12, 2500, 75, 450, 1575, 1291, 284, 250, 215, 45, 39);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210100, 101203, 1, 44426, 11888, 3318, 2228, 24751);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210100, 101203, 2, 959, 575, 58, 17, 192);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210100, 101203, 3, 3307, 794, 651, 211, 2348);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210100, 101203, 4, 4847, 582, 349, 332, 3684);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210100, 101203, 5, 16056, 1606, 996, 1012, 11239);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210100, 101203, 6, 5543, 4767, 238, 75, 831);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210100, 101203, 7, 6004, 1501, 450, 194, 2161);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 1, 423909, 8477, 118876, 270444, 196233, 74211, 27586, 23724, 11912, 10245);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 2, 25088, 502, 753, 13798, 13384, 414, 100, 86, 3, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 3, 8021, 160, 321, 5615, 5390, 225, 160, 138, 6, 5);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 4, 16920, 338, 2538, 11506, 9780, 1726, 338, 291, 51, 44);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 5, 14863, 297, 3716, 8918, 6688, 2230, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 6, 13600, 272, 4352, 9792, 6659, 3133, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 7, 96244, 1925, 96244, 59671, 0, 59671, 11549, 9932, 11549, 9932);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 8, 70862, 1417, 70862, 43934, 0, 43934, 8503, 7313, 8503, 7313);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 9, 164614, 3292, 0, 108645, 108645, 0, 13169, 11325, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 10, 112785, 2256, 0, 74438, 74438, 0, 9023, 7759, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 11, 27815, 556, 3894, 17802, 15310, 2492, 278, 239, 39, 34);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210200, 103003, 12, 4138, 83, 745, 2607, 2138, 469, 414, 356, 75, 64);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210200, 101203, 1, 55833, 14518, 4194, 2841, 31565);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210200, 101203, 2, 1143, 686, 69, 21, 229);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210200, 101203, 3, 4274, 1026, 841, 273, 3035);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210200, 101203, 4, 6259, 751, 451, 428, 4757);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210200, 101203, 5, 20717, 2072, 1285, 1305, 14502);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210200, 101203, 6, 6599, 5675, 284, 89, 990);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 210200, 101203, 7, 7151, 1788, 536, 232, 2574);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 1, 30525, 2442, 1255, 17015, 16297, 718, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 2, 26760, 2141, 803, 14718, 14276, 442, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 210300, 103003, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 1, 223345, 158575, 59965, 142142, 104585, 37557, 12805, 11012, 5585, 4802);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 2, 18032, 12803, 541, 9918, 9620, 298, 72, 62, 2, 2);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 3, 6252, 4439, 250, 4376, 4201, 175, 125, 108, 5, 4);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 4, 12165, 8637, 1825, 8272, 7031, 1241, 243, 209, 36, 31);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 5, 11581, 8223, 2895, 6949, 5212, 1737, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 6, 9780, 6944, 3130, 7042, 4789, 2253, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 7, 44444, 31555, 44444, 27555, 0, 27555, 5333, 4586, 5333, 4586);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 8, 30433, 21608, 30433, 18869, 0, 18869, 3652, 3140, 3652, 3140);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 9, 69426, 49292, 0, 45821, 45821, 0, 5554, 4776, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 10, 47965, 34055, 0, 31657, 31657, 0, 3837, 3300, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 11, 19992, 14194, 2799, 12795, 11004, 1791, 200, 172, 28, 24);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220100, 103003, 12, 4679, 3322, 842, 2948, 2417, 531, 468, 402, 84, 72);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220100, 101203, 1, 34349, 9169, 2597, 1728, 19194);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220100, 101203, 2, 696, 418, 42, 13, 139);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220100, 101203, 3, 2756, 661, 542, 176, 1957);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220100, 101203, 4, 3724, 447, 268, 255, 2830);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220100, 101203, 5, 12338, 1234, 765, 777, 8637);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220100, 101203, 6, 4260, 3664, 183, 58, 639);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220100, 101203, 7, 4614, 1154, 346, 149, 1661);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 1, 36775, 36775, 8734, 23399, 17984, 5415, 2965, 2550, 972, 836);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 2, 1790, 1790, 54, 985, 955, 30, 7, 6, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 7, 7179, 7179, 7179, 4451, 0, 4451, 861, 740, 861, 740);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 8, 7179, 7179, 7179, 4451, 0, 4451, 861, 740, 861, 740);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 9, 17921, 17921, 0, 11828, 11828, 0, 1434, 1233, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 10, 18082, 18082, 0, 11934, 11934, 0, 1447, 1244, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 220200, 103003, 12, 5239, 5239, 943, 3301, 2707, 594, 524, 451, 94, 81);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220200, 101203, 1, 10458, 2719, 785, 532, 5913);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220200, 101203, 2, 214, 128, 13, 4, 43);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220200, 101203, 3, 801, 192, 157, 51, 569);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220200, 101203, 4, 1172, 141, 85, 80, 891);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220200, 101203, 5, 3881, 388, 241, 245, 2717);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220200, 101203, 6, 1236, 1063, 53, 17, 185);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 220200, 101203, 7, 1339, 335, 100, 43, 482);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 1, 188198, 143030, 50814, 119738, 87929, 31809, 10889, 9364, 4776, 4108);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 2, 15103, 11478, 453, 8307, 8058, 249, 60, 52, 2, 2);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 3, 4827, 3669, 193, 3379, 3244, 135, 97, 83, 4, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 4, 10187, 7742, 1528, 6927, 5888, 1039, 204, 175, 31, 27);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 5, 9156, 6959, 2289, 5494, 4120, 1374, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 6, 7723, 5869, 2471, 5561, 3781, 1780, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 7, 38111, 28964, 38111, 23629, 0, 23629, 4573, 3933, 4573, 3933);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 8, 25877, 19667, 25877, 16044, 0, 16044, 3105, 2671, 3105, 2671);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 9, 59509, 45227, 0, 39276, 39276, 0, 4761, 4094, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 10, 40782, 30994, 0, 26916, 26916, 0, 3263, 2806, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 11, 17129, 13018, 2398, 10963, 9428, 1535, 171, 147, 24, 21);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230100, 103003, 12, 3280, 2493, 590, 2066, 1694, 372, 328, 282, 59, 51);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230100, 101203, 1, 27387, 7301, 2052, 1376, 15299);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230100, 101203, 2, 556, 334, 33, 10, 111);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230100, 101203, 3, 2080, 499, 409, 133, 1477);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230100, 101203, 4, 3047, 366, 220, 208, 2316);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230100, 101203, 5, 9860, 986, 611, 621, 6902);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230100, 101203, 6, 3404, 2927, 146, 46, 511);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230100, 101203, 7, 3687, 922, 277, 119, 1327);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 1, 11797, 11797, 3516, 7385, 5192, 2193, 1114, 958, 375, 322);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 7, 1804, 1804, 1804, 1118, 0, 1118, 216, 186, 216, 186);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 8, 1842, 1842, 1842, 1141, 0, 1141, 221, 190, 221, 190);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 230200, 103003, 12, 8549, 8549, 1539, 5386, 4417, 969, 855, 735, 154, 132);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230200, 101203, 1, 8730, 2271, 657, 445, 4936);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230200, 101203, 2, 182, 109, 11, 3, 36);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230200, 101203, 3, 682, 164, 134, 44, 484);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230200, 101203, 4, 976, 117, 70, 67, 742);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230200, 101203, 5, 3231, 323, 200, 204, 2262);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230200, 101203, 6, 1029, 885, 44, 14, 154);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 230200, 101203, 7, 1115, 279, 84, 36, 401);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 1, 207949, 118532, 56921, 132406, 96780, 35626, 12184, 10478, 5387, 4634);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 2, 16141, 9200, 484, 8878, 8612, 266, 65, 56, 2, 2);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 3, 5601, 3193, 224, 3921, 3764, 157, 112, 96, 4, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 4, 10891, 6208, 1634, 7406, 6295, 1111, 218, 187, 33, 28);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 5, 10375, 5914, 2594, 6225, 4669, 1556, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 6, 8757, 4991, 2802, 6305, 4287, 2018, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 7, 43177, 24611, 43177, 26770, 0, 26770, 5181, 4456, 5181, 4456);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 8, 29524, 16829, 29524, 18305, 0, 18305, 3543, 3047, 3543, 3047);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 9, 67407, 38422, 0, 44489, 44489, 0, 5393, 4638, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 10, 46511, 26511, 0, 30697, 30697, 0, 3721, 3200, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 11, 17896, 10201, 2505, 11453, 9850, 1603, 179, 154, 25, 22);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 2, 240100, 103003, 12, 2931, 1671, 528, 1847, 1515, 332, 293, 252, 53, 46);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 240100, 101203, 1, 31197, 8328, 2332, 1567, 17426);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 240100, 101203, 2, 625, 375, 38, 11, 125);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 240100, 101203, 3, 2337, 561, 460, 149, 1659);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 240100, 101203, 4, 3424, 411, 247, 234, 2602);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 240100, 101203, 5, 11339, 1134, 703, 714, 7937);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 240100, 101203, 6, 3914, 3366, 168, 53, 587);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 2, 240100, 101203, 7, 4144, 1036, 311, 134, 1492);

/* Figures of the last year. */
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 1, 210796, 71671, 25042, 135730, 119509, 16221, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 2, 17756, 6037, 533, 9766, 9473, 293, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 3, 19099, 6494, 764, 13369, 12834, 535, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 4, 23960, 8146, 3594, 16293, 13849, 2444, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 5, 25108, 8537, 6277, 15065, 11299, 3766, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 6, 15413, 5240, 4932, 11097, 7546, 3551, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 9, 41999, 14280, 0, 27719, 27719, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 11, 42326, 14391, 5926, 27089, 23297, 3792, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150100, 203003, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150100, 201203, 1, 31160, 8321, 2328, 1572, 17465);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150100, 201203, 2, 630, 378, 38, 11, 126);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150100, 201203, 3, 2356, 565, 463, 151, 1673);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150100, 201203, 4, 3452, 414, 248, 236, 2624);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150100, 201203, 5, 11429, 1143, 709, 720, 8000);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150100, 201203, 6, 3944, 3392, 170, 53, 592);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150100, 201203, 7, 3941, 985, 296, 128, 1419);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 1, 121105, 35120, 121105, 76639, 0, 76639, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 3, 2753, 798, 2753, 1927, 0, 1927, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 4, 9515, 2759, 9515, 6470, 0, 6470, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 5, 10201, 2958, 10201, 6121, 0, 6121, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 6, 8130, 2358, 8130, 5854, 0, 5854, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 7, 61321, 17783, 61321, 38019, 0, 38019, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 11, 14837, 4303, 14837, 9496, 0, 9496, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150200, 203003, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 1, 59602, 18477, 5212, 37647, 34355, 3292, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 2, 6646, 2060, 199, 3655, 3545, 110, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 9, 16092, 4989, 0, 10621, 10621, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 11, 29474, 9137, 4126, 18863, 16222, 2641, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 150300, 203003, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150300, 201203, 1, 8342, 2039, 1471, 515, 5717);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150300, 201203, 2, 28, 17, 2, 1, 6);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150300, 201203, 3, 5847, 1403, 1150, 374, 4151);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150300, 201203, 4, 156, 19, 11, 11, 119);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150300, 201203, 5, 515, 52, 32, 32, 360);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150300, 201203, 6, 174, 150, 8, 2, 26);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 150300, 201203, 7, 174, 44, 13, 6, 63);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 1, 254531, 7636, 17535, 164041, 152721, 11320, 12347, 10618, 242, 208);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 2, 21118, 634, 634, 11615, 11267, 348, 84, 72, 3, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 3, 6748, 202, 270, 4724, 4535, 189, 135, 116, 5, 4);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 4, 14244, 427, 2137, 9686, 8233, 1453, 285, 245, 43, 37);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 5, 12803, 384, 3201, 7682, 5762, 1920, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 6, 11710, 351, 3747, 8431, 5733, 2698, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 9, 130244, 3907, 0, 85961, 85961, 0, 10420, 8961, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 10, 94067, 2822, 0, 62084, 62084, 0, 7526, 6472, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 11, 23953, 719, 3353, 15330, 13184, 2146, 240, 206, 34, 29);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210100, 203003, 12, 2453, 74, 442, 1545, 1267, 278, 245, 211, 44, 38);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210100, 201203, 1, 45230, 11759, 3395, 2301, 25570);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210100, 201203, 2, 926, 556, 56, 17, 185);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210100, 201203, 3, 3462, 831, 681, 221, 2458);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210100, 201203, 4, 5070, 608, 365, 347, 3853);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210100, 201203, 5, 16784, 1678, 1040, 1057, 11749);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210100, 201203, 6, 5345, 4597, 230, 72, 802);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210100, 201203, 7, 5793, 1448, 434, 188, 2085);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 1, 415649, 8314, 116526, 265240, 192492, 72748, 27049, 23262, 11682, 10047);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 2, 24616, 492, 738, 13539, 13133, 406, 98, 84, 3, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 3, 8531, 171, 341, 5972, 5733, 239, 171, 147, 7, 6);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 4, 16605, 332, 2491, 11291, 9597, 1694, 332, 286, 50, 43);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 5, 14576, 292, 3644, 8746, 6560, 2186, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 6, 13349, 267, 4272, 9611, 6535, 3076, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 7, 94400, 1888, 94400, 58528, 0, 58528, 11328, 9742, 11328, 9742);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 8, 68230, 1365, 68230, 42303, 0, 42303, 8188, 7041, 8188, 7041);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 9, 161490, 3230, 0, 106583, 106583, 0, 12919, 11110, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 10, 117754, 2355, 0, 77717, 77717, 0, 9420, 8101, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 11, 27292, 546, 3821, 17467, 15022, 2445, 273, 235, 38, 33);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 210200, 203003, 12, 4059, 81, 731, 2557, 2097, 460, 406, 349, 73, 63);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210200, 201203, 1, 55338, 14807, 4133, 2775, 30832);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210200, 201203, 2, 1195, 717, 72, 22, 239);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210200, 201203, 3, 4121, 989, 811, 263, 2926);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210200, 201203, 4, 6039, 725, 435, 413, 4590);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210200, 201203, 5, 20000, 2000, 1240, 1260, 14000);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210200, 201203, 6, 6903, 5937, 297, 93, 1035);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 210200, 201203, 7, 7476, 1869, 561, 242, 2691);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 1, 229321, 162817, 62627, 146002, 106801, 39201, 13491, 11604, 5928, 5097);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 2, 17682, 12554, 530, 9725, 9433, 292, 71, 61, 2, 2);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 3, 6137, 4357, 245, 4296, 4124, 172, 123, 106, 5, 4);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 4, 11931, 8471, 1790, 8113, 6896, 1217, 239, 206, 36, 31);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 5, 11368, 8071, 2842, 6821, 5116, 1705, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 6, 9594, 6812, 3070, 6908, 4697, 2211, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 7, 47309, 33589, 47309, 29332, 0, 29332, 5677, 4882, 5677, 4882);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 8, 31784, 22566, 31784, 19706, 0, 19706, 3814, 3280, 3814, 3280);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 9, 73860, 52441, 0, 48748, 48748, 0, 5909, 5082, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 10, 50074, 35553, 0, 33049, 33049, 0, 4006, 3445, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 11, 19604, 13919, 2745, 12547, 10790, 1757, 196, 169, 27, 23);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220100, 203003, 12, 4592, 3260, 827, 2893, 2372, 521, 459, 395, 83, 71);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220100, 201203, 1, 34777, 9050, 2614, 1768, 19654);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220100, 201203, 2, 728, 437, 44, 13, 146);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220100, 201203, 3, 2661, 639, 524, 170, 1889);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220100, 201203, 4, 3896, 468, 281, 266, 2961);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220100, 201203, 5, 12898, 1290, 800, 813, 9029);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220100, 201203, 6, 4107, 3532, 177, 55, 616);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220100, 201203, 7, 4451, 1113, 334, 144, 1602);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 1, 37874, 37874, 8595, 24116, 18787, 5329, 3035, 2610, 956, 823);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 2, 1904, 1904, 57, 1047, 1016, 31, 8, 7, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 7, 7048, 7048, 7048, 4370, 0, 4370, 846, 728, 846, 728);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 8, 6914, 6914, 6914, 4287, 0, 4287, 830, 714, 830, 714);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 9, 19073, 19073, 0, 12588, 12588, 0, 1526, 1312, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 10, 18882, 18882, 0, 12462, 12462, 0, 1511, 1299, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 220200, 203003, 12, 5141, 5141, 925, 3239, 2656, 583, 514, 442, 93, 80);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220200, 201203, 1, 10365, 2773, 774, 518, 5775);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220200, 201203, 2, 224, 134, 13, 4, 45);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220200, 201203, 3, 772, 185, 152, 49, 548);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220200, 201203, 4, 1131, 136, 82, 77, 860);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220200, 201203, 5, 3746, 375, 232, 236, 2622);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220200, 201203, 6, 1293, 1112, 56, 17, 194);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 220200, 201203, 7, 1400, 350, 105, 45, 504);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 1, 185681, 141117, 50083, 118232, 86860, 31372, 10690, 9194, 4687, 4032);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 2, 14816, 11260, 444, 8149, 7905, 244, 59, 51, 2, 2);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 3, 5137, 3904, 205, 3596, 3452, 144, 103, 89, 4, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 4, 10227, 7773, 1534, 6954, 5911, 1043, 205, 176, 31, 27);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 5, 8982, 6826, 2246, 5389, 4042, 1347, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 6, 8221, 6248, 2631, 5919, 4025, 1894, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 7, 37392, 28418, 37392, 23183, 0, 23183, 4487, 3859, 4487, 3859);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 8, 27012, 20529, 27012, 16747, 0, 16747, 3241, 2788, 3241, 2788);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 9, 58395, 44380, 0, 38541, 38541, 0, 4672, 4018, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 10, 39241, 29823, 0, 25900, 25900, 0, 3140, 2700, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 11, 16812, 12777, 2354, 10760, 9254, 1506, 168, 144, 24, 21);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230100, 203003, 12, 3217, 2445, 579, 2027, 1662, 365, 322, 277, 58, 50);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230100, 201203, 1, 27639, 7219, 2082, 1401, 15586);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230100, 201203, 2, 582, 349, 35, 10, 116);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230100, 201203, 3, 2175, 522, 428, 139, 1544);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230100, 201203, 4, 2937, 352, 211, 201, 2232);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230100, 201203, 5, 10309, 1031, 639, 649, 7216);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230100, 201203, 6, 3282, 2823, 141, 44, 492);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230100, 201203, 7, 3557, 889, 267, 115, 1281);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 1, 11711, 11711, 3596, 7330, 5087, 2243, 1110, 955, 386, 332);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 7, 1918, 1918, 1918, 1189, 0, 1189, 230, 198, 230, 198);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 8, 1922, 1922, 1922, 1191, 0, 1191, 230, 198, 230, 198);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 230200, 203003, 12, 8384, 8384, 1509, 5282, 4331, 951, 838, 721, 151, 130);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230200, 201203, 1, 8637, 2307, 649, 433, 4819);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230200, 201203, 2, 176, 106, 11, 3, 35);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230200, 201203, 3, 658, 158, 130, 42, 467);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230200, 201203, 4, 942, 113, 68, 64, 716);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230200, 201203, 5, 3119, 312, 193, 196, 2183);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230200, 201203, 6, 1077, 926, 46, 15, 162);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 230200, 201203, 7, 1166, 292, 88, 38, 420);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 1, 209910, 119647, 56499, 133522, 98157, 35365, 12060, 10372, 5300, 4558);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 2, 17179, 9792, 515, 9448, 9165, 283, 69, 59, 2, 2);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 3, 5495, 3132, 220, 3846, 3692, 154, 110, 95, 4, 3);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 4, 11585, 6603, 1738, 7878, 6696, 1182, 232, 200, 35, 30);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 5, 10182, 5804, 2546, 6109, 4582, 1527, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 6, 8588, 4895, 2748, 6183, 4204, 1979, 0, 0, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 7, 42378, 24155, 42378, 26274, 0, 26274, 5085, 4373, 5085, 4373);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 8, 28422, 16200, 28422, 17621, 0, 17621, 3410, 2933, 3410, 2933);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 9, 66171, 37717, 0, 43673, 43673, 0, 5294, 4553, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 10, 44790, 25530, 0, 29562, 29562, 0, 3583, 3082, 0, 0);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 11, 19047, 10857, 2667, 12190, 10483, 1707, 190, 163, 27, 23);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10) values ($CURRENT_YEAR - 1, 240100, 203003, 12, 2876, 1639, 518, 1812, 1486, 326, 288, 248, 52, 45);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 240100, 201203, 1, 30383, 8128, 2297, 1529, 16984);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 240100, 201203, 2, 654, 392, 39, 12, 131);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 240100, 201203, 3, 2445, 587, 481, 156, 1736);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 240100, 201203, 4, 3300, 396, 238, 226, 2508);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 240100, 201203, 5, 10936, 1094, 678, 689, 7655);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 240100, 201203, 6, 3777, 3248, 162, 51, 567);
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5) values ($CURRENT_YEAR - 1, 240100, 201203, 7, 3998, 1000, 300, 130, 1439);

/* The consolidations: the sums of their members' rows. */
insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10, data_11, data_12, data_13, data_14, data_15, data_16, data_17, data_18, data_19, data_20, data_21, data_22, data_23, data_24, data_25)
  select d.yeary, c.id_lpu, d.id_tabl, d.nstr, coalesce(sum(d.data_1), 0), coalesce(sum(d.data_2), 0), coalesce(sum(d.data_3), 0), coalesce(sum(d.data_4), 0), coalesce(sum(d.data_5), 0), coalesce(sum(d.data_6), 0), coalesce(sum(d.data_7), 0), coalesce(sum(d.data_8), 0), coalesce(sum(d.data_9), 0), coalesce(sum(d.data_10), 0), coalesce(sum(d.data_11), 0), coalesce(sum(d.data_12), 0), coalesce(sum(d.data_13), 0), coalesce(sum(d.data_14), 0), coalesce(sum(d.data_15), 0), coalesce(sum(d.data_16), 0), coalesce(sum(d.data_17), 0), coalesce(sum(d.data_18), 0), coalesce(sum(d.data_19), 0), coalesce(sum(d.data_20), 0), coalesce(sum(d.data_21), 0), coalesce(sum(d.data_22), 0), coalesce(sum(d.data_23), 0), coalesce(sum(d.data_24), 0), coalesce(sum(d.data_25), 0)
  from lpu c
  join lpu m on m.id_lpu > 1000 and m.swod containing ':' || c.id_lpu || ':'
  join data_obl d on d.id_lpu = m.id_lpu
  where c.id_lpu in (4, 5, 9, 20, 21, 22, 23, 24) and d.id_tabl in (103003, 101203, 203003, 201203)
  group by d.yeary, c.id_lpu, d.id_tabl, d.nstr;

/* Columns a row does not list hold 0; every row saved as the demo's other figures were. */
update data_obl set data_1 = coalesce(data_1, 0),
    data_2 = coalesce(data_2, 0),
    data_3 = coalesce(data_3, 0),
    data_4 = coalesce(data_4, 0),
    data_5 = coalesce(data_5, 0),
    data_6 = coalesce(data_6, 0),
    data_7 = coalesce(data_7, 0),
    data_8 = coalesce(data_8, 0),
    data_9 = coalesce(data_9, 0),
    data_10 = coalesce(data_10, 0),
    data_11 = coalesce(data_11, 0),
    data_12 = coalesce(data_12, 0),
    data_13 = coalesce(data_13, 0),
    data_14 = coalesce(data_14, 0),
    data_15 = coalesce(data_15, 0),
    data_16 = coalesce(data_16, 0),
    data_17 = coalesce(data_17, 0),
    data_18 = coalesce(data_18, 0),
    data_19 = coalesce(data_19, 0),
    data_20 = coalesce(data_20, 0),
    data_21 = coalesce(data_21, 0),
    data_22 = coalesce(data_22, 0),
    data_23 = coalesce(data_23, 0),
    data_24 = coalesce(data_24, 0),
    data_25 = coalesce(data_25, 0)
  where id_tabl in (103003, 101203, 203003, 201203);
update data_obl set update_stamp = minvalue(cast((yeary + 1) || '-02-14 10:30:00' as timestamp),
                                           dateadd(-1 day to current_timestamp))
  where id_tabl in (103003, 101203, 203003, 201203) and update_stamp is null;
update data_obl set update_time = lpad(extract(day from update_stamp), 2, '0') || '.' ||
                                  lpad(extract(month from update_stamp), 2, '0') || '.' ||
                                  extract(year from update_stamp) || ' ' ||
                                  lpad(extract(hour from update_stamp), 2, '0') || ':' ||
                                  lpad(extract(minute from update_stamp), 2, '0') || ':' ||
                                  lpad(cast(floor(extract(second from update_stamp)) as integer), 2, '0')
  where id_tabl in (103003, 101203, 203003, 201203) and update_time is null;
