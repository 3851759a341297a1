/* Report database: procedures on figures and table locks.

   reg(yeary, id_lpu, id_tabl, name) -> flag, user_name
       Takes the annual lock of a table for the user `name` (ФИО).  flag: 0 lock taken;
       1 held by another user (user_name = holder); 2 already held by this user; 3 closed for
       changes (a lock row whose type_block is not 0; user_name = who closed it).  The lock row is
       written and committed in its own autonomous transaction, so other workstations see it at
       once and the caller's transaction never holds it.  The primary key of `registr` makes two
       simultaneous calls safe: the insert of the later one fails and it answers 1 (or 2).
       A lock whose connection is no longer attached (its program was killed) is taken over:
       flag 0 with user_name = its former holder. Only connections this user may see in the
       monitoring tables are judged (the same engine user, or SYSDBA).
   del_registr(name), del_registr_kvartal(name)
       Remove every annual / quarterly lock row held under `name` (own autonomous transaction).
   read_data(yeary, id_lpu, id_tabl)   selectable
       The stored rows of a table: nstr and DATA_1 .. DATA_27 (26 and 27 always null), by nstr.
   add_data / Add_data(yeary, id_lpu, id_tabl, nstr, data_1 .. data_25)
       Creates the stored row when it does not exist; an existing row is kept unchanged.
   update_data / Update_data(yeary, update_time, id_lpu, id_tabl, nstr, data_1 .. data_25)
       Stores a row (creating it when missing) with its change time text; update_stamp records
       the server time of the change.
   Add_data_kvartal(yeary, kvartal, id_lpu, id_tabl, nstr, data_1 .. data_25)
   update_data_kvartal(yeary, update_time, id_lpu, id_tabl, nstr, data_1 .. data_25, kvartal)
       The same for quarterly figures.
   open_tabl_kvartal(yeary, kvartal, name_lpu, name_tabl, nameComputerUser)
       -> ID_TEdit_kvart, prevID_TEdit_kvart, idLPU_kvart, flags_edit, user_name, last_year_update
       Finds the quarterly table version in force (greatest id_tabl of that name not after the
       year; 0 when none), the one of the year before, the institution key in lpu_kvartal (0 when
       unknown) and the catalogue year; for an institution (key above 100), a quarter 1 to 4 and
       an existing table it takes the quarterly lock like `reg` (flags_edit 0, 1, 2 or 3).
   Last_Update_form(yeary, forma, id_lpu = null) -> str_updateTime
       The change-time text of the most recently saved row of the form's tables in that year
       (of one institution, or of all when id_lpu is null); empty when nothing was saved.
   get_form_list_from_load(id_t)   selectable
       For a list of table keys "k1,k2,...," the distinct forms: form_name_short, form_year (the
       catalogue year of the table versions).
   del_545
       Called at the end of every load; this schema keeps no load leftovers, so it changes
       nothing. */

set term ^ ;
create or alter procedure reg (yeary integer, id_lpu integer, id_tabl integer, name varchar(100))
returns (flag integer, user_name varchar(100))
as
declare taken smallint;
declare holder varchar(100);
declare kind smallint;
declare owner varchar(100);
declare lock_lpu integer;
declare lock_tabl integer;
declare lock_flag integer;
declare lock_holder varchar(100);
declare previous varchar(100);
begin
  owner = name;
  lock_lpu = id_lpu;
  lock_tabl = id_tabl;
  lock_holder = '';
  taken = 0;
  holder = null;
  kind = null;
  in autonomous transaction do
  begin
    select r.name, r.type_block from registr r
      where r.yeary = :yeary and r.id_lpu = :lock_lpu and r.id_tabl = :lock_tabl
      into :holder, :kind;
    if (holder is not null and coalesce(kind, 0) = 0 and exists(
          select 1 from registr_owner o
          where o.kind = 1 and o.yeary = :yeary and o.id_lpu = :lock_lpu and o.id_tabl = :lock_tabl
            and o.attachment_id <> current_connection
            and (o.engine_user = current_user or current_user = 'SYSDBA')
            and not exists(select 1 from mon$attachments a where a.mon$attachment_id = o.attachment_id))) then
    begin
      delete from registr r where r.yeary = :yeary and r.id_lpu = :lock_lpu and r.id_tabl = :lock_tabl;
      previous = holder;
      holder = null;
    end
    if (holder is null) then
    begin
      insert into registr (name, yeary, id_lpu, id_tabl, date_open, type_block)
        values (:owner, :yeary, :lock_lpu, :lock_tabl, current_timestamp, 0);
      update or insert into registr_owner (kind, yeary, id_lpu, id_tabl, attachment_id, engine_user)
        values (1, :yeary, :lock_lpu, :lock_tabl, current_connection, current_user)
        matching (kind, yeary, id_lpu, id_tabl);
      taken = 1;
    end
    when gdscode unique_key_violation, gdscode lock_conflict, gdscode update_conflict,
         gdscode deadlock do
      taken = 0;
  end
  if (taken = 0 and holder is null) then
    in autonomous transaction do
      select r.name, r.type_block from registr r
        where r.yeary = :yeary and r.id_lpu = :lock_lpu and r.id_tabl = :lock_tabl
        into :holder, :kind;
  if (taken = 1) then
    lock_flag = 0;
  else if (coalesce(kind, 0) <> 0) then
    lock_flag = 3;
  else if (holder is not null and trim(holder) = trim(owner)) then
    lock_flag = 2;
  else
    lock_flag = 1;
  if (taken = 0) then
    lock_holder = coalesce(holder, '');
  else
    lock_holder = coalesce(previous, '');
  flag = lock_flag;
  user_name = lock_holder;
end^

create or alter procedure del_registr (name varchar(100))
as
begin
  in autonomous transaction do
    delete from registr r where trim(r.name) = trim(:name);
end^

create or alter procedure del_registr_kvartal (name varchar(100))
as
begin
  in autonomous transaction do
    delete from registr_kvartal r where trim(r.name) = trim(:name);
end^

create or alter procedure read_data (yeary integer, id_lpu integer, id_tabl integer)
returns (nstr integer,
  data_1 numeric(18,4),
  data_2 numeric(18,4),
  data_3 numeric(18,4),
  data_4 numeric(18,4),
  data_5 numeric(18,4),
  data_6 numeric(18,4),
  data_7 numeric(18,4),
  data_8 numeric(18,4),
  data_9 numeric(18,4),
  data_10 numeric(18,4),
  data_11 numeric(18,4),
  data_12 numeric(18,4),
  data_13 numeric(18,4),
  data_14 numeric(18,4),
  data_15 numeric(18,4),
  data_16 numeric(18,4),
  data_17 numeric(18,4),
  data_18 numeric(18,4),
  data_19 numeric(18,4),
  data_20 numeric(18,4),
  data_21 numeric(18,4),
  data_22 numeric(18,4),
  data_23 numeric(18,4),
  data_24 numeric(18,4),
  data_25 numeric(18,4),
  data_26 numeric(18,4),
  data_27 numeric(18,4))
as
begin
  data_26 = null;
  data_27 = null;
  for select d.nstr, d.data_1, d.data_2, d.data_3, d.data_4, d.data_5, d.data_6, d.data_7, d.data_8, d.data_9, d.data_10, d.data_11, d.data_12, d.data_13, d.data_14, d.data_15, d.data_16, d.data_17, d.data_18, d.data_19, d.data_20, d.data_21, d.data_22, d.data_23, d.data_24, d.data_25
      from data_obl d
      where d.yeary = :yeary and d.id_lpu = :id_lpu and d.id_tabl = :id_tabl
      order by d.nstr
      into :nstr, :data_1, :data_2, :data_3, :data_4, :data_5, :data_6, :data_7, :data_8, :data_9, :data_10, :data_11, :data_12, :data_13, :data_14, :data_15, :data_16, :data_17, :data_18, :data_19, :data_20, :data_21, :data_22, :data_23, :data_24, :data_25
  do
    suspend;
end^

create or alter procedure add_data (yeary integer, id_lpu integer, id_tabl integer, nstr integer,
  data_1 numeric(18,4),
  data_2 numeric(18,4),
  data_3 numeric(18,4),
  data_4 numeric(18,4),
  data_5 numeric(18,4),
  data_6 numeric(18,4),
  data_7 numeric(18,4),
  data_8 numeric(18,4),
  data_9 numeric(18,4),
  data_10 numeric(18,4),
  data_11 numeric(18,4),
  data_12 numeric(18,4),
  data_13 numeric(18,4),
  data_14 numeric(18,4),
  data_15 numeric(18,4),
  data_16 numeric(18,4),
  data_17 numeric(18,4),
  data_18 numeric(18,4),
  data_19 numeric(18,4),
  data_20 numeric(18,4),
  data_21 numeric(18,4),
  data_22 numeric(18,4),
  data_23 numeric(18,4),
  data_24 numeric(18,4),
  data_25 numeric(18,4))
as
begin
  if (not exists(select 1 from data_obl d where d.yeary = :yeary and d.id_lpu = :id_lpu
                   and d.id_tabl = :id_tabl and d.nstr = :nstr)) then
  begin
    insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10, data_11, data_12, data_13, data_14, data_15, data_16, data_17, data_18, data_19, data_20, data_21, data_22, data_23, data_24, data_25)
      values (:yeary, :id_lpu, :id_tabl, :nstr, :data_1, :data_2, :data_3, :data_4, :data_5, :data_6, :data_7, :data_8, :data_9, :data_10, :data_11, :data_12, :data_13, :data_14, :data_15, :data_16, :data_17, :data_18, :data_19, :data_20, :data_21, :data_22, :data_23, :data_24, :data_25);
    when gdscode unique_key_violation do
    begin
      /* created meanwhile by another transaction: keep that row */
    end
  end
end^

create or alter procedure update_data (yeary integer, update_time varchar(40), id_lpu integer,
  id_tabl integer, nstr integer,
  data_1 numeric(18,4),
  data_2 numeric(18,4),
  data_3 numeric(18,4),
  data_4 numeric(18,4),
  data_5 numeric(18,4),
  data_6 numeric(18,4),
  data_7 numeric(18,4),
  data_8 numeric(18,4),
  data_9 numeric(18,4),
  data_10 numeric(18,4),
  data_11 numeric(18,4),
  data_12 numeric(18,4),
  data_13 numeric(18,4),
  data_14 numeric(18,4),
  data_15 numeric(18,4),
  data_16 numeric(18,4),
  data_17 numeric(18,4),
  data_18 numeric(18,4),
  data_19 numeric(18,4),
  data_20 numeric(18,4),
  data_21 numeric(18,4),
  data_22 numeric(18,4),
  data_23 numeric(18,4),
  data_24 numeric(18,4),
  data_25 numeric(18,4))
as
begin
  update or insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10, data_11, data_12, data_13, data_14, data_15, data_16, data_17, data_18, data_19, data_20, data_21, data_22, data_23, data_24, data_25,
      update_time, update_stamp)
    values (:yeary, :id_lpu, :id_tabl, :nstr, :data_1, :data_2, :data_3, :data_4, :data_5, :data_6, :data_7, :data_8, :data_9, :data_10, :data_11, :data_12, :data_13, :data_14, :data_15, :data_16, :data_17, :data_18, :data_19, :data_20, :data_21, :data_22, :data_23, :data_24, :data_25,
      :update_time, current_timestamp)
    matching (yeary, id_lpu, id_tabl, nstr);
end^

create or alter procedure Add_data_kvartal (yeary integer, kvartal integer, id_lpu integer,
  id_tabl integer, nstr integer,
  data_1 numeric(18,4),
  data_2 numeric(18,4),
  data_3 numeric(18,4),
  data_4 numeric(18,4),
  data_5 numeric(18,4),
  data_6 numeric(18,4),
  data_7 numeric(18,4),
  data_8 numeric(18,4),
  data_9 numeric(18,4),
  data_10 numeric(18,4),
  data_11 numeric(18,4),
  data_12 numeric(18,4),
  data_13 numeric(18,4),
  data_14 numeric(18,4),
  data_15 numeric(18,4),
  data_16 numeric(18,4),
  data_17 numeric(18,4),
  data_18 numeric(18,4),
  data_19 numeric(18,4),
  data_20 numeric(18,4),
  data_21 numeric(18,4),
  data_22 numeric(18,4),
  data_23 numeric(18,4),
  data_24 numeric(18,4),
  data_25 numeric(18,4))
as
begin
  if (not exists(select 1 from data_kvartal d where d.yeary = :yeary and d.kvartal = :kvartal
                   and d.id_lpu = :id_lpu and d.id_tabl = :id_tabl and d.nstr = :nstr)) then
  begin
    insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10, data_11, data_12, data_13, data_14, data_15, data_16, data_17, data_18, data_19, data_20, data_21, data_22, data_23, data_24, data_25)
      values (:yeary, :kvartal, :id_lpu, :id_tabl, :nstr, :data_1, :data_2, :data_3, :data_4, :data_5, :data_6, :data_7, :data_8, :data_9, :data_10, :data_11, :data_12, :data_13, :data_14, :data_15, :data_16, :data_17, :data_18, :data_19, :data_20, :data_21, :data_22, :data_23, :data_24, :data_25);
    when gdscode unique_key_violation do
    begin
      /* created meanwhile by another transaction: keep that row */
    end
  end
end^

create or alter procedure update_data_kvartal (yeary integer, update_time varchar(40),
  id_lpu integer, id_tabl integer, nstr integer,
  data_1 numeric(18,4),
  data_2 numeric(18,4),
  data_3 numeric(18,4),
  data_4 numeric(18,4),
  data_5 numeric(18,4),
  data_6 numeric(18,4),
  data_7 numeric(18,4),
  data_8 numeric(18,4),
  data_9 numeric(18,4),
  data_10 numeric(18,4),
  data_11 numeric(18,4),
  data_12 numeric(18,4),
  data_13 numeric(18,4),
  data_14 numeric(18,4),
  data_15 numeric(18,4),
  data_16 numeric(18,4),
  data_17 numeric(18,4),
  data_18 numeric(18,4),
  data_19 numeric(18,4),
  data_20 numeric(18,4),
  data_21 numeric(18,4),
  data_22 numeric(18,4),
  data_23 numeric(18,4),
  data_24 numeric(18,4),
  data_25 numeric(18,4),
  kvartal integer)
as
begin
  update or insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, data_2, data_3, data_4, data_5, data_6, data_7, data_8, data_9, data_10, data_11, data_12, data_13, data_14, data_15, data_16, data_17, data_18, data_19, data_20, data_21, data_22, data_23, data_24, data_25,
      update_time, update_stamp)
    values (:yeary, :kvartal, :id_lpu, :id_tabl, :nstr, :data_1, :data_2, :data_3, :data_4, :data_5, :data_6, :data_7, :data_8, :data_9, :data_10, :data_11, :data_12, :data_13, :data_14, :data_15, :data_16, :data_17, :data_18, :data_19, :data_20, :data_21, :data_22, :data_23, :data_24, :data_25,
      :update_time, current_timestamp)
    matching (yeary, kvartal, id_lpu, id_tabl, nstr);
end^

create or alter procedure open_tabl_kvartal (yeary integer, kvartal integer, name_lpu varchar(254),
  name_tabl varchar(254), nameComputerUser varchar(100))
returns (ID_TEdit_kvart integer, prevID_TEdit_kvart integer, idLPU_kvart integer,
  flags_edit integer, user_name varchar(100), last_year_update integer)
as
declare taken smallint;
declare holder varchar(100);
declare kind smallint;
declare owner varchar(100);
declare lock_lpu integer;
declare lock_tabl integer;
declare lock_flag integer;
declare lock_holder varchar(100);
declare previous varchar(100);
begin
  select max(t.id_tabl) from tables_kvartal t
    where t.yeary <= :yeary and trim(t.name) = trim(:name_tabl)
    into :ID_TEdit_kvart;
  ID_TEdit_kvart = coalesce(ID_TEdit_kvart, 0);
  select max(t.id_tabl) from tables_kvartal t
    where t.yeary <= :yeary - 1 and trim(t.name) = trim(:name_tabl)
    into :prevID_TEdit_kvart;
  prevID_TEdit_kvart = coalesce(prevID_TEdit_kvart, 0);
  last_year_update = null;
  select t.yeary from tables_kvartal t where t.id_tabl = :ID_TEdit_kvart into :last_year_update;
  idLPU_kvart = null;
  select first 1 l.id_lpu from lpu_kvartal l where trim(l.name_lpu) = trim(:name_lpu)
    order by l.id_lpu
    into :idLPU_kvart;
  idLPU_kvart = coalesce(idLPU_kvart, 0);
  flags_edit = 0;
  user_name = '';
  if (ID_TEdit_kvart > 0 and idLPU_kvart > 100 and kvartal between 1 and 4) then
  begin
    owner = nameComputerUser;
    lock_lpu = idLPU_kvart;
    lock_tabl = ID_TEdit_kvart;
    lock_holder = '';
  taken = 0;
  holder = null;
  kind = null;
  in autonomous transaction do
  begin
    select r.name, r.type_block from registr_kvartal r
      where r.yeary = :yeary and r.id_lpu = :lock_lpu and r.id_tabl = :lock_tabl
      into :holder, :kind;
    if (holder is not null and coalesce(kind, 0) = 0 and exists(
          select 1 from registr_owner o
          where o.kind = 2 and o.yeary = :yeary and o.id_lpu = :lock_lpu and o.id_tabl = :lock_tabl
            and o.attachment_id <> current_connection
            and (o.engine_user = current_user or current_user = 'SYSDBA')
            and not exists(select 1 from mon$attachments a where a.mon$attachment_id = o.attachment_id))) then
    begin
      delete from registr_kvartal r where r.yeary = :yeary and r.id_lpu = :lock_lpu and r.id_tabl = :lock_tabl;
      previous = holder;
      holder = null;
    end
    if (holder is null) then
    begin
      insert into registr_kvartal (name, yeary, id_lpu, id_tabl, kvartal, date_open, type_block)
        values (:owner, :yeary, :lock_lpu, :lock_tabl, :kvartal, current_timestamp, 0);
      update or insert into registr_owner (kind, yeary, id_lpu, id_tabl, attachment_id, engine_user)
        values (2, :yeary, :lock_lpu, :lock_tabl, current_connection, current_user)
        matching (kind, yeary, id_lpu, id_tabl);
      taken = 1;
    end
    when gdscode unique_key_violation, gdscode lock_conflict, gdscode update_conflict,
         gdscode deadlock do
      taken = 0;
  end
  if (taken = 0 and holder is null) then
    in autonomous transaction do
      select r.name, r.type_block from registr_kvartal r
        where r.yeary = :yeary and r.id_lpu = :lock_lpu and r.id_tabl = :lock_tabl
        into :holder, :kind;
  if (taken = 1) then
    lock_flag = 0;
  else if (coalesce(kind, 0) <> 0) then
    lock_flag = 3;
  else if (holder is not null and trim(holder) = trim(owner)) then
    lock_flag = 2;
  else
    lock_flag = 1;
  if (taken = 0) then
    lock_holder = coalesce(holder, '');
  else
    lock_holder = coalesce(previous, '');
    flags_edit = lock_flag;
    user_name = lock_holder;
  end
end^

create or alter procedure Last_Update_form (yeary integer, forma integer, id_lpu integer = null)
returns (str_updateTime varchar(40))
as
begin
  str_updateTime = null;
  select first 1 d.update_time
    from data_obl d join tables t on t.id_tabl = d.id_tabl
    where d.yeary = :yeary and t.forma = :forma
      and (:id_lpu is null or d.id_lpu = :id_lpu)
      and d.update_time is not null and trim(d.update_time) <> ''
    order by d.update_stamp desc nulls last
    into :str_updateTime;
  str_updateTime = coalesce(str_updateTime, '');
end^

create or alter procedure get_form_list_from_load (id_t varchar(32000))
returns (form_name_short varchar(50), form_year integer)
as
begin
  for select distinct
        coalesce((select first 1 f.name_short from tables f
                    where f.forma = t.forma and f.yeary = t.yeary and f.tabl = 0), t.name_short),
        t.yeary
      from sp_list_to_rows(:id_t, ',') r
      join tables t on t.id_tabl = r.id
      into :form_name_short, :form_year
  do
    suspend;
end^

create or alter procedure del_545
as
begin
  /* nothing to tidy after a load in this schema */
end^

/* A released lock forgets its connection, so that a lock row made later by other means is never
   judged by a connection that is gone. */
create or alter trigger registr_owner_release for registr after delete as
begin
  delete from registr_owner o
    where o.kind = 1 and o.yeary = old.yeary and o.id_lpu = old.id_lpu and o.id_tabl = old.id_tabl;
end^

create or alter trigger registr_kvartal_owner_release for registr_kvartal after delete as
begin
  delete from registr_owner o
    where o.kind = 2 and o.yeary = old.yeary and o.id_lpu = old.id_lpu and o.id_tabl = old.id_tabl;
end^

set term ; ^
