/* Report database: procedures on users, approvals, institutions, the catalogue, rules and lists.

   Users
     INSERT_POLZOVAT(TekId, FIO, NAME, GROUP_DOSTUP) -> IDPOLZOVAT
         Adds a user (the key is generated; TekId is ignored); the login is stored trimmed.  A login
         that exists already (ignoring case and blanks) is refused by uq_polzovat_login.
     UPDATE_POLZOVAT(TekId, FIO, NAME, GROUP_DOSTUP)   changes the user with key TekId.
     UPDATE_PASSWORD(USERNAME, TEKPOLZOVAT_PASSWORD) -> IDPOLZOVAT
         Stores the password digest of the user with that login; IDPOLZOVAT null when no such user.
     DEL_PASSWORD(NAMEUSER) -> IDPOLZOVAT
         Clears the digest (null: the user chooses a new password at the next start).
   Approved forms
     INSERT_UTVER_FORM(YEARY, LPU, NAMEFORM, UTVER)
         Approves (UTVER 1) or releases (0) the form with short name NAMEFORM for an institution
         and year.  An unknown form name raises e_unknown_form.
     PROVERKA_UTVER_FORMA(FLAG, TekYEARY, TekLPU, TekID_TABL)   selectable, one row: FLAGUTV 1 when
         form number TekID_TABL is approved for that institution and year, else 0 (FLAG unused).
   Institutions
     Update_registr_lpu(reg_idlpu, name)   this workstation (machine key `name`) belongs to reg_idlpu.
     Update_lpu(id_lpu, name_lpu, punkt, index_punkt, swod, form, open_close, fio_glavvr, fio_stat,
                telefon_glavvr, telefon_stat, e_mail, oms, up_swod, name_lpu_short)
         Updates an institution, adding it when the key is new.  name_lpu, name_lpu_short, swod,
         form, open_close and oms are left unchanged when passed as null or as the text "-1"; the
         contact fields and index_punkt are stored as passed.  up_swod is accepted and not needed.
     add_lpu(id_lpu, name_lpu, swod, form, open_close, moscow_load, punkt, fio_glavvr,
             telefon_glavvr, fio_stat, telefon_stat, index_punkt, e_mail, name_lpu_short, oms)
         Adds an institution; an existing key is an error.
     Update_lpu_kvartal(...)   the same as Update_lpu for lpu_kvartal, plus form2004 .. form2014.
     Add_raion(raion, cod, id_swod, nomer)   adds or replaces a district (by name).
     Add_demograf(yeary, name_raion, id_lpu, naselenie, ..., do_goda)   adds or replaces the
         population row of an institution and year.
   Catalogue
     add_tables(yeary, forma, tabl, name, name_short, id_tabl) -> new_id_tabl
         Adds a form or table entry; a null id_tabl takes the next free key from gen_id_tabl.
     add_grafs(id_tabl, ncol, grafa, format_col, format, rang)   adds a column (rang = ncol when null).
     add_stroki(id_tabl, nstr, stroka, stroka1, str_color, format, rang)   adds a row (rang may
         stay null).
     Update_tables(yeary, forma, tabl, name, name_short, id_tabl, max_yeary, max_y)
         Adds or replaces the entry id_tabl; last year of use = max_yeary, else max_y; 0 = none.
     Update_grafs(id_tabl, ncol, rang, grafa, format_col, format)
     Update_stroki(id_tabl, nstr, stroka, stroka1, str_color, format, rang, moskwa, prev_str, prev_gr)
         Add or replace a column / row; optional fields passed as null keep their stored value.
     Add_tables_kvartal, Add_stroki_kvartal, Add_grafs_kvartal   the same for the quarterly
         catalogue (add or replace).
   Rules
     add_uslov / Add_uslov(yeary, kod, leftusl, usl, rightusl, text, tip)   adds or replaces rule kod
         of the year.
     sp_insert_uslov(yeary, leftusl, usl, rightusl) -> kod
         Adds a rule and chooses its code: family 1 (both sides of one form) as 1 FFF FFF NNN, family
         3 (two forms) as 3 FFF GGG NN, NNN/NN the next free number of that family and forms in the
         year; the message text names both sides.
     Add_kontrol_kvartal(kod, id_tabl, yeary, kvartal, leftusl, znak, rightusl, text, tip)
     Up_uslov_formir47(...)   adds or replaces the form-47 condition of (upyear, upswod, uptabl, upstr).
     Add_uslov_formir47(...)  adds a form-47 condition.
   Lists
     sp_get_form_list          selectable: f_n, f_name (short name of the newest version) per form.
     sp_get_id_lpu_actual_list selectable: id_lpu of every institution open in the current year.
     sp_get_raion_for_lpu_list(id)   selectable: raion_name of the districts the institution or
         consolidation belongs to (by its swod, or being the district's consolidation itself).
     POISK_SWOD_RAION(ID_LPU)  selectable, one row: ID_SWOD = the district consolidation (20 to 43)
         of an institution (the largest one in its swod), the key itself for 20 to 43, else null. */

create exception e_unknown_form 'Форма не найдена в каталоге';
create exception e_bad_rule 'Не удалось определить номер формы в условии';

set term ^ ;

create or alter procedure INSERT_POLZOVAT (TekId integer, FIO varchar(100), NAME varchar(20),
  GROUP_DOSTUP integer)
returns (IDPOLZOVAT integer)
as
begin
  insert into polzovat (fio, name, group_dostup)
    values (trim(:FIO), trim(:NAME), :GROUP_DOSTUP)
    returning id into :IDPOLZOVAT;
end^

create or alter procedure UPDATE_POLZOVAT (TekId integer, FIO varchar(100), NAME varchar(20),
  GROUP_DOSTUP integer)
as
begin
  update polzovat p set p.fio = trim(:FIO), p.name = trim(:NAME), p.group_dostup = :GROUP_DOSTUP
    where p.id = :TekId;
end^

create or alter procedure UPDATE_PASSWORD (USERNAME varchar(20), TEKPOLZOVAT_PASSWORD varchar(32))
returns (IDPOLZOVAT integer)
as
begin
  IDPOLZOVAT = null;
  select first 1 p.id from polzovat p where upper(trim(p.name)) = upper(trim(:USERNAME))
    into :IDPOLZOVAT;
  if (IDPOLZOVAT is not null) then
    update polzovat p set p.polzovat_password = :TEKPOLZOVAT_PASSWORD where p.id = :IDPOLZOVAT;
end^

create or alter procedure DEL_PASSWORD (NAMEUSER varchar(20))
returns (IDPOLZOVAT integer)
as
begin
  IDPOLZOVAT = null;
  select first 1 p.id from polzovat p where upper(trim(p.name)) = upper(trim(:NAMEUSER))
    into :IDPOLZOVAT;
  if (IDPOLZOVAT is not null) then
    update polzovat p set p.polzovat_password = null where p.id = :IDPOLZOVAT;
end^

create or alter procedure INSERT_UTVER_FORM (YEARY integer, LPU integer, NAMEFORM varchar(50),
  UTVER integer)
as
declare f integer;
begin
  f = null;
  select first 1 t.forma from tables t
    where trim(t.name_short) = trim(:NAMEFORM) and t.yeary <= :YEARY
    order by t.yeary desc, t.id_tabl desc
    into :f;
  if (f is null) then
    select first 1 t.forma from tables t where trim(t.name_short) = trim(:NAMEFORM)
      order by t.yeary, t.id_tabl
      into :f;
  if (f is null) then
    exception e_unknown_form;
  update or insert into utver_form (yeary, id_lpu, forma, name_form, utver)
    values (:YEARY, :LPU, :f, trim(:NAMEFORM), coalesce(:UTVER, 0))
    matching (yeary, id_lpu, forma);
end^

create or alter procedure PROVERKA_UTVER_FORMA (FLAG integer, TekYEARY integer, TekLPU integer,
  TekID_TABL integer)
returns (FLAGUTV integer)
as
begin
  FLAGUTV = 0;
  if (exists(select 1 from utver_form u where u.yeary = :TekYEARY and u.id_lpu = :TekLPU
               and u.forma = :TekID_TABL and u.utver = 1)) then
    FLAGUTV = 1;
  suspend;
end^

create or alter procedure Update_registr_lpu (reg_idlpu integer, name varchar(50))
as
begin
  update or insert into registr_lpu (name, reg_idlpu) values (trim(:name), :reg_idlpu)
    matching (name);
end^

create or alter procedure Update_lpu (id_lpu integer, name_lpu varchar(254) = null,
  punkt varchar(100) = null, index_punkt integer = null, swod varchar(254) = null,
  form varchar(254) = null, open_close varchar(254) = null, fio_glavvr varchar(100) = null,
  fio_stat varchar(100) = null, telefon_glavvr varchar(50) = null, telefon_stat varchar(50) = null,
  e_mail varchar(100) = null, oms integer = null, up_swod integer = null,
  name_lpu_short varchar(100) = null)
as
declare keep_name smallint;
declare keep_short smallint;
declare keep_swod smallint;
declare keep_form smallint;
declare keep_periods smallint;
begin
  keep_name = iif(name_lpu is null or trim(name_lpu) = '-1', 1, 0);
  keep_short = iif(name_lpu_short is null or trim(name_lpu_short) = '-1', 1, 0);
  keep_swod = iif(swod is null or trim(swod) = '-1', 1, 0);
  keep_form = iif(form is null or trim(form) = '-1', 1, 0);
  keep_periods = iif(open_close is null or trim(open_close) = '-1', 1, 0);
  if (exists(select 1 from lpu l where l.id_lpu = :id_lpu)) then
    update lpu l set
      l.name_lpu = iif(:keep_name = 1, l.name_lpu, :name_lpu),
      l.name_lpu_short = iif(:keep_short = 1, l.name_lpu_short, :name_lpu_short),
      l.swod = iif(:keep_swod = 1, l.swod, :swod),
      l.form = iif(:keep_form = 1, l.form, :form),
      l.open_close = iif(:keep_periods = 1, l.open_close, :open_close),
      l.oms = coalesce(:oms, l.oms),
      l.punkt = :punkt,
      l.index_punkt = :index_punkt,
      l.fio_glavvr = :fio_glavvr,
      l.fio_stat = :fio_stat,
      l.telefon_glavvr = :telefon_glavvr,
      l.telefon_stat = :telefon_stat,
      l.e_mail = :e_mail
    where l.id_lpu = :id_lpu;
  else
    insert into lpu (id_lpu, name_lpu, name_lpu_short, swod, form, open_close, oms, punkt,
        index_punkt, fio_glavvr, fio_stat, telefon_glavvr, telefon_stat, e_mail)
      values (:id_lpu, iif(:keep_name = 1, null, :name_lpu),
        iif(:keep_short = 1, null, :name_lpu_short), iif(:keep_swod = 1, null, :swod),
        iif(:keep_form = 1, null, :form), iif(:keep_periods = 1, null, :open_close), :oms, :punkt,
        :index_punkt, :fio_glavvr, :fio_stat, :telefon_glavvr, :telefon_stat, :e_mail);
end^

create or alter procedure add_lpu (id_lpu integer, name_lpu varchar(254) = null,
  swod varchar(254) = null, form varchar(254) = null, open_close varchar(254) = null,
  moscow_load integer = null, punkt varchar(100) = null, fio_glavvr varchar(100) = null,
  telefon_glavvr varchar(50) = null, fio_stat varchar(100) = null,
  telefon_stat varchar(50) = null, index_punkt integer = null, e_mail varchar(100) = null,
  name_lpu_short varchar(100) = null, oms integer = null)
as
begin
  insert into lpu (id_lpu, name_lpu, name_lpu_short, swod, form, open_close, moscow_load, punkt,
      fio_glavvr, telefon_glavvr, fio_stat, telefon_stat, index_punkt, e_mail, oms)
    values (:id_lpu, :name_lpu, :name_lpu_short, :swod, :form, :open_close, :moscow_load, :punkt,
      :fio_glavvr, :telefon_glavvr, :fio_stat, :telefon_stat, :index_punkt, :e_mail, :oms);
end^

create or alter procedure Update_lpu_kvartal (id_lpu integer, name_lpu varchar(254) = null,
  punkt varchar(100) = null, index_punkt integer = null, swod varchar(254) = null,
  open_close varchar(254) = null, fio_glavvr varchar(100) = null, fio_stat varchar(100) = null,
  telefon_glavvr varchar(50) = null, telefon_stat varchar(50) = null, e_mail varchar(100) = null,
  oms integer = null, form varchar(254) = null,
  form2004 varchar(254) = null,
  form2005 varchar(254) = null,
  form2006 varchar(254) = null,
  form2007 varchar(254) = null,
  form2008 varchar(254) = null,
  form2009 varchar(254) = null,
  form2010 varchar(254) = null,
  form2011 varchar(254) = null,
  form2012 varchar(254) = null,
  form2013 varchar(254) = null,
  form2014 varchar(254) = null)
as
declare keep_name smallint;
declare keep_swod smallint;
declare keep_periods smallint;
begin
  keep_name = iif(name_lpu is null or trim(name_lpu) = '-1', 1, 0);
  keep_swod = iif(swod is null or trim(swod) = '-1', 1, 0);
  keep_periods = iif(open_close is null or trim(open_close) = '-1', 1, 0);
  if (exists(select 1 from lpu_kvartal l where l.id_lpu = :id_lpu)) then
    update lpu_kvartal l set
      l.name_lpu = iif(:keep_name = 1, l.name_lpu, :name_lpu),
      l.swod = iif(:keep_swod = 1, l.swod, :swod),
      l.open_close = iif(:keep_periods = 1, l.open_close, :open_close),
      l.form = coalesce(:form, l.form),
      l.oms = coalesce(:oms, l.oms),
      l.punkt = :punkt,
      l.index_punkt = :index_punkt,
      l.fio_glavvr = :fio_glavvr,
      l.fio_stat = :fio_stat,
      l.telefon_glavvr = :telefon_glavvr,
      l.telefon_stat = :telefon_stat,
      l.e_mail = :e_mail,
      form2004 = coalesce(:form2004, l.form2004),
      form2005 = coalesce(:form2005, l.form2005),
      form2006 = coalesce(:form2006, l.form2006),
      form2007 = coalesce(:form2007, l.form2007),
      form2008 = coalesce(:form2008, l.form2008),
      form2009 = coalesce(:form2009, l.form2009),
      form2010 = coalesce(:form2010, l.form2010),
      form2011 = coalesce(:form2011, l.form2011),
      form2012 = coalesce(:form2012, l.form2012),
      form2013 = coalesce(:form2013, l.form2013),
      form2014 = coalesce(:form2014, l.form2014)
    where l.id_lpu = :id_lpu;
  else
    insert into lpu_kvartal (id_lpu, name_lpu, swod, open_close, form, oms, punkt, index_punkt,
        fio_glavvr, fio_stat, telefon_glavvr, telefon_stat, e_mail, form2004, form2005, form2006, form2007, form2008, form2009, form2010, form2011, form2012, form2013, form2014)
      values (:id_lpu, iif(:keep_name = 1, null, :name_lpu), iif(:keep_swod = 1, null, :swod),
        iif(:keep_periods = 1, null, :open_close), :form, :oms, :punkt, :index_punkt,
        :fio_glavvr, :fio_stat, :telefon_glavvr, :telefon_stat, :e_mail, :form2004, :form2005, :form2006, :form2007, :form2008, :form2009, :form2010, :form2011, :form2012, :form2013, :form2014);
end^

create or alter procedure Add_raion (raion varchar(50), cod bigint = null, id_swod integer = null,
  nomer integer = null)
as
begin
  update or insert into raion (raion, cod, id_swod, nomer)
    values (trim(:raion), :cod, :id_swod, :nomer)
    matching (raion);
end^

create or alter procedure Add_demograf (yeary integer, name_raion varchar(254) = null,
  id_lpu integer = null, naselenie integer = null, gorod integer = null, selo integer = null,
  vzrosl integer = null, deti integer = null, podrost integer = null, podrost_m integer = null,
  rabvsego integer = null, rabjen integer = null, rabmuj integer = null, fertiln integer = null,
  do_goda integer = null)
as
begin
  update or insert into demograf (yeary, id_lpu, name_raion, naselenie, gorod, selo, vzrosl, deti,
      podrost, podrost_m, rabvsego, rabjen, rabmuj, fertiln, do_goda)
    values (:yeary, :id_lpu, :name_raion, :naselenie, :gorod, :selo, :vzrosl, :deti, :podrost,
      :podrost_m, :rabvsego, :rabjen, :rabmuj, :fertiln, :do_goda)
    matching (yeary, id_lpu);
end^

create or alter procedure add_tables (yeary integer, forma integer, tabl integer,
  name varchar(500) = null, name_short varchar(50) = null, id_tabl integer = null)
returns (new_id_tabl integer)
as
begin
  new_id_tabl = id_tabl;
  if (new_id_tabl is null) then
  begin
    new_id_tabl = gen_id(gen_id_tabl, 1);
    while (exists(select 1 from tables t where t.id_tabl = :new_id_tabl)) do
      new_id_tabl = gen_id(gen_id_tabl, 1);
  end
  insert into tables (id_tabl, yeary, forma, tabl, name, name_short)
    values (:new_id_tabl, :yeary, :forma, :tabl, :name, :name_short);
end^

create or alter procedure add_grafs (id_tabl integer, ncol integer, grafa varchar(1000) = null,
  format_col varchar(254) = null, format varchar(10) = null, rang integer = null)
as
begin
  insert into grafs (id_tabl, ncol, rang, grafa, format_col, format)
    values (:id_tabl, :ncol, coalesce(:rang, :ncol), :grafa, :format_col, :format);
end^

create or alter procedure add_stroki (id_tabl integer, nstr integer, stroka varchar(1000) = null,
  stroka1 varchar(254) = null, str_color varchar(30) = null, format varchar(10) = null,
  rang integer = null)
as
begin
  insert into stroki (id_tabl, nstr, rang, stroka, stroka1, str_color, format)
    values (:id_tabl, :nstr, :rang, :stroka, :stroka1, :str_color, :format);
end^

create or alter procedure Update_tables (yeary integer, forma integer, tabl integer,
  name varchar(500) = null, name_short varchar(50) = null, id_tabl integer = null,
  max_yeary integer = null, max_y integer = null)
as
declare last_year integer;
begin
  last_year = coalesce(max_yeary, max_y);
  if (last_year = 0) then
    last_year = null;
  update or insert into tables (id_tabl, yeary, forma, tabl, name, name_short, max_yeary)
    values (:id_tabl, :yeary, :forma, :tabl, :name, :name_short, :last_year)
    matching (id_tabl);
end^

create or alter procedure Update_grafs (id_tabl integer, ncol integer, rang integer = null,
  grafa varchar(1000) = null, format_col varchar(254) = null, format varchar(10) = null)
as
begin
  if (exists(select 1 from grafs g where g.id_tabl = :id_tabl and g.ncol = :ncol)) then
    update grafs g set g.rang = coalesce(:rang, g.rang), g.grafa = :grafa,
        g.format_col = :format_col, g.format = :format
      where g.id_tabl = :id_tabl and g.ncol = :ncol;
  else
    insert into grafs (id_tabl, ncol, rang, grafa, format_col, format)
      values (:id_tabl, :ncol, coalesce(:rang, :ncol), :grafa, :format_col, :format);
end^

create or alter procedure Update_stroki (id_tabl integer, nstr integer,
  stroka varchar(1000) = null, stroka1 varchar(254) = null, str_color varchar(30) = null,
  format varchar(10) = null, rang integer = null, moskwa integer = null, prev_str integer = null,
  prev_gr integer = null)
as
begin
  if (exists(select 1 from stroki s where s.id_tabl = :id_tabl and s.nstr = :nstr)) then
    update stroki s set s.stroka = :stroka, s.stroka1 = coalesce(:stroka1, s.stroka1),
        s.str_color = :str_color, s.format = coalesce(:format, s.format),
        s.rang = coalesce(:rang, s.rang), s.moskwa = coalesce(:moskwa, s.moskwa),
        s.prev_str = coalesce(:prev_str, s.prev_str), s.prev_gr = coalesce(:prev_gr, s.prev_gr)
      where s.id_tabl = :id_tabl and s.nstr = :nstr;
  else
    insert into stroki (id_tabl, nstr, rang, stroka, stroka1, str_color, format, moskwa,
        prev_str, prev_gr)
      values (:id_tabl, :nstr, :rang, :stroka, :stroka1, :str_color, :format, :moskwa,
        :prev_str, :prev_gr);
end^

create or alter procedure Add_tables_kvartal (yeary integer, kvartal integer = null,
  id_tabl integer = null, forma integer = null, tabl integer = null, name varchar(254) = null)
as
begin
  update or insert into tables_kvartal (id_tabl, yeary, kvartal, forma, tabl, name)
    values (:id_tabl, :yeary, :kvartal, :forma, :tabl, :name)
    matching (id_tabl);
end^

create or alter procedure Add_stroki_kvartal (id_tabl integer, nstr integer,
  stroka varchar(1000) = null, height varchar(1) = null, str_color varchar(30) = null,
  rang integer = null)
as
begin
  update or insert into stroki_kvartal (id_tabl, nstr, stroka, height, str_color, rang)
    values (:id_tabl, :nstr, :stroka, :height, :str_color, :rang)
    matching (id_tabl, nstr);
end^

create or alter procedure Add_grafs_kvartal (id_tabl integer, ncol integer,
  grafa varchar(1000) = null, format varchar(10) = null, rang integer = null,
  format_col varchar(254) = null)
as
begin
  update or insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format_col, format)
    values (:id_tabl, :ncol, coalesce(:rang, :ncol), :grafa, :format_col, :format)
    matching (id_tabl, ncol);
end^

create or alter procedure add_uslov (yeary integer, kod bigint, leftusl varchar(2000) = null,
  usl varchar(2) = null, rightusl varchar(2000) = null, text varchar(1000) = null,
  tip integer = null)
as
begin
  update or insert into uslov (yeary, kod, leftusl, usl, rightusl, text, tip)
    values (:yeary, :kod, :leftusl, trim(:usl), :rightusl, :text, :tip)
    matching (yeary, kod);
end^

create or alter procedure sp_insert_uslov (yeary integer, leftusl varchar(2000),
  usl varchar(2), rightusl varchar(2000))
returns (kod bigint)
as
declare lf integer;
declare rf integer;
declare s varchar(2000);
declare p integer;
declare base bigint;
declare width bigint;
declare last_kod bigint;
begin
  lf = null;
  rf = null;
  s = trim(leftusl);
  while (s starting with '(') do
    s = trim(substring(s from 2));
  p = position(',' in s);
  if (p > 1) then
  begin
    lf = cast(trim(substring(s from 1 for p - 1)) as integer);
    when any do
      lf = null;
  end
  if (lf is null) then
    exception e_bad_rule;
  s = trim(rightusl);
  while (s starting with '(') do
    s = trim(substring(s from 2));
  p = position(',' in s);
  if (p > 1 and not (s starting with '"') and not (s starting with '''')) then
  begin
    rf = cast(trim(substring(s from 1 for p - 1)) as integer);
    when any do
      rf = null;
  end
  rf = coalesce(rf, lf);
  if (lf = rf) then
  begin
    width = 1000;
    base = (cast(1000000 as bigint) + lf * 1000 + rf) * width;
  end
  else
  begin
    width = 100;
    base = (cast(3000000 as bigint) + lf * 1000 + rf) * width;
  end
  select max(u.kod) from uslov u where u.yeary = :yeary and u.kod > :base and u.kod < :base + :width
    into :last_kod;
  kod = coalesce(last_kod, base) + 1;
  if (kod >= base + width) then
    exception e_bad_rule 'Исчерпаны номера условий для этих форм';
  insert into uslov (yeary, kod, leftusl, usl, rightusl, text, tip)
    values (:yeary, :kod, :leftusl, trim(:usl), :rightusl,
      substring(('Нарушено условие: ' || :leftusl || ' <> ' || :rightusl) from 1 for 1000), null);
end^

create or alter procedure Add_kontrol_kvartal (kod bigint, id_tabl integer = null,
  yeary integer = null, kvartal integer = null, leftusl varchar(2000) = null,
  znak varchar(5) = null, rightusl varchar(2000) = null, text varchar(1000) = null,
  tip integer = null)
as
begin
  insert into kontrol_kvartal (kod, id_tabl, yeary, kvartal, leftusl, znak, rightusl, text, tip)
    values (:kod, :id_tabl, :yeary, :kvartal, :leftusl, trim(:znak), :rightusl, :text, :tip);
end^

create or alter procedure Up_uslov_formir47 (kod integer, upyear integer, upform integer = null,
  uptabl integer = null, upstr integer = null, uplpu varchar(3000) = null,
  upswod integer = null,
  usl1 varchar(500) = null,
  usl2 varchar(500) = null,
  usl3 varchar(500) = null,
  usl4 varchar(500) = null,
  usl5 varchar(500) = null,
  usl6 varchar(500) = null,
  usl7 varchar(500) = null,
  usl8 varchar(500) = null,
  usl9 varchar(500) = null,
  usl10 varchar(500) = null,
  usl11 varchar(500) = null,
  usl12 varchar(500) = null,
  usl13 varchar(500) = null,
  usl14 varchar(500) = null,
  usl15 varchar(500) = null,
  usl16 varchar(500) = null,
  usl17 varchar(500) = null,
  usl18 varchar(500) = null,
  usl19 varchar(500) = null,
  usl20 varchar(500) = null,
  usl21 varchar(500) = null,
  usl22 varchar(500) = null,
  usl23 varchar(500) = null,
  usl24 varchar(500) = null,
  usl25 varchar(500) = null,
  usl26 varchar(500) = null,
  usl27 varchar(500) = null,
  usl28 varchar(500) = null,
  usl29 varchar(500) = null,
  usl30 varchar(500) = null,
  usl31 varchar(500) = null,
  usl32 varchar(500) = null,
  usl33 varchar(500) = null,
  usl34 varchar(500) = null,
  usl35 varchar(500) = null)
as
begin
  update or insert into uslov_formir47 (kod, upyear, upform, uptabl, upstr, uplpu, upswod,
      usl1, usl2, usl3, usl4, usl5, usl6, usl7, usl8, usl9, usl10, usl11, usl12, usl13, usl14, usl15, usl16, usl17, usl18, usl19, usl20, usl21, usl22, usl23, usl24, usl25, usl26, usl27, usl28, usl29, usl30, usl31, usl32, usl33, usl34, usl35)
    values (:kod, :upyear, :upform, :uptabl, :upstr, :uplpu, :upswod,
      :usl1, :usl2, :usl3, :usl4, :usl5, :usl6, :usl7, :usl8, :usl9, :usl10, :usl11, :usl12, :usl13, :usl14, :usl15, :usl16, :usl17, :usl18, :usl19, :usl20, :usl21, :usl22, :usl23, :usl24, :usl25, :usl26, :usl27, :usl28, :usl29, :usl30, :usl31, :usl32, :usl33, :usl34, :usl35)
    matching (upyear, upswod, uptabl, upstr);
end^

create or alter procedure Add_uslov_formir47 (kod integer, upyear integer, upform integer = null,
  uptabl integer = null, upstr integer = null, uplpu varchar(3000) = null,
  upswod integer = null,
  usl1 varchar(500) = null,
  usl2 varchar(500) = null,
  usl3 varchar(500) = null,
  usl4 varchar(500) = null,
  usl5 varchar(500) = null,
  usl6 varchar(500) = null,
  usl7 varchar(500) = null,
  usl8 varchar(500) = null,
  usl9 varchar(500) = null,
  usl10 varchar(500) = null,
  usl11 varchar(500) = null,
  usl12 varchar(500) = null,
  usl13 varchar(500) = null,
  usl14 varchar(500) = null,
  usl15 varchar(500) = null,
  usl16 varchar(500) = null,
  usl17 varchar(500) = null,
  usl18 varchar(500) = null,
  usl19 varchar(500) = null,
  usl20 varchar(500) = null,
  usl21 varchar(500) = null,
  usl22 varchar(500) = null,
  usl23 varchar(500) = null,
  usl24 varchar(500) = null,
  usl25 varchar(500) = null,
  usl26 varchar(500) = null,
  usl27 varchar(500) = null,
  usl28 varchar(500) = null,
  usl29 varchar(500) = null,
  usl30 varchar(500) = null,
  usl31 varchar(500) = null,
  usl32 varchar(500) = null,
  usl33 varchar(500) = null,
  usl34 varchar(500) = null,
  usl35 varchar(500) = null)
as
begin
  insert into uslov_formir47 (kod, upyear, upform, uptabl, upstr, uplpu, upswod,
      usl1, usl2, usl3, usl4, usl5, usl6, usl7, usl8, usl9, usl10, usl11, usl12, usl13, usl14, usl15, usl16, usl17, usl18, usl19, usl20, usl21, usl22, usl23, usl24, usl25, usl26, usl27, usl28, usl29, usl30, usl31, usl32, usl33, usl34, usl35)
    values (:kod, :upyear, :upform, :uptabl, :upstr, :uplpu, :upswod,
      :usl1, :usl2, :usl3, :usl4, :usl5, :usl6, :usl7, :usl8, :usl9, :usl10, :usl11, :usl12, :usl13, :usl14, :usl15, :usl16, :usl17, :usl18, :usl19, :usl20, :usl21, :usl22, :usl23, :usl24, :usl25, :usl26, :usl27, :usl28, :usl29, :usl30, :usl31, :usl32, :usl33, :usl34, :usl35);
end^

create or alter procedure sp_get_form_list
returns (f_n integer, f_name varchar(500))
as
begin
  for select t.forma from tables t where t.tabl = 0 group by t.forma order by t.forma
      into :f_n
  do
  begin
    f_name = null;
    select first 1 coalesce(nullif(trim(t.name_short), ''), t.name) from tables t
      where t.forma = :f_n and t.tabl = 0
      order by t.yeary desc, t.id_tabl desc
      into :f_name;
    suspend;
  end
end^

create or alter procedure sp_get_id_lpu_actual_list
returns (id_lpu integer)
as
declare periods varchar(254);
declare y integer;
begin
  y = extract(year from current_date);
  for select l.id_lpu, l.open_close from lpu l order by l.id_lpu into :id_lpu, :periods
  do
    if (lpu_open_in_year(periods, y) = 1) then
      suspend;
end^

create or alter procedure sp_get_raion_for_lpu_list (id integer)
returns (raion_name varchar(50))
as
declare s varchar(254);
begin
  s = null;
  select l.swod from lpu l where l.id_lpu = :id into :s;
  s = coalesce(s, '');
  for select r.raion from raion r
      where r.id_swod = :id or (r.id_swod is not null and :s containing (':' || r.id_swod || ':'))
      order by r.nomer, r.raion
      into :raion_name
  do
    suspend;
end^

create or alter procedure POISK_SWOD_RAION (ID_LPU integer)
returns (ID_SWOD integer)
as
declare s varchar(254);
declare k integer;
begin
  ID_SWOD = null;
  if (ID_LPU between 20 and 43) then
    ID_SWOD = ID_LPU;
  else
  begin
    s = null;
    select l.swod from lpu l where l.id_lpu = :ID_LPU into :s;
    s = coalesce(s, '');
    k = 43;
    while (k >= 20 and ID_SWOD is null) do
    begin
      if (s containing (':' || k || ':')) then
        ID_SWOD = k;
      k = k - 1;
    end
  end
  suspend;
end^

set term ; ^
