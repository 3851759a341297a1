/* Upgrade of an existing report database: the mark of the catalogue's version, with which the
   program keeps the catalogue and the rules between opens and reads them again only when they
   changed (from any workstation).

   Put this file in the folder of an annual update and apply it ("Обновление для годового" or
   granelctl update-files apply); a database created afterwards has it already.  The statements are
   those of database/report/90_catalogue_mark.sql, word for word. */

create table catalogue_mark (
  id_tr bigint not null,
  constraint pk_catalogue_mark primary key (id_tr)
);

set term ^ ;

create or alter procedure catalogue_mark_changed
as
begin
  /* One look-up by key per changed row; the mark survives only with the changes it marks (a
     statement undone takes its mark with it). */
  if (not exists (select 1 from catalogue_mark where id_tr = current_transaction)) then
    insert into catalogue_mark (id_tr) values (current_transaction);
end^

create or alter trigger catalogue_mark_tables for tables after insert or update or delete as
begin
  execute procedure catalogue_mark_changed;
end^

create or alter trigger catalogue_mark_stroki for stroki after insert or update or delete as
begin
  execute procedure catalogue_mark_changed;
end^

create or alter trigger catalogue_mark_grafs for grafs after insert or update or delete as
begin
  execute procedure catalogue_mark_changed;
end^

create or alter trigger catalogue_mark_uslov for uslov after insert or update or delete as
begin
  execute procedure catalogue_mark_changed;
end^

create or alter trigger catalogue_mark_lpu for lpu after insert or update or delete as
begin
  execute procedure catalogue_mark_changed;
end^

set term ; ^

grant select on catalogue_mark to public;
grant select, insert on catalogue_mark to procedure catalogue_mark_changed;
grant execute on procedure catalogue_mark_changed to trigger catalogue_mark_tables;
grant execute on procedure catalogue_mark_changed to trigger catalogue_mark_stroki;
grant execute on procedure catalogue_mark_changed to trigger catalogue_mark_grafs;
grant execute on procedure catalogue_mark_changed to trigger catalogue_mark_uslov;
grant execute on procedure catalogue_mark_changed to trigger catalogue_mark_lpu;
