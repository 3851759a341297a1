/* Upgrade of an existing report database: the table control_outcome, where each control run
   records its outcome per institution and form for the window "Сдача отчетов" and
   granelctl status.  Until it is applied the control runs as before and the status shows no
   control results.

   Put this file in the folder of an annual update and apply it ("Обновление для годового" or
   granelctl update-files apply); a database created afterwards has it already, and applying it
   again changes nothing.  The table is that of database/report/10_tables.sql, word for word. */

set term ^ ;

execute block as
begin
  if (not exists(select 1 from rdb$relations where rdb$relation_name = 'CONTROL_OUTCOME')) then
    execute statement '
create table control_outcome (
  kind        smallint not null,
  yeary       integer not null,
  kvartal     smallint not null,
  id_lpu      integer not null,
  forma       integer not null,
  failures    integer not null,
  checked_at  timestamp not null,
  constraint pk_control_outcome primary key (kind, yeary, kvartal, id_lpu, forma)
)';
end^

set term ; ^
