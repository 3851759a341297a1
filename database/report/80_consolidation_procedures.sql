/* Report database: recalculation of consolidations.

   sost_swod(yeary, forma, id_swod, mode) -> rows_written
       Recomputes the figures of consolidation id_swod for form `forma` and reporting year `yeary`
       (mode 1: the annual figures in data_obl; other modes are refused).
       - Members: the institutions (keys above 1000) whose swod holds ":" || id_swod || ":" and that
         were open in the year recalculated (lpu_open_in_year of their open_close): a past year sums
         the institutions that reported then, one closed since included, one opened since not.
         :21: makes a member of 21, never of 2 or 121.
       - Tables: every table of the form's catalogue version in force for the year (the greatest
         tables.yeary of the form's own record, tabl 0, not after the year; none when that version's
         max_yeary lies before the year), exactly as the selection lists choose it.
       - Rows: every catalogue row (stroki) of those tables.  data_1 .. data_25 of a row := the sum
         of the members' stored figures of that row; NULL figures count as nothing; a row that no
         member has gets 0 in every column.  Stored rows of members whose row number the catalogue
         does not know are ignored.
       - The consolidation's earlier figures of that form and year (any catalogue version) are
         deleted first: the result replaces them, it never adds to them.  update_time and
         update_stamp tell when the sums were made.
       - One INSERT ... SELECT ... GROUP BY per table for the sums and one INSERT ... SELECT for the
         rows no member has; nothing is done figure by figure.  The sums read the table's figures of
         the year through idx_data_obl_tabl and keep the members' rows: a table is filled by a few
         of the members, so walking every member's key for every table costs several times the
         pages.
       - Refused with an exception, changing nothing: a year outside 1000..9999 or a missing form
         (e_swod_arguments), a key that is not a consolidation (e_swod_not_consolidation), the
         hand-kept consolidations 47 and 48 (e_swod_hand_kept), a consolidation without members open
         in the year (e_swod_no_members: its stored figures can only have been typed and stay).
       - A form without a catalogue version in force for the year writes nothing: rows_written 0.
       The caller's transaction holds all of it: committed whole or rolled back whole.

   swod_members   the members of the recalculation in progress (transaction-local). */

create global temporary table swod_members (
  id_lpu integer not null,
  constraint pk_swod_members primary key (id_lpu)
) on commit delete rows;

create exception e_swod_arguments 'Пересчёт свода: не указан отчётный год (четыре цифры) или форма';
create exception e_swod_not_consolidation 'Пересчитывать можно только свод (код не больше 1000)';
create exception e_swod_hand_kept 'Своды 47 и 48 заполняются вручную и не пересчитываются';
create exception e_swod_no_members 'В свод не входит ни одно действующее учреждение';
create exception e_swod_mode 'Пересчёт свода: неизвестный режим';

set term ^ ;

create or alter procedure sost_swod (yeary integer, forma integer, id_swod integer, mode integer = 1)
returns (rows_written integer)
as
declare layout_year integer;
declare max_y integer;
declare tab_key integer;
declare token varchar(20);
declare stamp timestamp;
declare stamp_text varchar(40);
begin
  rows_written = 0;
  if (mode is distinct from 1) then
    exception e_swod_mode;
  if (yeary is null or yeary < 1000 or yeary > 9999 or forma is null) then
    exception e_swod_arguments;
  if (id_swod in (47, 48)) then
    exception e_swod_hand_kept;
  if (id_swod is null or id_swod < 1 or id_swod > 1000) then
    exception e_swod_not_consolidation;

  token = ':' || id_swod || ':';
  delete from swod_members;
  insert into swod_members (id_lpu)
    select l.id_lpu from lpu l
    where l.id_lpu > 1000 and l.swod containing :token and lpu_open_in_year(l.open_close, :yeary) = 1;
  if (row_count = 0) then
    exception e_swod_no_members;

  layout_year = null;
  select max(t.yeary) from tables t where t.forma = :forma and t.tabl = 0 and t.yeary <= :yeary
    into :layout_year;
  if (layout_year is null) then
    exit;
  max_y = null;
  select first 1 t.max_yeary from tables t
    where t.forma = :forma and t.tabl = 0 and t.yeary = :layout_year order by t.id_tabl desc
    into :max_y;
  if (coalesce(max_y, 0) <> 0 and max_y < yeary) then
    exit;

  stamp = current_timestamp;
  stamp_text = lpad(extract(day from stamp), 2, '0') || '.' || lpad(extract(month from stamp), 2, '0')
      || '.' || extract(year from stamp) || ' ' || lpad(extract(hour from stamp), 2, '0') || ':'
      || lpad(extract(minute from stamp), 2, '0') || ':'
      || lpad(cast(floor(extract(second from stamp)) as integer), 2, '0');

  delete from data_obl d
    where d.yeary = :yeary and d.id_lpu = :id_swod
      and d.id_tabl in (select t.id_tabl from tables t where t.forma = :forma);

  for select t.id_tabl from tables t where t.forma = :forma and t.yeary = :layout_year
      order by t.tabl
      into :tab_key
  do
  begin
    insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10, data_11, data_12, data_13, data_14, data_15, data_16, data_17, data_18, data_19, data_20, data_21, data_22, data_23, data_24, data_25, update_time, update_stamp)
      select :yeary, :id_swod, :tab_key, d.nstr,
             coalesce(sum(d.data_1), 0), coalesce(sum(d.data_2), 0), coalesce(sum(d.data_3), 0),
             coalesce(sum(d.data_4), 0), coalesce(sum(d.data_5), 0), coalesce(sum(d.data_6), 0),
             coalesce(sum(d.data_7), 0), coalesce(sum(d.data_8), 0), coalesce(sum(d.data_9), 0),
             coalesce(sum(d.data_10), 0), coalesce(sum(d.data_11), 0), coalesce(sum(d.data_12), 0),
             coalesce(sum(d.data_13), 0), coalesce(sum(d.data_14), 0), coalesce(sum(d.data_15), 0),
             coalesce(sum(d.data_16), 0), coalesce(sum(d.data_17), 0), coalesce(sum(d.data_18), 0),
             coalesce(sum(d.data_19), 0), coalesce(sum(d.data_20), 0), coalesce(sum(d.data_21), 0),
             coalesce(sum(d.data_22), 0), coalesce(sum(d.data_23), 0), coalesce(sum(d.data_24), 0),
             coalesce(sum(d.data_25), 0),
             :stamp_text, :stamp
      from data_obl d
      where d.id_tabl = :tab_key and d.yeary = :yeary
        and exists (select 1 from swod_members m where m.id_lpu = d.id_lpu)
        and exists (select 1 from stroki s where s.id_tabl = :tab_key and s.nstr = d.nstr)
      group by d.nstr;
    rows_written = rows_written + row_count;
    insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10, data_11, data_12, data_13, data_14, data_15, data_16, data_17, data_18, data_19, data_20, data_21, data_22, data_23, data_24, data_25, update_time, update_stamp)
      select :yeary, :id_swod, :tab_key, s.nstr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, :stamp_text, :stamp
      from stroki s
      where s.id_tabl = :tab_key
        and not exists (select 1 from data_obl d
                        where d.yeary = :yeary and d.id_lpu = :id_swod and d.id_tabl = :tab_key
                          and d.nstr = s.nstr);
    rows_written = rows_written + row_count;
  end
  delete from swod_members;
end^

set term ; ^
