/* Report database: the server side of the control rule evaluator.

   control_table_version(yeary, kvartal, forma, tabl) -> id_tabl, mincol
       The table version in force for a year: the catalogue entry of form `forma`, table `tabl`
       with the greatest first year not after `yeary` (the greatest id_tabl among equal years),
       from `tables` when kvartal is 0, else from `tables_kvartal`; id_tabl null when there is none.
       mincol is the lowest column number above 0 of that version (grafs / grafs_kvartal), 1 when
       it has no columns.
   control_table_rows(kvartal, id_tabl)   selectable
       The rows of a table version: nstr and its display order rang (the row number when rang is
       empty), from `stroki` when kvartal is 0, else from `stroki_kvartal`, in display order.
   read_data_kvartal(yeary, kvartal, id_lpu, forma, tabl, nstr) -> mincol, data_1 .. data_25
       One stored row of figures: kvartal 0 reads the annual figures (data_obl) of that year,
       kvartal 1 to 7 the quarterly figures (data_kvartal) of that period, of the table version in
       force.  data_1 holds column mincol and each following field the next column (figures are
       stored from the table's first column on).  A row that is not stored gives null values;
       mincol is given all the same.
   zamena_posl_new(yeary, kvartal, forma, tabl, str_start) -> str_end, mincol
       Rewrites a row expression of the rule language as plain row numbers of that table version,
       each preceded by its operator.  Forms accepted in str_start (blanks are ignored):
         N        row N;
         aSb      the rows from a to b in display order (rang), a and b included; nothing when a
                  or b is not a row of the table, or when b comes before a;
         a:b      the rows numbered a to b (a <= nstr <= b), in display order;
         items joined by "+" (add), "-" (subtract) and "." (start a new group, one value of a
         list); the expression may begin with one of the three.
       Only rows of the table appear in str_end.  The first row of an item carries the item's
       operator, the further rows of a range "+" (or "-" under "-"); the first row of str_end
       carries "." (it starts the first group) unless it is subtracted.  When no row of a "."
       item exists, the next row found starts that group.  Examples, rows 1, 2, 4, 3, 5 in display
       order: "1S3" -> ".1+2+4+3", "1:3" -> ".1+2+3", "1S2.3S5" -> ".1+2.3+5", "2+7-3" -> ".2-3".
       Anything else (letters, "1S", "1++2", a group that would have to begin with a subtracted
       row) raises e_bad_row_expression. */

create exception e_bad_row_expression 'Неверное выражение строк';

set term ^ ;

create or alter procedure control_table_version (yeary integer, kvartal integer, forma integer,
  tabl integer)
returns (id_tabl integer, mincol integer)
as
begin
  id_tabl = null;
  if (coalesce(kvartal, 0) = 0) then
  begin
    select first 1 t.id_tabl from tables t
      where t.forma = :forma and t.tabl = :tabl and t.yeary <= :yeary
      order by t.yeary desc, t.id_tabl desc
      into :id_tabl;
    select min(g.ncol) from grafs g where g.id_tabl = :id_tabl and g.ncol > 0 into :mincol;
  end
  else
  begin
    select first 1 t.id_tabl from tables_kvartal t
      where t.forma = :forma and t.tabl = :tabl and t.yeary <= :yeary
      order by t.yeary desc, t.id_tabl desc
      into :id_tabl;
    select min(g.ncol) from grafs_kvartal g where g.id_tabl = :id_tabl and g.ncol > 0
      into :mincol;
  end
  mincol = coalesce(mincol, 1);
end^

create or alter procedure control_table_rows (kvartal integer, id_tabl integer)
returns (nstr integer, rang integer)
as
begin
  if (coalesce(kvartal, 0) = 0) then
    for select s.nstr, coalesce(s.rang, s.nstr) from stroki s
        where s.id_tabl = :id_tabl
        order by 2, 1
        into :nstr, :rang
    do
      suspend;
  else
    for select s.nstr, coalesce(s.rang, s.nstr) from stroki_kvartal s
        where s.id_tabl = :id_tabl
        order by 2, 1
        into :nstr, :rang
    do
      suspend;
end^

create or alter procedure read_data_kvartal (yeary integer, kvartal integer, id_lpu integer,
  forma integer, tabl integer, nstr integer)
returns (mincol integer,
  data_1 numeric(18,4), data_2 numeric(18,4), data_3 numeric(18,4), data_4 numeric(18,4),
  data_5 numeric(18,4), data_6 numeric(18,4), data_7 numeric(18,4), data_8 numeric(18,4),
  data_9 numeric(18,4), data_10 numeric(18,4), data_11 numeric(18,4), data_12 numeric(18,4),
  data_13 numeric(18,4), data_14 numeric(18,4), data_15 numeric(18,4), data_16 numeric(18,4),
  data_17 numeric(18,4), data_18 numeric(18,4), data_19 numeric(18,4), data_20 numeric(18,4),
  data_21 numeric(18,4), data_22 numeric(18,4), data_23 numeric(18,4), data_24 numeric(18,4),
  data_25 numeric(18,4))
as
declare t integer;
begin
  data_1 = null;
  data_2 = null;
  data_3 = null;
  data_4 = null;
  data_5 = null;
  data_6 = null;
  data_7 = null;
  data_8 = null;
  data_9 = null;
  data_10 = null;
  data_11 = null;
  data_12 = null;
  data_13 = null;
  data_14 = null;
  data_15 = null;
  data_16 = null;
  data_17 = null;
  data_18 = null;
  data_19 = null;
  data_20 = null;
  data_21 = null;
  data_22 = null;
  data_23 = null;
  data_24 = null;
  data_25 = null;
  execute procedure control_table_version(:yeary, :kvartal, :forma, :tabl)
    returning_values :t, :mincol;
  if (t is null) then
    exit;
  if (coalesce(kvartal, 0) = 0) then
    select d.data_1, d.data_2, d.data_3, d.data_4, d.data_5, d.data_6, d.data_7, d.data_8, d.data_9,
        d.data_10, d.data_11, d.data_12, d.data_13, d.data_14, d.data_15, d.data_16, d.data_17,
        d.data_18, d.data_19, d.data_20, d.data_21, d.data_22, d.data_23, d.data_24, d.data_25
      from data_obl d
      where d.yeary = :yeary and d.id_lpu = :id_lpu and d.id_tabl = :t and d.nstr = :nstr
      into :data_1, :data_2, :data_3, :data_4, :data_5, :data_6, :data_7, :data_8, :data_9, :data_10,
        :data_11, :data_12, :data_13, :data_14, :data_15, :data_16, :data_17, :data_18, :data_19,
        :data_20, :data_21, :data_22, :data_23, :data_24, :data_25;
  else
    select d.data_1, d.data_2, d.data_3, d.data_4, d.data_5, d.data_6, d.data_7, d.data_8, d.data_9,
        d.data_10, d.data_11, d.data_12, d.data_13, d.data_14, d.data_15, d.data_16, d.data_17,
        d.data_18, d.data_19, d.data_20, d.data_21, d.data_22, d.data_23, d.data_24, d.data_25
      from data_kvartal d
      where d.yeary = :yeary and d.kvartal = :kvartal and d.id_lpu = :id_lpu and d.id_tabl = :t
        and d.nstr = :nstr
      into :data_1, :data_2, :data_3, :data_4, :data_5, :data_6, :data_7, :data_8, :data_9, :data_10,
        :data_11, :data_12, :data_13, :data_14, :data_15, :data_16, :data_17, :data_18, :data_19,
        :data_20, :data_21, :data_22, :data_23, :data_24, :data_25;
end^

create or alter procedure zamena_posl_new (yeary integer, kvartal integer, forma integer,
  tabl integer, str_start varchar(2000))
returns (str_end varchar(8000), mincol integer)
as
declare t integer;
declare s varchar(2000);
declare n integer;
declare pos integer;
declare ch varchar(1);
declare op varchar(1);
declare row_op varchar(1);
declare kind varchar(1);
declare digits varchar(20);
declare a integer;
declare b integer;
declare ra integer;
declare rb integer;
declare r integer;
declare i integer;
declare first_item smallint;
declare pending smallint;
begin
  str_end = '';
  execute procedure control_table_version(:yeary, :kvartal, :forma, :tabl)
    returning_values :t, :mincol;
  s = replace(coalesce(str_start, ''), ' ', '');
  n = char_length(s);
  pos = 1;
  first_item = 1;
  pending = 0;
  while (pos <= n) do
  begin
    op = '+';
    ch = substring(s from pos for 1);
    if (ch in ('+', '-', '.')) then
    begin
      op = ch;
      pos = pos + 1;
    end
    else if (first_item = 0) then
      exception e_bad_row_expression 'Неверное выражение строк: ' || s;
    first_item = 0;

    digits = '';
    while (pos <= n and substring(s from pos for 1) between '0' and '9'
           and char_length(digits) < 10) do
    begin
      digits = digits || substring(s from pos for 1);
      pos = pos + 1;
    end
    if (digits = '' or char_length(digits) > 9) then
      exception e_bad_row_expression 'Неверное выражение строк: ' || s;
    a = cast(digits as integer);

    kind = '';
    b = null;
    if (pos <= n and substring(s from pos for 1) in ('S', ':')) then
    begin
      kind = substring(s from pos for 1);
      pos = pos + 1;
      digits = '';
      while (pos <= n and substring(s from pos for 1) between '0' and '9'
             and char_length(digits) < 10) do
      begin
        digits = digits || substring(s from pos for 1);
        pos = pos + 1;
      end
      if (digits = '' or char_length(digits) > 9) then
        exception e_bad_row_expression 'Неверное выражение строк: ' || s;
      b = cast(digits as integer);
    end

    if (op = '.') then
      pending = 1;
    ra = null;
    rb = null;
    if (kind = 'S') then
    begin
      select first 1 x.rang from control_table_rows(:kvartal, :t) x where x.nstr = :a into :ra;
      select first 1 x.rang from control_table_rows(:kvartal, :t) x where x.nstr = :b into :rb;
    end
    else if (kind = ':') then
    begin
      ra = -2147483647;
      rb = 2147483647;
    end
    else
    begin
      select first 1 x.rang from control_table_rows(:kvartal, :t) x where x.nstr = :a into :ra;
      rb = ra;
      b = a;
    end
    if (kind = 'S') then
    begin
      a = -2147483647;
      b = 2147483647;
    end

    i = 0;
    if (ra is not null and rb is not null) then
      for select x.nstr from control_table_rows(:kvartal, :t) x
          where x.rang between :ra and :rb and x.nstr between :a and :b
          order by x.rang, x.nstr
          into :r
      do
      begin
        if (i = 0) then
          row_op = op;
        else if (op = '-') then
          row_op = '-';
        else
          row_op = '+';
        if (str_end = '') then
        begin
          if (row_op <> '-') then
            row_op = '.';
          pending = 0;
        end
        else if (pending = 1) then
        begin
          if (row_op = '-') then
            exception e_bad_row_expression 'Неверное выражение строк: ' || s;
          row_op = '.';
          pending = 0;
        end
        str_end = str_end || row_op || r;
        i = i + 1;
      end
  end
end^

set term ; ^
