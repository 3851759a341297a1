/* Demo figures of the births-and-deaths database: the region, town and country, and the five
   districts of the demo region that have institutions, for the three years before the current one.
   Births run at about 11 and deaths at about 13 per 1000 a year, a little different by quarter. */

insert into bd_raion (id_lpu, raion_name) values (9, 'Тальская область');
insert into bd_raion (id_lpu, raion_name) values (4, 'Городское население');
insert into bd_raion (id_lpu, raion_name) values (5, 'Сельское население');
insert into bd_raion (id_lpu, raion_name) values (20, 'Областные');
insert into bd_raion (id_lpu, raion_name) values (21, 'г.Тальск');
insert into bd_raion (id_lpu, raion_name) values (22, 'Березовский');
insert into bd_raion (id_lpu, raion_name) values (23, 'Озерный');
insert into bd_raion (id_lpu, raion_name) values (24, 'Каменский');

set term ^ ;

execute block as
declare y integer;
declare k integer;
declare q integer;
declare pop integer;
declare births integer;
declare deaths integer;
begin
  for select r.id_lpu from bd_raion r into :k do
  begin
    pop = case k when 9 then 1050000 when 4 then 720000 when 5 then 330000 when 20 then 1050000
                 when 21 then 560000 when 22 then 48000 when 23 then 36000 else 29000 end;
    y = extract(year from current_date) - 3;
    while (y < extract(year from current_date)) do
    begin
      insert into bd_population (yeary, id_lpu, naselenie) values (:y, :k, :pop);
      q = 1;
      while (q <= 4) do
      begin
        births = pop * (105 + 5 * q) / 40000;
        deaths = pop * (140 - 4 * q) / 40000;
        insert into bd_quarter (yeary, kvartal, id_lpu, births, deaths, infant_deaths, working_age_deaths)
          values (:y, :q, :k, :births, :deaths, :births * 6 / 1000, :deaths * 27 / 100);
        q = q + 1;
      end
      pop = pop - pop / 200;
      y = y + 1;
    end
  end
end^

set term ; ^
