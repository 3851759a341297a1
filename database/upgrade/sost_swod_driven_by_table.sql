/* Upgrade of an existing report database: sost_swod sums each table by reading that table's figures
   of the year (idx_data_obl_tabl) and keeping the members' rows, instead of walking every member's
   key for every table; the sums it writes are the same.

   Put this file in the folder of an annual update and apply it ("Обновление для годового" or
   granelctl update-files apply); a database created afterwards has it already.  The procedure is
   the one of database/report/80_consolidation_procedures.sql, word for word. */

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
