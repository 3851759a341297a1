/* Report database: functions and list helpers used by the procedures and by the program's SQL.

   LongSubStr(s, start, len)      substring of a text (or of a number written as text), 1-based:
                                  LongSubStr(kod, 2, 3) gives the left form number of a rule code.
   longtrim(s)                    s without leading and trailing blanks.
   lpu_open_in_year(periods, y)   1 when an institution with the opening periods `periods`
                                  ("1998:2010;2012:2030;", empty = always open) is open in year y,
                                  else 0.  "2012:" is open from 2012 on; unreadable pairs are skipped.
   sp_list_to_rows(list, sep)     selectable: one row `id` per integer item of a separated list.
                                  Empty items (a leading or trailing separator, as in ":12:40:" or
                                  "1501,1502,") and items that are not integers are skipped. */

set term ^ ;

create or alter function LongSubStr (s varchar(32765), start_pos integer, len integer)
returns varchar(32765)
as
begin
  if (s is null or start_pos is null or len is null or start_pos < 1 or len < 0) then
    return null;
  return substring(s from start_pos for len);
end^

create or alter function longtrim (s varchar(32765))
returns varchar(32765)
as
begin
  return trim(s);
end^

create or alter function lpu_open_in_year (periods varchar(254), y integer)
returns smallint
as
declare rest varchar(254);
declare pair varchar(254);
declare p integer;
declare c integer;
declare first_y integer;
declare last_y integer;
begin
  rest = trim(coalesce(periods, ''));
  if (rest = '') then
    return 1;
  while (rest <> '') do
  begin
    p = position(';' in rest);
    if (p = 0) then
    begin
      pair = rest;
      rest = '';
    end
    else
    begin
      pair = trim(substring(rest from 1 for p - 1));
      rest = trim(substring(rest from p + 1));
    end
    c = position(':' in pair);
    if (c > 0) then
    begin
      first_y = null;
      last_y = null;
      begin
        if (trim(substring(pair from 1 for c - 1)) = '') then
          first_y = 0;
        else
          first_y = cast(trim(substring(pair from 1 for c - 1)) as integer);
        if (trim(substring(pair from c + 1)) = '') then
          last_y = 9999;
        else
          last_y = cast(trim(substring(pair from c + 1)) as integer);
        when any do
        begin
          first_y = null;
        end
      end
      if (first_y is not null and last_y is not null and first_y <= y and y <= last_y) then
        return 1;
    end
  end
  return 0;
end^

create or alter procedure sp_list_to_rows (list varchar(32000), sep varchar(10) = ':')
returns (id integer)
as
declare rest varchar(32000);
declare item varchar(32000);
declare p integer;
declare seplen integer;
declare ok smallint;
begin
  if (list is null or sep is null or sep = '') then
    exit;
  rest = list;
  seplen = char_length(sep);
  while (rest <> '') do
  begin
    p = position(sep in rest);
    if (p = 0) then
    begin
      item = rest;
      rest = '';
    end
    else
    begin
      item = substring(rest from 1 for p - 1);
      rest = substring(rest from p + seplen);
    end
    item = trim(item);
    if (item <> '') then
    begin
      ok = 1;
      begin
        id = cast(item as integer);
        when any do
          ok = 0;
      end
      if (ok = 1) then
        suspend;
    end
  end
end^

set term ; ^
