/* Report database: the mark of the catalogue's version, so that a program may keep the catalogue
   (table keys, rows, columns, formats), the rules and the institution list between reads and know
   cheaply when to read them again.

   catalogue_mark   one row per transaction that changed tables, stroki, grafs, uslov or lpu, keyed
                    by that transaction's number; the mark is the number of rows and the sum of
                    their keys that a reader's snapshot sees (rows are only added).  A row becomes visible with the change it marks (the same commit), so a
                    reader that takes the mark before the catalogue never keeps an older catalogue
                    under a newer mark.  Writers never update a shared row: two workstations that
                    change the catalogue at once do not conflict over it.

   catalogue_mark_changed   the after-change triggers' procedure: marks the transaction once. */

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
