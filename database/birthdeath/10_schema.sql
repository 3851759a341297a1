/* The births-and-deaths database: registered births and deaths of the region's areas by year and
   quarter, and the mean population the rates are computed on.

   Areas are keyed like the consolidations of the report database: 20 to 43 the districts, 9 the
   region, 4 and 5 the town and country populations.

   KOL_BIRTH_DEATH(ID_LPU, TekKVARTAL, TekYEAR)  selectable, one row for a known area, none otherwise:
     RAION_NAME           the district's name; "Область" for the areas outside 20 to 43
     COL_BIRTH            births from the start of the year to the end of quarter TekKVARTAL
                          (0 or anything outside 1 to 4: the whole year)
     COL_BIRTH_1000       births per 1000 of the mean population, on a yearly scale
     COL_DEATH            deaths of the same period
     COL_DEATH_1000       deaths per 1000 of the mean population, on a yearly scale
     PRIRIOST             natural increase per 1000: COL_BIRTH_1000 - COL_DEATH_1000
     COL_DEATH_MLAD_1000  deaths under one year per 1000 births
     COL_DEATH_RAB_UD     deaths at working age as a share of all deaths, per cent
   Counts are null when the period has no record; a rate is null when its divisor is missing or 0.
   Rates are rounded to one decimal. */

create table bd_raion (
  id_lpu      integer not null,
  raion_name  varchar(100) not null,
  constraint pk_bd_raion primary key (id_lpu)
);

create table bd_population (
  yeary      integer not null,
  id_lpu     integer not null,
  naselenie  integer,
  constraint pk_bd_population primary key (yeary, id_lpu)
);

create table bd_quarter (
  yeary               integer not null,
  kvartal             smallint not null,
  id_lpu              integer not null,
  births              integer,
  deaths              integer,
  infant_deaths       integer,
  working_age_deaths  integer,
  constraint pk_bd_quarter primary key (yeary, kvartal, id_lpu),
  constraint ck_bd_quarter check (kvartal between 1 and 4)
);

set term ^ ;

create or alter procedure KOL_BIRTH_DEATH (ID_LPU integer, TekKVARTAL integer, TekYEAR integer)
returns (RAION_NAME varchar(100), COL_BIRTH integer, COL_BIRTH_1000 numeric(9,1), COL_DEATH integer,
  COL_DEATH_1000 numeric(9,1), PRIRIOST numeric(9,1), COL_DEATH_MLAD_1000 numeric(9,1),
  COL_DEATH_RAB_UD numeric(9,1))
as
declare q integer;
declare pop integer;
declare infant integer;
declare working integer;
declare found integer;
declare scale double precision;
begin
  RAION_NAME = null;
  select r.raion_name from bd_raion r where r.id_lpu = :ID_LPU into :RAION_NAME;
  if (RAION_NAME is null) then
    exit;
  if (ID_LPU not between 20 and 43) then
    RAION_NAME = 'Область';
  q = coalesce(TekKVARTAL, 0);
  if (q < 1 or q > 4) then
    q = 4;
  select count(*), sum(b.births), sum(b.deaths), sum(b.infant_deaths), sum(b.working_age_deaths)
    from bd_quarter b
    where b.id_lpu = :ID_LPU and b.yeary = :TekYEAR and b.kvartal <= :q
    into :found, :COL_BIRTH, :COL_DEATH, :infant, :working;
  pop = null;
  select p.naselenie from bd_population p where p.id_lpu = :ID_LPU and p.yeary = :TekYEAR into :pop;
  scale = 4.0 / q;
  if (pop is not null and pop > 0) then
  begin
    COL_BIRTH_1000 = round(COL_BIRTH * 1000.0 * scale / pop, 1);
    COL_DEATH_1000 = round(COL_DEATH * 1000.0 * scale / pop, 1);
    PRIRIOST = COL_BIRTH_1000 - COL_DEATH_1000;
  end
  if (COL_BIRTH is not null and COL_BIRTH > 0) then
    COL_DEATH_MLAD_1000 = round(infant * 1000.0 / COL_BIRTH, 1);
  if (COL_DEATH is not null and COL_DEATH > 0) then
    COL_DEATH_RAB_UD = round(working * 100.0 / COL_DEATH, 1);
  suspend;
end^

set term ; ^
