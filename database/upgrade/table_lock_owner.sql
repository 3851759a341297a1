/* Upgrade of an existing report database: a table lock left behind by a program that was killed
   is taken over by the next opening once the lock's connection is gone.  Adds the table
   registr_owner (the connection of each lock), the procedures reg and open_tabl_kvartal that keep
   and judge it, and the triggers that forget a released lock's connection.

   Put this file in the folder of an annual update and apply it ("Обновление для годового" or
   granelctl update-files apply); a database created afterwards has it already, and applying it
   again changes nothing.  The procedures and triggers are those of
   database/report/40_data_procedures.sql, word for word. */

set term ^ ;

execute block as
begin
  if (not exists(select 1 from rdb$relations where rdb$relation_name = 'REGISTR_OWNER')) then
    execute statement '
create table registr_owner (
  kind           smallint not null,
  yeary          integer not null,
  id_lpu         integer not null,
  id_tabl        integer not null,
  attachment_id  bigint not null,
  engine_user    varchar(63),
  constraint pk_registr_owner primary key (kind, yeary, id_lpu, id_tabl)
)';
end^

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
