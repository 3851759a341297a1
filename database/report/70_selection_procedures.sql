/* Report database: the selection lists of the annual and quarterly report.

   raion_group (name, id_swod, nomer)
       Named groups of consolidations offered in the district list after the districts of `raion`
       ("Федеральные", "Вневедомственные", "г.Тальск", ...).  A group shows the members of
       consolidation id_swod; a group without id_swod, or named like a district, is not offered.

   SmenalpuTabl_Year(in_nameraion, in_namelpu, in_yeary, in_nameformashort, in_smena,
                     in_nameComputerUser)
       One row of lists for the annual selection:
       out_spisok_raion      ":" list of districts (raion by nomer, then the groups by nomer)
       out_spisok_lpu, out_spisok_lpu_short, out_spisok_idlpu
                             parallel ":" lists (full name, short name, key) of the chosen
                             district or group K: first consolidation K itself, then the
                             consolidations whose swod holds :K:, then (for the first district
                             only) the consolidations that belong to no district, such as the
                             region as a whole, then the institutions open in the year
                             (open_close) whose swod holds :K:, by name.
       out_spisokshort_form  ":" list of the short names of the forms that have a catalogue
                             version in force for the year (the greatest tables.yeary not above
                             it, max_yeary empty, 0 or not below the year), by form number; for an
                             institution or consolidation with a form text only the forms it
                             lists: "+30(-1000,2000),12;" (a form after "+" or "," and before ",",
                             ";" or "(", the text the presence check reads) or the older ":30:12:".
       out_spisok_tabl       ";" list of the table numbers of the chosen form's version in force.
       out_nameraion, out_namelpu, out_nameformashort, out_nameforma, out_idlpu
                             the chosen items: the requested ones when they are in the lists;
                             otherwise the district and institution this workstation is registered
                             for (registr_lpu, by the machine key in_nameComputerUser) when they
                             are in the lists, else the first entries.
       out_year_update       the first year of use of the chosen form's version in force.
       out_text              "not reg" when the chosen item is an institution (key above 1000)
                             other than the one registered for this workstation, else empty.
       in_smena is accepted and does not change the answer.

   SmenalpuTabl_Kvartal(in_kvartal, in_nameraion, in_namelpu, in_yeary, in_nametabl, in_smena,
                        in_nameComputerUser)
       The same over lpu_kvartal (keys above 100 are institutions there): out_spisok_raion,
       out_nameraion, out_spisok_lpu, out_spisok_idlpu, out_namelpu, out_idlpu, out_text, and
       out_spisok_tabl, the ":" list of the names of the quarterly tables in force for the year
       (tables_kvartal with the greatest yeary not above it, per name) of the period in_kvartal
       (entries without a period serve every period), with the chosen out_nametabl.

   sp_get_raion_for_lpu_list(id)   replaced: the districts of an institution or consolidation as
       before, then the first district for a consolidation that belongs to no district, then the
       groups whose consolidation it is or belongs to, so that the first row is an entry of
       out_spisok_raion under which SmenalpuTabl_Year lists it. */

create table raion_group (
  name     varchar(50) not null,
  id_swod  integer,
  nomer    integer,
  constraint pk_raion_group primary key (name)
);

set term ^ ;

/* The district list with the consolidation each entry shows. */
create or alter procedure sel_raion_list
returns (raion_name varchar(50), id_swod integer, is_first smallint)
as
declare n integer;
begin
  n = 0;
  for select r.raion, r.id_swod from raion r order by r.nomer, r.raion into :raion_name, :id_swod
  do
  begin
    n = n + 1;
    is_first = iif(n = 1, 1, 0);
    suspend;
  end
  is_first = 0;
  for select g.name, g.id_swod from raion_group g
      where g.id_swod is not null and not exists(select 1 from raion r where trim(r.raion) = trim(g.name))
      order by g.nomer, g.name
      into :raion_name, :id_swod
  do
    suspend;
end^

/* 1 when consolidation `id` (swod `s`) belongs to no district and is no district's own. */
create or alter function sel_regionwide (id integer, s varchar(254))
returns smallint
as
begin
  if (exists(select 1 from raion r where r.id_swod = :id)) then
    return 0;
  if (exists(select 1 from raion r where r.id_swod is not null
               and coalesce(:s, '') containing (':' || r.id_swod || ':'))) then
    return 0;
  return 1;
end^

/* Members of district or group consolidation k, in list order. `bound`: keys above it are
   institutions (1000 for lpu, 100 for lpu_kvartal, chosen by `quarterly`). */
create or alter procedure sel_lpu_list (k integer, first_district smallint, yeary integer, quarterly smallint)
returns (id_lpu integer, name_lpu varchar(254), name_short varchar(100))
as
declare bound integer;
declare s varchar(254);
declare oc varchar(254);
begin
  bound = iif(quarterly = 1, 100, 1000);
  if (quarterly = 1) then
  begin
    for select l.id_lpu, l.name_lpu, l.name_lpu_short from lpu_kvartal l where l.id_lpu = :k
        into :id_lpu, :name_lpu, :name_short do suspend;
    for select l.id_lpu, l.name_lpu, l.name_lpu_short, l.swod, l.open_close from lpu_kvartal l
        where l.id_lpu <= :bound and l.id_lpu <> :k order by l.id_lpu
        into :id_lpu, :name_lpu, :name_short, :s, :oc
    do
      if (coalesce(s, '') containing (':' || k || ':')
          or (first_district = 1 and sel_regionwide(id_lpu, s) = 1)) then
        if (lpu_open_in_year(oc, yeary) = 1) then
          suspend;
    for select l.id_lpu, l.name_lpu, l.name_lpu_short, l.open_close from lpu_kvartal l
        where l.id_lpu > :bound and l.swod containing (':' || :k || ':')
        order by l.name_lpu, l.id_lpu
        into :id_lpu, :name_lpu, :name_short, :oc
    do
      if (lpu_open_in_year(oc, yeary) = 1) then
        suspend;
  end
  else
  begin
    for select l.id_lpu, l.name_lpu, l.name_lpu_short from lpu l where l.id_lpu = :k
        into :id_lpu, :name_lpu, :name_short do suspend;
    for select l.id_lpu, l.name_lpu, l.name_lpu_short, l.swod, l.open_close from lpu l
        where l.id_lpu <= :bound and l.id_lpu <> :k order by l.id_lpu
        into :id_lpu, :name_lpu, :name_short, :s, :oc
    do
      if (coalesce(s, '') containing (':' || k || ':')
          or (first_district = 1 and sel_regionwide(id_lpu, s) = 1)) then
        if (lpu_open_in_year(oc, yeary) = 1) then
          suspend;
    for select l.id_lpu, l.name_lpu, l.name_lpu_short, l.open_close from lpu l
        where l.id_lpu > :bound and l.swod containing (':' || :k || ':')
        order by l.name_lpu, l.id_lpu
        into :id_lpu, :name_lpu, :name_short, :oc
    do
      if (lpu_open_in_year(oc, yeary) = 1) then
        suspend;
  end
end^

/* Forms with a version in force in year y, limited to the form text `forms` when it is set. */
create or alter procedure sel_form_list (y integer, forms varchar(254))
returns (forma integer, name_short varchar(50), name varchar(500), year_update integer)
as
declare max_y integer;
begin
  for select t.forma, max(t.yeary) from tables t where t.tabl = 0 and t.yeary <= :y
      group by t.forma order by t.forma
      into :forma, :year_update
  do
  begin
    if (coalesce(trim(forms), '') = '' or forms containing (':' || forma || ':')
        or forms containing ('+' || forma || ',') or forms containing ('+' || forma || ';')
        or forms containing ('+' || forma || '(') or forms containing (',' || forma || ',')
        or forms containing (',' || forma || ';') or forms containing (',' || forma || '(')) then
    begin
      name_short = null;
      name = null;
      max_y = null;
      select first 1 t.name_short, t.name, t.max_yeary from tables t
        where t.forma = :forma and t.tabl = 0 and t.yeary = :year_update
        order by t.id_tabl desc
        into :name_short, :name, :max_y;
      if (coalesce(max_y, 0) = 0 or max_y >= y) then
        suspend;
    end
  end
end^

create or alter procedure SmenalpuTabl_Year (in_nameraion varchar(254), in_namelpu varchar(254),
  in_yeary integer, in_nameformashort varchar(254), in_smena varchar(50),
  in_nameComputerUser varchar(100))
returns (out_spisok_raion varchar(4000), out_spisok_lpu varchar(16000),
  out_spisok_lpu_short varchar(8000), out_spisok_idlpu varchar(4000),
  out_spisokshort_form varchar(4000), out_spisok_tabl varchar(4000), out_nameraion varchar(50),
  out_namelpu varchar(254), out_nameformashort varchar(50), out_nameforma varchar(500),
  out_idlpu integer, out_year_update integer, out_text varchar(20))
as
declare reg_id integer;
declare reg_raion varchar(50);
declare rn varchar(50);
declare k integer;
declare is_first smallint;
declare chosen_k integer;
declare chosen_first smallint;
declare first_name varchar(50);
declare first_k integer;
declare first_is_first smallint;
declare reg_k integer;
declare reg_is_first smallint;
declare id integer;
declare nm varchar(254);
declare sn varchar(100);
declare first_lpu varchar(254);
declare first_id integer;
declare reg_lpu varchar(254);
declare forms varchar(254);
declare f integer;
declare fs varchar(50);
declare fname varchar(500);
declare fy integer;
declare chosen_f integer;
declare first_f integer;
declare first_fs varchar(50);
declare first_fname varchar(500);
declare first_fy integer;
declare t integer;
begin
  reg_id = null;
  select first 1 r.reg_idlpu from registr_lpu r where trim(r.name) = trim(:in_nameComputerUser)
    into :reg_id;
  reg_raion = null;
  if (reg_id is not null) then
    select first 1 raion_name from sp_get_raion_for_lpu_list(:reg_id) into :reg_raion;

  /* districts */
  out_spisok_raion = ':';
  out_nameraion = null;
  first_name = null;
  reg_k = null;
  for select raion_name, id_swod, is_first from sel_raion_list into :rn, :k, :is_first
  do
  begin
    out_spisok_raion = out_spisok_raion || trim(rn) || ':';
    if (first_name is null) then
    begin
      first_name = trim(rn);
      first_k = k;
      first_is_first = is_first;
    end
    if (out_nameraion is null and trim(rn) = trim(coalesce(:in_nameraion, ''))) then
    begin
      out_nameraion = trim(rn);
      chosen_k = k;
      chosen_first = is_first;
    end
    if (reg_k is null and trim(rn) = trim(coalesce(reg_raion, ''))) then
    begin
      reg_k = k;
      reg_is_first = is_first;
    end
  end
  if (out_nameraion is null and reg_k is not null) then
  begin
    out_nameraion = trim(reg_raion);
    chosen_k = reg_k;
    chosen_first = reg_is_first;
  end
  if (out_nameraion is null) then
  begin
    out_nameraion = first_name;
    chosen_k = first_k;
    chosen_first = first_is_first;
  end

  /* institutions and consolidations of the district or group */
  out_spisok_lpu = ':';
  out_spisok_lpu_short = ':';
  out_spisok_idlpu = ':';
  out_namelpu = null;
  out_idlpu = null;
  first_lpu = null;
  reg_lpu = null;
  if (chosen_k is not null) then
    for select id_lpu, name_lpu, name_short from sel_lpu_list(:chosen_k, :chosen_first, :in_yeary, 0)
        into :id, :nm, :sn
    do
    begin
      out_spisok_lpu = out_spisok_lpu || trim(coalesce(nm, '')) || ':';
      out_spisok_lpu_short = out_spisok_lpu_short || trim(coalesce(sn, '')) || ':';
      out_spisok_idlpu = out_spisok_idlpu || id || ':';
      if (first_lpu is null) then
      begin
        first_lpu = trim(coalesce(nm, ''));
        first_id = id;
      end
      if (out_namelpu is null and trim(coalesce(nm, '')) = trim(coalesce(:in_namelpu, ''))) then
      begin
        out_namelpu = trim(nm);
        out_idlpu = id;
      end
      if (reg_lpu is null and id = reg_id) then
        reg_lpu = trim(coalesce(nm, ''));
    end
  if (out_namelpu is null and reg_lpu is not null) then
  begin
    out_namelpu = reg_lpu;
    out_idlpu = reg_id;
  end
  if (out_namelpu is null) then
  begin
    out_namelpu = first_lpu;
    out_idlpu = first_id;
  end

  /* forms */
  forms = null;
  if (out_idlpu is not null) then
    select l.form from lpu l where l.id_lpu = :out_idlpu into :forms;
  out_spisokshort_form = ':';
  chosen_f = null;
  first_f = null;
  for select forma, name_short, name, year_update from sel_form_list(:in_yeary, :forms)
      into :f, :fs, :fname, :fy
  do
  begin
    out_spisokshort_form = out_spisokshort_form || trim(coalesce(fs, '')) || ':';
    if (first_f is null) then
    begin
      first_f = f;
      first_fs = trim(coalesce(fs, ''));
      first_fname = fname;
      first_fy = fy;
    end
    if (chosen_f is null and trim(coalesce(fs, '')) = trim(coalesce(:in_nameformashort, ''))) then
    begin
      chosen_f = f;
      out_nameformashort = trim(fs);
      out_nameforma = fname;
      out_year_update = fy;
    end
  end
  if (chosen_f is null and first_f is not null) then
  begin
    chosen_f = first_f;
    out_nameformashort = first_fs;
    out_nameforma = first_fname;
    out_year_update = first_fy;
  end

  /* tables of the chosen form's version in force */
  out_spisok_tabl = '';
  if (chosen_f is not null) then
    for select t.tabl from tables t
        where t.forma = :chosen_f and t.yeary = :out_year_update and t.tabl <> 0
          and (coalesce(t.max_yeary, 0) = 0 or t.max_yeary >= :in_yeary)
        order by t.tabl
        into :t
    do
      out_spisok_tabl = out_spisok_tabl || t || ';';

  out_text = '';
  if (out_idlpu is not null and out_idlpu > 1000 and out_idlpu is distinct from reg_id) then
    out_text = 'not reg';
  out_nameraion = coalesce(out_nameraion, '');
  out_namelpu = coalesce(out_namelpu, '');
  out_nameformashort = coalesce(out_nameformashort, '');
  out_nameforma = coalesce(out_nameforma, '');
end^

create or alter procedure SmenalpuTabl_Kvartal (in_kvartal integer, in_nameraion varchar(254),
  in_namelpu varchar(254), in_yeary integer, in_nametabl varchar(254), in_smena varchar(50),
  in_nameComputerUser varchar(100))
returns (out_spisok_raion varchar(4000), out_nameraion varchar(50), out_spisok_lpu varchar(16000),
  out_spisok_idlpu varchar(4000), out_namelpu varchar(254), out_text varchar(20),
  out_spisok_tabl varchar(16000), out_nametabl varchar(254), out_idlpu integer)
as
declare reg_id integer;
declare reg_raion varchar(50);
declare rn varchar(50);
declare k integer;
declare is_first smallint;
declare chosen_k integer;
declare chosen_first smallint;
declare first_name varchar(50);
declare first_k integer;
declare first_is_first smallint;
declare reg_k integer;
declare reg_is_first smallint;
declare id integer;
declare nm varchar(254);
declare sn varchar(100);
declare first_lpu varchar(254);
declare first_id integer;
declare reg_lpu varchar(254);
declare tn varchar(254);
declare first_tn varchar(254);
begin
  reg_id = null;
  select first 1 r.reg_idlpu from registr_lpu r where trim(r.name) = trim(:in_nameComputerUser)
    into :reg_id;
  reg_raion = null;
  if (reg_id is not null) then
    select first 1 raion_name from sp_get_raion_for_lpu_list(:reg_id) into :reg_raion;

  out_spisok_raion = ':';
  out_nameraion = null;
  first_name = null;
  reg_k = null;
  for select raion_name, id_swod, is_first from sel_raion_list into :rn, :k, :is_first
  do
  begin
    out_spisok_raion = out_spisok_raion || trim(rn) || ':';
    if (first_name is null) then
    begin
      first_name = trim(rn);
      first_k = k;
      first_is_first = is_first;
    end
    if (out_nameraion is null and trim(rn) = trim(coalesce(:in_nameraion, ''))) then
    begin
      out_nameraion = trim(rn);
      chosen_k = k;
      chosen_first = is_first;
    end
    if (reg_k is null and trim(rn) = trim(coalesce(reg_raion, ''))) then
    begin
      reg_k = k;
      reg_is_first = is_first;
    end
  end
  if (out_nameraion is null and reg_k is not null) then
  begin
    out_nameraion = trim(reg_raion);
    chosen_k = reg_k;
    chosen_first = reg_is_first;
  end
  if (out_nameraion is null) then
  begin
    out_nameraion = first_name;
    chosen_k = first_k;
    chosen_first = first_is_first;
  end

  out_spisok_lpu = ':';
  out_spisok_idlpu = ':';
  out_namelpu = null;
  out_idlpu = null;
  first_lpu = null;
  reg_lpu = null;
  if (chosen_k is not null) then
    for select id_lpu, name_lpu, name_short from sel_lpu_list(:chosen_k, :chosen_first, :in_yeary, 1)
        into :id, :nm, :sn
    do
    begin
      out_spisok_lpu = out_spisok_lpu || trim(coalesce(nm, '')) || ':';
      out_spisok_idlpu = out_spisok_idlpu || id || ':';
      if (first_lpu is null) then
      begin
        first_lpu = trim(coalesce(nm, ''));
        first_id = id;
      end
      if (out_namelpu is null and trim(coalesce(nm, '')) = trim(coalesce(:in_namelpu, ''))) then
      begin
        out_namelpu = trim(nm);
        out_idlpu = id;
      end
      if (reg_lpu is null and id = reg_id) then
        reg_lpu = trim(coalesce(nm, ''));
    end
  if (out_namelpu is null and reg_lpu is not null) then
  begin
    out_namelpu = reg_lpu;
    out_idlpu = reg_id;
  end
  if (out_namelpu is null) then
  begin
    out_namelpu = first_lpu;
    out_idlpu = first_id;
  end

  out_spisok_tabl = ':';
  out_nametabl = null;
  first_tn = null;
  for select trim(t.name) from tables_kvartal t
      where t.yeary <= :in_yeary and (coalesce(t.kvartal, 0) = 0 or t.kvartal = :in_kvartal)
        and coalesce(trim(t.name), '') <> ''
      group by trim(t.name)
      order by min(t.forma), min(t.tabl), 1
      into :tn
  do
  begin
    out_spisok_tabl = out_spisok_tabl || tn || ':';
    if (first_tn is null) then
      first_tn = tn;
    if (out_nametabl is null and tn = trim(coalesce(:in_nametabl, ''))) then
      out_nametabl = tn;
  end
  out_nametabl = coalesce(out_nametabl, first_tn, '');

  out_text = '';
  if (out_idlpu is not null and out_idlpu > 100 and out_idlpu is distinct from reg_id) then
    out_text = 'not reg';
  out_nameraion = coalesce(out_nameraion, '');
  out_namelpu = coalesce(out_namelpu, '');
end^

create or alter procedure sp_get_raion_for_lpu_list (id integer)
returns (raion_name varchar(50))
as
declare s varchar(254);
declare found smallint;
begin
  s = null;
  select l.swod from lpu l where l.id_lpu = :id into :s;
  s = coalesce(s, '');
  found = 0;
  for select r.raion from raion r
      where r.id_swod = :id or (r.id_swod is not null and :s containing (':' || r.id_swod || ':'))
      order by r.nomer, r.raion
      into :raion_name
  do
  begin
    found = 1;
    suspend;
  end
  if (found = 0 and id <= 1000 and sel_regionwide(:id, :s) = 1) then
    for select first 1 r.raion from raion r order by r.nomer, r.raion into :raion_name
    do
      suspend;
  for select g.name from raion_group g
      where g.id_swod is not null
        and (g.id_swod = :id or :s containing (':' || g.id_swod || ':'))
        and not exists(select 1 from raion r where trim(r.raion) = trim(g.name))
      order by g.nomer, g.name
      into :raion_name
  do
    suspend;
end^

set term ; ^
